#pragma once
// Enters every world-object kind into the loader's table by the `type` text
// of the level records (game/level/actorContracts.h).

namespace game {

/// Called once by bindClasses at launch.
void registerWorldObjectKinds();

} // namespace game
