#pragma once
// The music sequencer: tracks written as step patterns (one text line per
// instrument, one token per step), played by small synthesiser patches and
// drum voices, mixed in stereo through a plain reverb. The songs live in
// assets/audio/music.json.
//
// Pattern tokens: a note name ("C4", "F#2", "Bb3") starts a note, "-" holds
// the note before it one step longer, "." is a rest; several notes joined
// by ":" ("C4:E4:G4") sound together. Drum lines use "x" (hit) and "o"
// (soft hit); "|" marks a bar line and counts for nothing. A line shorter
// than its pattern repeats to fill it.

#include <nlohmann/json.hpp>

#include "tools/audio/dsp.h"

namespace snd {

/// One note to play, in seconds from the start of the track.
struct NoteEvent {
  std::string instrument;
  double start = 0;
  double length = 0;
  int midi = 60;        ///< MIDI note number; ignored by drums
  double velocity = 1;  ///< 0..1
};

/// MIDI number of a note name ("A4" = 69, "C4" = 60); throws on a bad name.
int parseNote(const std::string& name);

/// The notes of a track, in order, and its loop length in seconds.
struct Score {
  std::vector<NoteEvent> notes;
  double length = 0;
};
Score sequence(const nlohmann::json& track);

/// Renders a track to interleaved stereo, folded into a seamless loop (unless
/// the track has "loop": false, when it is cut at its end) and brought to
/// `peakDb`. Throws std::runtime_error on a malformed song.
Buffer renderTrack(const nlohmann::json& track, const nlohmann::json& instruments, int sampleRate, double peakDb);

}  // namespace snd
