/*
 * Gathers start-up registration in one place. Scenes are registered on the spot, while the
 * functions that set up class kinds and catalogues are handed over as binders, to be run during
 * start-up.
 */
#include "game/scenes/sceneRegistry.h"

#include "game/catalogues/catalogues.h"
#include "game/core/classes.h"
#include "game/enemies/enemyKinds.h"
#include "game/level/levelScene.h"
#include "game/scenes/creditsThanks.h"
#include "game/scenes/creditsZombie.h"
#include "game/scenes/dummyScene.h"
#include "game/scenes/levelSelectMenu.h"
#include "game/scenes/loadingOverlay.h"
#include "game/scenes/mainMenu.h"
#include "game/scenes/meatGrinder.h"
#include "game/scenes/notification.h"
#include "game/scenes/pauseMenu.h"
#include "game/scenes/theLab.h"
#include "game/scenes/worldSelectMenu.h"
#include "game/worldObjects/worldObjectKinds.h"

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

void registerGame() {
    registerScenes();
    // Passed as functions, not called. The order, with the kinds first and the catalogues last, is
    // the one the header documents.
    addClassBinder(registerEnemyKinds);
    addClassBinder(registerWorldObjectKinds);
    addClassBinder(registerCreditsKinds);
    addClassBinder(initializeCatalogues);
}

} // namespace game
