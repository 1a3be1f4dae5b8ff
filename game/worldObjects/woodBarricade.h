#pragma once
// The wooden barricade: pushable by zombies and by a slow brain, never
// turning; breaks above a speed of 400 into its base and two boards (3 pieces,
// 3 mulch).

#include "game/worldObjects/breakableProp.h"

namespace game::worldObjects {

/// The `woodBarricade` kind as data for BreakableProp.
const PropRecipe& woodBarricadeRecipe();
/// The `woodBarricade` kind as the loader and the level tools know it.
ActorKind woodBarricadeKind();

}  // namespace game::worldObjects
