/*
 * Works out play time from the runtime's millisecond clock by taking off the start stamp and the
 * sum of finished pauses.
 */
#include "game/core/gameClock.h"

#include "engine/core/runtime.h"

namespace game {

GameClock gameClock;

double GameClock::now() { return eng::hasRuntime() ? eng::rt().clock().millis() : 0.0; }

void GameClock::init() {
    start_ = now();
    totalPaused_ = 0;
    pauseStart_.reset();
}

void GameClock::pause() {
    if (!pauseStart_) pauseStart_ = now();
}

void GameClock::resume() {
    if (pauseStart_) {
        totalPaused_ += now() - *pauseStart_;
        pauseStart_.reset();
    }
}

double GameClock::time() const {
    const double end = pauseStart_ ? *pauseStart_ : now();
    // Started at 100, paused at 400 and resumed at 900, the clock at 1000 gives 1000 - 100 - 500 =
    // 400. During the pause it stays at 400 - 100 = 300.
    return end - start_ - totalPaused_;
}

} // namespace game
