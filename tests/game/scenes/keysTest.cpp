// Escape through the real scenes: it is the tap on the screen's own button
// (pause and Continue in a level, Back on the level grid and in the Lab), and
// nothing where no button stands for it or an overlay covers that button.

#include "furniture_fixture.h"
#include "overlays_fixture.h"

#include "engine/input/touch.h"
#include "game/core/gameClock.h"
#include "game/scenes/levelSelectMenu.h"
#include "game/scenes/mainMenu.h"
#include "game/scenes/notification.h"
#include "game/scenes/pauseMenu.h"
#include "game/scenes/theLab.h"

namespace game::testing {
namespace {

void pressEscape(eng::testing::Harness& h) {
    h.runtime().input().injectKey(eng::Key::Escape);
    h.step();
}

class LevelKeysTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        registerPauseMenu();
        registerNotification();
    }
};

TEST_F(LevelKeysTest, EscapePausesTheLevelAndThenContinuesIt) {
    open(1, 2);
    h.step(2);
    pressEscape(h);
    EXPECT_EQ(overlay(), kPauseMenuScene);
    EXPECT_TRUE(gameClock.isPaused());
    h.stepMillis(600);  // the overlay's zoom
    const double frozen = gameClock.time();
    rec().clearEvents();

    pressEscape(h);
    EXPECT_EQ(startsOn(audioChannels.ui, "pause_pop"), 1);  // Continue's own pop
    h.stepMillis(100);
    EXPECT_EQ(overlay(), "");
    EXPECT_FALSE(gameClock.isPaused());
    EXPECT_FALSE(levelEnded);
    EXPECT_NEAR(gameClock.time(), frozen, 150);
}

TEST_F(LevelKeysTest, EscapeUnderAnotherOverlayLeavesTheLevelAsItIs) {
    open(1, 2);
    h.step(2);
    showOverlay(kNotificationScene, {{"messageType", "unlockLevel"}, {"world", 1}, {"level", 3}});
    h.step();
    pressEscape(h);
    h.step(10);
    EXPECT_EQ(overlay(), kNotificationScene);  // the pause button beneath is covered
    EXPECT_FALSE(levelEnded);
}

class MenuKeysTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        registerLevelSelectMenu();
        registerTheLab();
        registerMainMenu();
        standIn("worldSelectMenu");
    }
};

TEST_F(MenuKeysTest, EscapeIsBackOnTheLevelGridAndInTheLab) {
    go(kLevelSelectScene, {{"world", 2}});
    pressEscape(h);
    h.stepMillis(400);
    EXPECT_EQ(scenes().currentSceneName(), "worldSelectMenu");

    go(kLabScene, {{"from", "levelSelectMenu"}, {"world", 2}});
    h.step(8);  // its sheets load one a frame, then its screen is built
    pressEscape(h);
    h.stepMillis(600);
    EXPECT_EQ(scenes().currentSceneName(), kLevelSelectScene);
}

TEST_F(MenuKeysTest, EscapeOnTheTitleMenuDoesNothing) {
    go(kMainMenuScene);
    opened().clear();
    pressEscape(h);
    h.stepMillis(1000);
    EXPECT_EQ(scenes().currentSceneName(), kMainMenuScene);
    EXPECT_TRUE(opened().empty());
}

} // namespace
} // namespace game::testing
