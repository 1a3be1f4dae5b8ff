/*
 * Drives an enemy that needs two blows from a hostile brain, with collision events moving it from
 * state to state. handleCollision chooses between damage, bumperImpact, latch and shove, and a hit
 * marked by bumperImpact becomes a stun only when a later event reports the end of a contact.
 * While latched, the zombie holds part of the brain's slingPower; slowedBrain records the amount,
 * and unlatching goes through stun so that it can be given back. create builds a zombie from
 * optional settings, and bumperZombieKind packs that and the sound functions into a ZombieKind.
 */
#include "game/enemies/zombieBumper.h"

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/physics/body.h"
#include "game/core/audio.h"
#include "game/core/collisionFilters.h"
#include "game/core/gameClock.h"
#include "game/core/globals.h"
#include "game/core/soundTable.h"
#include "game/level/brain.h"
#include "game/level/levelScene.h"

namespace game {

using namespace bumperZombie;

std::shared_ptr<BumperZombie> BumperZombie::create(double x, double y, int depth, std::optional<double> speed,
                                                   std::optional<double> munchIntervalArg,
                                                   std::optional<double> munchDamageArg, bool chaseAtOnce) {
    const eng::SheetPtr sheet = zombieSheet(kSheet);
    const int walk = frameOf(sheet, "fat_walk0001");
    std::vector<eng::SpriteSequence> sequences = {
        sequence("bumper_walking", walk, 6, kWalkMs, 0),
        sequence("bumper_munching", frameOf(sheet, "fat_chomp0001"), 3, kMunchMs, 1),
        sequence("bumper_stunned", frameOf(sheet, "fat_dazed0001"), 10, kStunnedMs, 0),
        sequence("bumper_idle", walk, 1, 0, 1),
    };

    auto z = std::shared_ptr<BumperZombie>(new BumperZombie());
    z->kind = "bumper";
    z->name = "bumper zombie";
    z->buildCommon(sheet, zombieSheet(kGutsSheet), std::move(sequences), x, y, "bumperZombie", kShadowImage);
    z->shadowOffset = calc::Vec2{0, kShadowOffsetY};
    // A given speed is used as it stands, whereas NormalZombie halves its own: 2 stays 2 here and
    // becomes 1 there.
    z->movementSpeed = speed.value_or(kDefaultSpeed);
    z->sightRadius = kSightRadius;
    z->autoAggro = chaseAtOnce;
    z->munchInterval = munchIntervalArg.value_or(kMunchInterval);
    z->munchDamage = munchDamageArg.value_or(kMunchDamage);
    z->setCollisionNormal();
    layer(depth, {z->displayObject, z->splat});
    return z;
}

void BumperZombie::loadSounds() {
    eng::print("loading bumper zombie sounds");
    // The game:: prefix is needed because the member of the same name hides the namespace function
    // inside this class.
    game::loadSounds("zombies.bumper");
}

void BumperZombie::unloadSounds() {
    eng::print("unloading bumper zombie sounds");
    game::unloadSounds("zombies.bumper");
}

void BumperZombie::setCollision(const eng::physics::CollisionFilter& filter) {
    rebuildBody(eng::physics::Circle{kRadius}, kMaterial, filter, kCarriesVelocity);
}

void BumperZombie::setCollisionLatched() { setCollision(enemyCollisionFilterLatched); }

void BumperZombie::stun(double ms) {
    isStunned = true;
    // The end time is overwritten, not extended, so a short stun given during a long one also ends
    // it sooner.
    stunnedUntil = gameClock.time() + ms;
    dropLatch();  // gives the sling share back
    playSequence("_stunned");
    playDizzy(ms);
}

void BumperZombie::latch(Brain& target) {
    beginLatch(target);
    playSequence("_munching");
    // A repeated latch must not take a second share: slingPower 2 drops to 1.5 on the first call
    // and stays there on the next.
    if (slowedBrain == 0) {
        slowedBrain = kSlingSlowdown;
        target.slingPower -= kSlingSlowdown;
    }
    eng::print("bumper latched, brain's slingPower is now " + formatNumber(target.slingPower));
}

void BumperZombie::unlatch() {
    stun(kUnlatchStunMs);
    if (brain) eng::print("bumper unlatched, brain's slingPower is now " + formatNumber(brain->slingPower));
}

// Adds back the recorded amount and then zeroes it, so a second call changes nothing and the next
// latch can take its share again.
void BumperZombie::latchEnded() {
    if (slowedBrain == 0 || !brain) return;
    brain->slingPower += slowedBrain;
    slowedBrain = 0;
}

void BumperZombie::beforeDeath() {
    if (latchedOn) unlatch();
}

void BumperZombie::bumperImpact() {
    impacted = true;
    setImmunity(kImpactImmunityMs);
}

void BumperZombie::createDebris() {
    const int r = eng::rt().random().range(1, kLimbOrGutsRoll);
    makeLimbOrGutsPiece(r, kLimbs, kDebrisPushFactor, kDebrisPushFactor);
}

void BumperZombie::handleCollision(const eng::physics::CollisionEvent& e) {
    if (!e.other || isDead) return;
    const eng::DisplayObject& other = *e.other;

    if (e.phase == eng::physics::CollisionPhase::Ended) {
        if (other.name == "playerBrain") bouncedPlayer = false;
        // The stun waits for this point so that the blow which marked the zombie can't also count
        // as the one that finds it stunned. The other object's name isn't tested, so whichever
        // contact ends first delivers it.
        if (impacted) {
            stun(stunDuration);
            impacted = false;
        }
        return;
    }

    endWanderOnContact();
    if (other.name.empty()) return;
    const bool brainHostile = brain && brain->hostile;

    if (other.name == "playerBrain") {
        if (!brain) return;
        // Immunity outlasts a short touch. If the contact ends after 50 ms, the zombie is stunned,
        // yet a hostile hit at 120 ms does no damage; one at 250 ms does. An unstunned zombie that
        // is immune or already riding goes to the latch branch even when the brain is hostile.
        if (brainHostile && !isImmune && !latchedOn) {
            if (isStunned)
                takeDamage();
            else
                bumperImpact();
        } else if (!isStunned) {
            latch(*brain);
        }
        // Checked after the branches above, so a contact that has just led to a latch doesn't push
        // the rider off again.
        if (!latchedOn && !bouncedPlayer) shove();
        return;
    }
    if (other.name == "toxicSpill" || other.name == "iceSheet") return;
    if (other.name == "saw" && sawHitCounts()) takeDamage();
    // A rider carried into a named object by a hostile brain is only marked here; the stun that
    // follows makes it let go. A saw reaches this line too, after its own damage check.
    if (latchedOn && brainHostile) bumperImpact();
}

void BumperZombie::shove() {
    eng::physics::Body* mine = eng::physics::bodyOf(*displayObject);
    eng::physics::Body* theirs = brain->body();
    // The vector points from the zombie to the brain, and the zombie gets its exact opposite. With
    // a hostility of 4 the power passed in is 2. The caller must have checked that brain is set.
    const calc::Vec2 v = calc::getPushVector(displayObject->x(), displayObject->y(), brain->displayObject->x(),
                                             brain->displayObject->y(), kShoveShare * brain->hostility);
    if (theirs) theirs->applyLinearImpulse(v.x, v.y);
    if (mine) mine->applyLinearImpulse(-v.x, -v.y);
    bouncedPlayer = true;
    // The timer holds a weak pointer, so it doesn't keep a removed zombie alive, and the lock()
    // test skips one that is gone.
    std::weak_ptr<ZombieBase> self = shared_from_this();
    if (LevelState* level = playLevel())
        level->after(kShoveLockMs, [self] {
            if (auto z = std::static_pointer_cast<BumperZombie>(self.lock())) z->bouncedPlayer = false;
        });
}

void BumperZombie::playSightSound() { playSound(randomSound(sfx.zombies.bumper.trigger), true); }

void BumperZombie::playDeathSound() { playSound(sfx.zombies.bumper.death, true); }

ZombieKind bumperZombieKind() {
    ZombieKind kind;
    kind.type = "bumper";
    kind.keys = {zombieKeys::speed, zombieKeys::munchSpeed, zombieKeys::munchDamage, zombieKeys::autoAggro};
    kind.create = [](const ZombieRecord& r, int insertAt) -> ZombiePtr {
        return BumperZombie::create(r.x, r.y, insertAt, r.speed, r.munchSpeed, r.munchDamage, r.autoAggro.value_or(false));
    };
    kind.loadSounds = &BumperZombie::loadSounds;
    kind.unloadSounds = &BumperZombie::unloadSounds;
    return kind;
}

} // namespace game
