#pragma once
// The plan the level generator builds from: for every level its size, its
// placed zombies by kind, its spawners with all their keys, and how many
// actor entries of each kind it holds. Data, read from one JSON file.
//
// A level may pin some of its entries where its designer wants them, beside
// the counts:
//   "pins": [{"actor": "crate", "index": 2, "x": 300, "y": 400},
//            {"actor": "woodBarricade", "index": 0, "x": 53, "y": 600, "orientation": "v"},
//            {"zombie": "normal", "index": 0, "x": 320, "y": 200}]
// "actor" or "zombie" names the kind (a kind may be both: the bumper post and
// the bumper zombie), "index" which of the level's entries of that kind, from
// 0; the position is the entry's own, as the record writes it, and a line
// kind's segment also takes its "orientation" ("h" or "v"). Saws, fences,
// spawners and floor and flee zones are not pinned.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace levels {

/// One entry set in place by the plan rather than by the generator.
struct Pin {
    bool zombie = false;               ///< a placed zombie, or else an actor entry
    std::string kind;
    int index = 0;                     ///< which entry of the kind, from 0
    int x = 0, y = 0;
    std::string orientation;           ///< "h" or "v" for a line kind's segment, else empty

    /// "crate 2" or "zombie normal 0", as faults name the entry.
    std::string entry() const { return (zombie ? "zombie " : "") + kind + " " + std::to_string(index); }
};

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
    std::vector<Pin> pins;
    uint64_t seed = 1;                 ///< tried again with another seed when a layout will not fit

    int count(const std::string& kind) const;
    /// The pin of an entry, or null when the generator places it.
    const Pin* pinOf(bool zombie, const std::string& kind, int index) const;
    bool horde() const { return hordeTotal.has_value(); }
};

struct Plan {
    uint64_t seed = 0;
    std::vector<LevelPlan> levels;
};

/// Reads the plan; throws std::runtime_error naming the level and key at
/// fault (a pin too: of a kind the level does not hold, past its count, twice
/// or with a key it does not take).
Plan readPlan(const std::string& path);

} // namespace levels
