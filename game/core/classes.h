#pragma once
// The one place where the gameplay kinds and the catalogues are made
// reachable at launch. The families live above the core (the zombie and
// world-object kinds, the credits figures, the hat and bonus catalogues), so
// the top of the game adds their binders here (registerGame in
// game/scenes/sceneRegistry.h) and start-up's loadClasses runs them.

namespace game {

using ClassBinder = void (*)();

/// Adds a binder; one already added is not added again. Binders run in the
/// order they were added, so the launch's console lines keep theirs.
void addClassBinder(ClassBinder binder);

/// Runs every binder added so far, each once per call. A kind whose binder
/// was never added stays out of the loader's tables, and the loader skips
/// records that ask for it.
void bindClasses();

} // namespace game
