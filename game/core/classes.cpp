#include "game/core/classes.h"

#include "game/enemies/enemyKinds.h"
#include "game/scenes/creditsZombie.h"
#include "game/worldObjects/worldObjectKinds.h"

namespace game {

void bindClasses() {
    // calc, gameClock, hatDB, bonusDB and the Power class are plain globals
    // of their own headers and need no binding. Each family of kinds enters
    // itself into the loader's tables.
    registerEnemyKinds();
    registerWorldObjectKinds();
    registerCreditsKinds();
}

} // namespace game
