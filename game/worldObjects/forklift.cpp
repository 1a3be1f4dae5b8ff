/*
 * Describes the forklift as data for the shared prop code: a base and two parts, each worth 1
 * mulch, in a recipe built on first use and shared by later calls.
 */
#include "game/worldObjects/forklift.h"

#include "game/core/globals.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.forklift";
constexpr double kBreakSpeed = 500;
constexpr double kMulch = 1;
constexpr double kBaseDensity = 2;
constexpr double kPush = -0.02;
}  // namespace

const PropRecipe& forkliftRecipe() {
    static const PropRecipe recipe = [] {
        PropRecipe r;
        r.displayName = "forklift";
        r.controllerName = "forkliftController";
        r.atlas = kAtlas;
        r.frame = "forklift";
        r.breakSpeed = kBreakSpeed;
        r.sounds = {BreakSound::RandomMetal};
        r.baseFrame = "forklift_base";
        r.baseMulch = kMulch;
        r.baseDensity = kBaseDensity;
        r.baseImpulse = sampledImpulse(kPush);
        // One run for each frame, with a count of 1, so a break yields each part exactly once.
        for (const char* f : {"forklift_part01", "forklift_part02"})
            r.pieces.push_back(PieceRun{{f}, 1, sampledImpulse(kPush, true, true), kMulch, false, false});
        // Holds for both parts; the base has a flag of its own, left at its default here.
        r.pieceFixedRotation = true;
        return r;
    }();
    return recipe;
}

ActorKind forkliftKind() {
    // The intact frame's size.
    return propKind("forklift", forkliftRecipe, {71, 86});
}

}  // namespace game::worldObjects
