/*
 * Fills the two global catalogues in one call, hats before bonuses.
 */
#include "game/catalogues/catalogues.h"

#include "game/catalogues/bonusDB.h"
#include "game/catalogues/hatDB.h"

namespace game {

void initializeCatalogues() {
    hatDB.initialize();
    bonusDB.initialize();
}

} // namespace game
