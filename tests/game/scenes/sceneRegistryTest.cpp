// The game put together by registerGame: its scenes, and the binders the
// launch runs, so that levels find their kinds and the core its catalogues.

#include <gtest/gtest.h>

#include "engine/scene/sceneManager.h"
#include "engine/testing/harness.h"
#include "game/core/catalogueLookup.h"
#include "game/core/classes.h"
#include "game/level/actorContracts.h"
#include "game/scenes/sceneRegistry.h"

namespace game {
namespace {

TEST(SceneRegistry, RegisterGameGivesTheLaunchEveryKindAndBothCatalogues) {
    eng::testing::Harness h{7};
    actorKinds().clear();
    zombieKinds().clear();
    setHatLookup(nullptr);
    setBonusNameLookup(nullptr);
    registerGame();
    for (const char* scene : {"mainMenu", "level", "meatGrinder", "theLab", "creditsThanks"})
        EXPECT_TRUE(h.runtime().scenes().isRegistered(scene)) << scene;

    bindClasses();
    for (const char* kind : {"normal", "bumper", "scared", "tenderizer"}) EXPECT_TRUE(zombieKinds().count(kind)) << kind;
    for (const char* kind : {"spawner", "fleeZone", "crate", "saw", "creditsZombie", "creditsLabel"})
        EXPECT_TRUE(actorKinds().count(kind)) << kind;
    EXPECT_NE(findHat(1), nullptr);
    EXPECT_NE(findBonusName(1), nullptr);
}

} // namespace
} // namespace game
