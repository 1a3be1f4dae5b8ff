/*
 * Builds the level's filters from single-bit categories, so each mask is an OR of the kinds it
 * accepts.
 */
#include "game/core/collisionFilters.h"

namespace game {

namespace {
constexpr uint16_t kWorld = 1, kBrain = 2, kEnemy = 4, kLatched = 8, kDebris = 16;
}

const CollisionFilter worldCollisionFilter{kWorld, 0xFFFF};
const CollisionFilter brainCollisionFilter{kBrain, kWorld | kEnemy | kLatched};
const CollisionFilter enemyCollisionFilter{kEnemy, kWorld | kBrain | kEnemy | kLatched};
// The brain's mask does hold kLatched, but this one lacks kBrain, and one refusal is enough to
// prevent contact.
const CollisionFilter enemyCollisionFilterLatched{kLatched, kWorld | kEnemy | kLatched};
const CollisionFilter debrisCollisionFilter{kDebris, kWorld};

} // namespace game
