// Every effect the game loads exists where it is looked for, decodes as
// MP3, and is finished to the house rules: level, length, clean ends, and
// seamless loops.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>

#include "tests/tools/audio/bakedAudio.h"

namespace {

using bakedAudio::decode;
using bakedAudio::Decoded;

// With the tolerance below, a decoded peak passes between -4 and -2 dB.
constexpr double kPeakDb = -3.0;
constexpr double kPeakToleranceDb = 1.0;   // MP3 coding moves peaks a little
constexpr double kLoudnessSpreadDb = 4.0;  // "no effect jumps out"

// Parsed once, on first use, and then shared by the tests. Its order is fixed, so an index into it
// keeps naming the same effect.
const nlohmann::json& sounds() {
  static nlohmann::json list = bakedAudio::readList("sounds.json").at("sounds");
  return list;
}

// Works in two passes, because the loudness rule is relative: the first checks each effect alone
// and collects its loudness, the second holds every one against the median of them all.
TEST(BakedEffects, EveryListedEffectDecodesAtHouseLevelWithPlausibleLength) {
  std::vector<double> loudness;
  std::printf("%-52s %7s %8s %9s %8s\n", "effect", "seconds", "peak dB", "loud dB", "RMS dB");
  for (const auto& entry : sounds()) {
    const std::string path = entry.at("path");
    SCOPED_TRACE(path);
    Decoded d = decode(path);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.sampleRate, 44100);
    EXPECT_EQ(d.channels, 1);
    // A loop must match its listed length to within 1 ms, about 44 frames at 44100 Hz, so padding
    // left by the MP3 coding would show up here. One-shots have only a plausible range to meet.
    if (entry.value("loop", false)) {
      EXPECT_NEAR(d.seconds(), entry.at("length").get<double>(), 0.001);
    } else {
      EXPECT_GT(d.seconds(), 0.05);
      EXPECT_LT(d.seconds(), 1.6);
    }
    snd::Level level = snd::measure(d.samples, d.sampleRate);
    double rms = bakedAudio::windowDb(d, 0, d.frames());
    std::printf("%-52s %7.3f %8.2f %9.2f %8.2f\n", path.c_str(), d.seconds(), level.peakDb, level.loudnessDb, rms);
    EXPECT_NEAR(level.peakDb, kPeakDb, kPeakToleranceDb);
    // Pushed once per entry in list order, which lets the last loop name the effect by index. A
    // failed ASSERT leaves the whole test, so no entry is skipped and the indices cannot shift.
    loudness.push_back(level.loudnessDb);
  }
  // Sorts a copy, since the original must stay in list order.
  std::vector<double> sorted = loudness;
  std::sort(sorted.begin(), sorted.end());
  double median = sorted[sorted.size() / 2];
  std::printf("median loudness %.2f dB, range %.2f .. %.2f dB\n", median, sorted.front(), sorted.back());
  for (size_t i = 0; i < loudness.size(); ++i)
    EXPECT_NEAR(loudness[i], median, kLoudnessSpreadDb) << sounds()[i].at("path");
}

TEST(BakedEffects, OneShotsStartAndEndInSilenceSoTheyNeverClick) {
  for (const auto& entry : sounds()) {
    if (entry.value("loop", false)) continue;
    const std::string path = entry.at("path");
    Decoded d = decode(path);
    ASSERT_TRUE(d.ok) << d.error;
    // One millisecond in frames, 44 at 44100 Hz. The first and last samples are checked singly,
    // and this window catches a tail that is still loud just before a quiet last sample.
    size_t ms = size_t(0.001 * d.sampleRate);
    EXPECT_LT(std::fabs(d.samples.front()), 0.02) << path;
    EXPECT_LT(std::fabs(d.samples.back()), 0.02) << path;
    EXPECT_LT(bakedAudio::windowDb(d, d.frames() - ms, ms), -30.0) << path;
  }
}

TEST(BakedEffects, LoopsWrapWithoutGapOrClick) {
  // Counted so that an entry losing its loop flag fails the test instead of being passed over.
  int loops = 0;
  for (const auto& entry : sounds()) {
    if (!entry.value("loop", false)) continue;
    ++loops;
    const std::string path = entry.at("path");
    Decoded d = decode(path);
    ASSERT_TRUE(d.ok) << d.error;
    bakedAudio::Seam s = bakedAudio::measureSeam(d);
    std::printf("%-40s seam jump %.4f, largest nearby step %.4f, end %.1f dB, start %.1f dB\n", path.c_str(), s.jump,
                s.largestNearbyStep, s.endDb, s.startDb);
    // The wrap may be somewhat larger than an ordinary step nearby: with a largest step of 0.02, a
    // jump up to 0.032 passes. The constant leaves room for very smooth or quiet waves, whose
    // steps are close to 0.
    EXPECT_LE(s.jump, 1.5 * s.largestNearbyStep + 0.002) << path;
    // A loop that fades to silence at both ends has almost no jump, so the check above would
    // accept it; the levels on either side of the seam reveal the gap.
    EXPECT_GT(s.endDb, -40.0) << path << ": the loop fades out, a gap at the seam";
    EXPECT_GT(s.startDb, -40.0) << path << ": the loop fades in, a gap at the seam";
    EXPECT_NEAR(s.endDb, s.startDb, 6.0) << path;
  }
  // The saw's whine, the barrier's hum, the grinder's cranking and coins, the dizzy birds.
  EXPECT_EQ(loops, 5);
}

// Whatever sound path the game's code names must be among the baked ones.
TEST(BakedEffects, EverySoundPathNamedInTheCodeIsBaked) {
  std::set<std::string> baked;
  for (const auto& entry : sounds()) baked.insert(entry.at("path").get<std::string>());
  const nlohmann::json music = bakedAudio::readList("music.json");
  for (const auto& track : music.at("tracks")) baked.insert(track.at("path").get<std::string>());
  // Matches only a whole path inside one pair of quotes; a path pieced together at run time is not
  // seen. The group leaves the quotes out.
  const std::regex literal("\"(audio/[^\"]+\\.mp3)\"");
  namespace fs = std::filesystem;
  for (const char* folder : {"game", "engine"}) {
    fs::path root = fs::path(CRANIDOO_SOURCE_DIR) / folder;
    if (!fs::exists(root)) continue;
    for (const auto& file : fs::recursive_directory_iterator(root)) {
      auto ext = file.path().extension();
      if (ext != ".cpp" && ext != ".h" && ext != ".json") continue;
      std::ifstream in(file.path());
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
        std::string path = (*it)[1];
        // Being listed and being on disk are checked apart: the first fails for a path missing
        // from both lists, the second for one whose file was not produced.
        EXPECT_TRUE(baked.count(path)) << file.path() << " names " << path << ", which nothing bakes";
        EXPECT_TRUE(fs::exists(bakedAudio::assetPath(path))) << path;
      }
    }
  }
}


}  // namespace
