/*
 * Describes a tub that bursts into snow alone, as data built once for the shared prop code. No
 * base frame is set, so nothing stays behind.
 */
#include "game/worldObjects/iceCreamGallon.h"

#include "game/core/globals.h"

namespace game::worldObjects {

namespace {
constexpr const char* kImage = "art/objects/iceCreamGallon.png";
constexpr double kWidth = 40, kHeight = 36;
constexpr double kDensity = 0.7;
constexpr double kFriction = 0.5;
constexpr double kBreakSpeed = 100;
constexpr int kSnowPieces = 8;
constexpr int kSnowPush = 10;
constexpr double kSnowMulch = 0.375;
}  // namespace

const PropRecipe& iceCreamGallonRecipe() {
    static const PropRecipe recipe = [] {
        PropRecipe r;
        r.displayName = "iceCreamGallons";
        r.controllerName = "iceCreamGallonsController";
        // A loose image file takes the place of an atlas and frame, and its size is given along
        // with it.
        r.looseImage = kImage;
        r.looseWidth = kWidth;
        r.looseHeight = kHeight;
        r.density = kDensity;
        r.friction = kFriction;
        r.breakSpeed = kBreakSpeed;
        r.sounds = {BreakSound::Snow};
        r.smoke = false;
        // The empty frame list goes with a snow run; 8 * 0.375 makes 3 mulch.
        r.pieces.push_back(PieceRun{{}, kSnowPieces, randomImpulse(kSnowPush), kSnowMulch, true, false});
        r.flyPiecesAs(kIceFlight);
        return r;
    }();
    return recipe;
}

ActorKind iceCreamGallonKind() { return propKind("iceCreamGallon", iceCreamGallonRecipe); }

}  // namespace game::worldObjects
