/*
 * Fills in one recipe that makes the shared prop code produce a round, movable barrel, and hands
 * the function returning it to the kind. The recipe lists no extra pieces, so the base is all that
 * is left to fly.
 */
#include "game/worldObjects/chemBarrel.h"

#include "game/core/globals.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.chemBarrel";
constexpr double kBreakSpeed = 400;
constexpr double kBaseMulch = 3;
constexpr double kBaseDensity = 1;
constexpr double kBasePush = -0.01;
}  // namespace

const PropRecipe& chemBarrelRecipe() {
    // Built on the first call and then shared, so callers get the same object, which lives until
    // the program ends.
    static const PropRecipe recipe = [] {
        PropRecipe r;
        r.displayName = "chemBarrel";
        r.controllerName = "chemBarrelController";
        r.atlas = kAtlas;
        r.frame = "chemBarrel";
        r.circleBody = true;
        r.isStatic = false;
        r.breakSpeed = kBreakSpeed;
        r.sounds = {BreakSound::RandomMetal};
        r.baseFrame = "chemBarrel_part01";
        r.baseMulch = kBaseMulch;
        r.baseLayer = PieceLayer::World2;
        r.baseDensity = kBaseDensity;
        r.baseImpulse = sampledImpulse(kBasePush, true, true);
        return r;
    }();
    return recipe;
}

ActorKind chemBarrelKind() { return propKind("chemBarrel", chemBarrelRecipe); }

}  // namespace game::worldObjects
