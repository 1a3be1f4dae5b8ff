#include "game/scenes/sceneRegistry.h"

#include "game/core/levelScene.h"
#include "game/scenes/mainMenu.h"

namespace game {

void registerScenes() {
    registerMainMenu();
    registerLevelScene();
}

} // namespace game
