#include "game/enemies/enemyKinds.h"

#include "game/core/gameClock.h"
#include "game/enemies/ai.h"
#include "game/enemies/fleeZone.h"
#include "game/enemies/spawner.h"
#include "game/enemies/zombieBumper.h"
#include "game/enemies/zombieNormal.h"
#include "game/enemies/zombieScared.h"
#include "game/enemies/zombieTenderizer.h"
#include "game/level/actorContracts.h"

namespace game {

namespace {
/// Every zombie kind, and the actor kinds of this folder, by their
/// declarations. A new kind adds its line.
constexpr ZombieKind (*kZombieDeclarations[])() = {
    normalZombieKind,
    bumperZombieKind,
    scaredZombieKind,
    tenderizerZombieKind,
};
constexpr ActorKind (*kActorDeclarations[])() = {
    spawnerKind,
    fleeZoneKind,
};
}  // namespace

void registerEnemyKinds() {
    for (ZombieKind (*declaration)() : kZombieDeclarations) declareZombieKind(declaration());
    for (ActorKind (*declaration)() : kActorDeclarations) declareActorKind(declaration());
    zombieTick() = [](Zombie& zombie, Brain& player) { ai::zombieTick(&zombie, &player, gameClock); };
}

} // namespace game
