#pragma once
// The level scene on its own, for the tests that play level records without
// the rest of the game: the scenes a level opens are stand-ins.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/scene/sceneManager.h"
#include "game/core/globals.h"
#include "game/core/saveData.h"
#include "game/level/levelScene.h"

namespace game::testing {

/// A new player who owns no bonus, so no level opens with the bonus notice.
inline void newPlayerWithoutBonuses() {
    savedData = builtInDefaults();
    for (int id = 1; id <= 8; ++id)
        if (int* count = savedData.bonusSlot(id)) *count = 0;
}

using SceneStandIn = std::function<std::shared_ptr<eng::Scene>(const std::string& name)>;

/// Scene "level", and a stand-in for every scene and overlay it opens, and for
/// "empty", where a test leaves the level to end its visit.
inline void registerLevelWithStandIns(const SceneStandIn& standIn = [](const std::string&) {
    return std::make_shared<eng::Scene>();
}) {
    registerLevelScene();
    for (const char* n : {"pauseMenu", "notification", "meatGrinder", "creditsThanks", "dummyScene", "levelSelectMenu", "empty"})
        eng::rt().scenes().registerScene(n, [standIn, name = std::string(n)] { return standIn(name); });
}

/// Opens "level" at once (no transition); `extra` adds to its world and level.
inline LevelState* openLevelAtOnce(int world, int level, const nlohmann::json& extra = nlohmann::json::object()) {
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    o.time = 0;
    o.params = {{"world", world}, {"level", level}};
    o.params.update(extra);
    eng::rt().scenes().gotoScene("level", o);
    return currentLevel();
}

/// Goes to "empty" at once and removes every other scene, which ends the level.
inline void leaveLevel() {
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    o.time = 0;
    eng::rt().scenes().gotoScene("empty", o);
    eng::rt().scenes().removeAll();
}

} // namespace game::testing
