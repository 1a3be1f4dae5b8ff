/*
 * Turns the few values that differ between vessels into a full PropRecipe. Each call builds a
 * fresh one and returns it by value, so the caller has to store it.
 */
#include "game/worldObjects/glassware.h"

namespace game::worldObjects {

namespace {
constexpr double kBaseMulch = 1;
constexpr double kBaseDensity = 2;
constexpr double kBasePush = -0.02;
constexpr double kPiecePush = -0.03;
constexpr double kPieceMulch = 1;
}  // namespace

PropRecipe glasswareRecipe(const GlasswareLook& look) {
    PropRecipe r;
    r.displayName = look.name;
    // The name "beaker" gives "beakerController".
    r.controllerName = look.name + "Controller";
    r.atlas = look.atlas;
    r.frame = look.name;
    r.takesFlipped = true;
    r.breakSpeed = look.breakSpeed;
    r.sounds = {BreakSound::RandomGlass};
    r.baseFrame = look.baseFrame;
    r.baseMulch = kBaseMulch;
    r.baseLayer = PieceLayer::World2;
    r.baseDensity = kBaseDensity;
    r.baseFixedRotation = true;
    r.baseImpulse = sampledImpulse(kBasePush);
    // Each listed frame adds one piece worth 1 mulch, so three frames and the base make 4; an
    // empty list leaves the base alone.
    for (const std::string& f : look.pieceFrames)
        r.pieces.push_back(PieceRun{{f}, 1, sampledImpulse(kPiecePush, true, true), kPieceMulch, false, true});
    r.pieceLayer = PieceLayer::World5;
    return r;
}

}  // namespace game::worldObjects
