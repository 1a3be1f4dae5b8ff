// Every baked effect and track read whole through the engine's decoder.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/decoder.h"

namespace {

// Tells the two lists apart by their top-level key, "tracks" for music and "sounds" for effects,
// and passes that on as the flag that picks the expected channels and length.
std::vector<std::pair<std::string, bool>> bakedFiles() {
  std::vector<std::pair<std::string, bool>> files;  // path, is music
  for (const char* list : {"sounds.json", "music.json"}) {
    std::ifstream in(std::string(CRANIDOO_SOURCE_DIR) + "/assets/audio/" + list);
    nlohmann::json doc = nlohmann::json::parse(in);
    bool music = doc.contains("tracks");
    for (const auto& e : doc.at(music ? "tracks" : "sounds")) files.emplace_back(e.at("path"), music);
  }
  return files;
}

TEST(BakedAudioThroughEngine, DecoderReadsEveryFileWholeWithAPlausibleLength) {
  std::vector<int16_t> buf(8192);
  for (const auto& [path, music] : bakedFiles()) {
    eng::audio::Decoder dec;
    ASSERT_TRUE(dec.open(std::string(CRANIDOO_TEST_ASSETS) + "/" + path)) << path << ": " << dec.error();
    EXPECT_EQ(dec.channels(), music ? 2 : 1) << path;
    int64_t total = 0;
    // The buffer holds 8192 samples and read counts frames, so a stereo track asks for 4096 at a
    // time. Zero or a negative result ends the loop, and a decode that stops early then shows as a
    // total short of frames().
    for (int64_t got; (got = dec.read(buf.data(), 8192 / dec.channels())) > 0;) total += got;
    EXPECT_EQ(total, dec.frames()) << path;
    double seconds = double(total) / dec.sampleRate();
    if (music) {
      EXPECT_GE(seconds, 60.0) << path;
      EXPECT_LE(seconds, 120.0) << path;
    } else {
      // These bounds cover loops as well as one-shots.
      EXPECT_GT(seconds, 0.05) << path;
      EXPECT_LT(seconds, 3.5) << path;
    }
  }
}

}  // namespace
