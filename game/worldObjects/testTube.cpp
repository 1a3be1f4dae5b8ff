/*
 * Gives glasswareRecipe the test tube's atlas, frames and break speed, and leaves the rest of the
 * breaking behaviour to it.
 */
#include "game/worldObjects/testTube.h"

#include "game/worldObjects/glassware.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.testTube";
constexpr double kBreakSpeed = 500;
constexpr const char* kBaseFrame = "testTube_part05";
}  // namespace

const PropRecipe& testTubeRecipe() {
    // Part05 is the base and stays out of the list: 1 + 4 = 5 pieces.
    static const PropRecipe recipe = glasswareRecipe(
        {"testTube", kAtlas, kBreakSpeed, kBaseFrame, {"testTube_part01", "testTube_part02", "testTube_part03", "testTube_part04"}});
    return recipe;
}

ActorKind testTubeKind() {
    // The intact frame's size.
    return propKind("testTube", testTubeRecipe, {28, 88});
}

}  // namespace game::worldObjects
