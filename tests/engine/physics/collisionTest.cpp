// Collision events: the filters' meeting rule, delivery after the step, and
// what fires when bodies are removed or made overlapping.

#include "physicsFixture.h"

namespace eng::physics::test {
namespace {

// The game's five filters: world, brain, free zombie, latched zombie, debris.
const CollisionFilter kFilters[5] = {{1, 65535}, {2, 13}, {4, 15}, {8, 13}, {16, 1}};
// Whether row meets column (the brain-brain pair never happens in the game,
// but the rule still says no).
const bool kMeets[5][5] = {
    {true, true, true, true, true},
    {true, false, true, false, false},
    {true, true, true, true, false},
    {true, false, true, true, false},
    {true, false, false, false, false},
};

TEST_F(PhysicsTest, FiltersMeetOnlyWhenEachMaskHoldsTheOthersCategory) {
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            SCOPED_TRACE("filter " + std::to_string(i) + " with " + std::to_string(j));
            EXPECT_EQ(kFilters[i].meets(kFilters[j]), kMeets[i][j]);

            // The same through Box2D: two overlapping dynamic bodies.
            World world(levelSettings());
            world.start();
            auto a = ball("a", 0, 0, 10);
            auto b = ball("b", 5, 0, 10);
            world.addBody(*a, dynamicCircle(10, kFilters[i]));
            world.addBody(*b, dynamicCircle(10, kFilters[j]));
            auto heard = listen(*a);
            harness.step();
            EXPECT_EQ(count(*heard, CollisionPhase::Began, "b"), kMeets[i][j] ? 1 : 0);
        }
    }
}

TEST_F(PhysicsTest, EventsArriveAfterTheStepOnBothSides) {
    World world(levelSettings());
    world.start();
    auto wall = rect("wall", 200, 0, 20, 200);
    BodyDef wallDef;
    wallDef.type = BodyType::Static;
    wallDef.shapes = {ShapeDef{}};
    wallDef.shapes[0].bounce = 0;  // so the brain stays against it
    world.addBody(*wall, wallDef);
    auto brain = ball("playerBrain", 100, 0, 10);
    BodyDef brainDef = dynamicCircle(10);
    brainDef.shapes[0].bounce = 0;
    Body* body = world.addBody(*brain, brainDef);
    body->setLinearVelocity(600, 0);

    std::vector<std::string> seen;
    setCollisionListener(*brain, [&](const CollisionEvent& e) {
        // Outside the step (Box2D unlocked) and with positions written back.
        EXPECT_FALSE(world.b2().IsLocked());
        EXPECT_NEAR(e.object->x(), world.toPoints(body->b2()->GetPosition().x), 1e-3);
        EXPECT_EQ(e.object.get(), brain.get());
        seen.push_back(std::string(e.phase == CollisionPhase::Began ? "began " : "ended ") + e.other->name);
    });
    auto wallHeard = listen(*wall);

    harness.step(10);
    ASSERT_EQ(seen, std::vector<std::string>{"began wall"});
    EXPECT_EQ(count(*wallHeard, CollisionPhase::Began, "playerBrain"), 1);

    // Pulled away, the contact ends, once, on both sides.
    body->setLinearVelocity(-600, 0);
    harness.step(10);
    EXPECT_EQ(seen, (std::vector<std::string>{"began wall", "ended wall"}));
    EXPECT_EQ(count(*wallHeard, CollisionPhase::Ended, "playerBrain"), 1);
}

TEST_F(PhysicsTest, AHandlerMayRemoveBodiesAndAskForNewOnes) {
    World world(levelSettings());
    world.start();
    auto crate = rect("crate", 200, 0, 40, 40);
    BodyDef crateDef;
    crateDef.type = BodyType::Static;
    world.addBody(*crate, crateDef);
    auto brain = ball("playerBrain", 100, 0, 10);
    world.addBody(*brain, dynamicCircle(10))->setLinearVelocity(900, 0);
    auto brainHeard = listen(*brain);

    // The crate breaks at the touch: its image goes, a piece takes its place
    // with a body made there and then.
    ObjectPtr piece;
    setCollisionListener(*crate, [&](const CollisionEvent& e) {
        if (e.phase != CollisionPhase::Began) return;
        crate->removeSelf();
        piece = rect("piece", 200, 0, 80, 80);
        world.addBody(*piece, BodyDef{});
    });

    harness.step(10);
    EXPECT_TRUE(crate->removed());
    ASSERT_TRUE(piece);
    // The brain still hears of the crate it hit, though the crate went
    // first, and never hears it end: a removed body sends no "ended".
    EXPECT_EQ(count(*brainHeard, CollisionPhase::Began, "crate"), 1);
    EXPECT_EQ(count(*brainHeard, CollisionPhase::Ended, "crate"), 0);
    // The piece, made overlapping the brain, meets it at the next step.
    EXPECT_EQ(count(*brainHeard, CollisionPhase::Began, "piece"), 1);
    EXPECT_EQ(world.bodyCount(), 2);
}

