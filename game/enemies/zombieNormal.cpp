/*
 * Implements an enemy that wanders, lunges, latches on and dies from a single hostile touch,
 * without the delayed stun of the bumper kind. handleCollision reacts only to the start of a
 * contact and sends it to takeDamage, latch or stun, depending on what was touched and whether the
 * zombie is jumping or riding. jumpTo records the lunge and shows one reusable swish image, while
 * stun clears both the jump and any latch, which is why unlatch is just a timed stun. create sets
 * up the sprite, the swish and the tuning values, and normalZombieKind exposes it through a
 * ZombieKind.
 */
#include "game/enemies/zombieNormal.h"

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

using namespace normalZombie;

namespace {


} // namespace

std::shared_ptr<NormalZombie> NormalZombie::create(double x, double y, int depth, std::optional<double> speed,
                                                   std::optional<double> munchIntervalArg,
                                                   std::optional<double> munchDamageArg, bool chaseAtOnce) {
    const eng::SheetPtr sheet = zombieSheet(kSheet);
    const int walk = frameOf(sheet, "normal_walk0001");
    std::vector<eng::SpriteSequence> sequences = {
        sequence("normal_walking", walk, 6, kWalkMs, 0),
        sequence("normal_munching", frameOf(sheet, "normal_chomp0001"), 3, kMunchMs, 1),
        sequence("normal_jumping", frameOf(sheet, "normal_jump"), 1, 0, 1),
        sequence("normal_idle", walk, 1, 0, 1),
    };

    auto z = std::shared_ptr<NormalZombie>(new NormalZombie());
    z->kind = "normal";
    z->name = "normal zombie";
    z->buildCommon(sheet, zombieSheet(kGutsSheet), std::move(sequences), x, y, "normalZombie", kShadowImage);

    LevelState* level = playLevel();
    // One image is made per zombie and reused for every jump. Without a running level it gets no
    // parent group, but the pointer is still set.
    z->jumpSwish = eng::display::newImageRect(level ? level->worldGroup : nullptr, kSwishImage, kSwishWidth, kSwishHeight);
    z->jumpSwish->setVisible(false);
    z->jumpSwish->setAlpha(0);
    z->jumpSwish->setPosition(x, y + kSwishOffsetY);

    z->shadowOffset = calc::Vec2{0, kShadowOffsetY};
    // The factor applies to a given speed as well as to the default: 2 becomes 1, and the default
    // 1.875 becomes 0.9375.
    z->movementSpeed = speed.value_or(kDefaultSpeed) * kSpeedFactor;
    z->sightRadius = kSightRadius;
    z->autoAggro = chaseAtOnce;
    z->munchInterval = munchIntervalArg.value_or(kMunchInterval);
    z->munchDamage = munchDamageArg.value_or(kMunchDamage);
    z->jumpRadius = kJumpRadius;
    z->jumpInterval = kJumpInterval;
    z->setCollisionNormal();
    // Swish above the sprite, the splash over both (at a depth: the reverse).
    layer(depth, {z->jumpSwish, z->displayObject, z->splat});
    return z;
}

void NormalZombie::loadSounds() {
    eng::print("loading normal zombie sounds");
    game::loadSounds("zombies.normal");
}

void NormalZombie::unloadSounds() {
    eng::print("unloading normal zombie sounds");
    game::unloadSounds("zombies.normal");
}

void NormalZombie::setCollision(const eng::physics::CollisionFilter& filter) {
    // The filter is passed in along with shape and material, so switching filters means building a
    // new body.
    rebuildBody(centredBox(kHalfWidth, kHalfHeight), kMaterial, filter, kCarriesVelocity);
}

void NormalZombie::setCollisionLatched() { setCollision(enemyCollisionFilterLatched); }

void NormalZombie::stun(double ms) {
    isStunned = true;
    // Clearing the flag ends the lunge; otherwise the next bump into a wall would count as a jump
    // cut short and stun the zombie again.
    isJumping = false;
    dropLatch();
    stunnedUntil = gameClock.time() + ms;
    // No stunned animation: a stunned chaser keeps walking on the spot.
    playSequence(aggro ? "_walking" : "_idle");
}

void NormalZombie::latch(Brain& target) {
    beginLatch(target);
    playSequence("_munching");
}

void NormalZombie::unlatch() { stun(kUnlatchStunMs); }

