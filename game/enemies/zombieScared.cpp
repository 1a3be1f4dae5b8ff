/*
 * Turns the base class's chase into a flight from the brain. chaseGoal picks where to run and
 * records whether a flee zone holds the zombie; afterChaseStep ends the flight once the brain is
 * far enough away and resets the chase state together with that flag. Contacts end the zombie's
 * wandering and may hurt it. scaredZombieKind packs the factory and the sound functions into the
 * entry through which records of this type become zombies.
 */
#include "game/enemies/zombieScared.h"

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/physics/body.h"
#include "game/core/audio.h"
#include "game/core/globals.h"
#include "game/core/soundTable.h"
#include "game/level/brain.h"
#include "game/level/levelScene.h"

namespace game {

using namespace scaredZombie;

std::shared_ptr<ScaredZombie> ScaredZombie::create(double x, double y, int depth, std::optional<double> speed) {
    const eng::SheetPtr sheet = zombieSheet(kSheet);
    std::vector<eng::SpriteSequence> sequences = {
        sequence("scared_walking", frameOf(sheet, "runner_run0001"), 6, kRunMs, 0),
        sequence("scared_idle", frameOf(sheet, "runner_fear0001"), 2, kFearMs, 0),
    };

    auto z = std::shared_ptr<ScaredZombie>(new ScaredZombie());
    z->kind = "scared";
    z->name = "scared zombie";
    z->buildCommon(sheet, zombieSheet(kGutsSheet), std::move(sequences), x, y, "scaredZombie", kShadowImage);
    // Only a missing speed takes the default; a given 0 is kept.
    z->movementSpeed = speed.value_or(kDefaultSpeed);
    z->sightRadius = kSightRadius;
    z->setCollisionNormal();
    layer(depth, {z->displayObject, z->splat});
    return z;
}

void ScaredZombie::loadSounds() {
    eng::print("loading scared zombie sounds");
    // The game:: prefix is needed: inside the class the plain name finds this static member, which
    // takes no argument.
    game::loadSounds("zombies.scared");
}

void ScaredZombie::unloadSounds() {
    game::unloadSounds("zombies.scared");
}

void ScaredZombie::setCollision(const eng::physics::CollisionFilter& filter) {
    rebuildBody(eng::physics::Box{kBodyWidth, kBodyHeight}, kMaterial, filter, kCarriesVelocity);
}

void ScaredZombie::createDebris() {
    // One roll decides the piece, and each call makes a single one; both axes get the same push
    // factor.
    const int r = eng::rt().random().range(1, kLimbOrGutsRoll);
    makeLimbOrGutsPiece(r, kLimbs, kDebrisPushFactor, kDebrisPushFactor);
}

void ScaredZombie::handleCollision(const eng::physics::CollisionEvent& e) {
    if (e.phase != eng::physics::CollisionPhase::Began || !e.other || isDead) return;
    const eng::DisplayObject& other = *e.other;
    // This comes before the name tests, so any first contact, even with a plain wall, ends the
    // wandering, whether or not it hurts.
    if (!wanderCompleted) {
        wanderCompleted = true;
        playSequence("_idle");
    }
    if (other.name == "playerBrain") {
        if (brain && brain->hostile && !isImmune) takeDamage();
    } else if (other.name == "saw") {
        if (sawHitCounts()) takeDamage();
    }
}

calc::Vec2 ScaredZombie::chaseGoal(const Brain&, calc::Vec2 brainPosition) {
    const calc::Vec2 at = position();
    const WorldActor* nearest = nullptr;
    double nearestDistance = 0;
    for (const WorldActorPtr& a : worldActors) {
        // Entries may be null, and zones are recognised by name alone.
        if (!a || a->name != "fleeZone") continue;
        const double d = calc::getDistance(at.x, at.y, a->x, a->y);
        // Strictly nearer wins, so on a tie the zone listed first stays.
        if (d < a->radius && (!nearest || d < nearestDistance)) {
            nearest = a.get();
            nearestDistance = d;
        }
    }
    // Written on every call, so the flag drops again as soon as the zombie is outside all zones.
    foundFleeZone = nearest != nullptr;
    if (nearest) return {nearest->x, nearest->y};
    // Opposite the brain: the zombie stands halfway between it and the goal.
    return {at.x - (brainPosition.x - at.x), at.y - (brainPosition.y - at.y)};
}

void ScaredZombie::onGoalReached() { playSequence("_idle"); }

void ScaredZombie::afterChaseStep(Brain& target, calc::Vec2, double) {
    const calc::Vec2 at = position();
    // The goal distance is ignored because the goal lies away from the brain; what matters here is
    // the gap to the brain itself. At exactly 200 the flight goes on.
    if (calc::getDistance(at.x, at.y, target.displayObject->x(), target.displayObject->y()) <= sightRadius) return;
    // The zombie settles where the flight ended, not where it began.
    wanderBase = at;
    acquiredTarget = nullptr;
    aggro = false;
    foundFleeZone = false;
    playSequence("_idle");
}

void ScaredZombie::playSightSound() { playSound(randomSound(sfx.zombies.scared.trigger), true); }

void ScaredZombie::playDeathSound() { playSound(randomSound(sfx.zombies.scared.death), true); }

ZombieKind scaredZombieKind() {
    ZombieKind kind;
    kind.type = "scared";
    kind.keys = {zombieKeys::speed};
    kind.create = [](const ZombieRecord& r, int insertAt) -> ZombiePtr {
        return ScaredZombie::create(r.x, r.y, insertAt, r.speed);
    };
    kind.loadSounds = &ScaredZombie::loadSounds;
    kind.unloadSounds = &ScaredZombie::unloadSounds;
    return kind;
}

} // namespace game
