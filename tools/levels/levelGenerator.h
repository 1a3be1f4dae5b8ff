#pragma once
// The level generator: lays out one level record from its plan, the same
// record for the same plan and seed on every machine (its own random source,
// whole-number positions, a fixed text layout).

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/levels/levelPlan.h"

namespace levels {

/// Small, fast and the same everywhere (splitmix64); the standard library's
/// distributions are not.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next();
    /// A whole number from lo to hi, both included.
    int range(int lo, int hi);
    bool chance(double p);

private:
    uint64_t s_;
};

/// The record of one level. A layout that will not fit, or breaks a
/// placement rule, is laid out again from the next seed; `seedsTried` tells
/// how many it took (the plan's per-level seed can then be set to the one
/// that fitted, so the next run gets there at once). Throws
/// std::runtime_error naming the level and the kind that found no room, or
/// at once, with no other seed tried, the pin the placement rules refuse.
nlohmann::ordered_json generateLevel(const LevelPlan& plan, uint64_t planSeed, int* seedsTried = nullptr);

/// The record as the committed files hold it: one field a line, one actor
/// or zombie a line, a newline at the end.
std::string formatRecord(const nlohmann::ordered_json& record);

} // namespace levels
