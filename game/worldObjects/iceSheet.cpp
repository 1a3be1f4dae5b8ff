/*
 * Turns the start and end of the brain's contact into pending work, which the next update filters
 * and carries out. The two handlers only set flags, each clearing the other's, so the latest
 * report wins.
 */
#include "game/worldObjects/iceSheet.h"

#include "game/core/globals.h"
#include "game/level/brain.h"

namespace game::worldObjects {

namespace {
const ZoneLook& look() {
    static const ZoneLook l{"iceSheet", "iceSheetController", eng::Color::bytes(111, 197, 216, 192),
                            "art/hazards/iceSheet.png", 25};
    return l;
}
}  // namespace

std::shared_ptr<IceSheet> IceSheet::create(LevelState& level, double x, double y, double w, double h) {
    return make<IceSheet>(level, look(), x, y, w, h);
}

void IceSheet::brainEntered() {
    readyToApplyPhysics = true;
    readyToRevertPhysics = false;
}

void IceSheet::brainLeft() {
    readyToApplyPhysics = false;
    readyToRevertPhysics = true;
}

void IceSheet::update() {
    if (!brain) return;
    // A swap needs a brain on no zone, a revert one that is on a zone. If the brain comes from
    // bare floor and enters and leaves between two updates, no swap was made, so the revert is
    // dropped and its body stays as it was.
    if (brain->isOnIce || brain->isOnToxicSpill) readyToApplyPhysics = false;
    else readyToRevertPhysics = false;

    carryOutPending(brain->isOnIce, kIceLinearDamping, kIceAngularDamping);
}

ActorKind iceSheetKind() { return floorZoneKind<IceSheet>("iceSheet"); }

}  // namespace game::worldObjects
