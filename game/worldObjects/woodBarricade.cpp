/*
 * Describes a wooden barrier that can be shoved about until a fast enough hit breaks it. The
 * recipe holds a frame for each orientation, the body settings and the debris, and the kind adds
 * the frame sizes and its own placement.
 */
#include "game/worldObjects/woodBarricade.h"

#include "game/core/globals.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.woodenBarricade";
constexpr double kFriction = 0.5;
constexpr double kLinearDamping = 3;
constexpr double kBreakSpeed = 400;
constexpr double kMulch = 1;
constexpr double kBaseDensity = 1;
constexpr double kPush = 0.01;
constexpr int kBoards = 2;
}  // namespace

const PropRecipe& woodBarricadeRecipe() {
    static const PropRecipe recipe = [] {
        PropRecipe r;
        r.displayName = "woodBarricade";
        r.controllerName = "woodBarricadeController";
        r.atlas = kAtlas;
        r.frame = "woodBarricade_h";
        r.verticalFrame = "woodBarricade_v";
        // Dynamic with fixed rotation and damping: a push slides the barricade and it slows down
        // again, but it keeps the angle it was placed at.
        r.dynamic = true;
        r.friction = kFriction;
        r.fixedRotation = true;
        r.linearDamping = kLinearDamping;
        r.breakSpeed = kBreakSpeed;
        r.sounds = {BreakSound::RandomWood};
        r.baseFrame = "woodBarricade_part07";
        r.baseMulch = kMulch;
        r.baseShape = PieceShape::ImageBox;
        r.baseDensity = kBaseDensity;
        r.baseImpulse = bodyImpulse(kPush);
        // Four frames are offered for two boards. With the base that makes 3 pieces at 1 mulch, 3
        // in all.
        r.pieces.push_back(PieceRun{{"woodBarricade_part03", "woodBarricade_part04", "woodBarricade_part05", "woodBarricade_part06"},
                                    kBoards, bodyImpulse(kPush), kMulch, false, false});
        r.flyPiecesAs(kBoardFlight);
        return r;
    }();
    return recipe;
}

ActorKind woodBarricadeKind() {
    // The intact frames' sizes, lying and standing.
    ActorKind kind = propKind("woodBarricade", woodBarricadeRecipe, {53, 32}, {20, 63});
    // Replaces the placement that propKind gave, so barricades are laid out in lines like the
    // static scenery kinds.
    kind.placement = Placement::Line;
    return kind;
}

}  // namespace game::worldObjects
