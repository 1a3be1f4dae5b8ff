#pragma once
// Small building blocks of the sound baker: a seeded random source,
// filters, envelopes, and the finishing steps every baked file goes
// through (level matching, fades, loop wrapping). Mono float buffers at
// one sample rate; nothing here knows what a sound is for.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace snd {

using Buffer = std::vector<float>;

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

/// Deterministic random source (xorshift64*), so the same seed bakes the
/// same bytes on every machine; std:: distributions are not portable.
class Rng {
public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (state_ == 0) state_ = 1;
  }
  uint64_t next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  /// Uniform in [0, 1).
  double real() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
  /// Uniform in [lo, hi).
  double range(double lo, double hi) { return lo + (hi - lo) * real(); }
  /// Uniform in [-1, 1).
  double bipolar() { return 2.0 * real() - 1.0; }

private:
  uint64_t state_;
};

/// Coloured noise source. Pink uses Paul Kellett's economy filter; brown is
/// leaky-integrated white noise. All three are scaled to roughly unit peak.
class Noise {
public:
  enum class Color { White, Pink, Brown };
  Noise(uint64_t seed, Color color) : rng_(seed), color_(color) {}
  float next();

private:
  Rng rng_;
  Color color_;
  double b0_ = 0, b1_ = 0, b2_ = 0, brown_ = 0;
};

Noise::Color noiseColorByName(const std::string& name);

/// Biquad filter (RBJ cookbook). The cutoff may be changed every sample
/// (sweeps); coefficients are recomputed only when it actually moves.
class Biquad {
public:
  enum class Type { Lowpass, Highpass, Bandpass, None };
  Biquad(Type type, double sampleRate) : type_(type), sampleRate_(sampleRate) {}
  void set(double freq, double q);
  float process(float x);

private:
  Type type_;
  double sampleRate_;
  double lastFreq_ = -1, lastQ_ = -1;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

Biquad::Type filterTypeByName(const std::string& name);

/// Attack / hold / release envelope with an optional exponential decay on
/// top. The attack and release are raised-cosine so nothing starts or ends
/// with a step, which is what would click.
struct Envelope {
  double attack = 0.005;  ///< seconds from silence to full level
  double release = 0.02;  ///< seconds from full level to silence, ending at `length`
  double decay = 0.0;     ///< amplitude falls as exp(-decay * t) after the attack; 0 = flat
  double length = 1.0;    ///< seconds; the envelope is 0 from here on
  double at(double t) const;
};

/// Waveforms of the tone layers; band-limiting is left out on purpose: the
/// sounds are short and mostly filtered, and aliasing is part of the charm.
double waveform(const std::string& wave, double phase);

/// Interpolates a breakpoint curve [[t, v], ...] at time t (linear; held at
/// the ends). A single number is a constant curve.
struct Curve {
  std::vector<std::pair<double, double>> points;
  double at(double t) const;
  static Curve constant(double v) { return Curve{{{0.0, v}}}; }
};

/// Measured level of a finished buffer.
struct Level {
  double peakDb = -200;      ///< highest absolute sample, dBFS
  double loudnessDb = -200;  ///< RMS of the loudest 300 ms window, dBFS
};
Level measure(const Buffer& samples, int sampleRate, int channels = 1);

double dbToGain(double db);
double gainToDb(double gain);

/// Brings a sound to the house level: gain so that its loudness reaches
/// `loudnessDb`, a look-ahead limiter holding peaks at `peakDb`, then a final
/// scale so the peak sits exactly at `peakDb` (a quiet impulsive sound is
/// lifted to it; nothing ever passes it).
void matchLevel(Buffer& samples, int sampleRate, int channels, double peakDb, double loudnessDb);

/// Scales so the peak sits at `peakDb`.
void normalizePeak(Buffer& samples, double peakDb);

/// The level match for loops: gain to `loudnessDb`, then a memoryless soft
/// knee above the ceiling, then the peak at `peakDb`. A limiter's moving gain
/// would differ at the two sides of the seam; a fixed curve cannot.
void matchLoopLevel(Buffer& samples, int sampleRate, int channels, double peakDb, double loudnessDb);

/// Short raised-cosine fades at both ends so a one-shot never clicks.
void fadeEnds(Buffer& samples, int sampleRate, int channels, double fadeIn, double fadeOut);

/// Turns a rendering of `loopFrames` + tail frames into a seamless loop of
/// `loopFrames`: the tail (what sounds after the loop point) is cross-faded
/// into the start, so the last frame flows into the first one.
void wrapLoop(Buffer& samples, int channels, size_t loopFrames, size_t crossfadeFrames);

/// Adds the tail past `loopFrames` onto the start unchanged (for music,
/// whose reverb and release tails must ring on into the next pass).
void foldTail(Buffer& samples, int channels, size_t loopFrames);

/// Writes an MP3 through libsndfile; returns an error text, empty on success.
/// `quality` is libsndfile's compression level, 0 (best) to 1.
std::string writeMp3(const std::string& path, const Buffer& samples, int sampleRate, int channels,
                     double quality);

/// Writes an MP3 whose decoded peak sits at `peakDb`: the encoder's low-pass
/// and quantisation move peaks by a dB or more, so the file is decoded,
/// measured and, if needed, written once more with the gain corrected.
std::string writeMp3AtPeak(const std::string& path, Buffer samples, int sampleRate, int channels, double quality,
                           double peakDb);

/// Reads any file libsndfile decodes; returns false with `error` set on failure.
bool readSound(const std::string& path, Buffer& samples, int& sampleRate, int& channels, std::string& error);

}  // namespace snd
