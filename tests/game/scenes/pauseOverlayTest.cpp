// The pause overlay over a real paused level: where each button leads, what
// it leaves behind, and the two switches with their saved settings.

#include <fstream>

#include "engine/scene/sceneManager.h"
#include "game/core/gameClock.h"
#include "game/level/pausing.h"
#include "game/scenes/pauseMenu.h"
#include "tests/game/scenes/overlaysFixture.h"

namespace game::testing {
namespace {

class PauseTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        registerPauseMenu();
    }
    /// Opens level world-level, pauses it as the pause button does and waits
    /// for the overlay's zoom to finish.
    PauseMenu& pause(int world, int level, bool credits = false) {
        LevelState& s = open(world, level, credits);
        h.step(2);
        pauseLevel(s);
        h.step(5);
        auto menu = std::dynamic_pointer_cast<PauseMenu>(eng::rt().scenes().getScene(kPauseMenuScene));
        EXPECT_NE(menu, nullptr);
        rec().clearEvents();
        return *menu;
    }
    nlohmann::json savedFile() const {
        std::ifstream in(h.documentsDir() + "/eggBasket.json");
        return nlohmann::json::parse(in, nullptr, false);
    }
};

TEST_F(PauseTest, ExitsGoThroughTheRelayWithTheirParameters) {
    struct Case {
        const char* button;
        nlohmann::json params;
    };
    const std::vector<Case> cases = {
        {"reset", {{"destination", "level"}, {"world", 1}, {"level", 2}}},
        {"levelSelect", {{"destination", "levelSelectMenu"}, {"world", 1}, {"showLoading", true}}},
        {"lab", {{"destination", "theLab"}, {"from", "levelSelectMenu"}, {"world", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        opened().clear();
        PauseMenu& menu = pause(1, 2);
        const std::string b = c.button;
        tapOn(b == "reset" ? menu.resetButton : b == "levelSelect" ? menu.levelSelectButton : menu.labButton);
        EXPECT_TRUE(levelEnded);  // nothing of the level moves during the fade
        EXPECT_EQ(startsOn(audioChannels.ui, "pause_pop"), 1);
        auto relays = openings("dummyScene");
        ASSERT_EQ(relays.size(), 1u);
        EXPECT_EQ(relays[0].params, c.params);
        // The fade takes 200 ms; the level does not resume meanwhile.
        h.stepMillis(250);
        EXPECT_EQ(eng::rt().scenes().currentSceneName(), "dummyScene");
        EXPECT_TRUE(gameClock.isPaused());
        leave();
    }
}

TEST_F(PauseTest, ContinueHidesTheOverlayAndTheLevelResumesWithItsClock) {
    PauseMenu& menu = pause(1, 2);
    const double frozen = gameClock.time();
    h.stepMillis(1000);
    EXPECT_EQ(gameClock.time(), frozen);
    tapOn(menu.continueButton);
    EXPECT_EQ(startsOn(audioChannels.ui, "pause_pop"), 1);
    h.stepMillis(100);
    EXPECT_EQ(overlay(), "");
    EXPECT_FALSE(levelEnded);
    EXPECT_FALSE(gameClock.isPaused());
    EXPECT_NEAR(gameClock.time(), frozen, 150);  // the pause cost no game time
    EXPECT_TRUE(openings("dummyScene").empty());
}

TEST_F(PauseTest, ResetInTheCreditsLevelKeepsTheCreditsFlagAndTheRetryUsesThePauseRestart) {
    PauseMenu& menu = pause(1, 0, true);
    tapOn(menu.resetButton);
    auto relays = openings("dummyScene");
    ASSERT_EQ(relays.size(), 1u);
    EXPECT_EQ(relays[0].params,
              (nlohmann::json{{"destination", "level"}, {"world", 1}, {"level", 0}, {"isCredits", true}}));
    leave();

    // The overlay's restart stands in for the level's until the level is
    // built again: a retry after a pause plays the pop and fades.
    opened().clear();
    LevelState& s = open(1, 3);
    h.step(2);
    pauseLevel(s);
    h.step(5);
    tapOn(std::dynamic_pointer_cast<PauseMenu>(eng::rt().scenes().getScene(kPauseMenuScene))->continueButton);
    h.step(5);
    rec().clearEvents();
    s.restartLevel();
    EXPECT_EQ(startsOn(audioChannels.ui, "pause_pop"), 1);
    ASSERT_EQ(openings("dummyScene").size(), 1u);
    EXPECT_EQ(openings("dummyScene")[0].params, (nlohmann::json{{"destination", "level"}, {"world", 1}, {"level", 3}}));
    EXPECT_TRUE(eng::rt().scenes().isTransitioning());  // the 200 ms fade, not a cut
}

TEST_F(PauseTest, SwitchesShowTheirMarkChangeTheVolumesAndSave) {
    savedData.sfxMuted = true;
    for (int ch = 2; ch <= 32; ++ch) mixer.setVolume(ch, 0);
    PauseMenu& menu = pause(1, 2);
    EXPECT_EQ(menu.sfxOff->alpha(), 1);
    EXPECT_EQ(menu.musicOff->alpha(), 0);

    tapOn(menu.sfxSwitch);
    EXPECT_FALSE(savedData.sfxMuted);
    EXPECT_EQ(menu.sfxOff->alpha(), 0);
    EXPECT_FLOAT_EQ(mixer.volume(audioChannels.ui), 0.2f);
    EXPECT_EQ(savedFile().value("sfxMuted", true), false);
    EXPECT_EQ(startsOn(audioChannels.ui, "pause_pop"), 0);  // the switches make no pop

    tapOn(menu.musicSwitch);
    EXPECT_TRUE(savedData.musicMuted);
    EXPECT_EQ(menu.musicOff->alpha(), 1);
    EXPECT_EQ(mixer.volume(audioChannels.music), 0.0f);
    EXPECT_EQ(savedFile().value("musicMuted", false), true);

    tapOn(menu.musicSwitch);
    EXPECT_FALSE(savedData.musicMuted);
    EXPECT_EQ(menu.musicOff->alpha(), 0);
    EXPECT_FLOAT_EQ(mixer.volume(audioChannels.music), 0.7f);
    EXPECT_EQ(overlay(), kPauseMenuScene);  // the overlay stays
}

} // namespace
} // namespace game::testing
