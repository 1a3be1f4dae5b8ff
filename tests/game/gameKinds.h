#pragma once
// Every gameplay kind in the loader's tables, bound the way the launch binds
// them, for the tests that play real level records without the whole game.

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "game/core/classes.h"
#include "game/level/actorContracts.h"
#include "game/enemies/enemyKinds.h"
#include "game/scenes/creditsZombie.h"
#include "game/worldObjects/worldObjectKinds.h"

namespace game::testing {

/// Every kind's declaration entered straight into the tables (no binders).
inline void declareGameKinds() {
    registerEnemyKinds();
    registerWorldObjectKinds();
    registerCreditsKinds();
}

/// The zombie, world-object and credits kinds through bindClasses.
inline void bindGameKinds() {
    addClassBinder(registerEnemyKinds);
    addClassBinder(registerWorldObjectKinds);
    addClassBinder(registerCreditsKinds);
    bindClasses();
}

/// Every kind's real declaration, made aside: the tables are left as they were.
struct Declarations {
    std::map<std::string, ActorKind> actors;
    std::map<std::string, ZombieKind> zombies;
};
inline Declarations realDeclarations() {
    auto actors = std::move(actorKinds());
    auto zombieTable = std::move(zombieKinds());
    auto tick = std::move(zombieTick());
    actorKinds().clear();
    zombieKinds().clear();
    declareGameKinds();
    Declarations made{std::move(actorKinds()), std::move(zombieKinds())};
    actorKinds() = std::move(actors);
    zombieKinds() = std::move(zombieTable);
    zombieTick() = std::move(tick);
    return made;
}

/// A kind's real declaration (its keys, its footprint) with a stand-in
/// factory, so that a test's records are read as the game reads them while
/// the test makes what it likes.
inline ActorKind standInKind(const std::string& type, ActorCreateFn create) {
    ActorKind kind = realDeclarations().actors.at(type);
    kind.create = std::move(create);
    return kind;
}

/// The same for a zombie kind: its real keys, a stand-in `create`, no sounds.
inline ZombieKind standInZombieKind(const std::string& type,
                                    std::function<ZombiePtr(const ZombieRecord& record, int insertAt)> create) {
    ZombieKind kind = realDeclarations().zombies.at(type);
    kind.create = std::move(create);
    kind.loadSounds = nullptr;
    kind.unloadSounds = nullptr;
    return kind;
}

} // namespace game::testing
