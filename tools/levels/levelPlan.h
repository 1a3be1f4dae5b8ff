#pragma once
// The plan the level generator builds from: for every level its size, its
// placed zombies by kind, its spawners with all their keys, and how many
// actor entries of each kind it holds. Data, read from one JSON file.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace levels {

struct LevelPlan {
    std::string name;                  ///< "level2-3"
    int world = 0, level = 0;
    int w = 0, h = 0;                  ///< authored units
    std::optional<int> hordeTotal;
    std::optional<std::vector<int>> unlockHats;
    /// Kind name to count, in the order the plan lists them.
    std::vector<std::pair<std::string, int>> zombies;
    std::vector<std::pair<std::string, int>> actors;
    /// Spawner entries, written as the plan gives them (all nine keys).
    std::vector<nlohmann::ordered_json> spawners;
    int movingSaws = 0;                ///< of the level's saws, how many run on a track
    int insideSaws = 0;                ///< and how many stand inside, beside a line; the rest are set in the sides
    /// Of the saws inside, how many run along their line (by default as many as can of the moving ones).
    std::optional<int> movingInsideSaws;
    /// The line kind with the most segments first forms this many full-width rows with passages.
    int rows = 0;
    std::optional<bool> rowsHorizontal;  ///< rows across (true) or columns; by default across a wide level
    /// The passage kept between things, when the level is too crowded for the usual one.
    std::optional<double> passage;
    bool wholeIceSheet = false;        ///< one ice sheet covering the whole rectangle
    std::vector<int> fleeRadii;        ///< one flee zone per radius (world units)
    uint64_t seed = 1;                 ///< tried again with another seed when a layout will not fit

    int count(const std::string& kind) const;
    bool horde() const { return hordeTotal.has_value(); }
};

struct Plan {
    uint64_t seed = 0;
    std::vector<LevelPlan> levels;
};

/// Reads the plan; throws std::runtime_error naming the level and key at fault.
Plan readPlan(const std::string& path);

} // namespace levels
