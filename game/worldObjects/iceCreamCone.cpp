/*
 * Describes a prop that breaks into a base, four single parts and a run of snow, as data built
 * once for the shared prop code. It can be placed flipped, and the last flag of its runs is set so
 * that the pieces are mirrored with it.
 */
#include "game/worldObjects/iceCreamCone.h"

#include "game/core/globals.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.iceCreamCone";
constexpr double kBreakSpeed = 400;
constexpr double kBaseDensity = 2;
constexpr double kBasePush = -0.02;
constexpr double kPartPush = -0.03;
constexpr double kPartMulch = 1;
constexpr int kSnowPieces = 5;
constexpr int kSnowPush = 15;
// Only the parts and the snow count as debris: 4 * 1 + 5 * 0.25 = 5.25 mulch from 9 pieces.
constexpr double kSnowMulch = 0.25;
}  // namespace

const PropRecipe& iceCreamConeRecipe() {
    static const PropRecipe recipe = [] {
        PropRecipe r;
        r.displayName = "iceCreamCone";
        r.controllerName = "iceCreamConeController";
        r.atlas = kAtlas;
        r.frame = "iceCreamCone";
        r.takesFlipped = true;
        r.breakSpeed = kBreakSpeed;
        r.sounds = {BreakSound::Snow, BreakSound::RandomWood};
        r.baseFrame = "iceCreamCone_base";
        r.baseMulch = std::nullopt;  // flies off with the rest, but is never ground
        r.baseDensity = kBaseDensity;
        r.baseFixedRotation = true;
        r.baseImpulse = sampledImpulse(kBasePush);
        // Each part has its own run of one, so none is missing or doubled.
        for (const char* f : {"iceCreamCone_part01", "iceCreamCone_part02", "iceCreamCone_part03", "iceCreamCone_part04"})
            r.pieces.push_back(PieceRun{{f}, 1, sampledImpulse(kPartPush, true, true), kPartMulch, false, true});
        // A flipped cone mirrors its snow too, which keeps only its random height.
        r.pieces.push_back(PieceRun{{}, kSnowPieces, randomImpulse(kSnowPush), kSnowMulch, true, true});
        // Applies to the snow as well as the parts; the base has its own flag above.
        r.pieceFixedRotation = true;
        return r;
    }();
    return recipe;
}

ActorKind iceCreamConeKind() {
    // The intact frame's size.
    return propKind("iceCreamCone", iceCreamConeRecipe, {85, 104});
}

}  // namespace game::worldObjects
