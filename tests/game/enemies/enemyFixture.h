#pragma once
// A headless level with the real zombie kinds, spawners and flee zones on
// real physics: the level fixture of the core tests, with our kinds in place
// of its fakes and our own level records (tests/game/enemies/fixtures).

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/recordingBackend.h"
#include "game/core/audio.h"
#include "game/core/soundTable.h"
#include "game/enemies/ai.h"
#include "game/enemies/enemyKinds.h"
#include "game/enemies/zombieBase.h"
#include "game/level/pausing.h"
#include "tests/game/level/levelFixture.h"

namespace game::testing {

class EnemyTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        actorKinds().clear();
        zombieKinds().clear();
        registerEnemyKinds();
        levelLayoutFolder() = std::string(CRANIDOO_SOURCE_DIR) + "/tests/game/enemies/fixtures";
        // What start-up preloads and the kinds use: bites, stuns, metal.
        for (const char* branch : {"zombies.chomp", "zombies.dizzy", "breaking.metal"}) loadSounds(branch);
    }

    void TearDown() override {
        leave();
        LevelTest::TearDown();
        sfx = SfxRegistry{};
    }

    /// Opens the open arena (brain at rest at 320, 320 in a 640 by 640 level).
    LevelState& arena() { return open(2, 1); }

    /// A zombie made after the load, counted like a placed one, with its
    /// kind's sounds.
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> z) {
        zombies.push_back(z);
        zombiesAlive += 1;
        if (auto k = zombieKinds().find(z->kind); k != zombieKinds().end() && k->second.loadSounds) k->second.loadSounds();
        return z;
    }

    static eng::Point brainAt() { return {brain->displayObject->x(), brain->displayObject->y()}; }
    static void flingBrain(double vx, double vy) { brain->body()->setLinearVelocity(vx, vy); }

    static double distanceTo(const eng::DisplayObject& o, eng::Point p) {
        return std::hypot(o.x() - p.x, o.y() - p.y);
    }

    eng::audio::RecordingBackend& recorder() { return static_cast<eng::audio::RecordingBackend&>(mixer.backend()); }
    /// Plays started whose path holds `fragment`.
    int plays(const std::string& fragment) {
        int n = 0;
        for (const auto& e : recorder().eventsOf(eng::audio::RecordingBackend::Kind::Start))
            if (e.path.find(fragment) != std::string::npos) ++n;
        return n;
    }
    int count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : eng::rt().console().lines())
            if (l == line) ++n;
        return n;
    }
};

} // namespace game::testing
