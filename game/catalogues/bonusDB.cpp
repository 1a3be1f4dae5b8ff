/*
 * Fills the bonus table from fixed rows and installs a lookup from id to name for other code. The
 * rows stand in id order from 1, which lets get index by id - 1. Before initialize has run the
 * table is empty and get returns null for every id.
 */
#include "game/catalogues/bonusDB.h"

#include <type_traits>

#include "game/core/catalogueLookup.h"
#include "game/core/globals.h"

namespace game {

BonusDB bonusDB;

void BonusDB::initialize() {
    static const BonusRecord kRows[] = {
        {"Auto Grinder", 1, 1, "Don't bother with cranks, just push a button!", 10000, 0, {}},
        {"Brain Surgery", 2, 2, "Start the next level with 100 bonus health", 1500, 0, {}},
        {"Cold Snap", 3, 3, "Zombies in the next level are slowed", 2000, 0, {}},
        {"Vitamin", 4, 4, "Start the next level with 50 bonus health", 750, 0, {}},
        {"Lifeline", 5, 5, "The next time you die, be brought back to life", 2500, 0, {}},
        {"Random Hat", 6, 6, "Up for a game of chance? Unlock any hat at random!", 6666, 0, {}},
        {"Skeleton Key", 7, 7, "Stuck? Unlock the next level!", 5000, 0, {}},
        {"World Unlock", 8, 8, "Skip straight to the next world!", 20000, 0, {}},
    };
    // The save record keeps a count for each of these ids.
    static_assert(std::extent_v<decltype(kRows)> == SaveRecord::kBonuses);
    bonuses.assign(std::begin(kRows), std::end(kRows));
    // Thumbnails nudged so each icon sits centred in its Lab row.
    const BonusRecord::Offset offsets[] = {{1, 0}, {1, -2}, {0, -1}, {1, 0}, {0, -1}, {1, 0}, {1, 0}, {2, -1}};
    // The loop is bounded by the rows, so offsets must have an entry for each one, in the same
    // order.
    for (size_t i = 0; i < bonuses.size(); ++i) bonuses[i].thumbOffset = offsets[i];
    // The returned pointer leads into bonuses, so it holds only while that vector is left
    // unchanged.
    setBonusNameLookup([](int id) -> const std::string* {
        const BonusRecord* bonus = bonusDB.get(id);
        return bonus ? &bonus->name : nullptr;
    });
}

const BonusRecord* BonusDB::get(int id) const {
    if (id < 1 || id > size()) return nullptr;
    return &bonuses[id - 1];
}

} // namespace game
