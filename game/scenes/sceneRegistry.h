#pragma once
// Every scene and overlay of the game, registered with the scene manager by name.

namespace game {

/// Called once by the executable before the launch sequence.
void registerScenes();

} // namespace game
