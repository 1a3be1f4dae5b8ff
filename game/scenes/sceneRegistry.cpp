#include "game/scenes/sceneRegistry.h"

#include "game/level/levelScene.h"
#include "game/scenes/creditsThanks.h"
#include "game/scenes/dummyScene.h"
#include "game/scenes/loadingOverlay.h"
#include "game/scenes/levelSelectMenu.h"
#include "game/scenes/mainMenu.h"
#include "game/scenes/meatGrinder.h"
#include "game/scenes/notification.h"
#include "game/scenes/pauseMenu.h"
#include "game/scenes/theLab.h"
#include "game/scenes/worldSelectMenu.h"

namespace game {

void registerScenes() {
    registerMainMenu();
    registerLevelSelectMenu();
    registerWorldSelectMenu();
    registerTheLab();
    registerLevelScene();
    registerPauseMenu();
    registerNotification();
    registerMeatGrinder();
    registerDummyScene();
    registerLoadingOverlay();
    registerCreditsThanks();
}

} // namespace game
