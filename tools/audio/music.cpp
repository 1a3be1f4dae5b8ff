/*
 * Turns a track's text patterns into a finished stereo buffer in two stages. The score is first
 * flattened into timed note events, then each event is synthesised, as a pitched note or a drum,
 * and added to its instrument's mono bus. The buses are panned into the mix while a shared mono
 * send feeds one reverb per side. Folding or trimming the tail comes next, and peak scaling is
 * last. Malformed notes, unknown instruments and missing patterns throw std::runtime_error, so no
 * partial track is returned.
 */
#include "tools/audio/music.h"

#include <algorithm>
#include <array>
#include <map>
#include <sstream>
#include <stdexcept>

namespace snd {
namespace {

using nlohmann::json;

// Longest a release or reverb may ring past the loop point; it is folded
// into the start of the track.
constexpr double kTailSeconds = 4.0;

// Equal temperament around A4: 69 gives 440 Hz, 81 gives 880 Hz and 60 about 261.6 Hz.
double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

std::vector<std::string> tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string t; in >> t;)
    if (t != "|") out.push_back(t);  // bar lines are for the reader
  return out;
}

// Empty pieces are kept, so a chord with a stray separator such as "C4:" yields "C4" and "", and
// parseNote then rejects the empty one.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

/// A synthesiser patch: two detuned oscillators, amplitude ADSR and a
/// low-pass whose cutoff jumps up at the attack and falls back.
void renderSynthNote(const json& p, const NoteEvent& n, uint64_t seed, int sr, Buffer& mono) {
  // The time units differ: decay is a time constant in seconds, so larger is slower, while
  // cutoffDecay and fmDecay are rates per second, so larger is faster.
  const double attack = p.value("attack", 0.005), decay = p.value("decay", 0.2);
  const double sustain = p.value("sustain", 0.6), release = p.value("release", 0.1);
  const double detuneCents = p.value("detune", 0.0), gain = p.value("gain", 0.5) * n.velocity;
  const std::string wave = p.value("wave", "triangle");
  const double cutoff = p.value("cutoff", 4000.0), cutoffEnv = p.value("cutoffEnv", 0.0);
  const double cutoffDecay = p.value("cutoffDecay", 8.0), resonance = p.value("resonance", 0.8);
  const double vibRate = p.value("vibratoRate", 5.0), vibDepth = p.value("vibrato", 0.0);
  const double vibDelay = p.value("vibratoDelay", 0.2), glideFrom = p.value("glide", 0.0);
  const double fmRatio = p.value("fmRatio", 0.0), fmIndex = p.value("fmIndex", 0.0);
  const double fmDecay = p.value("fmDecay", 0.0);
  const double octaveMix = p.value("octave", 0.0);

  const double hz = midiToHz(n.midi);
  // A note shorter than its attack is stretched to it, so the release starts from a level the
  // attack has really reached.
  const double held = std::max(n.length, attack);
  const size_t frames = size_t((held + release) * sr);
  Rng rng(seed);
  // Random start phases, drawn from the note's seed, keep the oscillators from lining up the same
  // way on every note yet repeat exactly on the next bake.
  double ph1 = rng.real(), ph2 = rng.real(), ph3 = rng.real(), phm = 0;
  Biquad lp(Biquad::Type::Lowpass, sr);
  const double d = std::pow(2.0, detuneCents / 1200.0);
  const size_t start = size_t(n.start * sr);
  for (size_t i = 0; i < frames && start + i < mono.size(); ++i) {
    double t = double(i) / sr;
    double amp;
    if (t < attack) amp = t / attack;
    else if (t < held) amp = sustain + (1 - sustain) * std::exp(-(t - attack) / std::max(decay, 1e-3));
    else {
      // The release starts from wherever the decay had got to, not from the sustain level, so
      // there is no jump at key-up. With sustain 0.6, decay 0.2 and 0.2 s between attack and
      // release, that is 0.6 + 0.4 * 0.37, about 0.75.
      double atRelease = sustain + (1 - sustain) * std::exp(-(held - attack) / std::max(decay, 1e-3));
      amp = atRelease * (1.0 - (t - held) / release);
    }
    double f = hz;
    // The glide is an offset in semitones that shrinks to zero over the first 60 ms: -12 starts an
    // octave low and is 6 semitones low at 30 ms.
    if (glideFrom != 0 && t < 0.06) f *= std::pow(2.0, glideFrom * (1.0 - t / 0.06) / 12.0);
    if (vibDepth > 0 && t > vibDelay)
      f *= std::pow(2.0, vibDepth * std::min(1.0, (t - vibDelay) * 4) * std::sin(kTwoPi * vibRate * t) / 12.0);
    double pm = 0;
    if (fmIndex > 0) {
      double idx = fmIndex * (fmDecay > 0 ? std::exp(-t * fmDecay) : 1.0);
      // Phases here count cycles, not radians, hence the division: an index of 2 swings the phase
      // by at most about 0.32 of a cycle.
      pm = idx * std::sin(kTwoPi * phm) / kTwoPi;
      phm += f * fmRatio / sr;
    }
    double x = waveform(wave, ph1 + pm);
    if (detuneCents != 0) x = 0.5 * (x + waveform(wave, ph2 + pm));
    // This layer is a sine one octave below the note, since ph3 advances at half of f. It is added
    // on top without rescaling, so it raises the level.
    if (octaveMix > 0) x += octaveMix * waveform("sine", ph3);
    ph1 += f / sr;
    ph2 += f * d / sr;
    ph3 += f * 0.5 / sr;
    // The filter is retuned on every sample and the envelope adds to the base cutoff: 4000 with
    // cutoffEnv 2000 opens at 6000 Hz and settles towards 4000.
    lp.set(cutoff + cutoffEnv * std::exp(-t * cutoffDecay), resonance);
    // Added rather than assigned, because chord notes and overlapping releases share one bus.
    mono[start + i] += float(lp.process(float(x)) * amp * gain);
  }
}

