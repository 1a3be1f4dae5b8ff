/*
 * Turns JSON sound recipes into mono buffers. renderEffect works out how long a sound lasts, has
 * renderLayers mix its layers into one buffer, then finishes the result either as a loop (wrapped,
 * then levelled) or as a one-shot (levelled, faded, given lead-in silence). renderLayers draws the
 * variation of each repetition, and renderLayer synthesises that repetition sample by sample:
 * source, filter, drive, envelope. All randomness descends from the entry's seed, so the order of
 * the draws is part of the sound, and adding or moving one changes what is baked.
 */
#include "tools/audio/effects.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

namespace snd {
namespace {

using nlohmann::json;

// Formant centres (Hz) and relative gains of the vowels a voice can glide
// through; adult-male values, shifted by a voice's `formantScale`. "m" is a
// closed-mouth hum, "n" a nasal, "h" a soft breathy open vowel, "r" a
// throaty growl vowel.
struct Vowel {
  std::array<double, 3> freq;
  std::array<double, 3> gain;
};
const std::map<char, Vowel> kVowels = {
    {'a', {{800, 1150, 2800}, {1.0, 0.6, 0.25}}},
    {'e', {{500, 1700, 2500}, {1.0, 0.45, 0.3}}},
    {'i', {{300, 2250, 3000}, {1.0, 0.35, 0.3}}},
    {'o', {{480, 820, 2800}, {1.0, 0.55, 0.15}}},
    {'u', {{330, 700, 2500}, {1.0, 0.3, 0.1}}},
    {'m', {{250, 1100, 2400}, {1.0, 0.1, 0.05}}},
    {'n', {{280, 1700, 2600}, {1.0, 0.15, 0.1}}},
    {'h', {{600, 1400, 2600}, {0.5, 0.3, 0.2}}},
    {'r', {{550, 1300, 1900}, {1.0, 0.5, 0.35}}},
};

// Accepts a missing key, a single number or a list of [position, value] pairs. renderLayer
// evaluates the curves at the fraction of the layer played, not in seconds, so [[0, 800], [1,
// 200]] reaches 500 halfway through a layer of any length.
Curve readCurve(const json& j, const char* key, double fallback) {
  if (!j.contains(key)) return Curve::constant(fallback);
  const json& v = j.at(key);
  if (v.is_number()) return Curve::constant(v.get<double>());
  Curve c;
  for (const json& p : v) c.points.emplace_back(p.at(0).get<double>(), p.at(1).get<double>());
  if (c.points.empty()) throw std::runtime_error(std::string("empty curve \"") + key + "\"");
  return c;
}

double num(const json& j, const char* key, double fallback) { return j.value(key, fallback); }

/// Syllable gate: `count` humps across the layer, each a raised sine with
/// a small gap, so a voice stutters or a shaker shakes.
double syllableGate(double u, int count) {
  if (count <= 1) return 1.0;
  double s = u * count;
  double within = s - std::floor(s);
  // The hump fills the first 85% of a syllable and the clamp holds the rest at silence. With 3
  // syllables, u = 0.5 is halfway through the second: sin(pi * 0.588) = 0.96, raised to 0.98. An
  // exponent below 1 broadens the hump.
  return std::pow(std::sin(kPi * std::min(within / 0.85, 1.0)), 0.6);
}

// What sets one repetition apart from the next; renderLayers fills it in. Pitch and gain are
// factors, and the seed starts the generators of a single pass.
struct Variation {
  double pitch = 1.0;
  double gain = 1.0;
  uint64_t seed = 1;
};

/// One pass of one layer, added into `out` from frame `offset` on.
void renderLayer(const json& L, const Variation& var, int sr, Buffer& out, size_t offset) {
  const std::string type = L.at("type").get<std::string>();
  const double length = num(L, "length", 0.3);
  const size_t frames = size_t(length * sr);
  Envelope env{num(L, "attack", 0.003), num(L, "release", 0.02), num(L, "decay", 0.0), length};
  const double gain = num(L, "gain", 1.0) * var.gain;
  const double drive = num(L, "drive", 0.0);
  const int syllables = L.value("syllables", 1);
  // Modal partials draw from this before the starting phase does, so a changed partial count also
  // shifts that phase.
  Rng rng(var.seed);

  Biquad filter(Biquad::Type::None, sr);
  Curve filterFreq = Curve::constant(1000), filterQ = Curve::constant(0.707);
  if (L.contains("filter")) {
    const json& f = L.at("filter");
    filter = Biquad(filterTypeByName(f.value("type", "lowpass")), sr);
    filterFreq = readCurve(f, "freq", 1000);
    filterQ = readCurve(f, "q", 0.707);
  }
  double tremRate = 0, tremDepth = 0;
  if (L.contains("tremolo")) {
    tremRate = num(L.at("tremolo"), "rate", 6);
    tremDepth = num(L.at("tremolo"), "depth", 0.5);
  }

  // Sources, set up once per pass.
  Curve freq = readCurve(L, "freq", 440);
  std::string wave = L.value("wave", "sine");
  double vibRate = 0, vibDepth = 0, fmRatio = 0, fmIndex = 0;
  if (L.contains("vibrato")) {
    vibRate = num(L.at("vibrato"), "rate", 5);
    vibDepth = num(L.at("vibrato"), "depth", 0.3);
  }
  if (L.contains("fm")) {
    fmRatio = num(L.at("fm"), "ratio", 2);
    fmIndex = num(L.at("fm"), "index", 1);
  }
  Noise noise(var.seed * 7 + 3, noiseColorByName(L.value("color", "white")));
  const double crackle = num(L, "crackle", 0.0);

  struct Partial { double freq, amp, decay, phase; };
  std::vector<Partial> partials;
  if (type == "modal") {
    // A modal layer needs a plain number here; a breakpoint list, which a tone accepts, fails the
    // conversion and throws.
    double base = num(L, "freq", 440) * var.pitch;
    if (L.contains("partials")) {
      for (const json& p : L.at("partials"))
        partials.push_back({base * p.at(0).get<double>(), p.at(1).get<double>(), p.at(2).get<double>(), rng.real()});
    }
    if (L.contains("random")) {
      const json& r = L.at("random");
      int count = r.value("count", 8);
      for (int i = 0; i < count; ++i) {
        // Drawn evenly on a logarithmic scale, so each octave is equally likely: between 500 and
        // 5000 the midpoint is about 1581 Hz, not 2750. Both bounds must be above zero.
        double f = std::exp(rng.range(std::log(num(r, "min", 500)), std::log(num(r, "max", 5000))));
        // The braces matter: they fix left-to-right evaluation of the three draws, whereas
        // constructor arguments in parentheses could be evaluated in another order and bake
        // different bytes.
        partials.push_back({f * var.pitch, rng.range(0.3, 1.0), rng.range(num(r, "decayMin", 0.05), num(r, "decayMax", 0.3)),
                            rng.real()});
      }
    }
  }

  // Voice: a buzzy glottal source through three formant band-passes.
  std::string vowels = L.value("vowels", "a");
  const double formantScale = num(L, "formantScale", 1.0);
  const double growl = num(L, "growl", 0.0), breath = num(L, "breath", 0.0), jitter = num(L, "jitter", 0.0);
  std::array<Biquad, 3> formants{Biquad(Biquad::Type::Bandpass, sr), Biquad(Biquad::Type::Bandpass, sr),
                                 Biquad(Biquad::Type::Bandpass, sr)};
  Biquad glottalSmooth(Biquad::Type::Lowpass, sr);
  glottalSmooth.set(3500, 0.7);
  // Checked before the first sample so that a bad letter is named in the error instead of
  // surfacing as a failed map lookup inside the loop.
  for (char c : vowels)
    if (!kVowels.count(c)) throw std::runtime_error(std::string("unknown vowel '") + c + "'");

  // Phases count cycles, not radians.
  double phase = rng.real(), modPhase = 0, subPhase = 0, wander = 0;
  for (size_t i = 0; i < frames; ++i) {
    const double t = double(i) / sr;
    const double u = t / length;
    double x = 0;
    if (type == "tone") {
      double f = freq.at(u) * var.pitch;
      if (vibDepth > 0) f *= std::pow(2.0, vibDepth * std::sin(kTwoPi * vibRate * t) / 12.0);
      // The index is in radians, hence the division: an index of 2 swings the phase by up to 0.32
      // of a cycle.
      double pm = fmIndex > 0 ? fmIndex * std::sin(kTwoPi * modPhase) / kTwoPi : 0.0;
      x = waveform(wave, phase + pm);
      // Summing frequency step by step keeps the wave continuous while pitch sweeps; multiplying
      // the current frequency by t would make the phase jump.
      phase += f / sr;
      modPhase += f * fmRatio / sr;
    } else if (type == "noise") {
      if (crackle > 0) {
        // The chance is per sample, so a crackle of 20 gives about 20 impulses a second at any
        // sample rate.
        x = rng.real() < crackle / sr ? rng.bipolar() * 4.0 : 0.0;
      } else {
        x = noise.next();
      }
    } else if (type == "modal") {
      for (const Partial& p : partials) x += p.amp * std::exp(-t / p.decay) * std::sin(kTwoPi * (p.freq * t + p.phase));
      x *= 0.35;
    } else if (type == "voice") {
      // Slow random pitch wander plus per-cycle jitter keeps it organic.
      wander = 0.999 * wander + 0.001 * rng.bipolar() * 30.0;
      double f0 = freq.at(u) * var.pitch * (1.0 + jitter * (0.6 * wander + 0.4 * rng.bipolar()));
      phase += f0 / sr;
      subPhase += 0.5 * f0 / sr;
      double src = glottalSmooth.process(float(2.0 * (phase - std::floor(phase)) - 1.0));
      // Growl dips the source at half the voice's pitch, an octave below, down to 1 - growl, and
      // roughens that gain with noise.
      if (growl > 0) src *= 1.0 - growl * (0.5 + 0.5 * std::sin(kTwoPi * subPhase)) + growl * 0.6 * noise.next();
      src += breath * noise.next();
      // Glide through the vowel string across the layer.
      double pos = u * double(vowels.size() - 1);
      // For "aou" at u = 0.75, pos is 1.5: a is 'o', b is 'u', and w = 0.5 puts the first formant
      // at 405 Hz. The clamps keep b on the last vowel at the end of the string.
      size_t a = std::min(size_t(pos), vowels.size() - 1), b = std::min(a + 1, vowels.size() - 1);
      double w = pos - double(a);
      const Vowel& va = kVowels.at(vowels[a]);
      const Vowel& vb = kVowels.at(vowels[b]);
      for (int k = 0; k < 3; ++k) {
        double fc = (va.freq[k] * (1 - w) + vb.freq[k] * w) * formantScale;
        double g = va.gain[k] * (1 - w) + vb.gain[k] * w;
        // The divisor is the bandwidth in Hz, which widens with the centre: 108 Hz at 800 Hz, a Q
        // of about 7.4.
        formants[k].set(fc, fc / (60.0 + 0.06 * fc));
        x += g * formants[k].process(float(src));
      }
      x *= 2.0;
    } else {
      throw std::runtime_error("unknown layer type \"" + type + "\"");
    }
    // The cutoff follows a repetition's pitch so the timbre moves with the note. Noise layers are
    // exempt, so the pitch settings of "repeat" have no effect on them.
    filter.set(filterFreq.at(u) * (type == "noise" ? 1.0 : var.pitch), filterQ.at(u));
    x = filter.process(float(x));
    // Dividing by tanh(drive) keeps an input of 1 at 1 while lifting quieter samples: with drive
    // 3, 0.5 becomes 0.91. It runs before the envelope so the distortion does not thin out as the
    // sound fades.
    if (drive > 0) x = std::tanh(drive * x) / std::tanh(drive);
    double g = gain * env.at(t) * syllableGate(u, syllables);
    if (tremDepth > 0) g *= 1.0 - tremDepth * (0.5 + 0.5 * std::sin(kTwoPi * tremRate * t));
    size_t at = offset + i;
    // The mix buffer never grows; whatever runs past its end is cut.
    if (at < out.size()) out[at] += float(x * g);
  }
}

/// The frames a layer occupies with all its repetitions, so the mix buffer
/// can be sized before anything is drawn from the random source.
double layerEnd(const json& L) {
  double end = num(L, "at", 0.0) + num(L, "length", 0.3);
  if (L.contains("repeat")) {
    const json& r = L.at("repeat");
    // Assumes the latest possible start of the last repetition. A layer of 0.2 s at 0.1 with count
    // 4, every 0.1 and jitter 0.02 ends at 0.62. The defaults must match those in renderLayers and
    // renderLayer, or the end would be cut off.
    end += (r.value("count", 1) - 1) * num(r, "every", 0.1) + num(r, "jitter", 0.0);
  }
  return end;
}

}  // namespace

// Each default doubles as the fallback, so a key left out keeps the value declared in the struct.
EffectSettings EffectSettings::fromJson(const json& j) {
  EffectSettings s;
  s.sampleRate = j.value("sampleRate", s.sampleRate);
  s.peakDb = j.value("peakDb", s.peakDb);
  s.loudnessDb = j.value("loudnessDb", s.loudnessDb);
  s.fadeIn = j.value("fadeIn", s.fadeIn);
  s.fadeOut = j.value("fadeOut", s.fadeOut);
  s.leadIn = j.value("leadIn", s.leadIn);
  s.loopCrossfade = j.value("loopCrossfade", s.loopCrossfade);
  s.mp3Quality = j.value("mp3Quality", s.mp3Quality);
  return s;
}

Buffer renderLayers(const json& layers, uint64_t seed, double seconds, int sr) {
  Buffer out(size_t(seconds * sr), 0.0f);
  uint64_t layerIndex = 0;
  for (const json& L : layers) {
    ++layerIndex;
    // Seeded by position in the list: editing one layer leaves the others' variation alone, but
    // inserting one reseeds all that follow.
    Rng varRng(seed * 1000003 + layerIndex * 7919);
    int count = 1;
    double every = 0, jitter = 0, pitchJitter = 0, gainJitter = 0, pitchStep = 0;
    if (L.contains("repeat")) {
      const json& r = L.at("repeat");
      count = r.value("count", 1);
      every = num(r, "every", 0.1);
      jitter = num(r, "jitter", 0.0);
      pitchJitter = num(r, "pitchJitter", 0.0);
      gainJitter = num(r, "gainJitter", 0.0);
      pitchStep = num(r, "pitchStep", 0.0);  // semitones per repetition
    }
    for (int k = 0; k < count; ++k) {
      Variation v;
      // Every repetition makes the same four draws even where a jitter is 0, so adjusting one
      // amount does not reshuffle the others. A pitchStep of 2 puts the fourth repetition 6
      // semitones up, a factor of 1.41.
      v.pitch = std::pow(2.0, pitchStep * k / 12.0) * (1.0 + pitchJitter * varRng.bipolar());
      v.gain = 1.0 - gainJitter * varRng.real();
      v.seed = varRng.next() | 1;
      // Jitter only ever delays a start, which layerEnd relies on.
      double start = num(L, "at", 0.0) + k * every + jitter * varRng.real();
      renderLayer(L, v, sr, out, size_t(start * sr));
    }
  }
  return out;
}

Buffer renderEffect(const json& entry, const EffectSettings& settings) {
  const int sr = settings.sampleRate;
  const json& layers = entry.at("layers");
  const bool loop = entry.value("loop", false);
  double natural = 0;
  for (const json& L : layers) natural = std::max(natural, layerEnd(L));
  // An explicit length wins over the computed one: shorter cuts the layers, longer leaves silence
  // after them.
  double length = entry.value("length", natural);
  if (length <= 0) throw std::runtime_error("sound has no length");
  uint64_t seed = entry.value("seed", uint64_t(1));

  if (loop) {
    // Render past the loop point, then fold the overhang into the start.
    double tail = settings.loopCrossfade;
    Buffer b = renderLayers(layers, seed, std::max(natural, length + tail), sr);
    // The spare frame covers rounding, so that the loop and crossfade frames, each truncated
    // separately below, fit in the buffer.
    b.resize(size_t((length + tail) * sr) + 1, 0.0f);
    wrapLoop(b, 1, size_t(length * sr), size_t(tail * sr));
    // Levelled after wrapping because the crossfade changes the samples at the start, and with
    // them possibly the peak.
    matchLoopLevel(b, sr, 1, settings.peakDb, settings.loudnessDb);
    return b;
  }
  Buffer b = renderLayers(layers, seed, length, sr);
  matchLevel(b, sr, 1, settings.peakDb, settings.loudnessDb);
  fadeEnds(b, sr, 1, settings.fadeIn, settings.fadeOut);
  // Added last so that the fade-in shapes the sound's own first frames, not the silence. The
  // result is longer than `length` by this lead-in, 264 frames at the default settings.
  b.insert(b.begin(), size_t(settings.leadIn * sr), 0.0f);
  return b;
}

}  // namespace snd
