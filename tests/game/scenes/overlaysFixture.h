#pragma once
// Shared set-up of the overlay, relay and credits tests: the level fixture of
// the core tests (headless runtime, recording fakes for the scenes, fixture
// level records), with this folder's real scenes registered over the fakes
// it names, the menu sounds loaded and the catalogues built.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/recordingBackend.h"
#include "engine/scene/sceneManager.h"
#include "game/catalogues/bonusDB.h"
#include "game/catalogues/hatDB.h"
#include "game/core/audio.h"
#include "game/core/progression.h"
#include "game/core/soundTable.h"
#include "tests/game/level/levelFixture.h"

namespace game::testing {

class OverlayTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        hatDB.initialize();
        bonusDB.initialize();
        fillerSaveData();
        recentlyUnlocked = {};
        sfx = {};
        setupAudioChannels();
        for (const char* branch : {"menu.pause", "menu.meatGrinder"}) loadSounds(branch);
        ASSERT_NE(sfx.menu.pause.touch01, nullptr);  // needs the baked sounds
        // Destinations the overlays lead to, recorded rather than built.
        for (const char* n : {"dummyScene", "levelSelectMenu", "worldSelectMenu", "theLab"})
            eng::rt().scenes().registerScene(n, [n] { return std::make_shared<RecordingScene>(n); });
    }
    void TearDown() override {
        LevelTest::TearDown();
        shutdownAudio();
    }

    eng::audio::RecordingBackend& rec() { return static_cast<eng::audio::RecordingBackend&>(mixer.backend()); }

    /// Starts on the ui channel (9) of one sound path since the last clear.
    int startsOn(int channel, const std::string& pathFragment) {
        int n = 0;
        for (const auto& e : rec().eventsOf(eng::audio::RecordingBackend::Kind::Start))
            if (e.channel == channel && e.path.find(pathFragment) != std::string::npos) ++n;
        return n;
    }

    /// Opens an overlay at once (no transition).
    void showOverlay(const std::string& name, nlohmann::json params) {
        eng::SceneOptions o;
        o.effect = eng::SceneEffect::None;
        o.time = 0;
        o.params = std::move(params);
        eng::rt().scenes().showOverlay(name, o);
    }

    /// Taps the centre of an object (content coordinates) and steps.
    void tapOn(const eng::ObjectPtr& obj) {
        const eng::Rect b = obj->contentBounds();
        h.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }

    std::string overlay() const { return eng::rt().scenes().overlayName(); }

    /// Every opening of a recorded scene by that name.
    std::vector<Opened> openings(const std::string& name) const {
        std::vector<Opened> out;
        for (const auto& o : opened())
            if (o.name == name) out.push_back(o);
        return out;
    }
};

} // namespace game::testing
