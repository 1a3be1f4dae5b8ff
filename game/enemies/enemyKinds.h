#pragma once
// Enters the zombie kinds, the spawner, the flee zone and the AI step into the
// level's tables (game/level/actorContracts.h).

namespace game {

/// Called once by bindClasses at launch.
void registerEnemyKinds();

} // namespace game
