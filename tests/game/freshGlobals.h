#pragma once
// The game's globals put back to a new player's state, for the tests that
// start from one.

#include "game/catalogues/bonusDB.h"
#include "game/core/audio.h"
#include "game/core/gameClock.h"
#include "game/core/globals.h"
#include "game/core/saveData.h"
#include "game/core/soundTable.h"

namespace game::testing {

/// A new player's state in every global the core owns.
inline void resetGameGlobals() {
    bonusDB.initialize();
    savedData = builtInDefaults();
    fillerSaveData();
    recentlyUnlocked = {};
    sfx = {};
    currentMusic.clear();
    currentMusicHandle.reset();
    resetLevelGlobals();
    gameClock.init();
}

/// The record the save file holds now, as the next launch would read it.
inline SaveRecord savedOnDisk() {
    const std::optional<std::string> text = jsonFile(kSaveFileName);
    return text ? fromJson(nlohmann::json::parse(*text), builtInDefaults()) : SaveRecord{};
}

} // namespace game::testing
