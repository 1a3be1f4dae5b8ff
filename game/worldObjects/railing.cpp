/*
 * Holds the art names and frame sizes of one static scenery kind as plain data; construction and
 * collision are left to StaticScenery.
 */
#include "game/worldObjects/railing.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.railing";
constexpr const char* kHorizontalFrame = "railing_h";
constexpr const char* kVerticalFrame = "railing_v";
}  // namespace

const SceneryRecipe& railingRecipe() {
    static const SceneryRecipe recipe{"railing", kAtlas, kHorizontalFrame, kVerticalFrame};
    return recipe;
}

// Passes the function `railingRecipe`, not its result.
ActorKind railingKind() {
    // The frames' sizes, lying and standing.
    return sceneryKind(railingRecipe, {68, 30}, {20, 89});
}

}  // namespace game::worldObjects
