#pragma once
// The chemical barrel: breaks above a speed of 400 into its base piece alone
// (1 piece, 3 mulch). Not a fixed obstacle: latched zombies stay on when the
// brain hits it.

#include "game/worldObjects/breakableProp.h"

namespace game::worldObjects {

/// The `chemBarrel` kind as data for BreakableProp.
const PropRecipe& chemBarrelRecipe();
/// The `chemBarrel` kind as the loader and the level tools know it.
ActorKind chemBarrelKind();

}  // namespace game::worldObjects
