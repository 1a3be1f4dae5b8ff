#pragma once
// Shared set-up of the level and brain tests: a headless runtime, fake
// overlays that record how they were opened, fake zombie and actor kinds, and
// the fixture level records of tests/game/level/fixtures.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/mixer.h"
#include "engine/core/runtime.h"
#include "engine/physics/body.h"
#include "engine/physics/world.h"
#include "engine/scene/sceneManager.h"
#include "engine/testing/harness.h"
#include "game/art/sheetLibrary.h"
#include "game/core/collisionFilters.h"
#include "game/core/gameClock.h"
#include "game/core/globals.h"
#include "game/core/saveData.h"
#include "game/level/actorContracts.h"
#include "tests/game/gameKinds.h"
#include "game/level/brain.h"
#include "game/level/hud.h"
#include "game/level/levelLoader.h"
#include "game/level/levelScene.h"
#include "tests/game/levelAlone.h"
#include "tests/game/recordingScenes.h"

namespace game::testing {

/// A zombie that stands still and records what the level asks of it.
class FakeZombie : public Zombie {
public:
    int paused = 0, resumed = 0, unlatched = 0;
    double immunity = 0;
    eng::Color tinted{1, 1, 1, 1};
    void pauseAnimation() override { ++paused; }
    void resumeAnimation() override { ++resumed; }
    void unlatch() override {
        ++unlatched;
        latchedOn = false;
    }
    void setImmunity(double ms) override { immunity = ms; }
    void tint(float r, float g, float b, float a) override { tinted = {r, g, b, a}; }
};

/// A breakable that can hold a star.
class FakeCrate : public WorldActor {
public:
    int updates = 0;
    void update() override { ++updates; }
};

/// The art read from another folder until this goes out of scope.
struct ArtOverride {
    explicit ArtOverride(const std::string& dir) { art::SheetLibrary::setSharedResourceDir(dir); }
    ~ArtOverride() { art::SheetLibrary::setSharedResourceDir(eng::rt().files().resourcePath("")); }
    ArtOverride(const ArtOverride&) = delete;
    ArtOverride& operator=(const ArtOverride&) = delete;
};

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        opened().clear();
        eng::rt().console().capture(true);
        setScreenMetrics();
        newPlayerWithoutBonuses();
        levelLayoutFolder() = std::string(CRANIDOO_SOURCE_DIR) + "/tests/game/level/fixtures";
        registerLevelWithStandIns([](const std::string& n) { return std::make_shared<RecordingScene>(n); });
        declareActorKind(standInKind("crate", [](const ActorRecord& r) -> WorldActorPtr {
            auto a = std::make_shared<FakeCrate>();
            a->name = "crateController";
            a->canHaveStar = true;
            a->displayObject = eng::display::newRect(currentLevel()->worldGroup, *r.x, *r.y, 20, 20);
            a->displayObject->name = "crate";
            return a;
        }));
        declareActorKind(standInKind("fleeZone", [](const ActorRecord& r) -> WorldActorPtr {
            auto a = std::make_shared<WorldActor>();
            a->name = "fleeZone";
            a->x = *r.x;
            a->y = *r.y;
            a->radius = r.radius.value_or(50);
            return a;
        }));
        ZombieKind normal = standInZombieKind("normal", [](const ZombieRecord& r, int) -> ZombiePtr {
            auto z = std::make_shared<FakeZombie>();
            z->kind = r.type;
            z->uid = zombieUID++;
            z->displayObject = eng::display::newCircle(currentLevel()->worldGroup, r.x, r.y, 10);
            eng::physics::BodyDef def;
            eng::physics::ShapeDef shape;
            shape.geometry = eng::physics::Circle{10};
            shape.filter = enemyCollisionFilter;
            def.shapes.push_back(shape);
            currentLevel()->physics->addBody(*z->displayObject, def);
            return z;
        });
        normal.loadSounds = [] { ++soundLoads(); };
        normal.unloadSounds = [] { ++soundUnloads(); };
        zombieKinds()["normal"] = normal;
        zombieTick() = nullptr;
    }

    void TearDown() override {
        eng::rt().scenes().finishTransitions();
        actorKinds().clear();
        zombieKinds().clear();
    }

    static int& soundLoads() {
        static int n = 0;
        return n;
    }
    static int& soundUnloads() {
        static int n = 0;
        return n;
    }

    /// Opens "level" at once (no transition) and returns its state.
    LevelState& open(int world, int level, bool credits = false) {
        const nlohmann::json extra = credits ? nlohmann::json{{"isCredits", true}} : nlohmann::json::object();
        LevelState* s = testing::openLevelAtOnce(world, level, extra);
        EXPECT_NE(s, nullptr);
        return *s;
    }

    /// Leaves the level for an empty scene, which destroys it; a plain one,
    /// so that it stays out of opened().
    void leave() {
        eng::rt().scenes().registerScene("empty", [] { return std::make_shared<eng::Scene>(); });
        testing::leaveLevel();
    }

    /// Every art description copied to `folder` in the documents, the one at
    /// `description` (under art/) changed by `edit`, and the art read from
    /// the copy while the result lives.
    ArtOverride editedArt(const std::string& folder, const std::string& description,
                          const std::function<void(nlohmann::json&)>& edit) {
        namespace fs = std::filesystem;
        const fs::path real = eng::rt().files().resourcePath("art");
        const fs::path copy = fs::path(h.documentsDir()) / folder;
        for (const auto& entry : fs::recursive_directory_iterator(real)) {
            if (entry.path().extension() != ".json") continue;
            const fs::path to = copy / "art" / fs::relative(entry.path(), real);
            fs::create_directories(to.parent_path());
            fs::copy_file(entry.path(), to);
        }
        const fs::path edited = copy / "art" / description;
        nlohmann::json d = nlohmann::json::parse(std::ifstream(edited));
        edit(d);
        std::ofstream(edited) << d.dump();
        return ArtOverride(copy.string());
    }

    const Opened* find(const std::string& name) const {
        for (const auto& o : opened())
            if (o.name == name) return &o;
        return nullptr;
    }

    /// Where the brain shows on the screen (its world position plus the camera).
    eng::Point brainOnScreen() const {
        return {brain->displayObject->x() + camera.x, brain->displayObject->y() + camera.y};
    }

    /// A finger put on the brain, moved by (dx, dy) from it in one move, and
    /// lifted there: three frames of real input.
    void pull(double dx, double dy) {
        const eng::Point p = brainOnScreen();
        h.touch(eng::TouchPhase::Began, p.x, p.y);
        h.touch(eng::TouchPhase::Moved, p.x + dx, p.y + dy);
        h.touch(eng::TouchPhase::Ended, p.x + dx, p.y + dy);
    }

    eng::TouchEvent touchAt(eng::TouchPhase phase, double worldX, double worldY) const {
        eng::TouchEvent e;
        e.phase = phase;
        e.x = worldX + camera.x;
        e.y = worldY + camera.y;
        return e;
    }

    eng::testing::Harness h{7};
    eng::audio::Mixer mixer;
};

} // namespace game::testing
