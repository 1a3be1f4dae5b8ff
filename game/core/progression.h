#pragma once
// Progress operations on the save record: unlocking levels and hats, the
// hats a level was beaten with, the next locked level or world, the unlocks
// the menus have yet to announce, and the rate prompt. They change the
// record in memory only; the rate prompt alone saves.

#include <cstdint>
#include <optional>
#include <string>

namespace game {

/// Worlds and levels that can be played.
inline constexpr int kPlayableWorlds = 4;
inline constexpr int kLevelsPerWorld = 12;
/// Seconds between rate prompts (48 hours).
inline constexpr double kRatePromptInterval = 172800;

bool isHatOwned(int hatId);
bool isHatEquipped(int hatId);
/// Owns the hat and lists it as recently unlocked; nothing for an owned hat.
void unlockHat(int hatId);
/// Unlocks a playable level and lists it as recently unlocked; nothing for
/// one already unlocked or outside worlds 1-4, levels 1-12. Has the level
/// grid rebuilt at its next showing.
void unlockLevel(int world, int level);
bool didRecentlyUnlockLevel(int world, int level);
bool removeFromRecentlyUnlockedLevels(int world, int level);
bool removeFromRecentlyUnlockedHats(int hatId);

struct LockedLevel {
    int worldNum = 0;
    int levelNum = 0;
};
/// The first level of worlds 1-4 not unlocked; nothing (logged) when none.
std::optional<LockedLevel> nextLockedLevel();
/// The first world 1-4 whose level 1 is not unlocked; nothing (logged) when none.
std::optional<int> nextLockedWorld();

int numBonusesOwned(int bonusId);
/// Adds a credit (0 or more) to savedData.mulch, up to kMaxMulch: a larger
/// balance would be refused, and so lost, at the next launch.
void addMulch(int64_t amount);
/// Notes a win with the hat; false when it was noted before (or the level
/// has no progress entry).
bool beatLevelWithHat(int world, int level, int hatId);

/// The level grid's test: more than 48 hours since the last prompt and the
/// player has answered No so far (hasRatedApp exactly false).
bool shouldShowRatePrompt(double nowSeconds);
/// Stamps the prompt's time and, unless noRatePrompt, saves and opens the
/// "rateOurApp" notification. False when noRatePrompt held it back.
bool showRatePrompt();

/// A hat's name for messages (the catalogue's, or "hat N" when it has none).
std::string hatName(int hatId);

} // namespace game
