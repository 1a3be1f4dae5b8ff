// The mixer inside a headless runtime: it joins the frame by itself, picks the
// recording backend, finds files in the resource folder and logs through the
// console.
#include "audioFixture.h"

#include "engine/core/runtime.h"

#include <unistd.h>

namespace eng::audio::testing {
namespace {

TEST(AudioRuntime, CallbacksArriveFromTheFrameAndLinesGoToTheConsole) {
    const auto dir = std::filesystem::temp_directory_path() / ("cranidoo_audio_rt_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "audio");
    writeTone(dir / "audio" / "pop.wav", 200);

    Runtime runtime(RuntimeConfig{.resourceDir = dir.string(), .documentsDir = (dir / "docs").string()});
    runtime.console().capture(true);
    runtime.console().setEcho(false);
    Mixer mix;
    ASSERT_EQ(currentMixer(), &mix);
    auto* rec = dynamic_cast<RecordingBackend*>(&mix.backend());
    ASSERT_NE(rec, nullptr);

    SoundPtr pop = mix.loadSound("audio/pop.wav");  // relative: the resource folder
    ASSERT_TRUE(pop);
    std::vector<std::pair<bool, double>> done;
    mix.play(pop, {.onComplete = [&](const CompletionEvent& e) { done.push_back({e.completed, runtime.clock().millis()}); }});
    for (int i = 0; i < 10; ++i) runtime.step();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done[0].first);
    EXPECT_NEAR(done[0].second, 200.0, kFrameMs / 2);  // the frame in which the 200 ms ran out

    EXPECT_FALSE(mix.loadSound("audio/missing.mp3"));
    ASSERT_EQ(runtime.console().lines().size(), 1u);
    EXPECT_NE(runtime.console().lines()[0].find("audio/missing.mp3"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng::audio::testing
