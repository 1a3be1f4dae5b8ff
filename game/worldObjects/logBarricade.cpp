/*
 * Names the atlas and two frames of one static scenery kind and hands them to sceneryKind, which
 * derives the kind's keys, sizes and factory.
 */
#include "game/worldObjects/logBarricade.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.logBarricade";
constexpr const char* kHorizontalFrame = "logBarricade_h";
constexpr const char* kVerticalFrame = "logBarricade_v";
}  // namespace

// Built on the first call and kept, so the returned reference stays valid.
const SceneryRecipe& logBarricadeRecipe() {
    static const SceneryRecipe recipe{"logBarricade", kAtlas, kHorizontalFrame, kVerticalFrame};
    return recipe;
}

ActorKind logBarricadeKind() {
    // The frames' sizes, lying and standing.
    return sceneryKind(logBarricadeRecipe, {68, 39}, {57, 89});
}

}  // namespace game::worldObjects
