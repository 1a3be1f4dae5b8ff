// The OpenAL backend, rendered through a loopback device so that no sound
// card is needed: what the virtual backend promises must hold here too.
#include "audioFixture.h"

#include "engine/audio/openalBackend.h"

namespace eng::audio::testing {
namespace {

constexpr int kOutRate = 44100;
// OpenAL Soft applies changes at its next mixing update and ramps gains over
// a few samples, so the frame after a change still carries some of the old
// sound; the one after that must be quiet (a tone here is ~20000 RMS).
constexpr int kQuiet = 100;
constexpr int kLoud = 5000;

class OpenALTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        auto backend = OpenALBackend::openLoopback(kOutRate);
        if (!backend) GTEST_SKIP() << "OpenAL Soft loopback device not available";
        al = backend.get();
        mix.reset();
        mix = std::make_unique<Mixer>(std::move(backend));
    }

    /// Renders one frame of output and steps the mixer; returns its loudness
    /// (RMS). Peaks would catch OpenAL's few-sample ramps after a change.
    int frame() {
        const int frames = kOutRate / 30;
        out.assign(static_cast<size_t>(frames) * 2, 0);
        al->render(out.data(), frames);
        step();
        double sum = 0.0;
        for (int16_t v : out) sum += static_cast<double>(v) * v;
        return static_cast<int>(std::sqrt(sum / static_cast<double>(out.size())));
    }

    OpenALBackend* al = nullptr;
    std::vector<int16_t> out;
};

TEST_F(OpenALTest, SoundsAndStreamsSoundAndEndWithTheirCallbacks) {
    SoundPtr s = tone(300);
    StreamPtr music = mix->loadStream(writeTone(dir / "m.ogg", 600, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    ASSERT_TRUE(s && music);
    Completions done;
    done.clock = &now;

    mix->play(s, {.channel = 2, .loops = 1, .onComplete = done.fn()});
    mix->play(music, {.channel = 1, .onComplete = done.fn()});
    EXPECT_GT(frame(), kLoud);

    // Silenced by volume but still running.
    mix->setVolume(0, 0.0f);
    frame();
    EXPECT_LT(frame(), kQuiet);
    EXPECT_TRUE(mix->isChannelPlaying(1));
    mix->setVolume(0, 1.0f);

    for (int i = 0; i < 40 && done.entries.size() < 2; ++i) frame();
    ASSERT_EQ(done.entries.size(), 2u);
    EXPECT_TRUE(done.entries[0].completed);
    EXPECT_TRUE(done.entries[1].completed);
    EXPECT_NEAR(done.entries[0].atMs, 600.0, 2 * kFrameMs);  // two passes of the sound
    EXPECT_NEAR(done.entries[1].atMs, 600.0, 2 * kFrameMs);
    frame();
    EXPECT_LT(frame(), kQuiet);

    // An endless stream keeps going well past its length, even after a rewind.
    mix->play(music, {.channel = 1, .loops = -1});
    for (int i = 0; i < 10; ++i) frame();
    mix->rewind(music);
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_TRUE(mix->isChannelPlaying(1));
    EXPECT_GT(frame(), kLoud);
    mix->stop(1);
    frame();
    EXPECT_LT(frame(), kQuiet);
}

TEST_F(OpenALTest, PitchTwoEndsInHalfTheTime) {
    SoundPtr s = tone(1000);
    Completions done;
    done.clock = &now;
    mix->setPitch(3, 2.0f);
    mix->play(s, {.channel = 3, .onComplete = done.fn()});
    for (int i = 0; i < 60 && done.entries.empty(); ++i) frame();
    ASSERT_EQ(done.entries.size(), 1u);
    EXPECT_NEAR(done.entries[0].atMs, 500.0, 2 * kFrameMs);
}

}  // namespace
}  // namespace eng::audio::testing