/// Drum voices, all synthesised: kick (falling sine), snare (noise and a
/// tone), closed and open hats, a shaker, a tom (pitched by the note), a
/// wood block click.
void renderDrum(const json& p, const NoteEvent& n, uint64_t seed, int sr, Buffer& mono) {
  const std::string kind = p.at("drum").get<std::string>();
  const double gain = p.value("gain", 0.6) * n.velocity;
  Noise noise(seed, Noise::Color::White);
  Biquad bp(Biquad::Type::Bandpass, sr), hp(Biquad::Type::Highpass, sr);
  // The length depends on the kind alone; the event's own length is ignored, so holding a drum
  // step does not make it ring longer.
  double len = 0.3, phase = 0;
  if (kind == "kick") len = 0.35;
  else if (kind == "snare") len = 0.25;
  else if (kind == "hat") len = 0.05;
  else if (kind == "openhat") len = 0.3;
  else if (kind == "shaker") len = 0.08;
  else if (kind == "tom") len = 0.4;
  else if (kind == "block") len = 0.08;
  else throw std::runtime_error("unknown drum \"" + kind + "\"");
  hp.set(kind == "shaker" ? 5000 : 7000, 0.7);
  bp.set(kind == "snare" ? 2500 : 1800, kind == "block" ? 6.0 : 0.8);
  const size_t start = size_t(n.start * sr), frames = size_t(len * sr);
  for (size_t i = 0; i < frames && start + i < mono.size(); ++i) {
    double t = double(i) / sr;
    double fade = std::min(1.0, (len - t) / 0.01) * std::min(1.0, t / 0.0005);  // no clicks
    double x = 0;
    if (kind == "kick") {
      // The pitch drops from 155 Hz towards 45 Hz and is near 50 Hz after 0.1 s. Summing f / sr
      // into phase keeps the wave continuous while f moves.
      double f = 45 + 110 * std::exp(-t * 30);
      phase += f / sr;
      x = std::sin(kTwoPi * phase) * std::exp(-t * 9) + 0.3 * noise.next() * std::exp(-t * 300);
    } else if (kind == "snare") {
      phase += 185.0 / sr;
      x = 0.5 * std::sin(kTwoPi * phase) * std::exp(-t * 25) + 0.8 * bp.process(noise.next()) * std::exp(-t * 18) * 2.0;
    } else if (kind == "hat" || kind == "openhat" || kind == "shaker") {
      double k = kind == "hat" ? 80 : (kind == "shaker" ? 45 : 12);
      double a = kind == "shaker" ? std::min(1.0, t / 0.02) : 1.0;
      x = hp.process(noise.next()) * std::exp(-t * k) * a;
    } else if (kind == "tom") {
      double f = midiToHz(n.midi) * (1.0 + 0.4 * std::exp(-t * 20));
      phase += f / sr;
      x = std::sin(kTwoPi * phase) * std::exp(-t * 10);
    } else if (kind == "block") {
      phase += midiToHz(n.midi) / sr;
      x = (std::sin(kTwoPi * phase) + 0.5 * bp.process(noise.next())) * std::exp(-t * 60);
    }
    mono[start + i] += float(x * gain * fade);
  }
}

