// The sweat drops during a hard pull: when each drop flashes, where they stop
// when the pull eases, and the end of the touch.
#include <cmath>
#include <vector>

#include "game/level/sweat.h"
#include "levelFixture.h"

namespace game::testing {
namespace {

class BrainSweatTest : public LevelTest {};

TEST_F(BrainSweatTest, DropsFlashInTurnEverySixteenFramesDuringAHardPull) {
    open(1, 2);
    Sweat& cw = *brain->sweat;
    Sweat& ccw = *brain->sweat2;
    const eng::Point p = brainOnScreen();
    h.touch(eng::TouchPhase::Began, p.x, p.y);
    EXPECT_TRUE(cw.dead);
    // A hard pull: band scale 140 / 150, above the 0.9 limit.
    h.touch(eng::TouchPhase::Moved, p.x - 140, p.y);  // frame 1
    EXPECT_FALSE(cw.dead);
    EXPECT_FALSE(ccw.dead);
    std::vector<int> cwFlashes, ccwFlashes;
    for (int frame = 1; frame <= 40; ++frame) {
        if (frame > 1) h.step();
        if (cw.displayObject->alpha() == 1) cwFlashes.push_back(frame);
        if (ccw.displayObject->alpha() == 1) ccwFlashes.push_back(frame);
    }
    // Freshly enabled drops are unseen until their first flash: the
    // counter-clockwise one starts at -1 radian, the clockwise one at 0.
    EXPECT_EQ(ccwFlashes, (std::vector<int>{6, 22, 38}));
    EXPECT_EQ(cwFlashes, (std::vector<int>{16, 32}));
    // Each drop stays on its 75-point circle around the brain.
    const double bx = brain->displayObject->x(), by = brain->displayObject->y();
    EXPECT_NEAR(std::hypot(cw.displayObject->x() - bx, cw.displayObject->y() - by), 75, 1e-9);

    // Easing the pull below 0.9 stops both where they are; the flash under
    // way goes on fading.
    h.touch(eng::TouchPhase::Moved, p.x - 60, p.y);
    const double x = ccw.displayObject->x(), a = ccw.displayObject->alpha();
    h.step(3);
    EXPECT_TRUE(ccw.dead);
    EXPECT_DOUBLE_EQ(ccw.displayObject->x(), x);
    EXPECT_LT(ccw.displayObject->alpha(), a);

    // The end disables both: idle, transparent.
    h.touch(eng::TouchPhase::Ended, p.x - 60, p.y);
    h.step();
    for (Sweat* s : {&cw, &ccw}) {
        EXPECT_TRUE(s->dead);
        EXPECT_DOUBLE_EQ(s->displayObject->alpha(), 0);
    }
}

TEST_F(BrainSweatTest, ThresholdFollowsTheBrainsSize) {
    open(1, 2);
    brain->sizeMod = 0.5;
    struct Case { double bandScale; bool runs; };
    for (const Case c : {Case{0.44, false}, Case{0.45, true}}) {
        SCOPED_TRACE(c.bandScale);
        brain->sweat->disable();
        brain->stretchyBit->setXScale(c.bandScale);
        brain->sweat->update();
        EXPECT_EQ(!brain->sweat->dead, c.runs);
    }
}

} // namespace
} // namespace game::testing
