/*
 * Holds the one copy of the state that scenes, actors and menus share, with the small functions
 * that read the screen size, format numbers and look up save entries. The lookups take ids from 1,
 * check them against the current list sizes and return pointers into the lists, so callers change
 * the record in place.
 */
#include "game/core/globals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/runtime.h"

namespace game {

double screenW = 320, screenH = 480;
double screenOX = 0, screenOY = 0;
double halfW = 160, halfH = 240;

void setScreenMetrics() {
    const eng::Screen& s = eng::rt().screen();
    screenW = s.contentWidth();
    screenH = s.contentHeight();
    // The window's bars belong to no scene (the runtime keeps them black), so
    // every scene lays out within the content area at every window size.
    screenOX = 0;
    // Update these before halfW and halfH, which are derived from them: 320 by 480 gives 160 and
    // 240.
    screenOY = 0;
    halfW = screenW * 0.5;
    halfH = screenH * 0.5;
}

std::string formatNumber(double value) {
    // Negative zero compares equal to 0, so it takes this branch too.
    if (value == 0) return "0";  // also keeps "-0" out of the log
    char buf[64];
    // Rounding to 14 digits hides binary noise: 0.1 + 0.2 gives "0.3". From 1e14 upwards the
    // format switches to an exponent, "1e+14".
    std::snprintf(buf, sizeof buf, "%.14g", value);
    return buf;
}

LevelProgress* SaveRecord::level(int world, int lvl) {
    // The size checks use the lists as they are now, not kWorlds and kLevels, so a record not yet
    // completed gives null for its missing entries.
    if (world < 1 || lvl < 1 || world > static_cast<int>(levelData.size())) return nullptr;
    auto& levels = levelData[world - 1];
    if (lvl > static_cast<int>(levels.size())) return nullptr;
    return &levels[lvl - 1];
}

const LevelProgress* SaveRecord::level(int world, int lvl) const {
    // Casting const away is sound because the other overload only looks up and changes nothing.
    return const_cast<SaveRecord*>(this)->level(world, lvl);
}

int SaveRecord::bonusCount(int id) const {
    if (id < 1 || id > static_cast<int>(bonusesOwned.size())) return 0;
    return bonusesOwned[id - 1];
}

int* SaveRecord::bonusSlot(int id) {
    if (id < 1) return nullptr;
    // Slot 5 of a 3-entry list grows it to 5, the new counts being 0. Growth can move the list, so
    // a pointer from an earlier call must not be kept across this one.
    if (id > static_cast<int>(bonusesOwned.size())) bonusesOwned.resize(id, 0);
    return &bonusesOwned[id - 1];
}

SaveRecord savedData;
RecentlyUnlocked recentlyUnlocked;

std::string currentMusic;
eng::audio::StreamPtr currentMusicHandle;

bool levelEnded = false;
int zombiesAlive = 0;
int hordeRemaining = 0;
int starsDiscovered = 0;
bool isUsingColdSnap = false;
bool isCredits = false;
bool cheated = false;
int zombieUID = 0;
int creditsZombiesLeft = 0;
Camera camera;

// Leaves brain, worldInfo, zombies and worldActors as they are; whoever fills them has to drop
// them.
void resetLevelGlobals() {
    levelEnded = false;
    zombiesAlive = 0;
    hordeRemaining = 0;
    starsDiscovered = 0;
    isUsingColdSnap = false;
    isCredits = false;
    cheated = false;
    zombieUID = 0;
    creditsZombiesLeft = 0;
    camera = Camera{};
}

std::shared_ptr<Brain> brain;
std::shared_ptr<LevelRecord> worldInfo;
std::vector<std::shared_ptr<Zombie>> zombies;
std::vector<std::shared_ptr<WorldActor>> worldActors;

} // namespace game
