/*
 * Supplies the log barricade's name, sheet and two frames as one recipe, built on the first call,
 * so the returned reference stays valid.
 */
#include "game/worldObjects/logBarricade.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.logBarricade";
constexpr const char* kHorizontalFrame = "logBarricade_h";
constexpr const char* kVerticalFrame = "logBarricade_v";
}  // namespace

const SceneryRecipe& logBarricadeRecipe() {
    static const SceneryRecipe recipe{"logBarricade", kAtlas, kHorizontalFrame, kVerticalFrame};
    return recipe;
}

}  // namespace game::worldObjects
