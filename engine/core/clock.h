#pragma once
// Time bases of the runtime.

namespace eng {

/// A monotonic millisecond clock that advances by exactly one frame per step,
/// so game time is deterministic in tests and in the window alike, plus a wall
/// clock in seconds (for prompts that wait days). Both can be set by tests.
class Clock {
public:
    /// Length of one frame in milliseconds at the fixed 30 frames a second.
    static constexpr double kFrameMillis = 1000.0 / 30.0;

    /// Milliseconds since the runtime started (virtual: frames * 33.333).
    double millis() const { return millis_; }
    /// Moves the clock forward; called once per step by the runtime.
    void advance(double ms) { millis_ += ms; }
    /// Test hook. Never set it backwards while timers run; they assume monotony.
    void setMillis(double ms) { millis_ = ms; }

    /// Seconds since the epoch: the real time unless a test injected one.
    double wallSeconds() const;
    void setWallSeconds(double s) { wall_ = s; wallInjected_ = true; }
    void clearWallSeconds() { wallInjected_ = false; }

private:
    double millis_ = 0.0;
    double wall_ = 0.0;
    bool wallInjected_ = false;
};

} // namespace eng
