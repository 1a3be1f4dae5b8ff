#include "engine/core/random.h"

#include <utility>

namespace eng {

int Random::range(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    // Drawn by hand rather than with a distribution so the sequence is the
    // same on every standard library.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t v;
    do { v = gen_(); } while (v >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(v % span));
}

double Random::real() {
    const uint64_t hi = gen_() >> 5, lo = gen_() >> 6;  // 53 bits
    return (static_cast<double>(hi) * 67108864.0 + static_cast<double>(lo)) / 9007199254740992.0;
}

} // namespace eng
