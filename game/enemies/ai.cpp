#include "game/enemies/ai.h"

#include <algorithm>
#include <cmath>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "game/core/audio.h"
#include "game/core/gameClock.h"
#include "game/core/globals.h"
#include "game/core/hatRecord.h"
#include "game/core/soundTable.h"
#include "game/enemies/zombieBase.h"
#include "game/level/brain.h"
#include "game/level/hud.h"
#include "game/level/levelEnding.h"
#include "game/level/levelRecord.h"
#include "game/level/levelScene.h"

namespace game::ai {

namespace {

calc::Vec2 spriteAt(const eng::DisplayObject& o) { return {o.x(), o.y()}; }

double distance(calc::Vec2 a, calc::Vec2 b) { return calc::getDistance(a.x, a.y, b.x, b.y); }

bool outsideLevel(const eng::DisplayObject& o) {
    const LevelRect r = levelRect();
    return o.x() < r.x || o.x() > r.x + r.w || o.y() < r.y || o.y() > r.y + r.h;
}

/// Counts one death: the count, the hat's hook, the counter, the arrow, the end.
void countDeath(ZombieBase& zombie, Brain& player) {
    eng::print("a zombie died");
    zombiesAlive -= 1;
    // After die() and before the level can end, so a piece the hook adds
    // counts in the score; never once it has ended (a Vampire would heal a
    // brain that lost).
    if (!levelEnded && player.layton && player.layton->power && player.layton->power->events.zombieDeath)
        player.layton->power->events.zombieDeath(zombie);

    LevelState* level = currentLevel();
    const bool horde = worldInfo && worldInfo->isHorde();
    if (horde) hordeRemaining -= 1;
    if (level && level->ui) level->ui->hordeCounter.update(horde ? hordeRemaining : zombiesAlive);

    if (player.arrow.isActive.value_or(false)) player.setArrowVisibility(false);
    if (zombiesAlive == 1 || (horde && hordeRemaining == 1)) {
        for (const ZombiePtr& z : zombies) {
            if (z && !z->isDead && z->displayObject && !z->displayObject->removed()) {
                player.setArrowVisibility(false, z->displayObject);
                break;
            }
        }
    }
    if ((zombiesAlive == 0 || (horde && hordeRemaining == 0)) && !levelEnded) {
        eng::print("all zombies are dead, ending level");
        if (level) endLevel(*level);
    }
}

/// The latched subject rides on the target and bites.
void ride(ZombieBase& subject, Brain& target, double now) {
    const eng::DisplayObject& me = *subject.displayObject;
    const eng::DisplayObject& brainSprite = *target.displayObject;
    const double d = distance(spriteAt(me), spriteAt(brainSprite));
    if (!subject.latchTransComplete && d > kLatchNearDistance) {
        subject.takeSomeTime = calc::clamp((now - subject.latchedTime) / 1000.0, 0, kLatchSettleSeconds);
        // Unscaled width: the face frames' 78 points, whatever the brain's size.
        if (d > kLatchBreakWidths * brainSprite.width()) {
            subject.latchedOffset = {0, 0};
            subject.latchedOn = false;
            subject.readyForLatchedCollisionFilter = false;
            subject.readyForNormalCollisionFilter = true;
            subject.latchEnded();
        }
    }
    if (subject.takeSomeTime == kLatchSettleSeconds) subject.latchTransComplete = true;
    const double keep = 1 - subject.takeSomeTime;
    subject.displayObject->setPosition(brainSprite.x() + subject.latchedOffset.x * keep,
                                       brainSprite.y() + subject.latchedOffset.y * keep);

    if (now > subject.lastMunchTime + subject.munchInterval) {
        subject.lastMunchTime = now;
        const eng::Point mid{(me.x() + brainSprite.x()) / 2, (me.y() + brainSprite.y()) / 2};
        target.takeDamage(subject.munchDamage, mid, kBiteKind);
        subject.replaySequence("_munching");
        playSound(randomSound(sfx.zombies.chomp), true);
    }
}

} // namespace

LevelRect levelRect() {
    if (worldInfo && worldInfo->dimensions) {
        const RecordRect& d = *worldInfo->dimensions;
        return {d.x, d.y, d.w, d.h};
    }
    return {0, 0, kDefaultLevelSize / 2, kDefaultLevelSize / 2};
}

calc::Vec2 clampIntoLevel(calc::Vec2 p) {
    const LevelRect r = levelRect();
    return {calc::clamp(p.x, r.x, r.x + r.w), calc::clamp(p.y, r.y, r.y + r.h)};
}

void faceTowards(ZombieBase& subject, calc::Vec2 goal) {
    if (!subject.hasSprite()) return;
    const double right = subject.xScaleFacingRight();
    subject.displayObject->setXScale(subject.displayObject->x() < goal.x ? right : -right);
}

void zombieTick(Zombie* zombie, Brain* player, const GameClock& clock) {
    // 1. Arguments.
    if (!zombie || !player) {
        eng::print("ai.zombieTick: Invalid arguments");
        if (!zombie) eng::print("-- zombie is invalid");
        if (!player) eng::print("-- player is invalid");
        return;
    }
    auto* z = dynamic_cast<ZombieBase*>(zombie);
    if (!z) return;  // not one of the four kinds: nothing to drive
    const double now = clock.time();

    // 2. Leaving the level is a death like any other.
    if (!z->dying && z->hasSprite() && outsideLevel(*z->displayObject)) z->takeDamage();

    // 3. Death, counted once.
    if (z->dying) {
        z->die();
        if (!z->died) {
            countDeath(*z, *player);
            z->died = true;
        }
        return;
    }
    if (!z->hasSprite()) return;

    // 4. The body rebuilds the collision handlers asked for.
    if (z->readyForNormalCollisionFilter) {
        z->setCollisionNormal();
        z->readyForNormalCollisionFilter = false;
    }
    if (z->readyForLatchedCollisionFilter) {
        z->setCollisionLatched();
        z->readyForLatchedCollisionFilter = false;
    }

    // 5. End of a stun: it watches from where it stands now.
    if (z->isStunned && z->stunnedUntil < now) {
        z->playSequence("_walking");
        z->onStunOver();
        z->isStunned = false;
        z->wanderBase = spriteAt(*z->displayObject);
    }
    // 6. End of immunity.
    if (z->isImmune && z->immuneUntil < now) z->isImmune = false;
    // 7. A jump that never landed.
    if (z->isJumping && now - z->lastJumpTime > kJumpStallMs) z->stun(kJumpStallStunMs);
    // 8. A wander is due (a stunned zombie shows it but does not move).
    if (z->nextWanderTime < now && !z->aggro) z->wander();

    // 9. Sight, wandering, chasing.
    if (!z->isStunned) {
        if (!z->aggro && !z->acquiredTarget) {
            z->acquiredTarget = lookForTarget(z, player, z->sightRadius);
            if (z->acquiredTarget) {
                z->playSequence("_walking");
                z->aggro = true;
            } else {
                z->aggro = false;
                wanderToPosition(*z, z->wanderDestination);
            }
        }
        if (z->aggro) {
            z->wanderDestination = spriteAt(*z->displayObject);
            if (!followTarget(z, z->acquiredTarget, z->movementSpeed, clock)) {
                z->playSequence("_idle");
                z->aggro = false;
            }
        }
    }

    // 10. The shadow follows, stunned or not.
    if (z->shadow && z->hasSprite()) {
        const eng::DisplayObject& s = *z->displayObject;
        const double dy = z->shadowOffset ? z->shadowOffset->y : s.height() * std::abs(s.yScale()) / 2;
        z->shadow->setPosition(s.x(), s.y() + dy);
    }
}

Brain* lookForTarget(ZombieBase* subject, Brain* target, double radius) {
    if (!subject || !target || std::isnan(radius)) {
        eng::print("ai.lookForTarget: Invalid arguments");
        if (!subject) eng::print("-- subject is invalid");
        if (!target) eng::print("-- target is invalid");
        if (std::isnan(radius)) eng::print("-- radius is invalid");
        return nullptr;
    }
    const calc::Vec2 brainAt = spriteAt(*target->displayObject);
    const bool sees = distance(subject->wanderBase, brainAt) < radius * target->zombieSightRadiusMod;
    if (!(sees || subject->aggro || subject->autoAggro)) return nullptr;
    if (eng::rt().random().range(1, 10) < kSightSoundBelow) subject->playSightSound();
    return target;
}

void wanderToPosition(ZombieBase& subject, calc::Vec2& point) {
    if (subject.wanderCompleted || !subject.hasSprite()) return;
    point = clampIntoLevel(point);
    const calc::Vec2 at = spriteAt(*subject.displayObject);
    const double d = distance(at, point);
    if (d < kArrivalDistance) {
        subject.wanderCompleted = true;
        subject.playSequence("_idle");
        return;
    }
    // Cold Snap does not slow a wander.
    subject.displayObject->setPosition(at.x + subject.movementSpeed * (point.x - at.x) / d,
                                       at.y + subject.movementSpeed * (point.y - at.y) / d);
    faceTowards(subject, point);
}

bool followTarget(ZombieBase* subject, Brain* target, double speed, const GameClock& clock) {
    // 1. Arguments.
    if (!subject || !target || std::isnan(speed)) {
        eng::print("ai.followTarget: Invalid arguments");
        if (!subject) eng::print("-- subject is invalid");
        if (!target) eng::print("-- target is invalid");
        if (std::isnan(speed)) eng::print("-- speed is invalid");
        return false;
    }
    if (!subject->aggro) return false;
    if (!subject->hasSprite() || !target->displayObject) return false;
    const double now = clock.time();

    // 2. A latched subject rides on the brain.
    if (subject->latchedOn) {
        ride(*subject, *target, now);
        return true;
    }

    // 3. A free subject steers: at the brain, or along its lunge.
    calc::Vec2 goal = spriteAt(*target->displayObject);
    if (subject->isJumping) {
        if (now - subject->lastJumpTime > kJumpStallSteeringMs) subject->stun(kJumpStallStunMs);
        goal = subject->jumpDestination;
        speed = kJumpSpeedFactor * subject->movementSpeed;
    }
    // 4. The scared kind flees instead.
    goal = subject->chaseGoal(*target, goal);
    // 5. Into the level.
    goal = clampIntoLevel(goal);
    const calc::Vec2 at = spriteAt(*subject->displayObject);
    const calc::Vec2 v{goal.x - at.x, goal.y - at.y};
    const double dist = std::sqrt(v.x * v.x + v.y * v.y);

    // 6. A lunge starts (normal kind); this step still walks at its own speed.
    if (subject->canJump() && !subject->isJumping && now > subject->lastJumpTime + subject->jumpInterval &&
        dist < subject->jumpRadius && dist > kJumpMinFraction * subject->jumpRadius) {
        subject->jumpTo(goal);
        if (eng::rt().random().range(1, 10) < kJumpSoundBelow) subject->playJumpSound();
    }
    // 7. Cold Snap.
    if (isUsingColdSnap) speed *= kColdSnapFactor;
    // 8. Move (not in the middle of a swing).
    if (!subject->holdsStill()) {
        if (dist > kArrivalDistance)
            subject->displayObject->setPosition(at.x + speed * v.x / dist, at.y + speed * v.y / dist);
        else
            subject->onGoalReached();
    }
    // 9. Face the goal from where it now stands.
    faceTowards(*subject, goal);
    // 10. Landing.
    if (subject->isJumping && dist < kLandingSteps * speed) {
        subject->isJumping = false;
        subject->stun(kLandingStunMs);
    }
    // 11-12. Calming down (scared), the swing (tenderizer).
    subject->afterChaseStep(*target, goal, dist);
    return true;
}

} // namespace game::ai
