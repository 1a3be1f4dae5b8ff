#pragma once
// Enters every world-object kind's declaration into the loader's table by the
// `type` text of the level records (game/level/actorContracts.h). Each kind
// declares itself beside its code (`crateKind()` in crate.cpp) and in its
// header by a line of its own, `ActorKind crateKind();`, which the build
// gathers into the list registered here (cranidoo_declared_kinds), so a new
// kind is its file pair and no list to keep.

namespace game {

/// Called once by bindClasses at launch.
void registerWorldObjectKinds();

} // namespace game
