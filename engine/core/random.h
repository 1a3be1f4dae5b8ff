#pragma once
// The seeded random source every random choice of the game draws from.

#include <cstdint>
#include <random>

namespace eng {

/// Seeded so that tests replay the same choices.
class Random {
public:
    explicit Random(uint32_t seed = 1) : gen_(seed) {}
    void seed(uint32_t s) { gen_.seed(s); }
    /// A whole number in [lo, hi], both ends included (ends swapped if reversed).
    int range(int lo, int hi);
    /// A whole number in [1, hi] (the one-argument form of the game's random).
    int upTo(int hi) { return range(1, hi); }
    /// A real in [0, 1).
    double real();

private:
    std::mt19937 gen_;
};

} // namespace eng
