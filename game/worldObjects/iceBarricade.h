#pragma once
// Ice barricades (worlds 3 and 4): 68 by 40 lying, 57 by 89 upright.

#include "game/worldObjects/staticScenery.h"

namespace game::worldObjects {

/// The `iceBarricade` kind as data for StaticScenery.
const SceneryRecipe& iceBarricadeRecipe();
/// The `iceBarricade` kind as the loader and the level tools know it.
ActorKind iceBarricadeKind();

}  // namespace game::worldObjects
