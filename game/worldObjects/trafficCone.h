#pragma once
// The traffic cone: pushable; breaks at any touch of the brain into its base
// piece alone (1 piece, 2 mulch). Not a fixed obstacle.

#include "game/worldObjects/breakableProp.h"

namespace game::worldObjects {

/// The `trafficCone` kind as data for BreakableProp.
const PropRecipe& trafficConeRecipe();
/// The `trafficCone` kind as the loader and the level tools know it.
ActorKind trafficConeKind();

}  // namespace game::worldObjects
