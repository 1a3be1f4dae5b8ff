#pragma once
// The beaker: breaks above a speed of 400 into its base and three glass pieces
// (4 pieces, 4 mulch).

#include "game/worldObjects/breakableProp.h"

namespace game::worldObjects {

/// The `beaker` kind as data for BreakableProp.
const PropRecipe& beakerRecipe();
/// The `beaker` kind as the loader and the level tools know it.
ActorKind beakerKind();

}  // namespace game::worldObjects
