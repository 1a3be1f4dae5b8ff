// The last-zombie arrow: its delay on the game clock, its aim and place, the
// threshold on wide screens, no division by zero, one fade at a time.
#include <cmath>

#include "game/level/pausing.h"
#include "levelFixture.h"

namespace game::testing {
namespace {

class BrainArrowTest : public LevelTest {
protected:
    /// One zombie left, as the AI reports it: hidden, with its target.
    eng::ObjectPtr lastZombieAt(double dx, double dy, bool arrowOnTheLine = true) {
        // The arrow keeps its place between targets; start it on the line to
        // this one, so each frame measures the same distance.
        const double d = std::hypot(dx, dy);
        if (arrowOnTheLine)
            brain->arrow.image->setPosition(brain->displayObject->x() + 75 * dx / d, brain->displayObject->y() + 75 * dy / d);
        zombiesAlive = 1;
        eng::ObjectPtr target = zombies[1]->displayObject;
        target->setPosition(brain->displayObject->x() + dx, brain->displayObject->y() + dy);
        brain->setArrowVisibility(false, target);
        return target;
    }
    const Arrow& arrow() const { return brain->arrow; }
    /// Steps until the arrow is shown (or hidden); false after 60 frames.
    bool stepUntilActive(bool active) {
        for (int i = 0; i < 60; ++i) {
            if (arrow().isActive == active) return true;
            h.step();
        }
        return false;
    }
};

TEST_F(BrainArrowTest, ShowsAfterItsDelayOnTheGameClockEvenAcrossAPause) {
    LevelState& level = open(1, 2);
    h.step();
    const double t0 = gameClock.time();
    lastZombieAt(300, 0);
    h.step(2);
    // Paused for a second of platform time: the game clock and the arrow wait.
    pauseLevel(level, false);
    h.stepMillis(1000);
    resumeLevel(level);
    EXPECT_EQ(arrow().isActive, false);
    double shownAt = -1;
    for (int i = 0; i < 10 && shownAt < 0; ++i) {
        const double before = gameClock.time();
        h.step();
        if (arrow().isActive == true) {
            shownAt = gameClock.time();
            EXPECT_LE(before, t0 + 150 + 1e-9);
        }
    }
    EXPECT_GT(shownAt, t0 + 150);
    EXPECT_LT(shownAt, t0 + 150 + 34);
    // It fades in over 400 ms.
    EXPECT_LT(arrow().image->alpha(), 1);
    h.stepMillis(420);
    EXPECT_DOUBLE_EQ(arrow().image->alpha(), 1);
}

TEST_F(BrainArrowTest, PointsAtTheZombieFromSeventyFivePointsOut) {
    open(1, 2);
    struct Case { double dx, dy, rotation; };
    const Case cases[] = {{300, 0, 90}, {0, 300, 180}, {-300, 0, -90}, {0, -300, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        lastZombieAt(c.dx, c.dy, false);
        // It aims and moves from where it stood a frame before, so it settles
        // onto the line from the brain over a few frames.
        h.step(40);
        const double bx = brain->displayObject->x(), by = brain->displayObject->y();
        // (Body positions carry Box2D's float rounding.)
        EXPECT_NEAR(arrow().image->rotation(), c.rotation, 1e-4);
        EXPECT_NEAR(arrow().image->x(), bx + 75 * c.dx / 300, 1e-4);
        EXPECT_NEAR(arrow().image->y(), by + 75 * c.dy / 300, 1e-4);
        EXPECT_NEAR(arrow().distance.total, 225, 1e-4);
    }
}

TEST_F(BrainArrowTest, ThresholdIsHalfTheWidthInEveryWindow) {
    // Distances from the brain; the arrow stands 75 points out toward the zombie.
    struct Case { int pixelW; double fromBrain; bool shows; };
    const Case cases[] = {{640, 230, false}, {640, 240, true}, {800, 230, false}, {800, 240, true}};
    // 800 by 960 pixels: 40 points of bar each side, which show nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelW * 1000 + c.fromBrain);
        h.runtime().setPixelSize(c.pixelW, 960);
        setScreenMetrics();
        open(1, 2);
        lastZombieAt(c.fromBrain, 0);
        h.stepMillis(300);
        EXPECT_EQ(arrow().isActive == true, c.shows);
        leave();
    }
}

TEST_F(BrainArrowTest, NeverSwitchesTwiceWithin150Ms) {
    open(1, 2);
    eng::ObjectPtr target = lastZombieAt(300, 0);
    ASSERT_TRUE(stepUntilActive(true));
    const double shownAt = gameClock.time();
    // Near at once: it hides, but only once 150 ms have passed since it showed.
    target->setPosition(brain->displayObject->x() + 100, brain->displayObject->y());
    ASSERT_TRUE(stepUntilActive(false));
    const double hiddenAt = gameClock.time();
    EXPECT_GT(hiddenAt - shownAt, 150);
    target->setPosition(brain->displayObject->x() + 300, brain->displayObject->y());
    ASSERT_TRUE(stepUntilActive(true));
    EXPECT_GT(gameClock.time() - hiddenAt, 150);
}

TEST_F(BrainArrowTest, ATargetRightUnderTheArrowGivesNoDirectionAndNoNaN) {
    open(1, 2);
    eng::ObjectPtr target = lastZombieAt(300, 0);
    h.step(2);
    const double x = arrow().image->x(), y = arrow().image->y(), rot = arrow().image->rotation();
    target->setPosition(x, y);
    h.step();
    EXPECT_DOUBLE_EQ(arrow().image->x(), x);
    EXPECT_DOUBLE_EQ(arrow().image->y(), y);
    EXPECT_DOUBLE_EQ(arrow().image->rotation(), rot);
    EXPECT_FALSE(std::isnan(arrow().distance.total));
}

TEST_F(BrainArrowTest, OneFadeAtATime) {
    // A horde level with many left to kill: the clearing rule holds every frame
    // but fades the arrow out once, not once a frame.
    open(1, 6);
    eng::rt().scenes().hideOverlay();  // the horde notice
    hordeRemaining = 50;
    h.step();
    const eng::TweenHandle first = arrow().fade;
    const size_t tweens = eng::rt().tweens().count();
    h.step(20);
    EXPECT_EQ(arrow().fade.id, first.id);
    EXPECT_LE(eng::rt().tweens().count(), tweens);
    EXPECT_EQ(arrow().isActive, false);
    leave();

    // A second zombie appearing while the arrow shows: hidden once, target dropped.
    open(1, 2);
    lastZombieAt(300, 0);
    ASSERT_TRUE(stepUntilActive(true));
    zombiesAlive = 2;
    h.step();
    EXPECT_EQ(arrow().isActive, false);
    EXPECT_EQ(arrow().target.lock(), nullptr);
    const eng::TweenHandle out = arrow().fade;
    h.step(10);
    EXPECT_EQ(arrow().fade.id, out.id);
}

} // namespace
} // namespace game::testing
