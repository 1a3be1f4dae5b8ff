// The sling through real input: touches injected into the engine hit the
// brain's sprite. Dead zone, clamp, fling factor, the brain's speed after,
// aim and stretch, a cancelled touch, the tutorial hand.
#include <cmath>

#include "game/level/tutorialHand.h"
#include "levelFixture.h"

namespace game::testing {
namespace {

class BrainSlingTest : public LevelTest {};

// Speed after one 1/30 s step under linear damping 2 (Box2D: v / (1 + h c)).
double speedAfterOneStep(double impulse, double mass) { return impulse / mass * 25.0 / (1.0 + 2.0 / 30.0); }

TEST_F(BrainSlingTest, FlingFigures) {
    struct Case { double pull; double slingPower; double impulse; };
    // Body positions carry Box2D's float rounding (about 1e-5 points), so the
    // 50-point edge is taken from both sides by a hundredth.
    const Case cases[] = {{49.99, 1, 0},         {50.01, 1, 75.015},     {51, 1, 76.5}, {172, 1, 258},
                          {300, 1, 258},         {100, 1.0 / 6, 25},      {60, 3, 270}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pull);
        open(1, 2);
        Brain& b = *brain;
        b.slingPower = c.slingPower;
        const double mass = b.body()->mass();
        EXPECT_NEAR(mass, 1.5 * M_PI * (29.0 / 25) * (29.0 / 25), 1e-6);
        h.runtime().console().clear();
        // The finger pulls to the left; the release frame steps the physics once.
        pull(-c.pull, 0);
        const eng::Point v = b.body()->linearVelocity();
        if (c.impulse == 0) {
            EXPECT_DOUBLE_EQ(v.x, 0);
            EXPECT_TRUE(h.logged("Didn't stretch far enough to sling"));
            EXPECT_EQ(b.faceFrame(), "brain_angry");
        } else {
            // Flung away from the finger (to the right), no sideways part.
            EXPECT_NEAR(v.x, speedAfterOneStep(c.impulse, mass), 1e-5 * v.x);
            EXPECT_NEAR(v.y, 0, 1e-3);
            EXPECT_EQ(b.faceFrame(), "brain_happy");
        }
        EXPECT_FALSE(b.isBeingTouched);
        EXPECT_EQ(eng::rt().input().focus(), nullptr);
        EXPECT_DOUBLE_EQ(b.stretchyBit->xScale(), 0.01);
        leave();
    }
}

TEST_F(BrainSlingTest, MoveAimsAwayFromTheFingerAndStretchesTheBand) {
    open(1, 2);
    Brain& b = *brain;
    const eng::Point p = brainOnScreen();
    h.touch(eng::TouchPhase::Began, p.x, p.y);
    EXPECT_TRUE(b.isBeingTouched);
    EXPECT_EQ(eng::rt().input().focus(), b.displayObject);
    EXPECT_TRUE(b.stretchyBit->isVisible());
    EXPECT_NEAR(b.displayObject->rotation(), -90, 1e-4);  // the start does not turn it
    // The touch pop (from 0.9 back to 0.85 over 200 ms) runs out first.
    h.step(7);
    // (Positions carry Box2D's float rounding, hence the tolerances.)
    constexpr double eps = 1e-6;
    h.touch(eng::TouchPhase::Moved, p.x + 60, p.y);
    EXPECT_NEAR(b.displayObject->rotation(), -181, 1e-4);
    EXPECT_NEAR(b.stretchyBit->xScale(), 0.4, eps);
    EXPECT_NEAR(b.stretchyBit->yScale(), 0.6, eps);  // short pull: d / 100
    EXPECT_DOUBLE_EQ(b.displayObject->xScale(), 0.85);
    h.touch(eng::TouchPhase::Moved, p.x + 150, p.y + 1e-3);
    const double band = b.stretchyBit->xScale();
    EXPECT_NEAR(band, 1.0, eps);
    EXPECT_NEAR(b.displayObject->xScale(), 0.85 - (band - 0.55) * 0.1, 1e-12);
    EXPECT_NEAR(b.stretchyBit->yScale(), 0.8 - (band - 0.9) / 2.5, 1e-12);
    // Past the band limit in one jump: the band keeps its last length.
    h.touch(eng::TouchPhase::Moved, p.x + 400, p.y);
    EXPECT_DOUBLE_EQ(b.stretchyBit->xScale(), band);
    // Back to a short pull: the brain stays squashed until the end.
    h.touch(eng::TouchPhase::Moved, p.x + 30, p.y);
    EXPECT_NEAR(b.displayObject->xScale(), 0.85 - (band - 0.55) * 0.1, 1e-12);
    h.touch(eng::TouchPhase::Ended, p.x + 30, p.y);
    EXPECT_DOUBLE_EQ(b.displayObject->xScale(), 0.85);
}

TEST_F(BrainSlingTest, ATouchOffTheBrainDoesNothing) {
    open(1, 2);
    const eng::Point p = brainOnScreen();
    h.touch(eng::TouchPhase::Began, p.x + 80, p.y);
    h.touch(eng::TouchPhase::Moved, p.x + 200, p.y);
    EXPECT_FALSE(brain->isBeingTouched);
    EXPECT_FALSE(brain->stretchyBit->isVisible());
    EXPECT_EQ(eng::rt().input().focus(), nullptr);
}

TEST_F(BrainSlingTest, CancelledTouchEndsTheStretchWithoutAFling) {
    open(1, 2);
    Brain& b = *brain;
    const eng::Point p = brainOnScreen();
    h.touch(eng::TouchPhase::Began, p.x, p.y);
    h.touch(eng::TouchPhase::Moved, p.x - 150, p.y);
    h.runtime().input().injectFocusLost();  // the window loses the finger
    h.step(7);  // the touch pop runs its 200 ms out
    EXPECT_DOUBLE_EQ(b.body()->linearVelocity().x, 0);
    EXPECT_FALSE(b.isBeingTouched);
    EXPECT_FALSE(b.stretchyBit->isVisible());
    EXPECT_DOUBLE_EQ(b.displayObject->xScale(), 0.85);

    // An overlay taking the finger does the same.
    h.touch(eng::TouchPhase::Began, p.x, p.y);
    h.touch(eng::TouchPhase::Moved, p.x - 150, p.y);
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    o.time = 0;
    eng::rt().scenes().showOverlay("pauseMenu", o);
    EXPECT_FALSE(b.isBeingTouched);
    EXPECT_EQ(eng::rt().input().focus(), nullptr);
    h.touch(eng::TouchPhase::Ended, p.x - 150, p.y);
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
    const eng::Point p = brainOnScreen();
    h.touch(eng::TouchPhase::Began, p.x, p.y);
    EXPECT_FALSE(brain->isBeingTouched);
    EXPECT_FALSE(brain->stretchyBit->isVisible());
}

TEST_F(BrainSlingTest, TheTutorialHandSwipesUntilTheFirstTouchOnTheBrain) {
    LevelState& level = open(1, 1);
    ASSERT_NE(level.swipeTutorial, nullptr);
    const TutorialHand& hand = *level.swipeTutorial;
    EXPECT_DOUBLE_EQ(hand.displayObject->x(), brain->displayObject->x() + 22);
    h.step();
    EXPECT_TRUE(hand.isSwiping);
    // The slide of 100 points ends 1100 ms into the cycle.
    h.stepMillis(1150);
    EXPECT_NEAR(hand.displayObject->y(), hand.yOriginal + 100, 1e-9);
    const eng::Point p = brainOnScreen();
    h.tap(p.x + 100, p.y + 100);  // elsewhere
    EXPECT_TRUE(hand.displayObject->isVisible());
    EXPECT_FALSE(hand.disabled);
    h.touch(eng::TouchPhase::Began, p.x, p.y);
    EXPECT_TRUE(hand.disabled);
    EXPECT_FALSE(hand.displayObject->isVisible());
    h.touch(eng::TouchPhase::Ended, p.x, p.y);
    h.stepMillis(2000);
    EXPECT_FALSE(hand.displayObject->isVisible());
    leave();
    open(1, 2);
    EXPECT_EQ(currentLevel()->swipeTutorial, nullptr);
}

} // namespace
} // namespace game::testing
