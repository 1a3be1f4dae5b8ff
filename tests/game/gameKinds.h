#pragma once
// Every gameplay kind in the loader's tables, bound the way the launch binds
// them, for the tests that play real level records without the whole game.

#include "game/core/classes.h"
#include "game/enemies/enemyKinds.h"
#include "game/scenes/creditsZombie.h"
#include "game/worldObjects/worldObjectKinds.h"

namespace game::testing {

/// The zombie, world-object and credits kinds through bindClasses.
inline void bindGameKinds() {
    addClassBinder(registerEnemyKinds);
    addClassBinder(registerWorldObjectKinds);
    addClassBinder(registerCreditsKinds);
    bindClasses();
}

} // namespace game::testing
