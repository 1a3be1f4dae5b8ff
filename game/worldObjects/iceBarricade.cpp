/*
 * Supplies the names and the two frames, lying first and upright second, of one scenery kind, as a
 * single record shared by its callers.
 */
#include "game/worldObjects/iceBarricade.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.iceBarricade";
constexpr const char* kHorizontalFrame = "iceBarricade_h";
constexpr const char* kVerticalFrame = "iceBarricade_v";
}  // namespace

const SceneryRecipe& iceBarricadeRecipe() {
    static const SceneryRecipe recipe{"iceBarricade", kAtlas, kHorizontalFrame, kVerticalFrame};
    return recipe;
}

}  // namespace game::worldObjects
