#pragma once
// The trash can: pushable; breaks at any touch of the brain into its base, its
// lid and two more pieces (4 pieces, 8 mulch). Not a fixed obstacle.

#include "game/worldObjects/breakableProp.h"

namespace game::worldObjects {

/// The `trashCan` kind as data for BreakableProp.
const PropRecipe& trashCanRecipe();
/// The `trashCan` kind as the loader and the level tools know it.
ActorKind trashCanKind();

}  // namespace game::worldObjects
