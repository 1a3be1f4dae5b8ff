// The worn hat's stats applied to the level's fresh brain.

#include "engine/core/console.h"
#include "engine/physics/body.h"
#include "game/core/power.h"
#include "game/level/brain.h"

namespace game {

bool Brain::applyPower(const Power& power) {
    const PowerStats& stats = power.stats;
    if (stats.aggroRange) zombieSightRadiusMod = *stats.aggroRange;
    if (stats.slingPower) slingPower = *stats.slingPower;
    if (stats.movementControl.value_or(false)) movementControlLimited = true;
    if (stats.health) {
        hp += *stats.health;
        hpMax += *stats.health;
    }
    if (stats.size) {
        sizeMod = *stats.size;
        physBody.radius = kBrainRadius * *stats.size;
        if (displayObject) displayObject->setScale(kBrainRestScale * *stats.size, kBrainRestScale * *stats.size);
    }
    if (power.changesBody()) rebuildBodyFor(power);
    eng::print("Power successfully initialized");
    return true;
}

void Brain::rebuildBodyFor(const Power& power) {
    const PowerStats& stats = power.stats;
    if (stats.density) physBody.density = *stats.density;
    if (stats.friction) physBody.friction = *stats.friction;
    if (stats.bounce) physBody.bounce = *stats.bounce;

    // The old body's dampings and continuous collision carry over unless the
    // hat sets a damping of its own. Losing the bullet flag would let a small
    // (Thimble) or hard-flung (Rocket Pack) brain tunnel through thin walls.
    double linear = kBrainLinearDamping, angular = kBrainAngularDamping;
    bool bullet = true;
    if (const eng::physics::Body* old = body()) {
        linear = old->linearDamping();
        angular = old->angularDamping();
        bullet = old->isBullet();
    }
    eng::physics::Body* rebuilt = buildBody();  // from physBody, with its filter
    if (!rebuilt) return;
    rebuilt->setLinearDamping(stats.lindamp.value_or(linear));
    rebuilt->setAngularDamping(stats.angdamp.value_or(angular));
    rebuilt->setBullet(bullet);
}

} // namespace game
