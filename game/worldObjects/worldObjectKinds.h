#pragma once
// Enters every world-object kind's declaration into the loader's table by the
// `type` text of the level records (game/level/actorContracts.h). Each kind
// declares itself beside its code (`crateKind()` in crate.cpp); the list in
// worldObjectKinds.cpp names every declaration once.

namespace game {

/// Called once by bindClasses at launch.
void registerWorldObjectKinds();

} // namespace game
