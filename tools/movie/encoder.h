#pragma once
// Writes an MPEG-4 file (H.264 video, or MPEG-4 Part 2 where libx264 is
// missing, with AAC sound) from RGB frames and float samples, through
// FFmpeg's libraries. Bit-exact flags keep the file the same on every run.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace movie {

struct EncoderSettings {
  int width = 640;
  int height = 960;
  int fps = 30;
  int sampleRate = 44100;
  int videoBitrate = 2'500'000;
  int audioBitrate = 128'000;
};

class Encoder {
public:
  /// Opens `path` for writing; throws std::runtime_error with the reason.
  Encoder(const std::string& path, const EncoderSettings& settings);
  ~Encoder();
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  /// Appends one video frame: cairo's ARGB32 pixels (`stride` bytes a row).
  void addFrame(const uint8_t* argb, int stride);

  /// Appends the whole soundtrack: interleaved stereo floats. Call once,
  /// after or between frames; it is interleaved with the video as it goes.
  void addAudio(const std::vector<float>& stereo);

  /// Flushes both encoders and writes the index; throws on failure.
  void finish();

  /// Name of the video encoder in use ("libx264" or "mpeg4").
  std::string videoCodecName() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace movie
