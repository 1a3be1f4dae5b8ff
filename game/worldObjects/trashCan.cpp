/*
 * Describes a pushable can as PropRecipe data, with a round body that keeps its angle and is
 * slowed by damping. A break yields a base and two piece runs, one fixed and one picked from
 * several frames.
 */
#include "game/worldObjects/trashCan.h"

#include "game/core/globals.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.trashCan";
constexpr double kLinearDamping = 3;
constexpr double kMulch = 2;
constexpr double kBaseDensity = 1;
constexpr double kBasePush = 0.1;
constexpr double kPiecePush = 0.03;
constexpr int kRandomPieces = 2;
}  // namespace

const PropRecipe& trashCanRecipe() {
    static const PropRecipe recipe = [] {
        PropRecipe r;
        // Spelled in lower case, unlike the kind `trashCan` declared below. Code that compares
        // display names must use this spelling, and records the other.
        r.displayName = "trashcan";
        r.controllerName = "trashcanController";
        r.atlas = kAtlas;
        r.frame = "trashCan";
        r.dynamic = true;
        r.circleBody = true;
        r.fixedRotation = true;
        r.linearDamping = kLinearDamping;
        r.isStatic = false;
        r.sounds = {BreakSound::RandomMetal};
        r.baseFrame = "trashCan_part01";
        r.baseMulch = kMulch;
        r.baseDensity = kBaseDensity;
        r.baseImpulse = bodyImpulse(kBasePush);
        // Base, lid and two random pieces carry 2 mulch apiece: 4 × 2 = 8.
        r.pieces.push_back(PieceRun{{"trashCan_part02"}, 1, bodyImpulse(kPiecePush, true), kMulch, false, false});
        // Either of these may show the base piece's own frame.
        r.pieces.push_back(PieceRun{{"trashCan_part01", "trashCan_part03", "trashCan_part04", "trashCan_part05", "trashCan_part06"},
                                    kRandomPieces, bodyImpulse(kPiecePush, true), kMulch, false, false});
        r.pieceShape = PieceShape::Circle10;
        return r;
    }();
    return recipe;
}

ActorKind trashCanKind() { return propKind("trashCan", trashCanRecipe); }

}  // namespace game::worldObjects
