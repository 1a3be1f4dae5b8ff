#pragma once
// The ice-cream tub: breaks above a speed of 100 into eight snow pieces and
// leaves nothing where it stood (8 pieces, 3 mulch).

#include "game/worldObjects/breakableProp.h"

namespace game::worldObjects {

/// The `iceCreamGallon` kind as data for BreakableProp.
const PropRecipe& iceCreamGallonRecipe();
/// The `iceCreamGallon` kind as the loader and the level tools know it.
ActorKind iceCreamGallonKind();

}  // namespace game::worldObjects
