#pragma once

#include "engine/audio/source.h"

#include <vector>

namespace eng::audio {

/// The output under the mixer. The mixer owns channel semantics (which channel
/// a sound lands on, volumes, fades, duration limits, callbacks); a backend
/// only sounds what it is told on numbered voices 1..kVoices and reports the
/// voices whose sound came to its own end. All calls come from the game's thread.
class Backend {
public:
    /// One voice per mixer channel.
    static constexpr int kVoices = 32;

    virtual ~Backend() = default;

    /// A short name for logs: "openal", "null", "recording".
    virtual const char* name() const = 0;

    /// Starts source on voice (idle before this call) from the source's current
    /// place (a stream's read position, a sound's start). loops counts the
    /// extra plays: 0 once, n n+1 times, -1 endlessly.
    virtual void start(int voice, const SourcePtr& source, int loops, float gain, float pitch) = 0;

    /// Silences the voice at once; it becomes idle and reports no end.
    virtual void stop(int voice) = 0;

    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;

    /// Back to the first frame of what the voice plays, keeping its state
    /// (a paused voice stays paused). A stream's read position follows.
    virtual void rewind(int voice) = 0;

    /// gain is the final factor (master x channel x fade), 0..1.
    virtual void setGain(int voice, float gain) = 0;
    virtual void setPitch(int voice, float pitch) = 0;

    /// Advances by dtMs of time to nowMs, feeding streams, and appends to ended
    /// every voice whose sound played out; those voices are idle afterwards.
    virtual void advance(double nowMs, double dtMs, std::vector<int>& ended) = 0;

    /// The mixer disposes of source: drop anything cached for it (no voice
    /// plays it any more when this is called).
    virtual void release(const Source& source) { (void)source; }
};

}  // namespace eng::audio
