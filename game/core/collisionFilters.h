#pragma once
// The five collision filters of a level. Two bodies meet only when each
// one's mask holds the other's category, so: the brain slides through debris
// and through the zombies latched onto it; zombies shove one another whether
// latched or not; debris rests only against the world.

#include "engine/physics/physicsTypes.h"

namespace game {

using CollisionFilter = eng::physics::CollisionFilter;

/// Walls, props, barricades, hazards, bumper posts, whole spawners.
extern const CollisionFilter worldCollisionFilter;        // 1, 65535
/// The brain (also when its body is rebuilt).
extern const CollisionFilter brainCollisionFilter;        // 2, 13
/// A free zombie.
extern const CollisionFilter enemyCollisionFilter;        // 4, 15
/// A normal or bumper zombie while latched onto the brain.
extern const CollisionFilter enemyCollisionFilterLatched; // 8, 13
/// Debris pieces and the remains of broken props and spawners.
extern const CollisionFilter debrisCollisionFilter;       // 16, 1

} // namespace game
