// Audio: channel volumes and the mute switches, loading into the registry,
// playSound's channel and pitch rules, and playMusic's track rules, on a
// recording mixer stepped one frame at a time.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <random>

#include "engine/audio/mixer.h"
#include "engine/audio/recordingBackend.h"
#include "engine/core/runtime.h"
#include "game/core/audio.h"
#include "game/core/globals.h"
#include "game/core/saveData.h"
#include "game/core/soundTable.h"
#include "tests/game/core/coreFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Kind = eng::audio::RecordingBackend::Kind;

/// A runtime whose resource folder holds short tones under the game's music
/// and sound names, so the fixed paths of the game resolve to them.
class AudioTest : public ::testing::Test {
protected:
    // The order matters: the tone files and folders must exist before the config names them, the
    // runtime comes before the mixer, and the mixer before setupAudioChannels sets volumes on it.
    void SetUp() override {
        std::random_device rd;
        // The random suffix gives each test its own folder, so TearDown can delete the whole tree
        // without touching that of another run.
        root = fs::temp_directory_path() / ("cranidoo_core_audio_" + std::to_string(rd()));
        fs::create_directories(root / "res");
        fs::create_directories(root / "docs");
        // The second argument is the tone's length in milliseconds, so each music track lasts one
        // second, or 30 frames of step().
        testing::writeTone(root / "res" / musicTracks::track01, 1000);
        testing::writeTone(root / "res" / musicTracks::track02, 1000);
        testing::writeTone(root / "res" / musicTracks::lab, 1000);
        testing::writeTone(root / "res" / musicTracks::menu, 1000);
        testing::writeTone(root / "res" / "audio/short.mp3", 100);
        testing::writeTone(root / "res" / "audio/long.mp3", 3000);

        eng::RuntimeConfig cfg;
        cfg.seed = 3;
        cfg.resourceDir = (root / "res").string();
        cfg.documentsDir = (root / "docs").string();
        runtime = std::make_unique<eng::Runtime>(cfg);
        runtime->console().capture(true);
        runtime->console().setEcho(false);
        auto backend = std::make_unique<eng::audio::RecordingBackend>();
        // Taken before the move, because the mixer owns the backend from then on. The pointer is
        // valid only until the mixer is reset.
        rec = backend.get();
        mixer = std::make_unique<eng::audio::Mixer>(std::move(backend));
        testing::resetGameGlobals();
        setupAudioChannels();
    }
    // Undoes SetUp in reverse: the game's audio is shut down while its mixer still exists, and the
    // folder goes last, once the mixer and runtime are gone.
    void TearDown() override {
        shutdownAudio();
        mixer.reset();
        runtime.reset();
        fs::remove_all(root);
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) runtime->step();
    }
    // Counts lines equal to the whole text. A line that merely contains it does not count, so
    // expected texts must be complete.
    size_t count(const std::string& line) const {
        size_t n = 0;
        for (const auto& l : runtime->console().lines()) n += l == line;
        return n;
    }
    /// Start events on the music channel, by path.
    std::vector<std::string> musicStarts() const {
        // Covers every start since SetUp in order, so a track that ends and is played again
        // appears once per play.
        std::vector<std::string> out;
        for (const auto& e : rec->eventsOf(Kind::Start))
            if (e.channel == audioChannels.music) out.push_back(e.path);
        return out;
    }
    // Gives an empty string when the channel has no source, so a comparison with a path fails
    // instead of dereferencing null.
    std::string sourcePath(int channel) const {
        auto s = mixer->channelSource(channel);
        return s ? s->path() : "";
    }

    fs::path root;
    std::unique_ptr<eng::Runtime> runtime;
    eng::audio::RecordingBackend* rec = nullptr;
    std::unique_ptr<eng::audio::Mixer> mixer;
};

