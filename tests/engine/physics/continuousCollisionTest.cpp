// Continuous collision kept where it matters: a bullet at Box2D's top speed
// never passes through a thin wall, a thin moving prop or a placed body.
#include "physicsFixture.h"

namespace eng::physics::test {
namespace {

/// Box2D's top speed at the level's scale: 2 m a step at 25 points a metre.
constexpr double kTopSpeed = 1500;

TEST_F(PhysicsTest, ABulletAtTopSpeedMeetsWallsPropsAndPlacedBodies) {
    struct Case {
        const char* what;
        BodyType type;
        bool placed;
        double width;  ///< along the bullet's path
    };
    const Case cases[] = {
        {"a thin wall", BodyType::Static, false, 4},
        {"a thin prop that moves", BodyType::Dynamic, false, 4},
        {"a placed body a zombie's width", BodyType::Dynamic, true, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world(levelSettings());
        world.start();
        auto target = rect("target", 300, 100, c.width, 80);
        BodyDef def;
        def.type = c.type;
        def.placed = c.placed;
        ASSERT_TRUE(world.addBody(*target, def));
        auto bullet = ball("bullet", 15, 100, 12);  // its steps end either side of the target
        BodyDef fast = dynamicCircle(12);
        fast.bullet = true;
        Body* b = world.addBody(*bullet, fast);
        ASSERT_TRUE(b);
        b->setLinearVelocity(kTopSpeed, 0);
        auto heard = listen(*bullet);
        for (int i = 0; i < 15; ++i) world.step();
        EXPECT_EQ(count(*heard, CollisionPhase::Began, "target"), 1);
        EXPECT_LT(bullet->x(), target->x()) << "passed through";
    }
}

// A placed body pressed into a wall or flung at it stays on its side, alone
// or shoved along by a neighbour it touches: its resting contacts leave the
// time-of-impact pass, and so does its approach in a step too short to pass
// anything; a longer one is swept.
TEST_F(PhysicsTest, APlacedBodyStaysOnItsSideOfAThinWall) {
    for (double speed : {60.0, kTopSpeed})
        for (bool shoved : {false, true}) {
            SCOPED_TRACE(std::to_string(speed) + (shoved ? ", shoved" : ""));
            World world(levelSettings());
            world.start();
            auto wall = rect("wall", 200, 100, 4, 200);
            BodyDef still;
            still.type = BodyType::Static;
            ASSERT_TRUE(world.addBody(*wall, still));
            BodyDef def;
            def.placed = true;
            def.fixedRotation = true;
            auto zombie = rect("zombie", 150, 100, 19, 35);
            Body* z = world.addBody(*zombie, def);
            ASSERT_TRUE(z);
            auto behind = rect("behind", 135, 100, 19, 35);
            Body* b = shoved ? world.addBody(*behind, def) : nullptr;
            for (int i = 0; i < 60; ++i) {
                z->setLinearVelocity(speed, 0);
                if (b) b->setLinearVelocity(speed, 0);
                world.step();
                ASSERT_LT(zombie->x(), wall->x()) << "through the wall at step " << i;
            }
        }
}

} // namespace
} // namespace eng::physics::test