/// Schroeder reverb, a little different per side so it widens the mix.
class Reverb {
public:
  // Side 1 gets delays 2.3% longer, so the two sides decorrelate: at 44100 Hz the first comb is
  // 1309 samples on side 0 and 1339 on side 1.
  Reverb(int sr, int side) {
    const std::array<double, 4> combMs{29.7, 37.1, 41.1, 43.7};
    const std::array<double, 2> allMs{5.0, 1.7};
    double spread = side == 0 ? 1.0 : 1.023;
    for (double ms : combMs) combs_.push_back({std::vector<float>(size_t(ms * spread * sr / 1000), 0.0f), 0});
    for (double ms : allMs) alls_.push_back({std::vector<float>(size_t(ms * spread * sr / 1000), 0.0f), 0});
  }
  // Returns only the reverberated signal; the caller mixes it with the dry one. Parallel combs
  // build the decay and the all-passes in series thicken it. The 0.82 feedback loses about 1.7 dB
  // per pass, so the longest comb falls 60 dB in roughly 1.5 s, well inside kTailSeconds.
  float process(float x) {
    float y = 0;
    for (Line& c : combs_) {
      float out = c.buf[c.pos];
      c.buf[c.pos] = x + out * 0.82f;
      c.pos = (c.pos + 1) % c.buf.size();
      y += out;
    }
    y *= 0.25f;
    for (Line& a : alls_) {
      float out = a.buf[a.pos];
      float in = y + out * 0.5f;
      a.buf[a.pos] = in;
      a.pos = (a.pos + 1) % a.buf.size();
      y = out - 0.5f * in;
    }
    return y;
  }

private:
  // A ring buffer: the slot at pos holds the oldest sample, so it must be read before it is
  // overwritten.
  struct Line {
    std::vector<float> buf;
    size_t pos;
  };
  std::vector<Line> combs_, alls_;
};

}  // namespace

