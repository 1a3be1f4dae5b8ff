/*
 * Describes a breakable figure as one PropRecipe and declares its kind through propKind. The
 * recipe is filled once, on first use, and shared by reference afterwards. It names no base frame,
 * so the three piece runs are all that a break produces.
 */
#include "game/worldObjects/snowZombie.h"

#include "game/core/globals.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.snowZombie";
constexpr double kFriction = 0.5;
constexpr double kBreakSpeed = 500;
constexpr double kPartPush = -0.01;
constexpr double kPartMulch = 1;
constexpr int kSnowPieces = 8;
constexpr int kSnowPush = 5;
constexpr double kSnowMulch = 0.25;
}  // namespace

const PropRecipe& snowZombieRecipe() {
    static const PropRecipe recipe = [] {
        PropRecipe r;
        r.displayName = "snowZombie";
        r.controllerName = "snowZombieController";
        r.atlas = kAtlas;
        r.frame = "snowZombie";
        r.takesFlipped = true;
        r.friction = kFriction;
        r.breakSpeed = kBreakSpeed;
        r.sounds = {BreakSound::Snow};
        r.smoke = false;
        // The three runs add up to the whole yield: 2 + 1 parts at 1 mulch and 8 pieces at 0.25
        // give 3 + 2 = 5.
        r.pieces.push_back(PieceRun{{"snowZombie_part01"}, 2, sampledImpulse(kPartPush, true, true), kPartMulch, false, true});
        r.pieces.push_back(PieceRun{{"snowZombie_part02"}, 1, sampledImpulse(kPartPush, true, true), kPartMulch, false, true});
        r.pieces.push_back(PieceRun{{}, kSnowPieces, randomImpulse(kSnowPush), kSnowMulch, true, false});
        r.pieceShape = PieceShape::ImageBox;
        return r;
    }();
    return recipe;
}

ActorKind snowZombieKind() {
    // The intact frame's size.
    return propKind("snowZombie", snowZombieRecipe, {50, 73});
}

}  // namespace game::worldObjects
