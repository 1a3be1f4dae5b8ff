#pragma once
// The snow figure (a prop, no zombie): breaks above a speed of 500 into three
// parts and eight snow pieces and leaves nothing where it stood (11 pieces, 5
// mulch).

#include "game/worldObjects/breakableProp.h"

namespace game::worldObjects {

/// The `snowZombie` kind as data for BreakableProp.
const PropRecipe& snowZombieRecipe();
/// The `snowZombie` kind as the loader and the level tools know it.
ActorKind snowZombieKind();

}  // namespace game::worldObjects
