/*
 * Plays small generated movies through Movie::play() and follows each to its end report, whether
 * it runs out, fails to open or is skipped. Movie files go into the harness's documents folder,
 * h.step() moves playback on by a thirtieth of a second a frame, and the end callback stores the
 * outcome for the checks. A movie of 30 pictures lasts one second, or 30 frames, so the step
 * counts are chosen to fall before or well past that point.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/audio/mixer.h"
#include "engine/display/factories.h"
#include "engine/movie/movie.h"
#include "engine/testing/harness.h"
#include "movieFixture.h"

using namespace eng;
using eng::testing::Harness;

namespace {
std::string moviePath(const Harness& h, const char* name) {
    return (std::filesystem::path(h.documentsDir()) / name).string();
}
} // namespace

TEST(Movie, PlaysToItsEndOnVirtualTime) {
    Harness h;
    const std::string path = moviePath(h, "short.mp4");
    ASSERT_TRUE(movietest::writeMovie(path, 30, false));

    std::optional<MovieEndEvent> report;
    int reportFrame = -1;
    auto movie = Movie::play(path, [&](const MovieEndEvent& e) {
        // The test runs 55 frames, 25 beyond the end, so a repeated report would be caught here.
        EXPECT_FALSE(report) << "reported twice";
        report = e;
        reportFrame = static_cast<int>(h.runtime().frameCount());
    });
    // No frame has run yet: play() itself must open the file, build the view and show the first
    // picture.
    ASSERT_TRUE(movie->view());
    EXPECT_EQ(movie->videoWidth(), 64);
    EXPECT_EQ(movie->videoHeight(), 96);
    // Letterboxed into the 320 by 480 screen: 64 by 96 scales by 5 exactly.
    EXPECT_DOUBLE_EQ(movie->picture()->width(), 320);
    EXPECT_DOUBLE_EQ(movie->picture()->height(), 480);
    EXPECT_TRUE(movie->picture()->hasTexture());
    const auto* firstPicture = movie->picture()->texture().get();

    // Above everything, even what is added after it started.
    auto late = display::newRect(h.runtime().stage(), 160, 240, 50, 50);
    h.step(15);
    EXPECT_EQ(h.runtime().stage()->child(h.runtime().stage()->numChildren() - 1), movie->view());
    EXPECT_FALSE(report);
    EXPECT_NEAR(movie->positionMs(), 500, 1);
    // The first picture, shown by play(), plus one for each of the 15 frames.
    EXPECT_EQ(movie->framesShown(), 16);
    EXPECT_EQ(movie->picture()->texture().get(), firstPicture) << "each picture written over the first";
    // The picture really draws: grey ramp in the middle, not black or tinted.
    SDL_Surface* shot = h.renderPixels();
    ASSERT_TRUE(shot);
    // The shot has two pixels to a point, so (320, 480) is the middle of the screen, point (160,
    // 240). The pixel is read before the surface is freed, which is the caller's job.
    const uint32_t px = Harness::pixel(shot, 320, 480);
    SDL_FreeSurface(shot);
    const int r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
    EXPECT_GT(g, 60);
    EXPECT_NEAR(r, g, 12);
    EXPECT_NEAR(b, g, 12);

    h.step(40);
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->completed);
    EXPECT_FALSE(report->skipped);
    EXPECT_EQ(report->path, path);
    // The movie object still answers after its end, though its view is gone.
    EXPECT_EQ(movie->framesShown(), 30);
    // Picture 30 comes on at frame 29 (966.7 ms) and its time is up at frame 30 (1000 ms).
    EXPECT_EQ(reportFrame, 30) << "the last picture is shown for its full frame, then the end";
    EXPECT_FALSE(movie->view()) << "the picture is gone by the report";
}

TEST(Movie, MissingFileReportsTheEndNextFrame) {
    Harness h;
    int reports = 0;
    MovieEndEvent last;
    auto movie = Movie::play("no/such/movie.m4v", [&](const MovieEndEvent& e) { ++reports; last = e; });
    EXPECT_EQ(reports, 0) << "never from inside play()";
    h.step();
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(last.failed);
    EXPECT_FALSE(last.completed);
    EXPECT_TRUE(h.logged("movie: cannot play \"no/such/movie.m4v\""));
    h.step(5);
    EXPECT_EQ(reports, 1);
}

TEST(Movie, GarbageFileReportsTheEndNextFrame) {
    Harness h;
    const std::string path = moviePath(h, "garbage.m4v");
    // The temporary stream closes at the end of this statement, so the words are on disk before
    // play() opens the file.
    std::ofstream(path) << "this is not a movie at all, just some words";
    bool ended = false;
    // What play() returns is dropped here; the report has to come all the same.
    Movie::play(path, [&](const MovieEndEvent& e) { ended = e.failed; });
    h.step();
    EXPECT_TRUE(ended);
}

TEST(Movie, TapShowsControlsPauseHoldsAndSkipEnds) {
    Harness h;
    const std::string path = moviePath(h, "controls.mp4");
    ASSERT_TRUE(movietest::writeMovie(path, 30, false));
    // Something beneath that must not see the movie's taps.
    int beneathTaps = 0;
    // Covers the whole 320 by 480 screen, so a tap let through anywhere would be counted.
    auto beneath = display::newRect(h.runtime().stage(), 160, 240, 320, 480);
    beneath->addTapListener([&](TapEvent&) { ++beneathTaps; return true; });

    std::optional<MovieEndEvent> report;
    auto movie = Movie::play(path, [&](const MovieEndEvent& e) { report = e; });
    h.step(3);
    EXPECT_FALSE(movie->controlsShown());
    h.tap(160, 200);
    EXPECT_TRUE(movie->controlsShown());

    // The buttons sit 60 points either side of the middle and 40 above the bottom edge: Pause at
    // (100, 440), Skip at (220, 440).
    h.tap(160 - 60, 480 - 40);  // Pause
    EXPECT_TRUE(movie->isPaused());
    const double heldAt = movie->positionMs();
    // 100 frames are 3.3 s, over three times the movie's length, so without the pause it would
    // have ended.
    h.step(100);
    EXPECT_DOUBLE_EQ(movie->positionMs(), heldAt);
    EXPECT_TRUE(movie->controlsShown()) << "paused, the controls stay";
    EXPECT_FALSE(report);

    h.tap(160 + 60, 480 - 40);  // Skip
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->skipped);
    EXPECT_FALSE(report->completed);
    // Three taps were made, to show the controls, pause and skip, and the movie kept them all.
    EXPECT_EQ(beneathTaps, 0);
}

TEST(Movie, EscapeIsTheSkipButton) {
    Harness h;
    const std::string path = moviePath(h, "escape.mp4");
    ASSERT_TRUE(movietest::writeMovie(path, 30, false));
    std::optional<MovieEndEvent> report;
    auto movie = Movie::play(path, [&](const MovieEndEvent& e) { report = e; });
    h.step(3);
    ASSERT_FALSE(movie->controlsShown());  // Skip is hidden until asked for
    // The key gets one frame to take effect, and must end the movie without a tap to bring up the
    // controls first.
    h.runtime().input().injectKey(Key::Escape);
    h.step();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->skipped);
}

TEST(Movie, SoundPlaysThroughTheMixerAndStopsAtTheEnd) {
    Harness h;
    // The movie's sound file goes to the temporary folder: give this test one
    // of its own, so that other movies playing beside it are not counted.
    const std::filesystem::path tmp = std::filesystem::path(h.documentsDir()) / "tmp";
    std::filesystem::create_directory(tmp);
    const char* oldTmp = std::getenv("TMPDIR");
    // Copied, because getenv() returns a pointer into the environment, which the setenv() below
    // may overwrite.
    const std::string restore = oldTmp ? oldTmp : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    // The destructor puts the variable back however the test ends, including the early return of a
    // failed ASSERT. The flag had tells an unset variable from an empty one. The reference stays
    // valid because restore is declared earlier and so is destroyed later.
    struct RestoreTmp {
        const std::string& value; bool had;
        ~RestoreTmp() { had ? setenv("TMPDIR", value.c_str(), 1) : unsetenv("TMPDIR"); }
    } restoreTmp{restore, oldTmp != nullptr};
    // play() is not handed the mixer, so it must exist before the call. Declared ahead of movie,
    // it is also destroyed after that pointer.
    audio::Mixer mixer;  // headless: the recording backend
    const std::string path = moviePath(h, "sound.mp4");
    ASSERT_TRUE(movietest::writeMovie(path, 30, true));

    bool ended = false;
    auto movie = Movie::play(path, [&](const MovieEndEvent&) { ended = true; });
    const int channel = movie->soundChannel();
    ASSERT_NE(channel, 0);
    h.step(5);
    EXPECT_TRUE(mixer.isChannelPlaying(channel));
    movie->pause();
    EXPECT_TRUE(mixer.isChannelPaused(channel));
    movie->resume();
    // With the 5 frames before the pause this makes 65, well past the end at 30.
    h.step(60);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(mixer.isChannelActive(channel));
    // The movie object is still held here, so the sound file must be deleted when playing ends,
    // not when the object is destroyed.
    for (const auto& entry : std::filesystem::directory_iterator(tmp))
        ADD_FAILURE() << "temporary sound file left behind: " << entry.path();
}
