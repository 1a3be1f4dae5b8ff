// Closing the game at any moment: as the executable ends, the mixer goes
// first, then the runtime. A scene change still running then must be dropped:
// finishing it would enter a level on a game that is letting go, and its
// music would make a mixer of its own after the game's is gone.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/mixer.h"
#include "engine/scene/sceneManager.h"
#include "engine/testing/harness.h"
#include "game/core/audio.h"
#include "game/core/startup.h"
#include "game/scenes/sceneRegistry.h"
#include "tests/game/freshGlobals.h"

namespace game::testing {
namespace {

TEST(Closing, DuringTheFadeIntoALevelEntersNoLevelAndPlaysNothing) {
    resetGameGlobals();
    auto h = std::make_unique<eng::testing::Harness>(7046);
    auto mixer = std::make_unique<eng::audio::Mixer>();
    registerGame();
    launch();
    eng::SceneManager& scenes = h->runtime().scenes();
    for (int frame = 0; frame < 600 && (scenes.currentSceneName() != "mainMenu" || scenes.isTransitioning()); ++frame)
        h->step();
    ASSERT_EQ(scenes.currentSceneName(), "mainMenu");

    // As the level grid opens a level.
    scenes.gotoScene("level", {eng::SceneEffect::Fade, 300, {{"world", 2}, {"level", 3}}, true});
    h->step(4);
    ASSERT_TRUE(scenes.isTransitioning());

    // The window closes: what the level prints on entry goes to the output.
    h->runtime().console().setEcho(true);
    ::testing::internal::CaptureStdout();
    mixer.reset();
    h.reset();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find("Entered level scene"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("music track"), std::string::npos) << printed;
    EXPECT_EQ(eng::audio::currentMixer(), nullptr);
    shutdownAudio();
}

} // namespace
} // namespace game::testing
