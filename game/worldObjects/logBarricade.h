#pragma once
// Log barricades (world 2): 68 by 39 lying, 57 by 89 upright.

#include "game/worldObjects/staticScenery.h"

namespace game::worldObjects {

/// The `logBarricade` kind as data for StaticScenery.
const SceneryRecipe& logBarricadeRecipe();
/// The `logBarricade` kind as the loader and the level tools know it.
ActorKind logBarricadeKind();

}  // namespace game::worldObjects
