#pragma once
// The level search: from the brain at rest it tries candidate flings (an
// angle and a power each), looks at where each leaves the level, keeps the
// best and searches on; a path that loses, or wins before the three stars are
// found, is given up a few flings back and searched again from there. What it
// finds is a level's replay (replayFile.h).
//
// Looking ahead is done in forked copies of the process: by the game's
// determinism a copy is where a replay from the start would be, without the
// cost of replaying.

#include <string>
#include <vector>

#include "tests/game/layouts/bot/levelPlay.h"

namespace game::bot {

struct SearchResult {
    bool won = false;  ///< won with all three stars
    std::vector<Fling> flings;
    Standing end;
    int backtracks = 0;
    std::string left;  ///< what was still alive at the end, and where
};

/// Searches from the level's start on the random stream of `seed`. `way`
/// seeds the search's own choices: another way tries other flings where it
/// backtracks and turns its fans of candidates elsewhere.
SearchResult search(LevelId id, uint32_t seed, uint64_t way = 1);

} // namespace game::bot
