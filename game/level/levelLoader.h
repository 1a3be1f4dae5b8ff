#pragma once
// loadLevel: turns one level record into a playable level (brain, border and
// floor art, walls, actors, stars, zombies, the zombie kinds' sounds).

#include <optional>
#include <string>

namespace game {

struct LevelState;
struct LevelRecord;

/// Where level records are read: "layouts" under the resources, or an
/// absolute folder (tests point it at their fixtures).
std::string& levelLayoutFolder();

/// Reads "layouts/<name>.json" from the resources afresh (never a cached,
/// already halved copy). Nothing, with one console line, for a missing or
/// damaged file.
std::optional<LevelRecord> readLevelRecord(const std::string& name);

/// Loads world/level (the credits level when `isCredits` is set) into the
/// visit. A record that cannot be read leaves an empty 750 by 750 level with
/// the brain in the middle, so the player can still pause and leave.
void loadLevel(LevelState& level, int world, int levelNum);

/// Hides three stars among the actors that can hold one; with fewer than
/// three candidates logs "no starCandidates!" and hides none.
void placeStars();

} // namespace game
