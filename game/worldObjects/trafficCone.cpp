/*
 * Describes a pushable prop as PropRecipe data: a round, damped body that does not turn and leaves
 * only a base piece when broken. No piece runs are added, so the base carries the whole yield of 2
 * mulch.
 */
#include "game/worldObjects/trafficCone.h"

#include "game/core/globals.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.trafficCone";
constexpr double kLinearDamping = 3;
constexpr double kBaseMulch = 2;
constexpr double kBaseDensity = 1;
constexpr double kPush = 0.03;
}  // namespace

const PropRecipe& trafficConeRecipe() {
    static const PropRecipe recipe = [] {
        PropRecipe r;
        r.displayName = "trafficCone";
        r.controllerName = "trafficConeController";
        r.atlas = kAtlas;
        r.frame = "trafficCone";
        r.dynamic = true;
        r.circleBody = true;
        r.fixedRotation = true;
        r.linearDamping = kLinearDamping;
        // Separate from `dynamic`: this flag decides whether the brain's touch shakes latched
        // zombies off, and a cone must not do that.
        r.isStatic = false;
        r.sounds = {BreakSound::FirstWood};
        r.smoke = false;
        r.baseFrame = "trafficCone_part01";
        r.baseMulch = kBaseMulch;
        r.baseDensity = kBaseDensity;
        r.baseImpulse = bodyImpulse(kPush);
        return r;
    }();
    return recipe;
}

ActorKind trafficConeKind() { return propKind("trafficCone", trafficConeRecipe); }

}  // namespace game::worldObjects
