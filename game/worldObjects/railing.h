#pragma once
// Railings (world 4): 68 by 30 lying, 20 by 89 upright.

#include "game/worldObjects/staticScenery.h"

namespace game::worldObjects {

/// The `railing` kind as data for StaticScenery.
const SceneryRecipe& railingRecipe();
/// The `railing` kind as the loader and the level tools know it.
ActorKind railingKind();

}  // namespace game::worldObjects
