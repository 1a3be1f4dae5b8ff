#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/mixer.h"
#include "engine/audio/recordingBackend.h"
#include "engine/movie/movie.h"
#include "engine/testing/harness.h"

using eng::testing::Harness;

// The relay scene waits for this report before it opens level 1-1, so the
// baked movie must reach it, with its sound, on the player's own clock.
TEST(IntroMovieInPlayer, PlaysToItsEndReportWithSound) {
    Harness h;
    eng::audio::Mixer mixer;
    std::optional<eng::MovieEndEvent> report;
    auto movie = eng::Movie::play(h.runtime().files().resourcePath("Jev_Open_iPhone.m4v"),
                                  [&](const eng::MovieEndEvent& e) { report = e; });
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->videoWidth(), 640);
    EXPECT_EQ(movie->videoHeight(), 960);
    // Letterboxed full screen: 640 by 960 is exactly the 320 by 480 content at double size.
    EXPECT_DOUBLE_EQ(movie->picture()->width(), 320);
    EXPECT_DOUBLE_EQ(movie->picture()->height(), 480);

    int frames = 0;
    while (!report && frames < 30 * 20) {
        h.step(1);
        ++frames;
    }
    ASSERT_TRUE(report) << "no end report within 20 s";
    EXPECT_TRUE(report->completed);
    EXPECT_FALSE(report->failed);
    // About 12 s of movie at 30 frames a second.
    EXPECT_NEAR(frames, 12 * 30, 3);
    auto& played = static_cast<eng::audio::RecordingBackend&>(mixer.backend());
    EXPECT_FALSE(played.eventsOf(eng::audio::RecordingBackend::Kind::Start).empty()) << "the soundtrack never started";
}
