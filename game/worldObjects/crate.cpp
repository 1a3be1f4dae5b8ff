/*
 * Describes a box that breaks into a base and one run of further pieces, as data built once for
 * the shared prop code. It sets no breaking speed, so the recipe's default holds.
 */
#include "game/worldObjects/crate.h"

#include "game/core/globals.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.crate";
constexpr double kMulch = 1.5;
constexpr double kBaseDensity = 2;
constexpr double kPush = -0.02;
constexpr int kExtraPieces = 3;
}  // namespace

const PropRecipe& crateRecipe() {
    static const PropRecipe recipe = [] {
        PropRecipe r;
        r.displayName = "crate";
        r.controllerName = "crateController";
        r.atlas = kAtlas;
        r.frame = "crate";
        r.sounds = {BreakSound::RandomWood};
        r.soundChannel = audioChannels.foreground;
        r.baseFrame = "crate_part04";
        r.baseMulch = kMulch;
        r.baseLayer = PieceLayer::World3;
        r.baseDensity = kBaseDensity;
        r.baseImpulse = sampledImpulse(kPush);
        // The count is for the whole run, not for each frame: 3 pieces share the three frames.
        // With the base that makes 1.5 + 3 * 1.5 = 6 mulch.
        r.pieces.push_back(PieceRun{{"crate_part01", "crate_part02", "crate_part03"}, kExtraPieces,
                                    sampledImpulse(kPush, true, true), kMulch, false, false});
        r.pieceLayer = PieceLayer::World3;
        return r;
    }();
    return recipe;
}

ActorKind crateKind() {
    // The intact frame's size.
    return propKind("crate", crateRecipe, {39, 48});
}

}  // namespace game::worldObjects
