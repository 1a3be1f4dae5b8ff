/*
 * Gives the injected wall time when one is set, otherwise the system clock's.
 */
#include "engine/core/clock.h"

#include <chrono>

namespace eng {

double Clock::wallSeconds() const {
    if (wallInjected_) return wall_;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace eng
