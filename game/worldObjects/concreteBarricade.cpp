/*
 * Supplies an atlas and its two frames as one shared recipe and pairs it with a footprint for each
 * orientation.
 */
#include "game/worldObjects/concreteBarricade.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.concreteBarricade";
constexpr const char* kHorizontalFrame = "concreteBarricade_h";
constexpr const char* kVerticalFrame = "concreteBarricade_v";
}  // namespace

const SceneryRecipe& concreteBarricadeRecipe() {
    // All four values are strings, so swapped frames would still compile; keep horizontal before
    // vertical.
    static const SceneryRecipe recipe{"concreteBarricade", kAtlas, kHorizontalFrame, kVerticalFrame};
    return recipe;
}

ActorKind concreteBarricadeKind() {
    // The frames' sizes, lying and standing.
    return sceneryKind(concreteBarricadeRecipe, {61, 29}, {21, 87});
}

}  // namespace game::worldObjects
