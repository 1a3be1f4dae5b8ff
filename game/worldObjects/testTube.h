#pragma once
// The test tube: breaks above a speed of 500 into its base and four glass
// pieces (5 pieces, 5 mulch).

#include "game/worldObjects/breakableProp.h"

namespace game::worldObjects {

/// The `testTube` kind as data for BreakableProp.
const PropRecipe& testTubeRecipe();
/// The `testTube` kind as the loader and the level tools know it.
ActorKind testTubeKind();

}  // namespace game::worldObjects