TEST_F(PhysicsTest, ARemovedBodyHearsNothingMoreFromItsStep) {
    World world(levelSettings());
    world.start();
    // Three bodies overlapping at once: whoever hears first removes both others.
    std::vector<CirclePtr> balls = {ball("a", 0, 0, 10), ball("b", 5, 0, 10), ball("c", 0, 5, 10)};
    std::vector<int> heard(3, 0);
    for (int i = 0; i < 3; ++i) {
        world.addBody(*balls[i], dynamicCircle(10));
        setCollisionListener(*balls[i], [&, i](const CollisionEvent&) {
            ++heard[i];
            for (int k = 0; k < 3; ++k) if (k != i) removeBody(*balls[k]);
        });
    }
    harness.step(3);
    int listenersCalled = 0;
    for (int n : heard) listenersCalled += n > 0 ? 1 : 0;
    EXPECT_EQ(listenersCalled, 1);
    EXPECT_EQ(world.bodyCount(), 1);
}

TEST_F(PhysicsTest, ARebuiltBodyInASensorBeginsAgainAndKeepsItsVelocity) {
    World world(levelSettings());
    world.start();
    // An ice sheet: a dynamic sensor box with the default filter.
    auto ice = rect("iceSheet", 200, 0, 200, 200);
    BodyDef iceDef;
    ShapeDef iceShape;
    iceShape.sensor = true;
    iceDef.shapes = {iceShape};
    world.addBody(*ice, iceDef);
    auto iceHeard = listen(*ice);

    // A brain made inside it: "began" comes with the next step, not before.
    auto brain = ball("playerBrain", 150, 0, 29);
    BodyDef brainDef = dynamicCircle(29, {2, 13});
    brainDef.bullet = true;
    world.addBody(*brain, brainDef)->setLinearVelocity(150, 0);
    EXPECT_TRUE(iceHeard->empty());
    harness.step();
    EXPECT_EQ(count(*iceHeard, CollisionPhase::Began, "playerBrain"), 1);

    // Rebuilt without friction, as the sheet does: no "ended" for the old
    // body, a fresh "began" for the new one, the motion unbroken.
    brainDef.shapes[0].friction = 0;
    Body* rebuilt = world.replaceBody(*brain, brainDef, KeepVelocity::Yes);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NEAR(rebuilt->linearVelocity().x, 150, 1e-3);
    EXPECT_TRUE(rebuilt->isBullet());
    harness.step();
    EXPECT_EQ(count(*iceHeard, CollisionPhase::Ended, "playerBrain"), 0);
    EXPECT_EQ(count(*iceHeard, CollisionPhase::Began, "playerBrain"), 2);

    // Sliding off the far edge ends the contact once.
    harness.step(45);
    EXPECT_EQ(count(*iceHeard, CollisionPhase::Ended, "playerBrain"), 1);
    EXPECT_GT(brain->x(), 300 + 29);
}

TEST_F(PhysicsTest, StoppingTheWorldInsideAHandlerIsSafe) {
    auto world = std::make_unique<World>(levelSettings());
    world->start();
    auto a = ball("a", 0, 0, 10);
    auto b = ball("b", 5, 0, 10);
    world->addBody(*a, dynamicCircle(10));
    world->addBody(*b, dynamicCircle(10));
    int calls = 0;
    auto destroy = [&](const CollisionEvent&) { ++calls; world.reset(); };
    setCollisionListener(*a, destroy);
    setCollisionListener(*b, destroy);
    harness.step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bodyOf(*a), nullptr);
}

} // namespace
} // namespace eng::physics::test
