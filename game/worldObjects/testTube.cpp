#include "game/worldObjects/testTube.h"

#include "game/core/globals.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.testTube";
constexpr double kBreakSpeed = 500;
constexpr double kBaseMulch = 1;
constexpr double kBaseDensity = 2;
constexpr double kBasePush = -0.02;
constexpr double kPiecePush = -0.03;
constexpr double kPieceMulch = 1;
}  // namespace

const PropRecipe& testTubeRecipe() {
    static const PropRecipe recipe = [] {
        PropRecipe r;
        r.displayName = "testTube";
        r.controllerName = "testTubeController";
        r.atlas = kAtlas;
        r.frame = "testTube";
        r.takesFlipped = true;
        r.breakSpeed = kBreakSpeed;
        r.sounds = {BreakSound::RandomGlass};
        r.baseFrame = "testTube_part05";
        r.baseMulch = kBaseMulch;
        r.baseLayer = PieceLayer::World2;
        r.baseDensity = kBaseDensity;
        r.baseFixedRotation = true;
        r.baseImpulse = sampledImpulse(kBasePush);
        for (const char* f : {"testTube_part01", "testTube_part02", "testTube_part03", "testTube_part04"})
            r.pieces.push_back(PieceRun{{f}, 1, sampledImpulse(kPiecePush, true, true), kPieceMulch, false, true});
        r.pieceLayer = PieceLayer::World5;
        return r;
    }();
    return recipe;
}

}  // namespace game::worldObjects
