// The sling: dead zone, clamp, fling factor, the brain's speed after, and a
// cancelled touch.
#include <cmath>

#include "level_fixture.h"

namespace game::testing {
namespace {

class BrainSlingTest : public LevelTest {};

// Speed after one 1/30 s step under linear damping 2 (Box2D: v / (1 + h c)).
double speedAfterOneStep(double impulse, double mass) { return impulse / mass * 25.0 / (1.0 + 2.0 / 30.0); }

TEST_F(BrainSlingTest, FlingFigures) {
    struct Case { double pull; double slingPower; double impulse; };
    const Case cases[] = {{50, 1, 0}, {51, 1, 76.5}, {172, 1, 258}, {300, 1, 258}, {100, 1.0 / 6, 25}, {60, 3, 270}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pull);
        open(1, 2);
        Brain& b = *brain;
        b.slingPower = c.slingPower;
        const double bx = b.displayObject->x(), by = b.displayObject->y();
        const double mass = b.body()->mass();
        EXPECT_NEAR(mass, 1.5 * M_PI * (29.0 / 25) * (29.0 / 25), 1e-6);
        h.runtime().console().clear();
        b.touched(touchAt(eng::TouchPhase::Began, bx, by));
        b.touched(touchAt(eng::TouchPhase::Moved, bx - c.pull, by));
        b.touched(touchAt(eng::TouchPhase::Ended, bx - c.pull, by));
        h.step();
        const eng::Point v = b.body()->linearVelocity();
        if (c.impulse == 0) {
            EXPECT_DOUBLE_EQ(v.x, 0);
            EXPECT_TRUE(h.logged("Didn't stretch far enough to sling"));
            EXPECT_EQ(b.faceFrame(), "brain_angry");
        } else {
            // Flung away from the finger (to the right), no sideways part.
            EXPECT_NEAR(v.x, speedAfterOneStep(c.impulse, mass), 1e-6 * v.x);
            EXPECT_NEAR(v.y, 0, 1e-9);
            EXPECT_EQ(b.faceFrame(), "brain_happy");
        }
        EXPECT_FALSE(b.isBeingTouched);
        EXPECT_DOUBLE_EQ(b.stretchyBit->xScale(), 0.01);
        leave();
    }
}

TEST_F(BrainSlingTest, MoveAimsAwayFromTheFingerAndStretchesTheBand) {
    open(1, 2);
    Brain& b = *brain;
    const double bx = b.displayObject->x(), by = b.displayObject->y();
    b.touched(touchAt(eng::TouchPhase::Began, bx, by));
    EXPECT_TRUE(b.isBeingTouched);
    EXPECT_TRUE(b.stretchyBit->isVisible());
    b.touched(touchAt(eng::TouchPhase::Moved, bx + 60, by));
    EXPECT_DOUBLE_EQ(b.displayObject->rotation(), -181);
    EXPECT_DOUBLE_EQ(b.stretchyBit->xScale(), 0.4);
    EXPECT_DOUBLE_EQ(b.stretchyBit->yScale(), 0.6);  // short pull: d / 100
    b.touched(touchAt(eng::TouchPhase::Moved, bx + 150, by));
    EXPECT_DOUBLE_EQ(b.stretchyBit->xScale(), 1.0);
    EXPECT_NEAR(b.displayObject->xScale(), 0.85 - 0.45 * 0.1, 1e-12);
    EXPECT_NEAR(b.stretchyBit->yScale(), 0.8 - 0.1 / 2.5, 1e-12);
    // Past the band limit in one jump: the band keeps its last length.
    b.touched(touchAt(eng::TouchPhase::Moved, bx + 400, by));
    EXPECT_DOUBLE_EQ(b.stretchyBit->xScale(), 1.0);
}

TEST_F(BrainSlingTest, CancelledTouchEndsTheStretchWithoutAFling) {
    open(1, 2);
    Brain& b = *brain;
    const double bx = b.displayObject->x(), by = b.displayObject->y();
    b.touched(touchAt(eng::TouchPhase::Began, bx, by));
    b.touched(touchAt(eng::TouchPhase::Moved, bx - 150, by));
    b.touched(touchAt(eng::TouchPhase::Cancelled, bx - 150, by));
    h.step(7);  // the touch pop runs its 200 ms out
    EXPECT_DOUBLE_EQ(b.body()->linearVelocity().x, 0);
    EXPECT_FALSE(b.isBeingTouched);
    EXPECT_FALSE(b.stretchyBit->isVisible());
    EXPECT_DOUBLE_EQ(b.displayObject->xScale(), 0.85);

    // An overlay taking the finger does the same.
    b.touched(touchAt(eng::TouchPhase::Began, bx, by));
    b.touched(touchAt(eng::TouchPhase::Moved, bx - 150, by));
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    o.time = 0;
    eng::rt().scenes().showOverlay("pauseMenu", o);
    EXPECT_FALSE(b.isBeingTouched);
    EXPECT_DOUBLE_EQ(b.body()->linearVelocity().x, 0);
}

TEST_F(BrainSlingTest, HostilityIsStrictlyAboveOneHundred) {
    open(1, 2);
    Brain& b = *brain;
    // Box2D keeps velocities in floats, so the exact 100 is tested on the rule.
    b.body()->setLinearVelocity(60, 79.99);
    b.updateHostility();
    EXPECT_NEAR(b.hostility, 100, 0.01);
    EXPECT_FALSE(b.hostile);
    b.hostility = 0;
    const eng::Point v = b.body()->linearVelocity();
    b.hostileVelocity = std::sqrt(v.x * v.x + v.y * v.y);
    b.updateHostility();
    EXPECT_FALSE(b.hostile);  // equal is not above
    b.hostileVelocity = 100;
    b.body()->setLinearVelocity(60, 80.01);
    b.updateHostility();
    EXPECT_TRUE(b.hostile);
    EXPECT_NEAR(b.velocity.x, 60, 1e-4);
}

TEST_F(BrainSlingTest, AfterTheEndTouchesDoNothing) {
    open(1, 2);
    levelEnded = true;
    EXPECT_FALSE(brain->touched(touchAt(eng::TouchPhase::Began, brain->displayObject->x(), brain->displayObject->y())));
    EXPECT_FALSE(brain->isBeingTouched);
}

} // namespace
} // namespace game::testing
