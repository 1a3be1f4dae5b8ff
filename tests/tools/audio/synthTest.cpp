// The synthesiser's own promises: the same recipe bakes the same samples,
// loops close on themselves, levels land where asked, bad recipes say why.

#include <gtest/gtest.h>

#include "tools/audio/effects.h"
#include "tools/audio/music.h"

namespace {

using nlohmann::json;

// Renders small recipes written here as JSON and checks the samples that come back, then sequences
// a two-bar song and checks its notes. toneRecipe supplies one effect in which the seed alone
// varies, so the tests using it can compare whole buffers. Recipe faults must surface as
// std::runtime_error with a telling message.
json toneRecipe(uint64_t seed) {
  json j = json::parse(R"({ "seed": 1, "layers": [
    { "type": "voice", "length": 0.3, "freq": [[0, 120], [1, 90]], "vowels": "rao", "growl": 0.5, "jitter": 0.05 },
    { "type": "noise", "length": 0.2, "filter": { "type": "bandpass", "freq": 1200 } } ] })");
  j["seed"] = seed;
  return j;
}

TEST(Synth, SameRecipeAndSeedBakeIdenticalSamplesAndAnotherSeedDiffers) {
  snd::EffectSettings settings;
  snd::Buffer a = snd::renderEffect(toneRecipe(7), settings);
  snd::Buffer b = snd::renderEffect(toneRecipe(7), settings);
  snd::Buffer c = snd::renderEffect(toneRecipe(8), settings);
  // The buffers are compared sample for sample with no tolerance, so any state carried over from
  // one render to the next would show here.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(Synth, FinishedOneShotPeaksAtTheCeilingAndEndsInSilence) {
  snd::EffectSettings settings;
  snd::Buffer a = snd::renderEffect(toneRecipe(3), settings);
  snd::Level level = snd::measure(a, settings.sampleRate);
  EXPECT_NEAR(level.peakDb, settings.peakDb, 0.01);
  // A shot that starts at exactly zero and ends below 0.001 does not click when it is played
  // alone.
  EXPECT_EQ(a.front(), 0.0f);
  EXPECT_LT(std::fabs(a.back()), 1e-3);
}

TEST(Synth, LoopOfAnOddLengthToneIsContinuousAcrossTheSeam) {
  // 437 Hz does not fit a whole number of cycles into 0.5 s: only the wrap
  // makes the seam continuous.
  json loop = json::parse(R"({ "seed": 2, "loop": true, "length": 0.5, "layers": [
    { "type": "tone", "wave": "sine", "length": 0.6, "freq": 437 } ] })");
  snd::EffectSettings settings;
  snd::Buffer b = snd::renderEffect(loop, settings);
  // The tone lasts 0.6 s but the loop 0.5 s, and the buffer must have the loop's length. Stopping
  // here on a wrong size also keeps front() and back() off an empty buffer.
  ASSERT_EQ(b.size(), size_t(0.5 * settings.sampleRate));
  // The largest step between neighbours inside the loop is the yardstick: going from the last
  // sample back to the first may exceed it by 5 percent at most.
  double step = 0;
  for (size_t i = 1; i < b.size(); ++i) step = std::max(step, double(std::fabs(b[i] - b[i - 1])));
  EXPECT_LE(std::fabs(b.front() - b.back()), step * 1.05);
}

TEST(Synth, MalformedRecipesAreRejectedWithTheReason) {
  snd::EffectSettings settings;
  struct Case { const char* recipe; const char* says; };
  const Case cases[] = {
      {R"({ "layers": [ { "type": "kazoo" } ] })", "unknown layer type"},
      {R"({ "layers": [ { "type": "voice", "vowels": "aq" } ] })", "unknown vowel"},
      {R"({ "layers": [ { "type": "tone", "wave": "wobble" } ] })", "unknown waveform"},
      {R"({ "layers": [ { "type": "noise", "filter": { "type": "comb" } } ] })", "unknown filter"},
      {R"({ "layers": [] })", "no length"},
  };
  for (const Case& c : cases) {
    try {
      snd::renderEffect(json::parse(c.recipe), settings);
      // Records the failure without leaving the loop, so the remaining recipes are still tried.
      ADD_FAILURE() << c.recipe << " was accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(Sequencer, NotesHoldsRestsAndShortLinesRepeat) {
  EXPECT_EQ(snd::parseNote("A4"), 69);
  EXPECT_EQ(snd::parseNote("C4"), 60);
  // A note is 12 * (octave + 1) plus its semitone above C: F#2 is 12 * 3 + 6 = 42, and Bb3 is 12 *
  // 4 + 10 = 58.
  EXPECT_EQ(snd::parseNote("F#2"), 42);
  EXPECT_EQ(snd::parseNote("Bb3"), 58);
  for (const char* bad : {"H4", "C", "C#", "Cx4", "C4x"}) EXPECT_THROW(snd::parseNote(bad), std::runtime_error) << bad;

  // 120 bpm, 4 steps a beat: a step is 0.125 s.
  json track = json::parse(R"({ "bpm": 120, "patterns": {
      "A": { "lead": "C4 - - . E4:G4 . . .", "kick": "x . o ." } },
    "song": ["A", { "pattern": "A", "transpose": 2 }] })");
  // The lead line has 8 steps, so one pass of the pattern lasts 1 s and the song of two passes
  // lasts 2 s.
  snd::Score s = snd::sequence(track);
  EXPECT_DOUBLE_EQ(s.length, 2.0);
  std::vector<snd::NoteEvent> lead, kick;
  for (auto& n : s.notes) (n.instrument == "lead" ? lead : kick).push_back(n);
  // E4:G4 is a chord and gives two events with the same start, so each pass has three lead notes.
  ASSERT_EQ(lead.size(), 6u);
  EXPECT_EQ(lead[0].midi, 60);
  EXPECT_NEAR(lead[0].length, 3 * 0.125 * 0.92, 1e-9);  // held for three steps
  EXPECT_EQ(lead[1].midi, 64);
  EXPECT_EQ(lead[2].midi, 67);
  EXPECT_DOUBLE_EQ(lead[1].start, 0.5);
  EXPECT_EQ(lead[3].midi, 62);  // second pass, transposed
  EXPECT_DOUBLE_EQ(lead[3].start, 1.0);
  ASSERT_EQ(kick.size(), 8u);  // the 4-step line repeats to fill 8 steps, twice
  EXPECT_DOUBLE_EQ(kick[1].velocity, 0.5);

  json missing = json::parse(R"({ "bpm": 120, "patterns": {}, "song": ["B"] })");
  EXPECT_THROW(snd::sequence(missing), std::runtime_error);
}

}  // namespace
