/*
 * Generates, shapes, measures and stores sound. Buffers with several channels are interleaved, so
 * channel c of frame f lies at f * channels + c, and lengths are counted in frames. Noise and
 * filters carry state from one sample to the next, so separate signals need separate objects. The
 * level functions build on measure, which works in decibels relative to an amplitude of 1. Unknown
 * names throw, while the file functions hand back an error text.
 */
#include "tools/audio/dsp.h"

#include <algorithm>
#include <deque>
#include <sndfile.h>
#include <stdexcept>

namespace snd {

float Noise::next() {
  double w = rng_.bipolar();
  switch (color_) {
    case Color::White:
      return float(w);
    case Color::Pink: {
      // Three leaky averages with different memory lengths, summed with some of the raw input,
      // approximate pink noise's fall of 3 dB per octave.
      b0_ = 0.99765 * b0_ + w * 0.0990460;
      b1_ = 0.96300 * b1_ + w * 0.2965164;
      b2_ = 0.57000 * b2_ + w * 1.0526913;
      return float((b0_ + b1_ + b2_ + w * 0.1848) * 0.25);
    }
    case Color::Brown:
      // The leak of 0.98 pulls the sum back towards zero, so it can't drift away. The averaging
      // makes the result quiet, which the factor 6 makes up for.
      brown_ = 0.98 * brown_ + 0.02 * w;
      return float(brown_ * 6.0);
  }
  return 0.0f;
}

Noise::Color noiseColorByName(const std::string& name) {
  if (name == "pink") return Noise::Color::Pink;
  if (name == "brown") return Noise::Color::Brown;
  if (name == "white" || name.empty()) return Noise::Color::White;
  throw std::runtime_error("unknown noise colour \"" + name + "\"");
}

void Biquad::set(double freq, double q) {
  // Unchanged settings return at once, so calling this for every sample of a sweep is cheap. The
  // values are remembered as passed, before clamping, so that the comparison also works for
  // out-of-range requests.
  if (type_ == Type::None || (freq == lastFreq_ && q == lastQ_)) return;
  lastFreq_ = freq;
  lastQ_ = q;
  // Keeps the frequency below half the sample rate, where the formulas break down: at 44100 Hz the
  // limit is 19845 Hz.
  freq = std::clamp(freq, 10.0, sampleRate_ * 0.45);
  double w = kTwoPi * freq / sampleRate_;
  double cw = std::cos(w), alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
  double a0 = 1.0 + alpha;
  switch (type_) {
    case Type::Lowpass:
      b0_ = (1 - cw) / 2; b1_ = 1 - cw; b2_ = (1 - cw) / 2;
      break;
    case Type::Highpass:
      b0_ = (1 + cw) / 2; b1_ = -(1 + cw); b2_ = (1 + cw) / 2;
      break;
    case Type::Bandpass:  // constant 0 dB peak gain
      b0_ = alpha; b1_ = 0; b2_ = -alpha;
      break;
    case Type::None:
      return;
  }
  a1_ = -2 * cw;
  a2_ = 1 - alpha;
  // Dividing by a0 here spares process a division for each sample. The past samples are left
  // alone, so a change of settings doesn't restart the filter.
  b0_ /= a0; b1_ /= a0; b2_ /= a0; a1_ /= a0; a2_ /= a0;
}

float Biquad::process(float x) {
  if (type_ == Type::None) return x;
  double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_; x1_ = x;
  y2_ = y1_; y1_ = y;
  return float(y);
}

Biquad::Type filterTypeByName(const std::string& name) {
  if (name == "lowpass") return Biquad::Type::Lowpass;
  if (name == "highpass") return Biquad::Type::Highpass;
  if (name == "bandpass") return Biquad::Type::Bandpass;
  if (name == "none" || name.empty()) return Biquad::Type::None;
  throw std::runtime_error("unknown filter \"" + name + "\"");
}

double Envelope::at(double t) const {
  // The end is exclusive: at t == length the gain is already 0.
  if (t < 0 || t >= length) return 0.0;
  double g = 1.0;
  // A raised cosine starts and ends with zero slope, which avoids clicks. Halfway through the
  // attack the gain is 0.5. If attack and release overlap, their gains multiply.
  if (attack > 0 && t < attack) g *= 0.5 - 0.5 * std::cos(kPi * t / attack);
  double untilEnd = length - t;
  if (release > 0 && untilEnd < release) g *= 0.5 - 0.5 * std::cos(kPi * untilEnd / release);
  // Decay is a rate per second counted from the end of the attack: at 5, the gain has fallen to
  // about 0.37 after 0.2 s.
  if (decay > 0 && t > attack) g *= std::exp(-decay * (t - attack));
  return g;
}

double waveform(const std::string& wave, double phase) {
  // Using floor also wraps negative phases correctly: -0.25 becomes 0.75.
  double p = phase - std::floor(phase);
  if (wave == "sine") return std::sin(kTwoPi * p);
  if (wave == "triangle") return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
  if (wave == "saw") return 2 * p - 1;
  if (wave == "square") return p < 0.5 ? 1.0 : -1.0;
  // High for a quarter of the cycle, so the low part is about a third as strong, which keeps the
  // average near zero.
  if (wave == "pulse") return p < 0.25 ? 1.0 : -0.33;
  throw std::runtime_error("unknown waveform \"" + wave + "\"");
}

// Holds the first and last values outside the range and interpolates between. Points must be in
// time order. Two points at the same time make a jump: the earlier value holds at that time, the
// later one right after it.
double Curve::at(double t) const {
  if (points.empty()) return 0.0;
  if (t <= points.front().first) return points.front().second;
  for (size_t i = 1; i < points.size(); ++i) {
    if (t <= points[i].first) {
      auto [t0, v0] = points[i - 1];
      auto [t1, v1] = points[i];
      double u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0;
      return v0 + (v1 - v0) * u;
    }
  }
  return points.back().second;
}

double dbToGain(double db) { return std::pow(10.0, db / 20.0); }
// Silence gives -200 instead of minus infinity; the tests against -150 in the matching functions
// rely on this.
double gainToDb(double gain) { return gain > 1e-10 ? 20.0 * std::log10(gain) : -200.0; }

Level measure(const Buffer& s, int sampleRate, int channels) {
  Level level;
  double peak = 0;
  for (float v : s) peak = std::max(peak, double(std::fabs(v)));
  level.peakDb = gainToDb(peak);
  // Loudness as the loudest 300 ms: a short sound is judged by its body,
  // not diluted by its own decay.
  size_t frames = s.size() / channels;
  size_t window = std::min(frames, size_t(0.3 * sampleRate));
  if (window == 0) return level;
  std::vector<double> energy(frames + 1, 0.0);
  for (size_t f = 0; f < frames; ++f) {
    double e = 0;
    for (int c = 0; c < channels; ++c) e += double(s[f * channels + c]) * s[f * channels + c];
    // A running sum, so the energy of any window is one subtraction. Dividing by channels makes a
    // stereo buffer with equal sides read the same as mono.
    energy[f + 1] = energy[f] + e / channels;
  }
  double best = 0;
  size_t hop = std::max<size_t>(1, window / 8);
  // Windows overlap by about seven eighths, so the loudest stretch is missed by little without
  // trying every frame.
  for (size_t f = 0; f + window <= frames; f += hop) best = std::max(best, energy[f + window] - energy[f]);
  level.loudnessDb = gainToDb(std::sqrt(best / double(window)));
  return level;
}

namespace {

/// One pass of gain and look-ahead limiting; see matchLevel.
void limitPass(Buffer& s, int sampleRate, int channels, double peakDb, double loudnessDb) {
  Level before = measure(s, sampleRate, channels);
  double gain = dbToGain(loudnessDb - before.loudnessDb);
  for (float& v : s) v = float(v * gain);

  // Look-ahead limiter: the gain needed by each frame, taken as the minimum
  // over the next few milliseconds and smoothed, so a peak is approached
  // gently instead of being clipped.
  double ceiling = dbToGain(peakDb);
  size_t frames = s.size() / channels;
  // 3 ms, or 132 frames at 44100 Hz.
  size_t look = size_t(0.003 * sampleRate);
  std::vector<double> need(frames, 1.0);
  for (size_t f = 0; f < frames; ++f) {
    double m = 0;
    // The loudest channel sets one gain for the whole frame, so limiting doesn't shift the stereo
    // image. With a ceiling of 0.5, a frame peaking at 2.0 needs 0.25.
    for (int c = 0; c < channels; ++c) m = std::max(m, double(std::fabs(s[f * channels + c])));
    if (m > ceiling) need[f] = ceiling / m;
  }
  // Sliding minimum over [f, f + look] with a monotonic deque.
  std::vector<double> target(frames, 1.0);
  // Holds frame indices whose need rises from front to back. The front is therefore the window's
  // minimum and, having the highest index, also the first to fall out as f moves down.
  std::deque<size_t> q;
  for (size_t f = frames; f-- > 0;) {
    while (!q.empty() && need[q.back()] >= need[f]) q.pop_back();
    q.push_back(f);
    while (q.front() > f + look) q.pop_front();
    target[f] = need[q.front()];
  }
  double release = std::exp(-1.0 / (0.08 * sampleRate));
  // Time constants are 1 ms down and 80 ms up. The look-ahead spans three attack constants, enough
  // to cover about 95% of the way to a new target before the peak arrives.
  double attack = std::exp(-1.0 / (0.001 * sampleRate));
  double g = 1.0;
  for (size_t f = 0; f < frames; ++f) {
    double coeff = target[f] < g ? attack : release;
    g = target[f] + (g - target[f]) * coeff;
    for (int c = 0; c < channels; ++c) s[f * channels + c] = float(s[f * channels + c] * g);
  }
  // The smoothed gain can still be slightly above its target at a peak, so the exact peak is set
  // here. That also shifts the loudness, which is why matchLevel measures again.
  normalizePeak(s, peakDb);
}

}  // namespace

void matchLevel(Buffer& s, int sampleRate, int channels, double peakDb, double loudnessDb) {
  if (measure(s, sampleRate, channels).peakDb < -150) return;  // silence stays silence
  // A sharp transient keeps the limiter's gain down for a while after it,
  // so one pass falls short of the loudness; a few passes converge.
  for (int pass = 0; pass < 4; ++pass) {
    limitPass(s, sampleRate, channels, peakDb, loudnessDb);
    // Stops once the loudness is no more than 0.5 dB short of the target.
    if (measure(s, sampleRate, channels).loudnessDb > loudnessDb - 0.5) break;
  }
}

// Shapes each sample on its own, without memory. A limiter's gain depends on what came before, so
// it could differ between the end and the start of a loop and make the seam audible.
void matchLoopLevel(Buffer& s, int sampleRate, int channels, double peakDb, double loudnessDb) {
  Level before = measure(s, sampleRate, channels);
  if (before.peakDb < -150) return;
  double gain = dbToGain(loudnessDb - before.loudnessDb);
  const double ceiling = dbToGain(peakDb), knee = 0.7 * ceiling;
  for (float& v : s) {
    double x = std::fabs(v * gain);
    // Below the knee the sample is unchanged; above it, it bends towards the ceiling without
    // passing it. With a ceiling of 0.5 and a knee of 0.35, 0.65 becomes about 0.495.
    if (x > knee) x = knee + (ceiling - knee) * std::tanh((x - knee) / (ceiling - knee));
    v = float(std::copysign(x, double(v)));
  }
  normalizePeak(s, peakDb);
}

void normalizePeak(Buffer& s, double peakDb) {
  double peak = 0;
  for (float v : s) peak = std::max(peak, double(std::fabs(v)));
  // An all-zero buffer has no peak to scale and would cause a division by zero.
  if (peak <= 0) return;
  double fix = dbToGain(peakDb) / peak;
  for (float& v : s) v = float(v * fix);
}

void fadeEnds(Buffer& s, int sampleRate, int channels, double fadeIn, double fadeOut) {
  size_t frames = s.size() / channels;
  // A fade longer than the sound is cut to its length.
  size_t in = std::min(frames, size_t(fadeIn * sampleRate));
  size_t out = std::min(frames, size_t(fadeOut * sampleRate));
  for (size_t f = 0; f < in; ++f) {
    double g = 0.5 - 0.5 * std::cos(kPi * double(f) / double(in));
    for (int c = 0; c < channels; ++c) s[f * channels + c] = float(s[f * channels + c] * g);
  }
  for (size_t k = 0; k < out; ++k) {
    // Counts back from the end, so the very last frame gets gain 0.
    size_t f = frames - 1 - k;
    double g = 0.5 - 0.5 * std::cos(kPi * double(k) / double(out));
    for (int c = 0; c < channels; ++c) s[f * channels + c] = float(s[f * channels + c] * g);
  }
}

void wrapLoop(Buffer& s, int channels, size_t loopFrames, size_t crossfadeFrames) {
  size_t frames = s.size() / channels;
  if (frames < loopFrames + crossfadeFrames) throw std::runtime_error("loop rendering shorter than loop plus tail");
  for (size_t f = 0; f < crossfadeFrames; ++f) {
    // Equal-power: the loop's content is uncorrelated noise and tones at the
    // two ends, so power, not amplitude, must stay constant.
    double u = (double(f) + 0.5) / double(crossfadeFrames);
    double gIn = std::sin(0.5 * kPi * u), gOut = std::cos(0.5 * kPi * u);
    for (int c = 0; c < channels; ++c) {
      size_t i = f * channels + c;
      // The frames after the loop's end fade out over its beginning. The first frame is thus
      // nearly the one that followed the last loop frame, and playback runs on across the seam.
      s[i] = float(s[i] * gIn + s[(f + loopFrames) * channels + c] * gOut);
    }
  }
  s.resize(loopFrames * channels);
}

// Adds whatever rings on past the loop's end to its start, at full level and without a crossfade.
// A long tail wraps repeatedly: with 100 loop frames, frame 250 lands on frame 50.
void foldTail(Buffer& s, int channels, size_t loopFrames) {
  size_t frames = s.size() / channels;
  for (size_t f = loopFrames; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) s[((f - loopFrames) % loopFrames) * channels + c] += s[f * channels + c];
  }
  s.resize(loopFrames * channels);
}

