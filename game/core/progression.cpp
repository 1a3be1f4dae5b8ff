/*
 * Edits two shared globals: savedData, the record that goes to disk, and recentlyUnlocked, the
 * list of unlocks not yet announced, which loadSavedData empties at launch. An unlock is added to
 * both, while the two remove functions touch only the second. A caller that wants a change to
 * outlast the session must call saveUserData itself.
 */
#include "game/core/progression.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/scene/sceneManager.h"
#include "game/core/catalogueLookup.h"
#include "game/core/globals.h"
#include "game/core/hatRecord.h"
#include "game/core/saveData.h"

namespace game {

namespace {
std::string levelText(int world, int level) { return std::to_string(world) + "-" + std::to_string(level); }
}

std::string hatName(int hatId) {
    if (const HatRecord* h = findHat(hatId)) return h->name;
    return "hat " + std::to_string(hatId);
}

bool isHatOwned(int hatId) {
    const auto& owned = savedData.hatsOwned;
    return std::find(owned.begin(), owned.end(), hatId) != owned.end();
}

bool isHatEquipped(int hatId) { return savedData.hatEquipped == hatId; }

void unlockHat(int hatId) {
    if (isHatOwned(hatId)) return;
    eng::print("unlocking " + hatName(hatId));
    savedData.hatsOwned.push_back(hatId);
    recentlyUnlocked.hats.push_back(hatId);
}

// An entry the record lacks is left alone; fillerSaveData completes the grid at launch, so that
// lookup normally succeeds.
void unlockLevel(int world, int level) {
    // World 5 level 1 is what the grinder asks for after the last level.
    if (world > kPlayableWorlds || level > kLevelsPerWorld || world < 1 || level < 1) return;
    LevelProgress* entry = savedData.level(world, level);
    if (!entry || entry->unlocked) return;
    eng::print("unlocking level " + levelText(world, level));
    entry->unlocked = true;
    recentlyUnlocked.levels.push_back({world, level});
    // A grid that is already built still shows the level as locked, so it is dropped and has to be
    // built anew.
    auto& scenes = eng::rt().scenes();
    if (scenes.isBuilt("levelSelectMenu")) scenes.removeScene("levelSelectMenu");
}

bool didRecentlyUnlockLevel(int world, int level) {
    const auto& l = recentlyUnlocked.levels;
    return std::find(l.begin(), l.end(), LevelRef{world, level}) != l.end();
}

bool removeFromRecentlyUnlockedLevels(int world, int level) {
    auto& l = recentlyUnlocked.levels;
    auto it = std::find(l.begin(), l.end(), LevelRef{world, level});
    if (it == l.end()) {
        eng::print("couldn't find level " + levelText(world, level) + " in recently unlocked!");
        return false;
    }
    // Erases one entry only; the unlock functions return early for something already open, so they
    // add no duplicates.
    l.erase(it);
    eng::print("removed level " + levelText(world, level) + " from recently unlocked");
    return true;
}

bool removeFromRecentlyUnlockedHats(int hatId) {
    auto& h = recentlyUnlocked.hats;
    auto it = std::find(h.begin(), h.end(), hatId);
    if (it == h.end()) {
        eng::print("couldn't find hat " + std::to_string(hatId) + " in recently unlocked!");
        return false;
    }
    h.erase(it);
    eng::print("removed " + hatName(hatId) + " from recently unlocked");
    return true;
}

// Goes world by world, so a gap comes before later progress: with 1-5 locked and 2-1 open the
// answer is 1-5. A level without an entry counts as locked.
std::optional<LockedLevel> nextLockedLevel() {
    for (int w = 1; w <= kPlayableWorlds; ++w)
        for (int l = 1; l <= kLevelsPerWorld; ++l) {
            const LevelProgress* e = savedData.level(w, l);
            if (!e || !e->unlocked) return LockedLevel{w, l};
        }
    eng::print("no locked levels to use a key on!");
    return std::nullopt;
}

std::optional<int> nextLockedWorld() {
    for (int w = 1; w <= kPlayableWorlds; ++w) {
        const LevelProgress* e = savedData.level(w, 1);
        if (!e || !e->unlocked) return w;
    }
    eng::print("no locked worlds to use a key on!");
    return std::nullopt;
}

int numBonusesOwned(int bonusId) { return savedData.bonusCount(bonusId); }

void addMulch(int64_t amount) {
    // Compares with the room left instead of adding first, so a huge amount cannot overflow. With
    // 10 below the limit, a credit of 25 gives exactly kMaxMulch.
    savedData.mulch = amount >= kMaxMulch - savedData.mulch ? kMaxMulch : savedData.mulch + amount;
}

bool beatLevelWithHat(int world, int level, int hatId) {
    LevelProgress* entry = savedData.level(world, level);
    if (!entry) return false;
    auto& hats = entry->beatWithHats;
    if (std::find(hats.begin(), hats.end(), hatId) != hats.end()) return false;
    eng::print("beat level " + levelText(world, level) + " with hat " + std::to_string(hatId));
    hats.push_back(hatId);
    return true;
}

bool shouldShowRatePrompt(double nowSeconds) {
    // The comparison is strict: after a prompt at 1000 the next is due only past 173800. An unset
    // hasRatedApp, as when the save lacks the key, means no prompt.
    return static_cast<double>(savedData.lastRatePrompt) + kRatePromptInterval < nowSeconds &&
           savedData.hasRatedApp.has_value() && !*savedData.hasRatedApp;
}

bool showRatePrompt() {
    // Stamped before the noRatePrompt test, so a prompt held back also restarts the wait, though
    // only in memory.
    savedData.lastRatePrompt = static_cast<int64_t>(std::floor(eng::rt().clock().wallSeconds()));
    savedData.levelsSinceRatePrompt = 0;
    if (savedData.noRatePrompt) return false;
    saveUserData();
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::ZoomOutInFade;
    o.time = 200;
    o.isModal = true;
    o.params = {{"messageType", "rateOurApp"}};
    eng::rt().scenes().showOverlay("notification", o);
    return true;
}

} // namespace game
