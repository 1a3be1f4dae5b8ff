// The game clock across pauses, on the runtime's virtual clock.

#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "game/core/gameClock.h"

namespace game {
namespace {

class GameClockTest : public ::testing::Test {
protected:
    /// Moves the platform clock to exactly ms.
    void at(double ms) { h.runtime().clock().setMillis(ms); }
    eng::testing::Harness h;
};

TEST_F(GameClockTest, PausedTimeIsLeftOut) {
    at(500);
    gameClock.init();
    EXPECT_DOUBLE_EQ(gameClock.time(), 0);
    at(1500);
    gameClock.pause();
    EXPECT_TRUE(gameClock.isPaused());
    at(6500);
    EXPECT_DOUBLE_EQ(gameClock.time(), 1000);  // frozen during the pause
    gameClock.resume();
    EXPECT_FALSE(gameClock.isPaused());
    EXPECT_DOUBLE_EQ(gameClock.time(), 1000);  // goes on from where it stopped
    at(7000);
    EXPECT_DOUBLE_EQ(gameClock.time(), 1500);
}

TEST_F(GameClockTest, SecondPauseKeepsTheFirstStamp) {
    at(0);
    gameClock.init();
    at(100);
    gameClock.pause();
    at(300);
    gameClock.pause();
    at(900);
    gameClock.resume();
    EXPECT_DOUBLE_EQ(gameClock.time(), 100);
}

TEST_F(GameClockTest, PauseTakenWhenThePlatformClockReadsZeroHolds) {
    at(0);
    gameClock.init();
    gameClock.pause();  // the stamp is 0: still a pause
    at(2000);
    EXPECT_DOUBLE_EQ(gameClock.time(), 0);
    gameClock.resume();
    EXPECT_DOUBLE_EQ(gameClock.time(), 0);
    at(2100);
    EXPECT_DOUBLE_EQ(gameClock.time(), 100);
}

TEST_F(GameClockTest, ResumeWithoutPauseAndInitDuringPause) {
    at(100);
    gameClock.init();
    at(400);
    gameClock.resume();
    EXPECT_DOUBLE_EQ(gameClock.time(), 300);
    gameClock.pause();
    at(1000);
    gameClock.init();
    EXPECT_FALSE(gameClock.isPaused());
    at(1250);
    EXPECT_DOUBLE_EQ(gameClock.time(), 250);
}

TEST_F(GameClockTest, RunsOnTheFrameClock) {
    gameClock.init();
    h.step(30);
    EXPECT_NEAR(gameClock.time(), 1000, 1e-6);
}

} // namespace
} // namespace game
