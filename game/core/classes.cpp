#include "game/core/classes.h"

namespace game {

void bindClasses() {
    // calc, gameClock, hatDB, bonusDB and the Power class are plain globals
    // of their own headers and need no binding. The zombie kinds and the AI
    // step (game/enemies), the world objects (game/worldObjects) and the
    // credits figures (game/scenes) register here as they are written, each
    // with one call such as registerZombieKinds().
}

} // namespace game
