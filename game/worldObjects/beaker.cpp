#include "game/worldObjects/beaker.h"

#include "game/core/globals.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.beaker";
constexpr double kBreakSpeed = 400;
constexpr double kBaseMulch = 1;
constexpr double kBaseDensity = 2;
constexpr double kBasePush = -0.02;
constexpr double kPiecePush = -0.03;
constexpr double kPieceMulch = 1;
}  // namespace

const PropRecipe& beakerRecipe() {
    static const PropRecipe recipe = [] {
        PropRecipe r;
        r.displayName = "beaker";
        r.controllerName = "beakerController";
        r.atlas = kAtlas;
        r.frame = "beaker";
        r.takesFlipped = true;
        r.breakSpeed = kBreakSpeed;
        r.sounds = {BreakSound::RandomGlass};
        r.baseFrame = "beaker_part01";
        r.baseMulch = kBaseMulch;
        r.baseLayer = PieceLayer::World2;
        r.baseDensity = kBaseDensity;
        r.baseFixedRotation = true;
        r.baseImpulse = sampledImpulse(kBasePush);
        for (const char* f : {"beaker_part02", "beaker_part03", "beaker_part04"})
            r.pieces.push_back(PieceRun{{f}, 1, sampledImpulse(kPiecePush, true, true), kPieceMulch, false, true});
        r.pieceLayer = PieceLayer::World5;
        return r;
    }();
    return recipe;
}

}  // namespace game::worldObjects
