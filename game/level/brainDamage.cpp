// Brain damage, the Lifeline revive, the brain's collisions with hazards (told
// apart by display name) and its hostility.

#include <algorithm>
#include <cmath>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "game/core/calc.h"
#include "game/core/gameClock.h"
#include "game/core/saveData.h"
#include "game/level/brain.h"
#include "game/level/hud.h"
#include "game/level/levelEnding.h"
#include "game/level/levelScene.h"

namespace game {

namespace {
constexpr double kHurtIconMs = 500.0;
constexpr int kHurtIconFrame = 4;
constexpr double kShockwaveSize = 195.0;
constexpr double kShockwaveStartScale = 0.5;
constexpr double kShockwaveEndScale = 2.0;
constexpr double kShockwaveMs = 300.0;
// Longer than kShockwaveMs, so the ring has finished growing and fading, at 300 ms, before it is
// removed at 500.
constexpr double kShockwaveRemoveMs = 500.0;
constexpr double kReviveSpinMs = 300.0;
constexpr double kReviveSpinScale = 1.5;
constexpr double kReviveSpinTurn = 720.0;

bool isStaticObject(const eng::DisplayObject& o) {
    const DisplayTags* tags = tagsOf(o);
    return tags && tags->isStatic;
}

// An untagged saw gives 0: the hit still goes through takeDamage with its icon, splatter and
// spacing, but costs no hp.
double sawDamage(const eng::DisplayObject& o) {
    const DisplayTags* tags = tagsOf(o);
    return tags ? tags->damage : 0;
}
} // namespace

// Hp stops at 0: with 10 left, a hit of 25 gives 0, not -15. A silent hit skips the icon, emote
// and splatter, yet can still kill or use up a lifeline. A hit that triggers revive returns the
// refilled hp.
double Brain::takeDamage(double amount, std::optional<eng::Point> position, const std::string& kind, bool silent) {
    hp = std::max(hp - amount, 0.0);
    if (level_.ui) level_.ui->health.update(hp);
    if (kind == "electric") lastElectricDamage = gameClock.time();
    if (!silent) {
        const eng::Point at = position.value_or(eng::Point{displayObject->x(), displayObject->y()});
        // Set after health.update, which picks a face of its own and would otherwise replace the
        // hurt one.
        if (level_.ui) level_.ui->health.setIcon(kHurtIconFrame, kHurtIconMs);
        emoteHurt();
        spawnSplatter(level_, at.x, at.y, kind);
    }
    // Once the level has ended, further hits neither spend a lifeline nor start a second ending.
    if (hp <= 0 && !levelEnded) {
        if (savedData.bonusCount(kLifelineBonus) > 0) {
            revive();
        } else {
            eng::print("brain died, ending level");
            endLevel(level_);
        }
    }
    return hp;
}

void Brain::revive() {
    eng::print("used lifeline to revive");
    if (int* count = savedData.bonusSlot(kLifelineBonus); count && *count > 0) --*count;
    hp = hpMax;
    if (level_.ui) level_.ui->health.update(hp);

    const double bx = displayObject->x();
    const double by = displayObject->y();
    for (const ZombiePtr& z : zombies) {
        if (!z || z->isDead || !z->displayObject || z->displayObject->removed()) continue;
        // Riders come off whatever their distance; the radius below only decides who gets pushed.
        if (z->latchedOn) z->unlatch();
        const double zx = z->displayObject->x();
        const double zy = z->displayObject->y();
        if (calc::getDistance(bx, by, zx, zy) < kRevivePushRadius) {
            if (auto* zb = eng::physics::bodyOf(*z->displayObject)) {
                const auto push = calc::getPushVector(bx, by, zx, zy, kRevivePushSize);
                zb->applyLinearImpulse(push.x, push.y);
            }
        }
    }

    eng::print("making lifeline shockwave");
    auto wave = eng::display::newImageRect(level_.worldGroup, "art/menu/greenSplash.png", kShockwaveSize, kShockwaveSize);
    wave->setPosition(bx, by);
    wave->setScale(kShockwaveStartScale, kShockwaveStartScale);
    eng::print("animating lifeline shockwave");
    level_.tween(wave, {{eng::Property::XScale, kShockwaveEndScale}, {eng::Property::YScale, kShockwaveEndScale}, {eng::Property::Alpha, 0}},
                 ease(kShockwaveMs));
    level_.after(kShockwaveRemoveMs, [wave] {
        eng::print("removing lifeline shockwave...");
        wave->removeSelf();
        eng::print("...removed successfully");
    });

    eng::print("animating lifeline brain");
    const double sx = displayObject->xScale();
    const double sy = displayObject->yScale();
    const double rot = displayObject->rotation();
    // Runs from the enlarged, turned state back to the values read above, so the brain ends as it
    // stood: at rotation 30 it starts from 750 and makes two full turns down to 30.
    level_.tweenFrom(displayObject,
                     {{eng::Property::XScale, sx * kReviveSpinScale}, {eng::Property::YScale, sy * kReviveSpinScale},
                      {eng::Property::Rotation, rot + kReviveSpinTurn}},
                     ease(kReviveSpinMs));
}

void Brain::handleCollision(const eng::physics::CollisionEvent& e) {
    if (e.phase != eng::physics::CollisionPhase::Began || !e.other) return;
    const eng::DisplayObject& other = *e.other;

    // Toxic spills and ice sheets are exempt even when tagged static, so riders stay on there.
    if (isStaticObject(other) && other.name != "toxicSpill" && other.name != "iceSheet") {
        // Hitting something that stands still knocks the riders off.
        for (const ZombiePtr& z : zombies) {
            if (z && z->latchedOn) {
                z->setImmunity(kKnockOffImmunityMs);
                z->unlatch();
            }
        }
    }

    const double now = gameClock.time();
    if (other.name == "saw") {
        // Contact can begin again in quick succession, so hits closer together than kHitSpacingMs
        // are dropped. A dropped hit leaves lastHitBySaw alone, so repeated contact can't put off
        // the next damage.
        if (now - lastHitBySaw > kHitSpacingMs) {
            const double damage = sawDamage(other);
            eng::print("brain hit saw for -" + formatNumber(damage) + " hp");
            takeDamage(damage, std::nullopt, "saw");
            lastHitBySaw = now;
        }
    } else if (other.name == "electroBarrier" || other.name == "electroCoil") {
        // Barriers and coils share one timer, separate from the saw's, so a saw hit doesn't shield
        // the brain from a shock right after it.
        if (now - lastHitByElectroBarrier > kHitSpacingMs) {
            eng::print("brain hit electro barrier");
            takeDamage(kElectricDamage, std::nullopt, "electric");
            lastHitByElectroBarrier = now;
        }
    }
}

// Hostility is plain speed: a velocity of (3, 4) gives 5. Without a body the velocity counts as
// zero. The comparison is strict, so a brain moving at exactly hostileVelocity is not hostile.
void Brain::updateHostility() {
    eng::Point v{0, 0};
    if (auto* b = body()) v = b->linearVelocity();
    const double total = std::sqrt(v.x * v.x + v.y * v.y);
    velocity = Velocity{v.x, v.y, total};
    hostility = total;
    hostile = total > hostileVelocity;
}

} // namespace game
