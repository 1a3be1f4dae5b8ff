#pragma once
// Every scene and overlay of the game, registered with the scene manager by name.

namespace game {

/// Every scene and overlay by name.
void registerScenes();

/// The whole game put together, once before the launch sequence: the scenes,
/// and the class binders start-up runs (the zombie, world-object and credits
/// kinds, then the catalogues). The executable, the picture tool and the
/// benchmarks call it.
void registerGame();

} // namespace game
