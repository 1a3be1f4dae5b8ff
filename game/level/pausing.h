#pragma once
// Freezing and thawing a level as a whole (game clock, physics, zombie
// animations), the pause button, and the consumable bonuses taken into a
// visit at its start.

#include <vector>

namespace game {

struct LevelState;

/// Bonus ids taken into a level, in the order they are gathered.
inline constexpr int kBrainSurgeryId = 2, kColdSnapId = 3, kVitaminId = 4, kLifelineId = 5;

/// Freezes the level; with the menu it also opens "pauseMenu".
void pauseLevel(LevelState& level, bool showMenu = true);
/// Thaws the level (the overlay-end handler calls it).
void resumeLevel(LevelState& level);
void pauseAnimations(LevelState& level);
void resumeAnimations(LevelState& level);
/// The pause button's tap; in world 4 level 12 it ends the level as won.
void pressPause(LevelState& level);
/// Takes the owned consumables into the level. Returns the ids taken (empty:
/// nothing owned, nothing announced).
std::vector<int> useConsumables(LevelState& level);
/// Freezes the level without the menu and opens the horde notice.
void showHordeNotification(LevelState& level);

} // namespace game
