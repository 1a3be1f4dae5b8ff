/*
 * Fills the level's tables so that enemies can be made and driven without the callers knowing
 * their classes. Zombie kinds and world actors are entered under the names that records use, each
 * with a factory that unpacks the record into the arguments its class takes. The spawner draws on
 * the same zombie table when it releases a zombie. The last entry is the frame step, which hands
 * each zombie to the AI together with the global game clock.
 */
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

void registerEnemyKinds() {
    // A reference to the shared table: entries are assigned by key, so a second call would replace
    // them and not add duplicates.
    auto& kinds = zombieKinds();
    kinds["normal"] = ZombieKind{
        [](const ZombieRecord& r, int insertAt) -> ZombiePtr {
            return NormalZombie::create(r.x, r.y, insertAt, r.speed, r.munchSpeed, r.munchDamage,
                                        r.autoAggro.value_or(false));
        },
        &NormalZombie::loadSounds, &NormalZombie::unloadSounds};
    kinds["bumper"] = ZombieKind{
        [](const ZombieRecord& r, int insertAt) -> ZombiePtr {
            return BumperZombie::create(r.x, r.y, insertAt, r.speed, r.munchSpeed, r.munchDamage,
                                        r.autoAggro.value_or(false));
        },
        &BumperZombie::loadSounds, &BumperZombie::unloadSounds};
    // Takes position and speed only; bite figures and autoAggro in a record have no effect on this
    // kind.
    kinds["scared"] = ZombieKind{
        [](const ZombieRecord& r, int insertAt) -> ZombiePtr { return ScaredZombie::create(r.x, r.y, insertAt, r.speed); },
        &ScaredZombie::loadSounds, &ScaredZombie::unloadSounds};
    // Hits with punchDamage, so the record's munch values are not read.
    kinds["tenderizer"] = ZombieKind{
        [](const ZombieRecord& r, int insertAt) -> ZombiePtr {
            return TenderizerZombie::create(r.x, r.y, insertAt, r.speed, r.punchDamage, r.autoAggro.value_or(false));
        },
        &TenderizerZombie::loadSounds, &TenderizerZombie::unloadSounds};

    // Rate, max and totalMax are passed on still optional, so that Spawner::create chooses the
    // defaults; only the position and the flags are settled here.
    actorKinds()["spawner"] = [](const ActorRecord& r) -> WorldActorPtr {
        return Spawner::create(r.x.value_or(0), r.y.value_or(0), r.sequence, r.rate, r.max, r.totalMax,
                               r.flipped.value_or(false), r.indestructible.value_or(false),
                               r.autoAggro.value_or(false));
    };
    actorKinds()["fleeZone"] = [](const ActorRecord& r) -> WorldActorPtr {
        return FleeZone::create(r.x.value_or(0), r.y.value_or(0), r.radius);
    };

    // The table's signature has references, so the AI step's null checks cannot trigger by this
    // route.
    zombieTick() = [](Zombie& zombie, Brain& player) { ai::zombieTick(&zombie, &player, gameClock); };
}

} // namespace game