std::string writeMp3(const std::string& path, const Buffer& samples, int sampleRate, int channels, double quality) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return "cannot write " + path + ": " + sf_strerror(nullptr);
  // Must come before the first write, as the encoder is set up then.
  sf_command(file, SFC_SET_COMPRESSION_LEVEL, &quality, sizeof quality);
  sf_count_t frames = sf_count_t(samples.size() / channels);
  sf_count_t written = sf_writef_float(file, samples.data(), frames);
  std::string error = written == frames ? "" : "short write to " + path + ": " + sf_strerror(file);
  // Closing flushes the encoder, so it can fail too. An earlier error is kept because it is nearer
  // the cause.
  if (sf_close(file) != 0 && error.empty()) error = "cannot finish " + path;
  return error;
}

// Lossy coding moves the peak, so the file is decoded, measured and encoded again with a corrected
// gain. The buffer is taken by value because that correction changes it.
std::string writeMp3AtPeak(const std::string& path, Buffer samples, int sampleRate, int channels, double quality,
                           double peakDb) {
  for (int attempt = 0;; ++attempt) {
    std::string error = writeMp3(path, samples, sampleRate, channels, quality);
    // At most three encodings; the last is accepted without measuring.
    if (!error.empty() || attempt == 2) return error;
    Buffer decoded;
    int sr = 0, ch = 0;
    if (!readSound(path, decoded, sr, ch, error)) return error;
    double off = peakDb - measure(decoded, sr, ch).peakDb;
    if (std::fabs(off) < 0.25) return "";
    // A decoded peak of -2 dB with a target of -3 gives -1 dB, a factor of about 0.89. It applies
    // to the already corrected samples, so corrections add up.
    double fix = dbToGain(off);
    for (float& v : samples) v = float(std::clamp(v * fix, -1.0, 1.0));
  }
}

bool readSound(const std::string& path, Buffer& samples, int& sampleRate, int& channels, std::string& error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    error = "cannot open " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  samples.assign(size_t(info.frames) * info.channels, 0.0f);
  sf_count_t got = sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  // The header's frame count can exceed what was decoded, so the unread zeros are cut off.
  samples.resize(size_t(got) * info.channels);
  sampleRate = info.samplerate;
  channels = info.channels;
  if (got <= 0) {
    error = "no audio frames in " + path;
    return false;
  }
  return true;
}

}  // namespace snd
