#pragma once
// The forklift: breaks above a speed of 500 into its base and two parts (3
// pieces, 3 mulch).

#include "game/worldObjects/breakableProp.h"

namespace game::worldObjects {

/// The `forklift` kind as data for BreakableProp.
const PropRecipe& forkliftRecipe();
/// The `forklift` kind as the loader and the level tools know it.
ActorKind forkliftKind();

}  // namespace game::worldObjects
