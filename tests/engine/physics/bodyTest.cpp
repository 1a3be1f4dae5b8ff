// Bodies on display objects: units, shapes, the position link both ways,
// and lifetimes (object removed, world gone, two worlds at once).

#include "physicsFixture.h"

namespace eng::physics::test {
namespace {

TEST_F(PhysicsTest, BrainFiguresHoldAtTheLevelScale) {
    World world(levelSettings());
    world.start();
    auto brain = ball("playerBrain", 100, 100, 29);
    BodyDef def;
    ShapeDef shape = circle(29);
    shape.density = 1.5;
    def.shapes = {shape};
    Body* body = world.addBody(*brain, def);
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body->mass(), 6.34, 0.01);

    body->applyLinearImpulse(-258, 0);
    EXPECT_NEAR(body->linearVelocity().x, -1017, 1.5);
    EXPECT_NEAR(body->linearVelocity().y, 0, 1e-6);

    // One frame later the object has moved a thirtieth of that, written back.
    harness.step();
    EXPECT_NEAR(brain->x(), 100 - 1017.0 / 30, 0.1);
    EXPECT_NEAR(brain->y(), 100, 1e-3);
}

TEST_F(PhysicsTest, MovingTheObjectMovesTheBodyAndTheStepWritesBack) {
    World world(levelSettings());
    world.start();
    auto crate = rect("crate", 50, 50, 20, 20);
    Body* body = world.addBody(*crate, BodyDef{});
    ASSERT_NE(body, nullptr);
    body->setLinearVelocity(30, 0);

    // Game code moves and turns it: the body jumps there, velocity kept.
    crate->setPosition(200, 120);
    crate->setRotation(90);
    harness.step();
    EXPECT_NEAR(crate->x(), 201, 1e-3);
    EXPECT_NEAR(crate->y(), 120, 1e-3);
    EXPECT_NEAR(crate->rotation(), 90, 1e-3);
    EXPECT_NEAR(body->linearVelocity().x, 30, 1e-3);

    // Spinning clockwise on screen raises the rotation; it is not wrapped.
    body->setAngularVelocity(900);
    harness.step(15);
    EXPECT_NEAR(crate->rotation(), 90 + 450, 0.5);
}

TEST_F(PhysicsTest, ShapesTakeTheirSizesFromTheirDefinitionOrTheObject) {
    World world(levelSettings());
    // No shape: the object's shown box, scale included (80 by 40 points).
    auto wide = rect("wide", 0, 0, 40, 20);
    wide->setScale(2, 2);
    Body* box = world.addBody(*wide, BodyDef{});
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->mass(), (80.0 / 25) * (40.0 / 25), 1e-4);

    // Several shapes add up; a given box size ignores the object's.
    auto two = rect("two", 0, 0, 500, 500);
    BodyDef def;
    ShapeDef a;
    a.geometry = Box{25, 25};
    ShapeDef b;
    b.geometry = Polygon{{{0, -25}, {25, 25}, {-25, 25}}};  // 1250 square points
    b.density = 2;
    def.shapes = {a, b};
    Body* pair = world.addBody(*two, def);
    ASSERT_NE(pair, nullptr);
    EXPECT_NEAR(pair->mass(), 1.0 + 2 * 1250.0 / 625, 1e-4);
}

TEST_F(PhysicsTest, UnusableShapesAreSkippedWithAClearLine) {
    World world(levelSettings());
    auto obj = rect("bad", 0, 0, 10, 10);
    const std::vector<Polygon> refused = {
        Polygon{{{0, 0}, {10, 0}}},                                      // two points
        Polygon{{{0, 0}, {20, 0}, {20, 20}, {10, 5}, {0, 20}}},          // concave
        Polygon{{{0, 0}, {10, 0}, {20, 0}}},                             // no area
        Polygon{std::vector<Point>(9, Point{1, 1})},                     // nine points
    };
    for (const Polygon& polygon : refused) {
        ShapeDef s;
        s.geometry = polygon;
        BodyDef def;
        def.shapes = {s};
        harness.clearLines();
        EXPECT_EQ(world.addBody(*obj, def), nullptr);
        EXPECT_TRUE(harness.logged("physics: polygon on \"bad\" skipped"));
        EXPECT_EQ(bodyOf(*obj), nullptr);
    }
    // A bad shape beside a good one: the body is made from the good one.
    BodyDef mixed;
    mixed.shapes = {circle(-1), circle(5)};
    EXPECT_NE(world.addBody(*obj, mixed), nullptr);
    EXPECT_TRUE(harness.logged("physics: circle of radius"));
    EXPECT_EQ(world.bodyCount(), 1);
}

TEST_F(PhysicsTest, RemovingTheObjectOrTheWorldLeavesNothingDangling) {
    auto world = std::make_unique<World>(levelSettings());
    world->start();
    auto a = ball("a", 0, 0, 10);
    auto b = ball("b", 100, 0, 10);
    ASSERT_NE(world->addBody(*a, dynamicCircle(10)), nullptr);
    ASSERT_NE(world->addBody(*b, dynamicCircle(10)), nullptr);

    a->removeSelf();
    EXPECT_EQ(bodyOf(*a), nullptr);
    EXPECT_EQ(world->bodyCount(), 1);
    EXPECT_EQ(world->addBody(*a, dynamicCircle(10)), nullptr);  // removed objects stay body-free

    world.reset();
    EXPECT_EQ(bodyOf(*b), nullptr);
    b->setPosition(5, 5);  // no body to follow, nothing to touch
    harness.step(2);
    b->removeSelf();
    EXPECT_EQ(b->x(), 5);
}

TEST_F(PhysicsTest, TwoWorldsStepSideBySideAndStopApart) {
    World level(levelSettings());
    World grinder(grinderSettings());
    auto brain = ball("brain", 100, 100, 29);
    auto piece = ball("piece", 100, 100, 29);  // same place, other world: they never meet
    Body* brainBody = level.addBody(*brain, dynamicCircle(29));
    Body* pieceBody = grinder.addBody(*piece, dynamicCircle(29));
    auto heard = listen(*brain);
    harness.step();  // a new world waits for start()
    EXPECT_EQ(piece->y(), 100);
    level.start();
    grinder.start();

    harness.step(30);
    EXPECT_TRUE(heard->empty());
    EXPECT_NEAR(brain->y(), 100, 1e-3);
    // One second under 0.98 m/s² at 500 points per metre.
    EXPECT_NEAR(pieceBody->linearVelocity().y, 490, 1);
    EXPECT_GT(piece->y(), 100 + 200);

    grinder.pause();
    const double held = piece->y();
    brainBody->setLinearVelocity(60, 0);
    harness.step(3);
    EXPECT_EQ(piece->y(), held);
    EXPECT_NEAR(brain->x(), 106, 1e-3);

    grinder.stop();
    EXPECT_EQ(bodyOf(*piece), nullptr);
    EXPECT_EQ(grinder.bodyCount(), 0);
    EXPECT_NE(bodyOf(*brain), nullptr);
}

} // namespace
} // namespace eng::physics::test
