#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "audioFixture.h"

namespace eng::audio::testing {
namespace {

using Kind = RecordingBackend::Kind;

TEST_F(AudioTest, FreePlaysTakeUnreservedChannelsAndNamedOnesWaitForTheirChannel) {
    SoundPtr s = tone(1000);
    ASSERT_TRUE(s);
    EXPECT_EQ(mix->reserveChannels(27), 27);

    // Free plays fill 28..32, then there is no room.
    for (int expected = 28; expected <= 32; ++expected) EXPECT_EQ(mix->play(s), expected);
    EXPECT_EQ(mix->play(s), 0);
    EXPECT_EQ(mix->findFreeChannel(), 0);

    // Reserved channels still take plays that name them.
    EXPECT_EQ(mix->play(s, {.channel = 5}), 5);
    // A busy named channel refuses and keeps what plays there.
    SoundPtr other = tone(500, "other.wav");
    EXPECT_EQ(mix->play(other, {.channel = 5}), 0);
    EXPECT_EQ(mix->channelSource(5), s);

    // A stopped channel is free again; out-of-range channels play nothing.
    mix->stop(30);
    EXPECT_EQ(mix->findFreeChannel(), 30);
    EXPECT_EQ(mix->play(other), 30);
    EXPECT_EQ(mix->play(s, {.channel = 33}), 0);
    EXPECT_EQ(mix->play(s, {.channel = -1}), 0);

    // Once they end on their own, channels come free without anyone asking.
    step(31);
    EXPECT_EQ(mix->findFreeChannel(), 28);
    EXPECT_FALSE(mix->isChannelPlaying(5));
}

TEST_F(AudioTest, ChannelZeroVolumeSetsEveryChannelAndMasterScalesAll) {
    SoundPtr s = tone(2000);
    mix->setVolume(0, 0.2f);
    for (int ch = 1; ch <= Mixer::kChannels; ++ch) EXPECT_FLOAT_EQ(mix->volume(ch), 0.2f) << ch;

    mix->setVolume(1, 0.7f);
    EXPECT_FLOAT_EQ(mix->volume(1), 0.7f);
    EXPECT_FLOAT_EQ(mix->volume(2), 0.2f);

    mix->play(s, {.channel = 1});
    mix->play(s, {.channel = 2});
    EXPECT_FLOAT_EQ(rec->gain(1), 0.7f);
    EXPECT_FLOAT_EQ(rec->gain(2), 0.2f);

    // The master multiplies in, also into plays already under way.
    mix->setMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(rec->gain(1), 0.35f);
    EXPECT_FLOAT_EQ(rec->gain(2), 0.1f);
    EXPECT_FLOAT_EQ(mix->volume(1), 0.7f);  // the channel's own setting stays

    // Muting a channel silences but does not stop it.
    mix->setVolume(1, 0.0f);
    step();
    EXPECT_FLOAT_EQ(rec->gain(1), 0.0f);
    EXPECT_TRUE(mix->isChannelPlaying(1));

    // Out-of-range values are clamped, unknown channels read as silent.
    mix->setVolume(3, 4.0f);
    EXPECT_FLOAT_EQ(mix->volume(3), 1.0f);
    EXPECT_FLOAT_EQ(mix->volume(40), 0.0f);
}

TEST_F(AudioTest, PitchStaysOnTheChannelAndSetsWhenTheSoundEnds) {
    SoundPtr s = tone(1000);
    Completions done;
    done.clock = &now;

    // Table: pitch -> when a 1000 ms sound ends on virtual time.
    struct Case {
        float pitch;
        double endMs;
    };
    for (Case c : {Case{2.0f, 500.0}, Case{1.0f, 1000.0}, Case{0.8f, 1250.0}}) {
        SCOPED_TRACE(c.pitch);
        rec->clearEvents();
        done.entries.clear();
        const double start = now;
        mix->setPitch(6, c.pitch);
        ASSERT_EQ(mix->play(s, {.channel = 6, .onComplete = done.fn()}), 6);
        EXPECT_FLOAT_EQ(rec->pitch(6), c.pitch);
        while (done.entries.empty() && now < start + 3000) step();

        auto ends = rec->eventsOf(Kind::End);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_NEAR(ends[0].timeMs - start, c.endMs, 1.0);
        ASSERT_EQ(done.entries.size(), 1u);
        EXPECT_TRUE(done.entries[0].completed);
        // The callback runs within a frame of the end.
        EXPECT_GE(done.entries[0].atMs, ends[0].timeMs);
        EXPECT_LT(done.entries[0].atMs - ends[0].timeMs, kFrameMs + 1e-6);
        EXPECT_FLOAT_EQ(mix->pitch(6), c.pitch);  // kept after the sound
    }

    // Channel 0 sets every channel; nonsense pitches are held in range.
    mix->setPitch(0, 1.5f);
    EXPECT_FLOAT_EQ(mix->pitch(32), 1.5f);
    mix->setPitch(4, 0.0f);
    EXPECT_GT(mix->pitch(4), 0.0f);
}

TEST_F(AudioTest, CompletionRunsOnceWithTrueAtTheEndAndFalseWhenStopped) {
    SoundPtr s = tone(300);
    Completions done;
    done.clock = &now;

    // Natural end, then a stop, then stop-all over several channels.
    mix->play(s, {.channel = 2, .onComplete = done.fn()});
    step(12);
    mix->play(s, {.channel = 2, .onComplete = done.fn()});
    step(2);
    mix->stop(2);
    mix->play(s, {.onComplete = done.fn()});
    mix->play(s, {.channel = 7, .onComplete = done.fn()});
    mix->stop();
    step(20);

    ASSERT_EQ(done.entries.size(), 4u);
    EXPECT_EQ(done.entries[0].channel, 2);
    EXPECT_TRUE(done.entries[0].completed);
    EXPECT_EQ(done.entries[1].channel, 2);
    EXPECT_FALSE(done.entries[1].completed);
    EXPECT_FALSE(done.entries[2].completed);
    EXPECT_FALSE(done.entries[3].completed);
    for (int ch = 1; ch <= Mixer::kChannels; ++ch) EXPECT_FALSE(mix->isChannelActive(ch));
}

TEST_F(AudioTest, StopCallbackMayReplayOnTheSameChannel) {
    // The game stops a channel and plays a new randomly pitched sound there;
    // the old play's callback puts the pitch back to 1 before the new one sets it.
    SoundPtr a = tone(1000, "a.wav");
    SoundPtr b = tone(1000, "b.wav");
    auto resetPitch = [this](const CompletionEvent& e) { mix->setPitch(e.channel, 1.0f); };

    mix->play(a, {.channel = 6, .onComplete = resetPitch});
    mix->setPitch(6, 1.2f);
    mix->stop(6);
    ASSERT_EQ(mix->play(b, {.channel = 6, .onComplete = resetPitch}), 6);
    mix->setPitch(6, 0.9f);
    step();
    EXPECT_FLOAT_EQ(rec->pitch(6), 0.9f);  // the new sound keeps its pitch
    step(40);
    EXPECT_FLOAT_EQ(mix->pitch(6), 1.0f);  // and the channel ends at 1

    // A callback that replays from inside a stop-all is not stopped again.
    int replayed = 0;
    mix->play(a, {.channel = 3, .onComplete = [&](const CompletionEvent&) { replayed = mix->play(b, {.channel = 3}); }});
    mix->stop();
    EXPECT_EQ(replayed, 3);
    EXPECT_TRUE(mix->isChannelPlaying(3));
}

TEST_F(AudioTest, LoopsDurationLimitAndPauseRunOnVirtualTime) {
    SoundPtr s = tone(200);
    Completions done;
    done.clock = &now;

    // Two extra passes: 600 ms in all.
    mix->play(s, {.channel = 1, .loops = 2, .onComplete = done.fn()});
    // Endless, cut by a duration limit of 500 ms: counts as completed.
    mix->play(s, {.channel = 2, .loops = -1, .durationMs = 500, .onComplete = done.fn()});
    // Paused for 10 frames in the middle: ends 10 frames late.
    mix->play(s, {.channel = 3, .onComplete = done.fn()});
    step(3);
    mix->pause(3);
    EXPECT_TRUE(mix->isChannelPaused(3));
    EXPECT_FALSE(mix->isChannelPlaying(3));
    step(10);
    mix->resume(3);
    step(30);

    ASSERT_EQ(done.entries.size(), 3u);
    auto at = [&](int ch) {
        for (auto& e : done.entries)
            if (e.channel == ch) return e;
        return Completions::Entry{0, false, -1};
    };
    EXPECT_TRUE(at(1).completed);
    EXPECT_NEAR(at(1).atMs, 600.0, kFrameMs);
    EXPECT_TRUE(at(2).completed);
    EXPECT_NEAR(at(2).atMs, 500.0, kFrameMs);
    EXPECT_TRUE(at(3).completed);
    EXPECT_NEAR(at(3).atMs, 200.0 + 10 * kFrameMs, kFrameMs);
}

TEST_F(AudioTest, FadeInRisesAndFadeOutStopsOnVirtualTime) {
    SoundPtr s = tone(5000);
    Completions done;
    mix->setVolume(4, 0.8f);
    mix->play(s, {.channel = 4, .fadeInMs = 1000, .onComplete = done.fn()});
    EXPECT_FLOAT_EQ(rec->gain(4), 0.0f);
    step(15);  // 500 ms
    EXPECT_NEAR(rec->gain(4), 0.4f, 0.01f);
    step(15);
    EXPECT_NEAR(rec->gain(4), 0.8f, 1e-5f);
    step(5);
    EXPECT_NEAR(rec->gain(4), 0.8f, 1e-5f);

    // Fading out over 300 ms: half way at 150 ms, stopped at 300 ms.
    mix->fadeOut(4, 300);
    step(5);  // ~167 ms
    EXPECT_NEAR(rec->gain(4), 0.8f * (1.0f - 166.67f / 300.0f), 0.01f);
    EXPECT_TRUE(mix->isChannelPlaying(4));
    step(4);  // 300 ms
    EXPECT_FALSE(mix->isChannelActive(4));
    ASSERT_EQ(done.entries.size(), 1u);
    EXPECT_FALSE(done.entries[0].completed);
    EXPECT_FLOAT_EQ(mix->volume(4), 0.8f);  // the channel's own volume is untouched
}

TEST_F(AudioTest, StreamPlaysOutRewindsAndLoops) {
    StreamPtr music = mix->loadStream(writeTone(dir / "music.ogg", 1000, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->isStream());

    // Played half way and rewound: it starts again from its first frame.
    Completions done;
    done.clock = &now;
    ASSERT_EQ(mix->play(music, {.channel = 1, .onComplete = done.fn()}), 1);
    step(15);
    EXPECT_GT(music->position(), kRate / 3);
    // One stream has one read position: it plays on one channel at a time.
    EXPECT_EQ(mix->play(music, {.channel = 2}), 0);
    mix->rewind(music);
    EXPECT_EQ(music->position(), 0);
    step(31);
    ASSERT_EQ(done.entries.size(), 1u);
    EXPECT_TRUE(done.entries[0].completed);
    EXPECT_NEAR(done.entries[0].atMs, 500.0 + 1000.0, kFrameMs + 1.0);

    // Played to its end it is back at the start, so playing again replays it.
    EXPECT_EQ(music->position(), 0);

    // An endless stream goes round past its length, also after a rewind.
    mix->play(music, {.channel = 1, .loops = -1});
    step(20);
    mix->rewind(music);
    step(45);  // 1.5 s: past the end once more
    EXPECT_TRUE(mix->isChannelPlaying(1));
    EXPECT_NEAR(static_cast<double>(music->position()), 0.5 * kRate, 0.05 * kRate);

    // A stopped stream keeps its place; rewind() while idle moves it home.
    mix->stop(1);
    EXPECT_GT(music->position(), 0);
    mix->rewind(music);
    EXPECT_EQ(music->position(), 0);
}

TEST_F(AudioTest, DisposeStopsItsChannelsAndLeavesNothingToPlay) {
    SoundPtr s = tone(1000);
    Completions done;
    mix->play(s, {.channel = 2, .onComplete = done.fn()});
    mix->play(s, {.channel = 3, .onComplete = done.fn()});
    mix->dispose(s);
    ASSERT_EQ(done.entries.size(), 2u);
    EXPECT_FALSE(done.entries[0].completed);
    EXPECT_TRUE(s->disposed());
    EXPECT_TRUE(s->samples().empty());
    EXPECT_EQ(mix->play(s), 0);
    mix->dispose(s);  // twice is harmless
    mix->dispose(nullptr);
}

}  // namespace
}  // namespace eng::audio::testing

namespace eng::audio::testing {
namespace {

TEST_F(AudioTest, Mp3StreamLoopsBySeekingBackToItsStart) {
    const std::string path = writeTone(dir / "music.mp3", 400, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
    SoundPtr whole = mix->loadSound(path);  // the decoded length, encoder padding included
    StreamPtr music = mix->loadStream(path);
    ASSERT_TRUE(whole && music);
    Completions done;
    done.clock = &now;
    mix->play(music, {.channel = 1, .loops = 1, .onComplete = done.fn()});
    step(5);
    mix->rewind(music);
    EXPECT_EQ(music->position(), 0);
    while (done.entries.empty() && now < 3000) step();
    ASSERT_EQ(done.entries.size(), 1u);
    EXPECT_NEAR(done.entries[0].atMs, 5 * kFrameMs + 2 * whole->lengthMs(), kFrameMs + 1.0);
}

}  // namespace
}  // namespace eng::audio::testing

namespace eng::audio::testing {
namespace {

// A movie still playing when the runtime goes asks for the current mixer in
// its teardown; a mixer made and gone out of order must never be handed out.
TEST(CurrentMixer, IsTheNewestStillAliveWhateverOrderMixersGoIn) {
    Mixer* const before = currentMixer();
    auto first = std::make_unique<Mixer>(std::make_unique<VirtualBackend>());
    auto second = std::make_unique<Mixer>(std::make_unique<VirtualBackend>());
    EXPECT_EQ(currentMixer(), second.get());
    first.reset();  // not the current one: nothing changes
    EXPECT_EQ(currentMixer(), second.get());
    second.reset();
    EXPECT_EQ(currentMixer(), before);  // not the first one, which is gone

    auto third = std::make_unique<Mixer>(std::make_unique<VirtualBackend>());
    auto fourth = std::make_unique<Mixer>(std::make_unique<VirtualBackend>());
    fourth.reset();
    EXPECT_EQ(currentMixer(), third.get());
    third.reset();
    EXPECT_EQ(currentMixer(), before);
}

}  // namespace
}  // namespace eng::audio::testing

namespace eng::audio::testing {
namespace {

// A forked copy of the process (the level search looks ahead in them) shares
// the parent's open file and its read position: the copy lets go of it, plays
// on in silence, and the parent's music decodes as if the copy never was.
TEST_F(AudioTest, AForkedCopyLetsGoOfItsStreamsFilesAndLeavesTheParentsPlace) {
    const std::string path = writeTone(dir / "music.mp3", 1500, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
    StreamPtr music = mix->loadStream(path);
    ASSERT_TRUE(music);
    std::vector<int16_t> alone(static_cast<size_t>(music->frames() + 4096) * music->channels()), buffer(alone.size());
    {
        // What the parent decodes with no copy about, from a file of its own.
        StreamPtr same = mix->loadStream(path);
        ASSERT_TRUE(same);
        alone.resize(static_cast<size_t>(same->read(alone.data(), same->frames() + 4096) * same->channels()));
    }
    const pid_t pid = fork();
    if (pid == 0) {
        Stream::closeFilesInForkedCopy();
        // Read to the end in the copy: silence, as long as the header says.
        const int64_t got = music->read(buffer.data(), music->frames() + 4096);
        const bool silent = std::all_of(buffer.begin(), buffer.begin() + got * music->channels(), [](int16_t s) { return s == 0; });
        _exit(got == music->frames() && silent ? 0 : 1);
    }
    ASSERT_GT(pid, 0);
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const int64_t got = music->read(buffer.data(), music->frames() + 4096);
    buffer.resize(static_cast<size_t>(got * music->channels()));
    EXPECT_TRUE(buffer == alone);
}

}  // namespace
}  // namespace eng::audio::testing