TEST_F(AudioTest, LaunchVolumesAndReservedChannels) {
    // Entry 0 belongs to channel 1, hence the ch - 1 below. Channels 11 to 32 have no entry and
    // share 0.2.
    const float named[] = {0.7f, 0.05f, 0.2f, 0.6f, 0.6f, 0.5f, 0.6f, 1.0f, 0.2f, 0.2f};
    for (int ch = 1; ch <= 10; ++ch) EXPECT_FLOAT_EQ(mixer->volume(ch), named[ch - 1]) << ch;
    for (int ch = 11; ch <= 32; ++ch) EXPECT_FLOAT_EQ(mixer->volume(ch), 0.2f) << ch;
    EXPECT_EQ(mixer->reservedChannels(), 27);
    auto s = loadSound(sfx.hazards.saw, "audio/short.mp3");
    EXPECT_EQ(playSound(s), 28);  // no channel named: the first free one above the reserved
}

TEST_F(AudioTest, MuteAndUnmuteRestoreTheLaunchVolumes) {
    // Channel 1 carries the music, so the effects switch covers 2 to 32 and must leave 1 at 0.7.
    muteSfxChannels();
    EXPECT_TRUE(savedData.sfxMuted);
    for (int ch = 2; ch <= 32; ++ch) EXPECT_EQ(mixer->volume(ch), 0.0f) << ch;
    EXPECT_FLOAT_EQ(mixer->volume(1), 0.7f);
    EXPECT_TRUE(fs::exists(root / "docs" / kSaveFileName));
    unmuteSfxChannels();
    EXPECT_FALSE(savedData.sfxMuted);
    // Channels 2 and 8 launch at different volumes, 0.05 and 1.0, so restoring one common value to
    // every channel would fail here.
    EXPECT_FLOAT_EQ(mixer->volume(2), 0.05f);
    EXPECT_FLOAT_EQ(mixer->volume(8), 1.0f);
    for (int ch = 28; ch <= 32; ++ch) EXPECT_FLOAT_EQ(mixer->volume(ch), 0.2f) << ch;

    muteMusicChannel();
    EXPECT_EQ(mixer->volume(1), 0.0f);
    EXPECT_FLOAT_EQ(mixer->volume(2), 0.05f);
    EXPECT_EQ(count("muting channel 1"), 1u);
    unmuteMusicChannel();
    EXPECT_FLOAT_EQ(mixer->volume(1), 0.7f);
    // Parsed again from disk, which shows that unmuting writes the save as well as changing
    // savedData in memory.
    const auto file = nlohmann::json::parse(std::ifstream(root / "docs" / kSaveFileName));
    EXPECT_FALSE(file["musicMuted"].get<bool>());
}

TEST_F(AudioTest, MutedMusicPlaysOnSilently) {
    playMusic(musicTracks::track01);
    muteMusicChannel();
    // Muting only takes the volume to 0. The play goes on, so no Stop event is recorded and
    // unmuting needs no restart.
    step(5);
    EXPECT_TRUE(mixer->isChannelPlaying(1));
    EXPECT_EQ(rec->eventsOf(Kind::Stop).size(), 0u);
}

TEST_F(AudioTest, LoadSoundFillsOnlyEmptySlots) {
    SoundPtr slot;
    auto first = loadSound(slot, "audio/short.mp3");
    ASSERT_NE(first, nullptr);
    // The slot is already filled, so the new path is ignored and the sound loaded first comes
    // back.
    EXPECT_EQ(loadSound(slot, "audio/long.mp3"), first);
    SoundList list;
    // List positions count from 1: asking for position 2 grows the empty list to two entries,
    // fills list[1] and leaves list[0] null.
    loadSound(list, 2, "audio/short.mp3");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], nullptr);
    EXPECT_NE(list[1], nullptr);
    unloadSound(slot);
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(first->disposed());
    EXPECT_EQ(loadSound(slot, "audio/missing.mp3"), nullptr);  // a failed load leaves it empty
    // A null sound yields 0, which cannot be mistaken for a channel, as those are numbered from 1.
    EXPECT_EQ(playSound(slot), 0);
}

