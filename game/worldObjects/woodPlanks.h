#pragma once
// The wooden planks: break above a speed of 500 into five boards and leave
// nothing where they lay (5 pieces, 5 mulch). The upright planks are drawn at
// 0.75 scale.

#include "game/worldObjects/breakableProp.h"

namespace game::worldObjects {

/// The `woodPlanks` kind as data for BreakableProp.
const PropRecipe& woodPlanksRecipe();
/// The `woodPlanks` kind as the loader and the level tools know it.
ActorKind woodPlanksKind();

}  // namespace game::worldObjects
