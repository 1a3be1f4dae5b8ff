/*
 * Runs a zombie that swings at the brain and can be rammed between swings. afterChaseStep calls
 * startPunch, which schedules three timers: one calls punch, one sets isHostile and one calls
 * finishPunch, which clears both swing flags. handleCollision reads isStunned and isHostile to
 * choose between a killing blow, a ram and no effect. The timers run apart from the sprite, so
 * pausing and resuming must cover both.
 */
#include "game/enemies/zombieTenderizer.h"

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/physics/body.h"
#include "game/core/audio.h"
#include "game/core/gameClock.h"
#include "game/core/globals.h"
#include "game/core/soundTable.h"
#include "game/level/brain.h"
#include "game/level/levelScene.h"

namespace game {

using namespace tenderizerZombie;

std::shared_ptr<TenderizerZombie> TenderizerZombie::create(double x, double y, int depth, std::optional<double> speed,
                                                           std::optional<double> punchDamageArg, bool chaseAtOnce) {
    const eng::SheetPtr sheet = zombieSheet(kSheet);
    eng::SpriteSequence punchSeq = sequence("tenderizer_punch", 1, 1, kPunchMs, 1);
    // The frames are listed one by one because the swing runs forward and then back, skipping
    // some, which a start frame and a count cannot express.
    for (int k : kPunchSteps) punchSeq.frames.push_back(frameOf(sheet, "tenderizer_punch000" + std::to_string(k)));
    std::vector<eng::SpriteSequence> sequences = {
        sequence("tenderizer_walking", frameOf(sheet, "tenderizer_walk0001"), 6, kWalkMs, 0),
        sequence("tenderizer_stunned", frameOf(sheet, "tenderizer_dazed0001"), 10, kStunnedMs, 0),
        sequence("tenderizer_idle", frameOf(sheet, "tenderizer_walk0004"), 1, 0, 1),
        punchSeq,
    };

    auto z = std::shared_ptr<TenderizerZombie>(new TenderizerZombie());
    z->kind = "tenderizer";
    z->name = "tenderizer zombie";
    z->buildCommon(sheet, zombieSheet(kGutsSheet), std::move(sequences), x, y, "tenderizerZombie", kShadowImage);
    // It starts idle; its shadow sits half the idle frame's height below.
    z->sprite()->setSequence("tenderizer_idle");
    // The height is read after the idle sequence is set, since it depends on the frame shown.
    z->shadowOffset = calc::Vec2{0, z->displayObject->height() / 2};
    z->movementSpeed = speed.value_or(kDefaultSpeed);
    z->sightRadius = kSightRadius;
    z->autoAggro = chaseAtOnce;
    z->punchDamage = punchDamageArg.value_or(kPunchDamage);
    z->setCollisionNormal();
    layer(depth, {z->displayObject, z->splat});
    return z;
}

void TenderizerZombie::loadSounds() {
    eng::print("loading tenderizer zombie sounds");
    game::loadSounds("zombies.tenderizer");
}

void TenderizerZombie::unloadSounds() {
    game::unloadSounds("zombies.tenderizer");
}

// Begins the animation, the timers and the sound together. Callers must check isPunching first: a
// second call during a swing would overwrite the handles, and the earlier timers could no longer
// be paused.
void TenderizerZombie::startPunch(Brain& target) {
    if (auto s = hasSprite() ? sprite() : nullptr) {
        s->restartSequence("tenderizer_punch");
        // During a pause the sequence is set but not started.
        if (!gameClock.isPaused()) s->play();
    }
    LevelState* level = playLevel();
    if (level) {
        // The timers hold only a weak reference, so a pending swing does not keep the zombie
        // alive; each callback locks it and gives up if it is gone.
        std::weak_ptr<ZombieBase> self = shared_from_this();
        auto me = [self] { return std::static_pointer_cast<TenderizerZombie>(self.lock()); };
        Brain* aim = &target;
        beginPunchTimer = level->after(kPunchHitMs, [me, aim] {
            auto z = me();
            if (!z) return;
            // The handle is cleared on firing so that a later pause or resume skips this timer.
            z->beginPunchTimer = {};
            // The captured raw pointer is compared with the current brain before it is used, so a
            // swing aimed at a brain since removed does nothing.
            if (!z->isDead && brain.get() == aim) z->punch(*aim);
        });
        hostileTimer = level->after(kHostileMs, [me] {
            auto z = me();
            if (!z) return;
            z->hostileTimer = {};
            if (!z->isDead) z->isHostile = true;
        });
        finishPunchTimer = level->after(kPunchEndMs, [me] {
            auto z = me();
            if (!z) return;
            z->finishPunchTimer = {};
            if (!z->isDead) z->finishPunch();
        });
    }
    isPunching = true;
    playSound(randomSound(sfx.zombies.tenderizer.chase), true);
}

// Reach is measured again here because the brain has had 300 ms to move since the swing began.
bool TenderizerZombie::punch(Brain& target) {
    if (dying || isDead || !hasSprite() || !target.displayObject) return false;
    const double zx = displayObject->x(), zy = displayObject->y();
    const double bx = target.displayObject->x(), by = target.displayObject->y();
    // At exactly 87.5 the punch misses, matching the strict test that starts a swing.
    if (calc::getDistance(zx, zy, bx, by) >= punchRadius) return false;
    // The hit is placed halfway between the two: a zombie at (0, 0) and a brain at (60, 0) give
    // (30, 0).
    target.takeDamage(punchDamage, eng::Point{(zx + bx) / 2, (zy + by) / 2});
    const calc::Vec2 v = calc::getPushVector(zx, zy, bx, by, kPunchPush);
    if (eng::physics::Body* b = target.body()) b->applyLinearImpulse(v.x, v.y);
    return true;
}

// Clearing isPunching lets the zombie move and swing again; clearing isHostile makes it open to
// rams again.
void TenderizerZombie::finishPunch() {
    // A stun does not cancel the timers, so this can run while the zombie is dazed; the stunned
    // animation is then left alone.
    if (!isStunned) {
        if (auto s = hasSprite() ? sprite() : nullptr) {
            s->setSequence("tenderizer_walking");
            // While paused it is only set: the resume starts it.
            if (!gameClock.isPaused()) s->play();
        }
    }
    isPunching = false;
    isHostile = false;
}

void TenderizerZombie::pauseAnimation() {
    ZombieBase::pauseAnimation();
    auto& timers = eng::rt().timers();
    // Fired or unset handles test false and are skipped.
    for (const eng::TimerHandle& h : {beginPunchTimer, hostileTimer, finishPunchTimer})
        if (h) timers.pause(h);
}

void TenderizerZombie::resumeAnimation() {
    ZombieBase::resumeAnimation();
    auto& timers = eng::rt().timers();
    for (const eng::TimerHandle& h : {beginPunchTimer, hostileTimer, finishPunchTimer})
        if (h) timers.resume(h);
}

void TenderizerZombie::setCollision(const eng::physics::CollisionFilter& filter) {
    rebuildBody(centredBox(kHalfWidth, kHalfHeight), kMaterial, filter, kCarriesVelocity);
}

void TenderizerZombie::stun(double ms) {
    isStunned = true;
    // The end is set on the game clock and replaces an earlier one rather than adding to it: 1000
    // ms at time 5000 ends at 6000, whatever was set before.
    stunnedUntil = gameClock.time() + ms;
    readyForNormalCollisionFilter = true;
    playSequence("_stunned");
    playDizzy(ms);
}

void TenderizerZombie::createDebris() {
    auto& random = eng::rt().random();
    const int r = random.range(1, kLimbOrGutsRoll);
    // Each axis draws its own step, so the factors differ by up to 0.02. Separate statements also
    // fix the order of the draws, which an argument list would not.
    const double fx = kDebrisPushFactor + kDebrisPushStep * random.range(-1, 1);
    const double fy = kDebrisPushFactor + kDebrisPushStep * random.range(-1, 1);
    makeLimbOrGutsPiece(r, kLimbs, fx, fy);
}

void TenderizerZombie::handleCollision(const eng::physics::CollisionEvent& e) {
    if (e.phase != eng::physics::CollisionPhase::Began || !e.other || isDead) return;
    const eng::DisplayObject& other = *e.other;
    endWanderOnContact();
    if (other.name.empty()) return;
    if (other.name == "playerBrain") {
        // Immunity is tested before the stun. A ram gives 200 ms of immunity and a 1000 ms stun,
        // so the killing blow can land only in the remaining 800 ms or so.
        if (!brain || !brain->hostile || isImmune) return;
        // Tested before isHostile, so a zombie stunned early in its swing can still be killed
        // after the hostile window opens.
        if (isStunned) {
            takeDamage();
        } else if (!isHostile) {
            // The ram: knocked back, briefly immune, stunned.
            const calc::Vec2 v = calc::getPushVector(displayObject->x(), displayObject->y(),
                                                     brain->displayObject->x(), brain->displayObject->y(), kRamPush);
            // The vector points from zombie to brain; negated, it throws the zombie back.
            if (eng::physics::Body* b = eng::physics::bodyOf(*displayObject)) b->applyLinearImpulse(-v.x, -v.y);
            setImmunity(kRamImmunityMs);
            stun(stunDuration);
        }
        return;
    }
    if (other.name == "saw" && sawHitCounts()) takeDamage();
}

void TenderizerZombie::afterChaseStep(Brain& target, calc::Vec2, double goalDistance) {
    // The isPunching test keeps one swing under way at a time.
    if (goalDistance < punchRadius && !isPunching) startPunch(target);
}

void TenderizerZombie::onStunOver() { eng::print("tendy un-stun"); }

void TenderizerZombie::playSightSound() { playSound(sfx.zombies.tenderizer.trigger, true); }

void TenderizerZombie::playDeathSound() { playSound(randomSound(sfx.zombies.tenderizer.death), true); }

ZombieKind tenderizerZombieKind() {
    ZombieKind kind;
    kind.type = "tenderizer";
    kind.keys = {zombieKeys::speed, zombieKeys::punchDamage, zombieKeys::autoAggro};
    kind.create = [](const ZombieRecord& r, int insertAt) -> ZombiePtr {
        // Speed and punch damage pass through as optionals, so create supplies their defaults; a
        // missing autoAggro becomes false here.
        return TenderizerZombie::create(r.x, r.y, insertAt, r.speed, r.punchDamage, r.autoAggro.value_or(false));
    };
    kind.loadSounds = &TenderizerZombie::loadSounds;
    kind.unloadSounds = &TenderizerZombie::unloadSounds;
    return kind;
}

} // namespace game
