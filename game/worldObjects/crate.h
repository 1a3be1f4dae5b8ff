#pragma once
// The wooden crate: breaks at any touch of the brain into its base and three
// more pieces (4 pieces, 6 mulch); its sound has the foreground channel to
// itself.

#include "game/worldObjects/breakableProp.h"

namespace game::worldObjects {

/// The `crate` kind as data for BreakableProp.
const PropRecipe& crateRecipe();
/// The `crate` kind as the loader and the level tools know it.
ActorKind crateKind();

}  // namespace game::worldObjects