TEST_F(AudioTest, PlaySoundOnAChannelStopsWhatPlaysThere) {
    auto longSound = loadSound(sfx.brain.snap, "audio/long.mp3");
    auto shortSound = loadSound(sfx.brain.rattle, "audio/short.mp3");
    std::vector<bool> ends;
    eng::audio::PlayOptions o;
    o.channel = audioChannels.brain;
    o.onComplete = [&](const eng::audio::CompletionEvent& e) { ends.push_back(e.completed); };
    EXPECT_EQ(playSound(longSound, false, o), 6);
    step(2);
    EXPECT_EQ(playSound(shortSound, false, o), 6);
    // No step lies between the second play and this check, so the stopped play's callback ran
    // inside playSound, with completed false. The second sound has not ended and adds nothing.
    EXPECT_EQ(ends, (std::vector<bool>{false}));  // the first play was stopped
    EXPECT_EQ(sourcePath(6), shortSound->path());
    mixer->stop(6);  // its callback must not outlive `ends`
}

TEST_F(AudioTest, RandomPitchIsResetBeforeTheCallersCallback) {
    auto s = loadSound(sfx.zombies.dizzy, "audio/short.mp3");
    int calls = 0;
    float pitchSeenByCaller = -1;
    eng::audio::PlayOptions o;
    o.onComplete = [&](const eng::audio::CompletionEvent& e) {
        ++calls;
        // Reads the pitch during the callback itself. If the reset came after the caller's
        // callback, this would still see the random value.
        pitchSeenByCaller = mixer->pitch(e.channel);
    };
    std::set<float> pitches;
    for (int i = 0; i < 20; ++i) {
        const int ch = playSound(s, true, o);
        ASSERT_GE(ch, 28);
        const float p = mixer->pitch(ch);
        EXPECT_GE(p, 0.8f - 1e-6f);
        EXPECT_LE(p, 1.2f + 1e-6f);
        // A pitch of 0.93 gives -7, a whole number, while 0.935 would give -6.5 and fail.
        EXPECT_NEAR(std::round((p - 1) * 100), (p - 1) * 100, 1e-3);  // steps of 0.01
        pitches.insert(p);
        // Ten frames are a third of a second, longer than the 100 ms tone, so the sound has ended
        // and its channel is free before the next round.
        step(10);
        EXPECT_FLOAT_EQ(mixer->pitch(ch), 1.0f);
        EXPECT_FLOAT_EQ(pitchSeenByCaller, 1.0f);
    }
    EXPECT_EQ(calls, 20);  // the caller's callback survives every random-pitch play
    EXPECT_GT(pitches.size(), 3u);
    EXPECT_TRUE(o.onComplete);  // and the caller's options were not touched
    // The channel picked, 28 or above, is returned but not written back into the caller's options,
    // so the same options can be used again each round.
    EXPECT_EQ(o.channel, 0);
}

TEST_F(AudioTest, TwoPitchedSoundsOnOneChannelLeaveItAtPitchOne) {
    auto s = loadSound(sfx.zombies.chomp, 1, "audio/long.mp3");
    eng::audio::PlayOptions o;
    o.channel = audioChannels.zombies;
    playSound(s, true, o);
    step();
    // Cuts off the first play while its random pitch is set, so two completions act on channel 5:
    // one from the stop, one from the natural end.
    playSound(s, true, o);
    // 120 frames are four seconds, enough for the three-second tone to finish.
    step(120);
    EXPECT_FALSE(mixer->isChannelActive(5));
    EXPECT_FLOAT_EQ(mixer->pitch(5), 1.0f);
}

TEST_F(AudioTest, WithoutRandomPitchThePitchIsLeftAlone) {
    auto s = loadSound(sfx.brain.ricochet, "audio/short.mp3");
    // A value other than 1 shows that a plain play neither sets the pitch at its start nor resets
    // it at its end.
    mixer->setPitch(7, 1.5f);
    eng::audio::PlayOptions o;
    o.channel = 7;
    playSound(s, false, o);
    step(10);
    EXPECT_FLOAT_EQ(mixer->pitch(7), 1.5f);
}

