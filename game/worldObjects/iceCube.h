#pragma once
// The ice block: breaks above a speed of 500 into six ice parts and five snow
// pieces and leaves nothing where it stood (11 pieces, 7.25 mulch).

#include "game/worldObjects/breakableProp.h"

namespace game::worldObjects {

/// The `iceCube` kind as data for BreakableProp.
const PropRecipe& iceCubeRecipe();
/// The `iceCube` kind as the loader and the level tools know it.
ActorKind iceCubeKind();

}  // namespace game::worldObjects
