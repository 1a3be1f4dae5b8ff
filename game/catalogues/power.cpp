// Power: applies a hat's stats to the level's fresh brain and holds its hooks.

#include "game/catalogues/power.h"

#include "engine/core/console.h"
#include "engine/physics/body.h"
#include "game/level/brain.h"

namespace game {

std::shared_ptr<Power> Power::create(int id, std::optional<PowerStats> stats, PowerEvents events,
                                     std::function<void()> recurring) {
    auto p = std::make_shared<Power>();
    p->id = id;
    if (stats) p->stats = *stats;
    if (!events.zombieDeath) events.zombieDeath = [](Zombie&) {};
    if (!events.levelEnd) events.levelEnd = nothing;
    if (!events.brainCollision) events.brainCollision = nothing;
    p->events = std::move(events);
    p->recurring = recurring ? std::move(recurring) : std::function<void()>(nothing);
    return p;
}

bool Power::changesBody() const {
    return stats.density || stats.friction || stats.bounce || stats.lindamp || stats.angdamp || stats.size;
}

bool Power::initialize(Brain& brain) const {
    if (stats.aggroRange) brain.zombieSightRadiusMod = *stats.aggroRange;
    if (stats.slingPower) brain.slingPower = *stats.slingPower;
    if (stats.movementControl.value_or(false)) brain.movementControlLimited = true;
    if (stats.health) {
        brain.hp += *stats.health;
        brain.hpMax += *stats.health;
    }
    if (stats.size) {
        brain.sizeMod = *stats.size;
        brain.physBody.radius = kBrainRadius * *stats.size;
        if (brain.displayObject) brain.displayObject->setScale(kBrainRestScale * *stats.size, kBrainRestScale * *stats.size);
    }
    if (changesBody()) rebuildBody(brain);
    eng::print("Power successfully initialized");
    return true;
}

void Power::rebuildBody(Brain& brain) const {
    if (stats.density) brain.physBody.density = *stats.density;
    if (stats.friction) brain.physBody.friction = *stats.friction;
    if (stats.bounce) brain.physBody.bounce = *stats.bounce;

    // The old body's dampings and continuous collision carry over unless the
    // hat sets a damping of its own. Losing the bullet flag would let a small
    // (Thimble) or hard-flung (Rocket Pack) brain tunnel through thin walls.
    double linear = kBrainLinearDamping, angular = kBrainAngularDamping;
    bool bullet = true;
    if (const eng::physics::Body* old = brain.body()) {
        linear = old->linearDamping();
        angular = old->angularDamping();
        bullet = old->isBullet();
    }
    eng::physics::Body* body = brain.buildBody();  // from physBody, with its filter
    if (!body) return;
    body->setLinearDamping(stats.lindamp.value_or(linear));
    body->setAngularDamping(stats.angdamp.value_or(angular));
    body->setBullet(bullet);
}

} // namespace game
