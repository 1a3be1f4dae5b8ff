/*
 * Describes planks that shatter into boards, with one frame for each orientation and a separate
 * scale for the upright one. No base frame is set, so nothing remains in place after a break.
 */
#include "game/worldObjects/woodPlanks.h"

#include "game/core/globals.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.woodenPlanks";
constexpr double kVerticalScale = 0.75;
constexpr double kFriction = 0.5;
constexpr double kBreakSpeed = 500;
constexpr int kBoards = 5;
constexpr double kPush = -0.03;
constexpr double kMulch = 1;
}  // namespace

const PropRecipe& woodPlanksRecipe() {
    static const PropRecipe recipe = [] {
        PropRecipe r;
        r.displayName = "woodPlanks";
        r.controllerName = "woodPlanksController";
        r.atlas = kAtlas;
        r.frame = "woodPlanks_h";
        r.verticalFrame = "woodPlanks_v";
        // Applies to the upright frame alone: its 63 by 92 is shown as 47.25 by 69.
        r.verticalScale = kVerticalScale;
        r.friction = kFriction;
        r.breakSpeed = kBreakSpeed;
        r.sounds = {BreakSound::RandomWood};
        // Six frames are offered for five boards, and 5 × 1 mulch is the whole yield.
        r.pieces.push_back(PieceRun{{"woodPlanks_part01", "woodPlanks_part02", "woodPlanks_part03", "woodPlanks_part04",
                                     "woodPlanks_part05", "woodPlanks_part06"},
                                    kBoards, sampledImpulse(kPush, true, true), kMulch, false, false});
        r.flyPiecesAs(kBoardFlight);
        return r;
    }();
    return recipe;
}

ActorKind woodPlanksKind() {
    // The intact frames' sizes, lying and standing.
    ActorKind kind = propKind("woodPlanks", woodPlanksRecipe, {67, 27}, {63, 92});
    return kind;
}

}  // namespace game::worldObjects