TEST_F(AudioTest, PlayMusicSwitchesTracksAndLeavesTheCurrentOneAlone) {
    playMusic(musicTracks::track01);
    EXPECT_EQ(count("playing new music track (audio/music/Jev_Music_01.mp3)"), 1u);
    // Both lines come from the single call above: a switch logs the new track and then the play of
    // it.
    EXPECT_EQ(count("playing current music track (audio/music/Jev_Music_01.mp3)"), 1u);
    step(5);
    playMusic(musicTracks::track01);  // the world carousel again: no restart
    step(5);
    EXPECT_EQ(musicStarts().size(), 1u);
    EXPECT_EQ(rec->eventsOf(Kind::Stop).size(), 0u);

    // Switching stops track01, and the callback of that stopped play must not start its track
    // again over the new one.
    playMusic(musicTracks::lab);
    EXPECT_EQ(count("not playing current music track"), 1u);  // the old play's stop
    EXPECT_EQ(sourcePath(1), musicTracks::lab);
    step(3);
    // Without the force flag this request is dropped while the Lab track plays, so the channel
    // keeps its source.
    playMusic(musicTracks::track01);  // world carousel after the Lab
    EXPECT_EQ(count("not interrupting Lab music for M1"), 1u);
    EXPECT_EQ(sourcePath(1), musicTracks::lab);
    playMusic(musicTracks::track01, true);  // a normal level forces it, from its start
    EXPECT_EQ(sourcePath(1), musicTracks::track01);
    EXPECT_EQ(currentMusic, musicTracks::track01);
    // Five calls give three starts: the repeated track01 and the unforced request during the Lab
    // music added none.
    EXPECT_EQ(musicStarts(), (std::vector<std::string>{musicTracks::track01, musicTracks::lab, musicTracks::track01}));
}

TEST_F(AudioTest, LevelsForceTrack01WithoutRestartingItAndHordeLevelsSwitchTo02) {
    playMusic(musicTracks::track01);        // world carousel
    step(5);
    // Force overrides the Lab rule but does not restart a track that is already current.
    playMusic(musicTracks::track01, true);  // a normal level: already playing, left alone
    step(5);
    EXPECT_EQ(musicStarts().size(), 1u);
    EXPECT_TRUE(rec->eventsOf(Kind::Stop).empty());

    playMusic(musicTracks::track02);        // a horde level
    EXPECT_EQ(sourcePath(1), musicTracks::track02);
    step(3);
    // No force is needed here, since the refusal seen with the Lab track does not apply to
    // track02.
    playMusic(musicTracks::track01);        // the next carousel visit switches back
    EXPECT_EQ(sourcePath(1), musicTracks::track01);
    EXPECT_EQ(musicStarts(), (std::vector<std::string>{musicTracks::track01, musicTracks::track02,
                                                       musicTracks::track01}));
}

TEST_F(AudioTest, TrackThatEndsStartsAgain) {
    playMusic(musicTracks::track02);
    // 95 frames are a little over three seconds, so the track starts at about 0, 1, 2 and 3
    // seconds. The checks ask for at least three.
    step(30 * 3 + 5);  // three seconds of a one-second track
    EXPECT_GE(musicStarts().size(), 3u);
    EXPECT_GE(count("playing current music track (audio/music/Jev_Music_02.mp3)"), 3u);
    EXPECT_TRUE(mixer->isChannelPlaying(1));
    // A natural end of the current track leads to another play, unlike the stopped play of a
    // replaced track, which logs this line.
    EXPECT_EQ(count("not playing current music track"), 0u);
}

TEST_F(AudioTest, FirstTrackReleasesTheTitleMenuStream) {
    // Sets the handle but not currentMusic, so playMusic finds a stream to release without a track
    // name to compare.
    currentMusicHandle = mixer->loadStream(musicTracks::menu);
    // A second reference, needed because playMusic replaces the global handle and the old stream
    // is still queried afterwards.
    auto menuStream = currentMusicHandle;
    eng::audio::PlayOptions o;
    o.channel = 1;
    o.loops = -1;
    mixer->play(menuStream, o);
    playMusic(musicTracks::track01);  // currentMusic was unset: always a switch
    EXPECT_TRUE(menuStream->disposed());
    EXPECT_EQ(sourcePath(1), musicTracks::track01);
}

} // namespace
} // namespace game