// The jump state is stored before the image check, so a lunge counts, and its interval starts,
// even when there is no swish or sprite to show.
void NormalZombie::jumpTo(calc::Vec2 point) {
    isJumping = true;
    jumpDestination = point;
    lastJumpTime = gameClock.time();
    playSequence("_jumping");
    if (!jumpSwish || !hasSprite()) return;
    // The previous fade left the image at alpha 0 and scaled to 1.5 by 0.7, so everything is reset
    // before the new tween. Without this, a second jump would show no swish.
    jumpSwish->setVisible(true);
    jumpSwish->setAlpha(1);
    jumpSwish->setScale(1, 1);
    jumpSwish->setPosition(displayObject->x(), displayObject->y() + kSwishOffsetY);
    if (LevelState* level = playLevel())
        level->tween(jumpSwish, {{eng::Property::Alpha, 0}, {eng::Property::XScale, kSwishEndXScale},
                                 {eng::Property::YScale, kSwishEndYScale}},
                     ease(kSwishFadeMs, 0, "outExpo"));
}

void NormalZombie::createDebris() {
    // Eleven equal outcomes: 1 to 8 double as the frame number in the guts sheet, while 9, 10 and
    // 11 give arm, head and leg. Each piece is rolled on its own, so one zombie can drop two
    // heads.
    const int r = eng::rt().random().range(1, 11);
    if (r <= 8)
        makeDebrisPiece(gutsSheet, r, 1, kDebrisPushFactor, kDebrisPushFactor);
    else if (r == 9)
        makeDebrisPiece(kindSheet, frameOf(kindSheet, "normal_arm"), 1, kDebrisPushFactor, kDebrisPushFactor);
    else if (r == 10)
        makeDebrisPiece(kindSheet, frameOf(kindSheet, "normal_head"), kHeadScale, kDebrisPushFactor, kDebrisPushFactor);
    else
        makeDebrisPiece(kindSheet, frameOf(kindSheet, "normal_leg"), 1, kDebrisPushFactor, kDebrisPushFactor);
}

void NormalZombie::handleCollision(const eng::physics::CollisionEvent& e) {
    if (e.phase != eng::physics::CollisionPhase::Began || !e.other || isDead) return;
    const eng::DisplayObject& other = *e.other;
    // With no brain set this is false, so the code below can neither take damage from a hostile
    // brain nor latch on to a missing one.
    const bool brainHostile = brain && brain->hostile;

    if (!other.name.empty()) {
        // Only named objects end the wandering here; a nameless wall leaves it running. A zombie
        // already chasing keeps its current animation.
        if (!wanderCompleted) {
            wanderCompleted = true;
            if (!aggro) playSequence("_idle");
        }
        if (other.name == "playerBrain") {
            // Being latched gives no protection from a hostile brain, unlike with the bumper.
            // Immunity does block the damage, but an unstunned zombie then latches on instead.
            if (brainHostile && !isImmune)
                takeDamage();
            else if (!isStunned && brain)
                latch(*brain);
            // Returning here keeps a lunge that reaches the brain from also being handled as a
            // bump, which would stun the zombie and drop the new latch.
            return;
        }
        if (other.name == "saw") {
            if (sawHitCounts()) takeDamage();
            return;
        }
        // Spills and ice neither stop a lunge nor hurt a rider, so both pass over them.
        if (other.name == "toxicSpill" || other.name == "iceSheet") return;
    }
    // Walls (no name) and every other named thing: a lunge stops short; a
    // rider on a fast brain dies when it is carried into something.
    if (isJumping)
        stun(kJumpBumpStunMs);
    else if (latchedOn && brainHostile)
        takeDamage();
}

void NormalZombie::playSightSound() { playSound(randomSound(sfx.zombies.normal.chase), true); }

void NormalZombie::playJumpSound() { playSound(randomSound(sfx.zombies.normal.trigger), true); }

void NormalZombie::playDeathSound() { playSound(sfx.zombies.normal.death, true); }

ZombieKind normalZombieKind() {
    ZombieKind kind;
    kind.type = "normal";
    kind.keys = {zombieKeys::speed, zombieKeys::munchSpeed, zombieKeys::munchDamage, zombieKeys::autoAggro};
    kind.create = [](const ZombieRecord& r, int insertAt) -> ZombiePtr {
        // The record's munchSpeed fills the munch interval, so a larger number means slower
        // biting. Absent values stay empty and take their defaults in create, except autoAggro,
        // which becomes false here.
        return NormalZombie::create(r.x, r.y, insertAt, r.speed, r.munchSpeed, r.munchDamage, r.autoAggro.value_or(false));
    };
    kind.loadSounds = &NormalZombie::loadSounds;
    kind.unloadSounds = &NormalZombie::unloadSounds;
    return kind;
}

} // namespace game
