#pragma once
// Concrete barricades (worlds 1, 3 and 4): 61 by 29 lying, 21 by 87 upright.

#include "game/worldObjects/staticScenery.h"

namespace game::worldObjects {

/// The `concreteBarricade` kind as data for StaticScenery.
const SceneryRecipe& concreteBarricadeRecipe();
/// The `concreteBarricade` kind as the loader and the level tools know it.
ActorKind concreteBarricadeKind();

}  // namespace game::worldObjects
