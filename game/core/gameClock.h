#pragma once
// The game's one pausable clock: milliseconds of unpaused play since the
// last init(). Stuns, bites, cool-downs, spawns and every other timing that
// must stop in a pause read it. There is exactly one (`gameClock`); each
// init() restarts it for everybody.

#include <optional>

namespace game {

class GameClock {
public:
    /// Restarts at 0, running (also clears a pause in force).
    void init();
    /// Stops the clock; a second pause keeps the first stamp.
    void pause();
    /// Leaves out the time since the pause began; harmless without a pause.
    void resume();
    /// Milliseconds of play since init(), frozen while paused.
    double time() const;
    bool isPaused() const { return pauseStart_.has_value(); }

private:
    static double now();

    double start_ = 0;
    double totalPaused_ = 0;
    /// Set while paused. A stamp of its own, not a 0 meaning "none": a pause
    /// taken when the platform clock reads 0 must not be lost.
    std::optional<double> pauseStart_;
};

extern GameClock gameClock;

} // namespace game
