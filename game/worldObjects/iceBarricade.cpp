/*
 * Names the atlas and the two frames of a scenery piece in one shared recipe and ties it to a
 * footprint for each orientation.
 */
#include "game/worldObjects/iceBarricade.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.iceBarricade";
constexpr const char* kHorizontalFrame = "iceBarricade_h";
constexpr const char* kVerticalFrame = "iceBarricade_v";
}  // namespace

const SceneryRecipe& iceBarricadeRecipe() {
    // The frame order is horizontal, then vertical.
    static const SceneryRecipe recipe{"iceBarricade", kAtlas, kHorizontalFrame, kVerticalFrame};
    return recipe;
}

ActorKind iceBarricadeKind() {
    // The frames' sizes, lying and standing.
    return sceneryKind(iceBarricadeRecipe, {68, 40}, {57, 89});
}

}  // namespace game::worldObjects
