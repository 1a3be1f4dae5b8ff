#pragma once
// The ice-cream cone: breaks above a speed of 400. Its base piece flies off
// but is no debris; four parts and five snow pieces are (9 pieces, 5.25
// mulch).

#include "game/worldObjects/breakableProp.h"

namespace game::worldObjects {

/// The `iceCreamCone` kind as data for BreakableProp.
const PropRecipe& iceCreamConeRecipe();
/// The `iceCreamCone` kind as the loader and the level tools know it.
ActorKind iceCreamConeKind();

}  // namespace game::worldObjects
