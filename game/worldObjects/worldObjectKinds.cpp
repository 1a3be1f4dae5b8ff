#include "game/worldObjects/worldObjectKinds.h"

#include "game/level/actorContracts.h"
#include "game/worldObjects/beaker.h"
#include "game/worldObjects/bumper.h"
#include "game/worldObjects/chemBarrel.h"
#include "game/worldObjects/concreteBarricade.h"
#include "game/worldObjects/crate.h"
#include "game/worldObjects/electroBarrier.h"
#include "game/worldObjects/electroCoil.h"
#include "game/worldObjects/forklift.h"
#include "game/worldObjects/iceBarricade.h"
#include "game/worldObjects/iceCreamCone.h"
#include "game/worldObjects/iceCreamGallon.h"
#include "game/worldObjects/iceCube.h"
#include "game/worldObjects/iceSheet.h"
#include "game/worldObjects/lampPost.h"
#include "game/worldObjects/logBarricade.h"
#include "game/worldObjects/railing.h"
#include "game/worldObjects/saw.h"
#include "game/worldObjects/snowZombie.h"
#include "game/worldObjects/testTube.h"
#include "game/worldObjects/toxicSpill.h"
#include "game/worldObjects/trafficCone.h"
#include "game/worldObjects/trashCan.h"
#include "game/worldObjects/woodBarricade.h"
#include "game/worldObjects/woodPlanks.h"

namespace game {

namespace {
using namespace worldObjects;

/// Every kind of this folder, by its declaration. A new kind adds its line.
constexpr ActorKind (*kDeclarations[])() = {
    beakerKind,
    chemBarrelKind,
    crateKind,
    forkliftKind,
    iceCreamConeKind,
    iceCreamGallonKind,
    iceCubeKind,
    snowZombieKind,
    testTubeKind,
    trafficConeKind,
    trashCanKind,
    woodBarricadeKind,
    woodPlanksKind,
    concreteBarricadeKind,
    iceBarricadeKind,
    logBarricadeKind,
    railingKind,
    lampPostKind,
    bumperKind,
    sawKind,
    electroBarrierKind,
    electroCoilKind,
    iceSheetKind,
    toxicSpillKind,
};
}  // namespace

void registerWorldObjectKinds() {
    for (ActorKind (*declaration)() : kDeclarations) declareActorKind(declaration());
}

}  // namespace game
