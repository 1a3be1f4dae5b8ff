// The title menu: its music on the music channel, and what it
// leaves behind when it is left.

#include <gtest/gtest.h>

#include "engine/audio/mixer.h"
#include "engine/audio/recordingBackend.h"
#include "engine/scene/sceneManager.h"
#include "engine/testing/harness.h"
#include "game/core/audio.h"
#include "game/core/globals.h"
#include "game/scenes/mainMenu.h"

namespace game {
namespace {

// Runs the title menu on a real mixer over a recording backend and checks the music channel while
// the menu is entered and left. SetUp resets the shared save record and music globals before the
// channels are set up, so no test inherits a track or a mute.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<eng::audio::RecordingBackend>();
        // Taken before the move, after which the mixer owns the backend; the pointer is good only
        // while the mixer lives.
        rec = backend.get();
        mixer = std::make_unique<eng::audio::Mixer>(std::move(backend));
        savedData = SaveRecord{};
        currentMusic.clear();
        currentMusicHandle.reset();
        setupAudioChannels();
        registerMainMenu();
        struct Next : eng::Scene {};
        h.runtime().scenes().registerScene("next", [] { return std::make_shared<Next>(); });
    }
    void TearDown() override {
        // Audio is shut down while the mixer still exists.
        shutdownAudio();
        mixer.reset();
    }
    eng::testing::Harness h;
    eng::audio::RecordingBackend* rec = nullptr;
    std::unique_ptr<eng::audio::Mixer> mixer;
};

TEST_F(MainMenuTest, PlaysTheMenuTrackWithoutMakingItCurrent) {
    h.runtime().scenes().gotoScene(kMainMenuScene, {});
    h.step();
    ASSERT_NE(currentMusicHandle, nullptr);  // needs the baked music
    EXPECT_EQ(currentMusicHandle->path(), musicTracks::menu);
    // The handle is set but the name stays empty, so the menu track does not count as the current
    // one.
    EXPECT_TRUE(currentMusic.empty());
    EXPECT_EQ(mixer->channelSource(audioChannels.music), currentMusicHandle);
    h.step(30);
    EXPECT_TRUE(mixer->isChannelPlaying(audioChannels.music));
}

TEST_F(MainMenuTest, LeavingStopsTheTrackAndResetsTheVolumeUnlessMuted) {
    h.runtime().scenes().gotoScene(kMainMenuScene, {});
    h.step();
    // Differs from the 0.7 expected after leaving, so the reset can be seen.
    mixer->setVolume(audioChannels.music, 0.3f);
    h.runtime().scenes().gotoScene("next", {});
    h.step();
    EXPECT_FALSE(mixer->isChannelActive(audioChannels.music));
    EXPECT_FLOAT_EQ(mixer->volume(audioChannels.music), 0.7f);

    savedData.musicMuted = true;
    mixer->setVolume(audioChannels.music, 0.0f);
    h.runtime().scenes().gotoScene(kMainMenuScene, {});
    h.step();
    h.runtime().scenes().gotoScene("next", {});
    EXPECT_EQ(mixer->volume(audioChannels.music), 0.0f);  // a muted player stays muted
}

} // namespace
} // namespace game