// Octaves follow the convention where C4 is 60: "A4" is 12 * 5 + 9 = 69 and "Bb3" is 12 * 4 + 10 =
// 58. Accidentals may cross the octave, so "Cb4" is 59.
int parseNote(const std::string& name) {
  static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw std::runtime_error("bad note \"" + name + "\"");
  int semi = kSemis[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') { ++semi; ++i; }
  else if (name[i] == 'b') { --semi; ++i; }
  if (i >= name.size()) throw std::runtime_error("bad note \"" + name + "\"");
  int octave = 0;
  try {
    size_t used = 0;
    octave = std::stoi(name.substr(i), &used);
    // stoi stops quietly at the first non-digit, so "C4x" would pass as C4 without this check. The
    // throw is caught just below and becomes the usual "bad note" error.
    if (used != name.size() - i) throw std::invalid_argument("trailing");
  } catch (const std::exception&) {
    throw std::runtime_error("bad note \"" + name + "\"");
  }
  return 12 * (octave + 1) + semi;
}

Score sequence(const json& track) {
  Score score;
  const double bpm = track.at("bpm").get<double>();
  const int stepsPerBeat = track.value("stepsPerBeat", 4);
  // Seconds per step: 120 bpm with 4 steps per beat gives 0.125 s.
  const double step = 60.0 / bpm / stepsPerBeat;
  const double swing = track.value("swing", 0.0);  // delays every second step by this share of a step
  const json& patterns = track.at("patterns");
  double at = 0;
  for (const json& entry : track.at("song")) {
    std::string name = entry.is_string() ? entry.get<std::string>() : entry.at("pattern").get<std::string>();
    int transpose = entry.is_object() ? entry.value("transpose", 0) : 0;
    if (!patterns.contains(name)) throw std::runtime_error("song names a missing pattern \"" + name + "\"");
    const json& pattern = patterns.at(name);
    // A pattern lasts as long as its longest line, or "steps" if that is larger; shorter lines
    // repeat to fill it. A 4-token line in a 16-step pattern plays four times.
    size_t steps = pattern.value("steps", size_t(0));
    for (auto& [inst, line] : pattern.items())
      if (inst != "steps") steps = std::max(steps, tokens(line.get<std::string>()).size());
    for (auto& [inst, line] : pattern.items()) {
      if (inst == "steps") continue;
      std::vector<std::string> toks = tokens(line.get<std::string>());
      // An empty line must be skipped here, since the modulo below would divide by zero.
      if (toks.empty()) continue;
      for (size_t s = 0; s < steps; ++s) {
        const std::string& tok = toks[s % toks.size()];
        // A "-" was already counted into the note before it, and one that follows a rest stays
        // silent.
        if (tok == "." || tok == "-") continue;
        // A note lasts for its own step and every "-" after it.
        size_t held = 1;
        while (s + held < steps && toks[(s + held) % toks.size()] == "-") ++held;
        double start = at + static_cast<double>(s) * step + (s % 2 == 1 ? swing * step : 0.0);
        // Sounding for 92% of the held steps leaves a small gap before the next note: two steps of
        // 0.125 s last 0.23 s.
        double length = static_cast<double>(held) * step * 0.92;
        // Hits carry a fixed note 60 and ignore the transpose; "o" is the same hit at half
        // velocity.
        if (tok == "x" || tok == "o") {
          score.notes.push_back({inst, start, length, 60, tok == "x" ? 1.0 : 0.5});
          continue;
        }
        for (const std::string& part : split(tok, ':'))
          score.notes.push_back({inst, start, length, parseNote(part) + transpose, 1.0});
      }
    }
    at += static_cast<double>(steps) * step;
  }
  score.length = at;
  return score;
}

Buffer renderTrack(const json& track, const json& instruments, int sr, double peakDb) {
  Score score = sequence(track);
  if (score.length <= 0) throw std::runtime_error("track has no steps");
  const size_t loopFrames = size_t(score.length * sr);
  const size_t total = loopFrames + size_t(kTailSeconds * sr);

  // Each instrument renders into its own mono bus, then is panned and sent
  // to the reverb.
  std::map<std::string, Buffer> buses;
  uint64_t seed = track.value("seed", uint64_t(1));
  for (const NoteEvent& n : score.notes) {
    if (!instruments.contains(n.instrument)) throw std::runtime_error("unknown instrument \"" + n.instrument + "\"");
    Buffer& bus = buses[n.instrument];
    if (bus.empty()) bus.assign(total, 0.0f);
    const json& patch = instruments.at(n.instrument);
    // Every note advances the seed, so repeated hits differ in their noise. Adding or reordering a
    // note therefore changes the random detail of those after it.
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    if (patch.contains("drum")) renderDrum(patch, n, seed, sr, bus);
    else renderSynthNote(patch, n, seed, sr, bus);
  }
  Buffer out(total * 2, 0.0f), send(total, 0.0f);
  for (auto& [name, bus] : buses) {
    const json& patch = instruments.at(name);
    double pan = patch.value("pan", 0.0), reverb = patch.value("reverb", 0.2);
    // Equal-power panning: the squares of the two gains sum to 1. Pan 0 gives both sides 0.707, -1
    // is left only and 1 is right only.
    double gl = std::cos((pan + 1) * kPi / 4), gr = std::sin((pan + 1) * kPi / 4);
    for (size_t i = 0; i < total; ++i) {
      out[2 * i] += float(bus[i] * gl);
      out[2 * i + 1] += float(bus[i] * gr);
      // The send is taken before panning, so an instrument's reverb stays centred wherever its dry
      // sound sits.
      send[i] += float(bus[i] * reverb);
    }
  }
  double wet = track.value("reverb", 0.3);
  Reverb left(sr, 0), right(sr, 1);
  for (size_t i = 0; i < total; ++i) {
    out[2 * i] += float(left.process(send[i]) * wet);
    out[2 * i + 1] += float(right.process(send[i]) * wet);
  }
  // A track is a loop unless it says otherwise (the movie's score ends).
  if (track.value("loop", true)) foldTail(out, 2, loopFrames);
  else out.resize(loopFrames * 2);
  // Scaling has to follow the fold, because adding the tail onto the start can raise the peak.
  normalizePeak(out, peakDb);
  return out;
}

}  // namespace snd
