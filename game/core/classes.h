#pragma once
// The one place where the gameplay kinds are made reachable at launch: the
// world-object, zombie and credits kinds are entered into the tables the
// level loader looks them up in (game/level/actorContracts.h), by the `type`
// strings of the level records.

namespace game {

/// Enters every gameplay kind that exists into its table. A kind that is not
/// written yet stays out, and the loader skips records that ask for it.
void bindClasses();

} // namespace game
