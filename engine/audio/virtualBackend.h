#pragma once

#include "engine/audio/backend.h"

#include <array>
#include <vector>

namespace eng::audio {

/// A backend without a device: voices advance on the time the mixer is given,
/// by decoded length over pitch, so a sound of 1000 ms at pitch 2 ends 500 ms
/// after it starts. Streams are really decoded as they advance, so a damaged
/// stream ends where its decoder gives up, exactly as on a device.
/// Used as the "null" output when no device opens; RecordingBackend adds a log.
class VirtualBackend : public Backend {
public:
    const char* name() const override { return "null"; }

    void start(int voice, const SourcePtr& source, int loops, float gain, float pitch) override;
    void stop(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void rewind(int voice) override;
    void setGain(int voice, float gain) override;
    void setPitch(int voice, float pitch) override;
    void advance(double nowMs, double dtMs, std::vector<int>& ended) override;

    /// What a voice is doing, for tests and the benchmark.
    bool active(int voice) const { return valid(voice) && voices_[voice].source != nullptr; }
    bool paused(int voice) const { return active(voice) && voices_[voice].paused; }
    float gain(int voice) const { return valid(voice) ? voices_[voice].gain : 0.0f; }
    float pitch(int voice) const { return valid(voice) ? voices_[voice].pitch : 1.0f; }
    /// The source a voice plays, or null.
    SourcePtr source(int voice) const { return valid(voice) ? voices_[voice].source : nullptr; }
    /// Frames into the current pass of the source (a loop starts again at 0).
    double position(int voice) const { return valid(voice) ? voices_[voice].position : 0.0; }

protected:
    enum class Note { Start, Stop, End, Pause, Resume, Rewind };

    /// Called for every change of a voice; nowMs is the time it happened
    /// (an end is placed where the sound ran out, inside the step).
    virtual void note(Note what, int voice, double nowMs) { (void)what, (void)voice, (void)nowMs; }

private:
    struct Voice {
        SourcePtr source;
        int loopsLeft = 0;     // -1 endless
        bool paused = false;
        float gain = 1.0f;
        float pitch = 1.0f;
        double position = 0.0; // frames into this pass (fractional: pitch)
    };

    static bool valid(int voice) { return voice >= 1 && voice <= kVoices; }
    /// Moves a voice on by frames; returns the frames that were left over
    /// when it ran out, or a negative number while it still plays.
    double play(Voice& v, double frames);

    std::array<Voice, kVoices + 1> voices_{};  // index 0 unused: voices are 1-based
    std::vector<int16_t> scratch_;              // decoded stream frames, thrown away
    double now_ = 0.0;
};

}  // namespace eng::audio
