#pragma once
// Sound effects from recipes: a recipe is a list of layers (tones, noise,
// struck resonators, formant voices), each with its own envelope, filter
// and optional repetition. The recipes themselves live in
// assets/audio/sounds.json; this file only knows how to play them.

#include <nlohmann/json.hpp>

#include "tools/audio/dsp.h"

namespace snd {

/// House rules every effect is finished to.
struct EffectSettings {
  int sampleRate = 44100;
  double peakDb = -3.0;      ///< every effect peaks here
  double loudnessDb = -14.0; ///< loudest 300 ms of every effect, before the peak ceiling
  double fadeIn = 0.002;     ///< seconds; one-shots only
  double fadeOut = 0.015;    ///< seconds; one-shots only
  double leadIn = 0.006;     ///< seconds of silence before a one-shot, so the MP3 coder's pre-echo of a sharp attack lands on silence, not on the first sample
  double loopCrossfade = 0.08; ///< seconds of tail folded into a loop's start
  double mp3Quality = 0.4;   ///< libsndfile compression level

  static EffectSettings fromJson(const nlohmann::json& j);
};

/// Renders one sound entry ({"path", "seed", "length", "loop", "layers"})
/// to a finished mono buffer: layers mixed, level matched, ends faded or
/// the loop wrapped. Throws std::runtime_error on a malformed recipe.
Buffer renderEffect(const nlohmann::json& entry, const EffectSettings& settings);

/// Renders the layers alone, unfinished (no level matching, fades or
/// wrapping): `seconds` long at `sampleRate`. The movie's soundtrack uses it.
Buffer renderLayers(const nlohmann::json& layers, uint64_t seed, double seconds, int sampleRate);

}  // namespace snd
