// The grinder's joints: a touch joint pulling a body, a pivot with a motor.

#include <cmath>

#include "physicsFixture.h"

namespace eng::physics::test {
namespace {

TEST_F(PhysicsTest, ATouchJointPullsTheBodyToItsMovingTarget) {
    World world(grinderSettings());
    world.start();
    auto handle = ball("handle", 100, 100, 50);
    BodyDef def = dynamicCircle(50);
    def.shapes[0].sensor = true;
    def.shapes[0].density = 2;
    def.fixedRotation = true;
    world.addBody(*handle, def);

    TouchJointDef touch;
    touch.anchorX = 100;
    touch.anchorY = 100;
    touch.maxForce = 1000;
    touch.frequency = 5;
    touch.dampingRatio = 0.1;
    auto joint = world.newTouchJoint(*handle, touch);
    ASSERT_TRUE(joint);
    joint->setTarget(160, 140);
    EXPECT_NEAR(joint->target().x, 160, 1e-3);

    harness.step(60);
    EXPECT_NEAR(handle->x(), 160, 3);
    EXPECT_NEAR(handle->y(), 140, 3);

    // Dropped, the joint lets go: gravity takes the body down.
    joint->remove();
    EXPECT_FALSE(joint->alive());
    const double y = handle->y();
    harness.step(30);
    EXPECT_GT(handle->y(), y + 100);
}

TEST_F(PhysicsTest, APivotsAngleAccumulatesPastAFullTurn) {
    World world(grinderSettings());
    world.start();
    auto grinder = rect("grinder", 160, 240, 100, 100);
    BodyDef fixed;
    fixed.type = BodyType::Static;
    fixed.shapes = {circle(40, {}, true)};
    world.addBody(*grinder, fixed);
    auto rod = rect("rod", 160, 280, 20, 80);
    BodyDef rodDef;
    ShapeDef rodShape;
    rodShape.sensor = true;
    rodShape.density = 2;
    rodDef.shapes = {rodShape};
    world.addBody(*rod, rodDef);

    PivotJointDef pivot;
    pivot.maxMotorTorque = 100000;
    auto joint = world.newPivotJoint(*grinder, *rod, 160, 240, pivot);
    ASSERT_TRUE(joint);
    EXPECT_FALSE(joint->motorEnabled());

    joint->setMotorSpeed(720);
    joint->enableMotor(true);
    harness.step(45);  // 1.5 s at two turns a second
    // Three turns, read as such (the point constraint tugs at the speed a
    // little, so not to the degree).
    EXPECT_NEAR(joint->angle(), 1080, 45);
    EXPECT_NEAR(joint->speed(), 720, 20);
    EXPECT_NEAR(rod->rotation(), joint->angle(), 1e-3);
    // The rod swings about the bolt, not about its own centre.
    EXPECT_NEAR(std::hypot(rod->x() - 160, rod->y() - 240), 40, 0.5);

    joint->enableMotor(false);
    joint->setMotorSpeed(0);
    EXPECT_EQ(joint->motorSpeed(), 0);
}

TEST_F(PhysicsTest, AJointDiesWithItsBody) {
    World world(grinderSettings());
    auto handle = ball("handle", 0, 0, 10);
    world.addBody(*handle, dynamicCircle(10));
    auto joint = world.newTouchJoint(*handle, TouchJointDef{});
    ASSERT_TRUE(joint);
    handle->removeSelf();
    EXPECT_FALSE(joint->alive());
    joint->setTarget(5, 5);  // a dead handle does nothing
    EXPECT_EQ(joint->target().x, 0);

    auto lone = ball("lone", 0, 0, 10);
    EXPECT_EQ(world.newTouchJoint(*lone, TouchJointDef{}), nullptr);
    EXPECT_TRUE(harness.logged("touch joint on \"lone\" refused"));
}

} // namespace
} // namespace eng::physics::test
