// The four music tracks: real stereo MP3s of a minute or two that the
// game can restart at their end without a gap or a click.

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/tools/audio/bakedAudio.h"

namespace {

// Decodes every track listed in music.json and checks first its format, length and level, then the
// seam where its end meets its start. A track that cannot be decoded ends the test at once, while
// a figure out of range is only recorded, so the tracks after it are still measured and printed.
TEST(BakedMusic, EveryTrackIsAStereoMp3OfOneToTwoMinutesAtTheHousePeak) {
  const auto tracks = bakedAudio::readList("music.json").at("tracks");
  ASSERT_EQ(tracks.size(), 4u);
  for (const auto& track : tracks) {
    const std::string path = track.at("path");
    bakedAudio::Decoded d = bakedAudio::decode(path);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.channels, 2) << path;
    EXPECT_GE(d.seconds(), 60.0) << path;
    EXPECT_LE(d.seconds(), 120.0) << path;
    snd::Level level = snd::measure(d.samples, d.sampleRate, d.channels);
    double rms = bakedAudio::windowDb(d, 0, d.frames());
    std::printf("%-34s %7.2f s peak %6.2f dB loudest %6.2f dB RMS %6.2f dB\n", path.c_str(), d.seconds(),
                level.peakDb, level.loudnessDb, rms);
    EXPECT_NEAR(level.peakDb, -3.0, 1.0) << path;
    EXPECT_GT(rms, -30.0) << path;
  }
}

TEST(BakedMusic, EveryTrackLoopsWithoutGapOrClick) {
  const nlohmann::json music = bakedAudio::readList("music.json");
  for (const auto& track : music.at("tracks")) {
    const std::string path = track.at("path");
    bakedAudio::Decoded d = bakedAudio::decode(path);
    ASSERT_TRUE(d.ok) << d.error;
    bakedAudio::Seam s = bakedAudio::measureSeam(d);
    std::printf("%-34s seam jump %.4f, largest nearby step %.4f, end %.1f dB, start %.1f dB\n", path.c_str(), s.jump,
                s.largestNearbyStep, s.endDb, s.startDb);
    // The seam may jump by half again the largest step near it, plus 0.002 so that very quiet
    // music has some slack. With a nearby step of 0.01 the limit is 0.017.
    EXPECT_LE(s.jump, 1.5 * s.largestNearbyStep + 0.002) << path;
    // Two silent ends would meet without a jump and pass the check above, so each side must also
    // carry sound.
    EXPECT_GT(s.endDb, -50.0) << path;
    EXPECT_GT(s.startDb, -50.0) << path;
  }
}

}  // namespace
