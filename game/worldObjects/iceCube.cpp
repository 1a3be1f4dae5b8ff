#include "game/worldObjects/iceCube.h"

#include "game/core/globals.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.iceCube";
constexpr double kFriction = 0.5;
constexpr double kBreakSpeed = 500;
constexpr double kPartPush = -0.02;
/// Our choice: ice parts are worth what the other props' parts are, snow
/// what the other kinds' snow is.
constexpr double kPartMulch = 1;
constexpr int kSnowPieces = 5;
constexpr int kSnowPush = 15;
constexpr double kSnowMulch = 0.25;
}  // namespace

const PropRecipe& iceCubeRecipe() {
    static const PropRecipe recipe = [] {
        PropRecipe r;
        r.displayName = "iceCube";
        r.controllerName = "iceCubeController";
        r.atlas = kAtlas;
        r.frame = "iceCube";
        r.friction = kFriction;
        r.breakSpeed = kBreakSpeed;
        r.sounds = {BreakSound::RandomGlass, BreakSound::Snow};
        // Each of the three frames is a run of two, giving 3 * 2 = 6 parts worth 6 mulch.
        for (const char* f : {"iceCube_part01", "iceCube_part02", "iceCube_part03"})
            r.pieces.push_back(PieceRun{{f}, 2, sampledImpulse(kPartPush, true, true), kPartMulch, false, false});
        // Snow adds 5 * 0.25 = 1.25, for 7.25 in all. Its frame list is empty, unlike those of the
        // ice parts.
        r.pieces.push_back(PieceRun{{}, kSnowPieces, randomImpulse(kSnowPush), kSnowMulch, false, false});
        r.flyPiecesAs(kIceFlight);
        return r;
    }();
    return recipe;
}

ActorKind iceCubeKind() {
    // The intact frame's size.
    return propKind("iceCube", iceCubeRecipe, {39, 46});
}

}  // namespace game::worldObjects
