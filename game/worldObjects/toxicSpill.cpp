/*
 * Runs a floor zone that hurts the brain at intervals and changes how it moves. The contact
 * callbacks only raise flags for the body change, and `update` passes that work to
 * carryOutPending. The timers belong to each spill, but the mark they test sits on the brain and
 * is shared.
 */
#include "game/worldObjects/toxicSpill.h"

#include "engine/core/runtime.h"
#include "game/core/audio.h"
#include "game/core/gameClock.h"
#include "game/core/globals.h"
#include "game/core/soundTable.h"
#include "game/level/brain.h"

namespace game::worldObjects {

namespace {
/// A bubble plays on a roll of 1 to this out of 1 to 10.
constexpr int kBubbleChance = 5;
constexpr int kBubbleDie = 10;

const ZoneLook& look() {
    static const ZoneLook l{"toxicSpill", "toxicSpillController", eng::Color::bytes(62, 172, 40, 255),
                            "art/hazards/toxicSpill.png", 50};
    return l;
}
}  // namespace

std::shared_ptr<ToxicSpill> ToxicSpill::create(LevelState& level, double x, double y, double w, double h) {
    return make<ToxicSpill>(level, look(), x, y, w, h);
}

// Each callback sets one flag and clears the other, so after a quick exit and return only the
// latest request is pending.
void ToxicSpill::brainEntered() {
    readyToApplyPhysics = true;
    readyToRevertPhysics = false;
}

void ToxicSpill::brainLeft() {
    // Leaving ends the burning and the sizzle at once; the body waits.
    brain->isOnToxicSpill = false;
    readyToApplyPhysics = false;
    readyToRevertPhysics = true;
    stopChannel(audioChannels.toxic);
}

void ToxicSpill::update() {
    if (!brain) return;
    const double now = gameClock.time();
    // A brain already marked as on a spill or on ice drops the pending swap. This has to come
    // before carryOutPending, or a second zone would apply its swap on top of the first.
    if (brain->isOnToxicSpill || brain->isOnIce) {
        readyToApplyPhysics = false;
        // The comparison is strict: after a hit at 1000, a clock of 1500 does nothing and 1501
        // hurts again.
        if (brain->isOnToxicSpill && now > lastDamageTime + damageInterval) {
            lastDamageTime = now;
            brain->takeDamage(toxicDamage, std::nullopt, "toxic");
            eng::audio::PlayOptions o;
            o.channel = audioChannels.toxic;
            if (eng::audio::currentMixer()) playSound(sfx.hazards.toxicSizzle, false, o);
        }
    }
    carryOutPending(brain->isOnToxicSpill, kToxicLinearDamping, kToxicAngularDamping);
    if (!brain->isOnToxicSpill && now > lastBubbleTime + kBubbleInterval) {
        if (eng::rt().random().range(1, kBubbleDie) <= kBubbleChance) {
            // Without stopping the channel: a bubble never cuts a sound off.
            eng::audio::Mixer* mixer = eng::audio::currentMixer();
            if (mixer && sfx.hazards.toxicBubble) {
                eng::audio::PlayOptions o;
                o.channel = audioChannels.toxic;
                mixer->play(sfx.hazards.toxicBubble, o);
            }
        }
        // Reset whether or not the roll succeeded, so a failed roll also waits the full interval
        // instead of being retried next frame.
        lastBubbleTime = now;
    }
}

ActorKind toxicSpillKind() { return floorZoneKind<ToxicSpill>("toxicSpill"); }

}  // namespace game::worldObjects
