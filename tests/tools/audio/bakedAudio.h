#pragma once
// Shared by the tests of the baked audio: the data lists and a decoded file.

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/audio/dsp.h"

namespace bakedAudio {

inline nlohmann::json readList(const std::string& name) {
  std::ifstream in(std::string(CRANIDOO_SOURCE_DIR) + "/assets/audio/" + name);
  return nlohmann::json::parse(in);
}

inline std::string assetPath(const std::string& rel) { return std::string(CRANIDOO_TEST_ASSETS) + "/" + rel; }

struct Decoded {
  snd::Buffer samples;
  int sampleRate = 0;
  int channels = 0;
  std::string error;
  bool ok = false;
  double seconds() const { return channels ? double(samples.size()) / channels / sampleRate : 0.0; }
  size_t frames() const { return channels ? samples.size() / channels : 0; }
};

inline Decoded decode(const std::string& rel) {
  Decoded d;
  d.ok = snd::readSound(assetPath(rel), d.samples, d.sampleRate, d.channels, d.error);
  return d;
}

/// RMS in dBFS of frames [from, from + count) over all channels.
inline double windowDb(const Decoded& d, size_t from, size_t count) {
  double e = 0;
  for (size_t f = from; f < from + count; ++f)
    for (int c = 0; c < d.channels; ++c) e += double(d.samples[f * d.channels + c]) * d.samples[f * d.channels + c];
  return snd::gainToDb(std::sqrt(e / double(count * d.channels)));
}

/// How far the wrap from the last frame to the first jumps, against the
/// largest step between neighbouring frames in the few milliseconds on
/// either side of the seam. A seamless loop's wrap is an ordinary step.
struct Seam {
  double jump = 0;
  double largestNearbyStep = 0;
  double endDb = 0, startDb = 0;  // RMS of the last and first 10 ms
};

inline Seam measureSeam(const Decoded& d) {
  Seam s;
  size_t n = d.frames(), near = size_t(0.005 * d.sampleRate), ten = size_t(0.010 * d.sampleRate);
  for (int c = 0; c < d.channels; ++c) {
    auto at = [&](size_t f) { return double(d.samples[f * d.channels + c]); };
    s.jump = std::max(s.jump, std::fabs(at(0) - at(n - 1)));
    for (size_t f = 0; f + 1 < near; ++f) {
      s.largestNearbyStep = std::max(s.largestNearbyStep, std::fabs(at(f + 1) - at(f)));
      s.largestNearbyStep = std::max(s.largestNearbyStep, std::fabs(at(n - 1 - f) - at(n - 2 - f)));
    }
  }
  s.endDb = windowDb(d, n - ten, ten);
  s.startDb = windowDb(d, 0, ten);
  return s;
}

}  // namespace bakedAudio
