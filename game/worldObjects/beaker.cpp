/*
 * Supplies the beaker purely as data for the shared glassware and prop code.
 */
#include "game/worldObjects/beaker.h"

#include "game/worldObjects/glassware.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.beaker";
constexpr double kBreakSpeed = 400;
constexpr const char* kBaseFrame = "beaker_part01";
}  // namespace

// Built on the first call and kept until the program ends, because props hold a reference to it.
const PropRecipe& beakerRecipe() {
    static const PropRecipe recipe =
        glasswareRecipe({"beaker", kAtlas, kBreakSpeed, kBaseFrame, {"beaker_part02", "beaker_part03", "beaker_part04"}});
    return recipe;
}

ActorKind beakerKind() {
    // The intact frame's size.
    return propKind("beaker", beakerRecipe, {35, 57});
}

}  // namespace game::worldObjects
