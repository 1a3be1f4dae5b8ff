#pragma once
// Shared set-up of the menu and Lab tests: a headless runtime stepped one
// frame at a time, a mixer over a recording backend, a new player's save
// record, the menus' sounds, and stand-ins for the scenes the menus open
// ("notification", "dummyScene", "level", and optionally "theLab") that record
// how they were opened.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/recordingBackend.h"
#include "engine/core/runtime.h"
#include "engine/scene/sceneManager.h"
#include "engine/testing/harness.h"
#include "game/catalogues/bonusDB.h"
#include "game/catalogues/hatDB.h"
#include "game/core/audio.h"
#include "game/core/gameClock.h"
#include "game/core/globals.h"
#include "game/core/saveData.h"
#include "game/core/soundTable.h"
#include "tests/game/freshGlobals.h"
#include "tests/game/recordingScenes.h"

namespace game::testing {

/// Records its creation; "notification" stand-ins record each showing.
using StandIn = RecordingScene;

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        opened().clear();
        auto backend = std::make_unique<eng::audio::RecordingBackend>();
        rec = backend.get();
        mixer = std::make_unique<eng::audio::Mixer>(std::move(backend));
        h.runtime().console().capture(true);
        setScreenMetrics();
        hatDB.initialize();
        resetGameGlobals();
        setupAudioChannels();
        // Not due: tests that want the rate prompt move the wall clock on.
        h.runtime().clock().setWallSeconds(static_cast<double>(savedData.lastRatePrompt));
        for (const char* branch : {"menu.pause", "menu.levelSelect", "menu.theLab", "menu.worldSelect", "breaking.glass"})
            loadSounds(branch);
        for (const char* name : {"notification", "dummyScene", "level"}) standIn(name);
    }
    void TearDown() override {
        h.runtime().scenes().finishTransitions();
        shutdownAudio();
        mixer.reset();
    }

    void standIn(const std::string& name) {
        h.runtime().scenes().registerScene(name, [name] { return std::make_shared<StandIn>(name); });
    }
    eng::SceneManager& scenes() { return h.runtime().scenes(); }
    void go(const std::string& name, nlohmann::json params = nlohmann::json::object()) {
        eng::SceneOptions o;
        o.params = std::move(params);
        scenes().gotoScene(name, o);
        h.step();
    }
    /// Openings of one stand-in, in order.
    std::vector<Opened> openedAs(const std::string& name) const {
        std::vector<Opened> out;
        for (const auto& o : opened())
            if (o.name == name) out.push_back(o);
        return out;
    }
    /// Starts of sounds whose path holds `fragment`.
    std::vector<eng::audio::RecordingBackend::Event> started(const std::string& fragment) const {
        std::vector<eng::audio::RecordingBackend::Event> out;
        for (const auto& e : rec->eventsOf(eng::audio::RecordingBackend::Kind::Start))
            if (e.path.find(fragment) != std::string::npos) out.push_back(e);
        return out;
    }
    /// Closes the overlay on screen at once.
    void closeOverlay() {
        scenes().hideOverlay();
        h.step();
    }
    void tapOn(const eng::DisplayObject& o) {
        const auto b = o.contentBounds();
        h.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }

    eng::testing::Harness h{11};
    eng::audio::RecordingBackend* rec = nullptr;
    std::unique_ptr<eng::audio::Mixer> mixer;
};

} // namespace game::testing
