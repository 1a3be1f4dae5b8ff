// The launch on the virtual clock: its console lines in order, the bar and
// the blinking logo frame by frame, the registry filled by the preloader,
// the hand-over to the title menu and the low-memory handler.

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/scene/sceneManager.h"
#include "game/catalogues/catalogues.h"
#include "game/core/classes.h"
#include "game/core/soundTable.h"
#include "game/core/startup.h"
#include "tests/game/core/coreFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

/// Stands in for the title menu: counts how often it is built and shown.
struct MenuCounts {
    int created = 0;
    int shown = 0;
};

class StartupTest : public testing::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        counts = std::make_shared<MenuCounts>();
        struct Menu : eng::Scene {
            std::shared_ptr<MenuCounts> counts;
            void create(eng::SceneEvent&) override { ++counts->created; }
            void show(eng::SceneEvent& e) override {
                if (e.phase == eng::ScenePhase::Did) ++counts->shown;
            }
        };
        auto c = counts;
        h.runtime().scenes().registerScene("mainMenu", [c] {
            auto m = std::make_shared<Menu>();
            m->counts = c;
            return m;
        });
    }
    std::shared_ptr<MenuCounts> counts;
};

TEST_F(StartupTest, LaunchPrintsItsLinesInOrder) {
    launch();
    h.step(SoundPreloader::stepCount() + 1);
    std::vector<std::string> wanted = {
        "scale factor: 2", "running on tall device: false", "screen: 320 x 480", "screen origin: 0 x 0",
        "finished first pass main", "loading classes...", "loaded classes at 0", "going to main menu",
    };
    size_t at = 0;
    for (const auto& line : h.lines())
        if (at < wanted.size() && line == wanted[at]) ++at;
    EXPECT_EQ(at, wanted.size()) << "missing or out of order: " << (at < wanted.size() ? wanted[at] : "");
    const auto mem = linesWith("Texture memory used: ");
    ASSERT_EQ(mem.size(), 1u);
    EXPECT_TRUE(mem[0].ends_with(" mb"));
}

TEST_F(StartupTest, LetterboxedWindowLeavesTheContentAreaAsTheScreen) {
    // 800 by 1000 pixels: content drawn at 2.083 with bars of 32 points left
    // and right, which nothing is drawn into: the game's screen is the content.
    h.runtime().setPixelSize(800, 1000);
    launch();
    EXPECT_TRUE(h.logged("screen origin: 0 x 0"));
    EXPECT_EQ(screenOX, 0);
    EXPECT_EQ(screenOY, 0);
    EXPECT_DOUBLE_EQ(halfW, 160);
    EXPECT_NEAR(mothLogo->xScale(), 1.0, 1e-9);
}

/// The preload step that loads the sound `name`; 0 for none.
int stepLoading(const char* name) {
    for (int step = 1; step <= SoundPreloader::stepCount(); ++step)
        for (const SoundEntry* e : preloadStep(step))
            if (e->name == std::string_view(name)) return step;
    return 0;
}

/// The logo's eyes open with the bumper's bounce and close with the brain's
/// touches: today steps 14 and 22.
int eyesOpenAt() { return stepLoading("hazards.bumper"); }
int eyesCloseAt() { return stepLoading("brain.touch"); }

TEST_F(StartupTest, BarAndLogoFrameByFrame) {
    launch();
    ASSERT_NE(loadingProgressView, nullptr);
    EXPECT_DOUBLE_EQ(loadingProgressView->progress(), 0.1);
    const int steps = SoundPreloader::stepCount();
    ASSERT_GT(eyesOpenAt(), 0);
    ASSERT_GT(eyesCloseAt(), eyesOpenAt());
    int openFrames = 0;
    double lastProgress = 0, lastBar = 0.1;
    for (int frame = 1; frame <= steps; ++frame) {
        h.step();
        EXPECT_EQ(soundPreloader.stepsDone(), frame);
        EXPECT_GT(audioProgress, lastProgress) << "frame " << frame;
        const double bar = loadingProgressView->progress();
        EXPECT_GE(bar, lastBar) << "frame " << frame;
        EXPECT_LE(bar, kMaxBarProgress) << "frame " << frame;
        lastProgress = audioProgress;
        lastBar = bar;
        const bool open = mothLogoOpen->isVisible();
        EXPECT_EQ(open, frame >= eyesOpenAt() && frame < eyesCloseAt()) << "frame " << frame;
        openFrames += open;
        // The first two steps report less than the 0.1 of the classes' load.
        if (frame <= 2) {
            EXPECT_DOUBLE_EQ(bar, 0.1) << "frame " << frame;
        }
        if (frame == 3) {
            EXPECT_DOUBLE_EQ(bar, 0.11);
        }
        if (frame == 4) {
            EXPECT_DOUBLE_EQ(bar, 0.14);
        }
    }
    EXPECT_DOUBLE_EQ(loadingProgressView->progress(), kMaxBarProgress);  // the last step's 1 held back
    EXPECT_EQ(openFrames, eyesCloseAt() - eyesOpenAt());
    EXPECT_DOUBLE_EQ(audioProgress, 1);
    EXPECT_FALSE(loadingProgressView->removed());  // the hand-over waits 10 ms
    EXPECT_EQ(counts->created, 0);
    h.step();
    EXPECT_TRUE(loadingProgressView->removed());
    EXPECT_NEAR(loadingProgressView->progress(), 0.96, 1e-9);  // removed at that value
    EXPECT_TRUE(mothLogo->removed());
    EXPECT_TRUE(mothLogoOpen->removed());
    EXPECT_EQ(h.runtime().scenes().currentSceneName(), "mainMenu");
    h.step(60);
    EXPECT_EQ(soundPreloader.stepsDone(), steps);
    EXPECT_EQ(counts->created, 1);  // entered exactly once
    EXPECT_EQ(counts->shown, 1);
}

// The splash's frames keep the game's pace in the real loop, however fast
// the sounds load: its loading frames (27) last at least 0.9 s of wall time,
// and the open eye its frames of them (8). (A busy machine only adds time.)
TEST_F(StartupTest, TheRealLoopShowsTheSplashAtItsPace) {
    launch();
    int frames = 0, openFrames = 0;
    h.runtime().addFrameListener([&] {
        if (h.runtime().scenes().currentSceneName() == "mainMenu") return h.runtime().quit();
        ++frames;
        openFrames += mothLogoOpen && !mothLogoOpen->removed() && mothLogoOpen->isVisible();
    });
    const auto start = std::chrono::steady_clock::now();
    h.runtime().run();
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(frames, SoundPreloader::stepCount());
    EXPECT_EQ(openFrames, eyesCloseAt() - eyesOpenAt());
    EXPECT_GE(wallMs, (SoundPreloader::stepCount() - 1) * eng::Clock::kFrameMillis);
}

/// Every registry slot an entry fills, with the file it gets.
std::vector<std::pair<const SoundPtr*, std::string>> slotsOf(const SoundEntry& e) {
    std::vector<std::pair<const SoundPtr*, std::string>> slots;
    const SoundSlot slot = e.slot(sfx);
    for (size_t n = 0; n < e.files.size(); ++n) {
        if (slot.list && slot.list->size() <= n) slot.list->resize(n + 1);
        slots.emplace_back(slot.one ? slot.one : &(*slot.list)[n], e.files[n]);
    }
    return slots;
}

TEST_F(StartupTest, EachPreloadStepLoadsItsOwnGroupOfFiles) {
    ASSERT_TRUE(fs::exists(h.runtime().files().resourcePath("audio/menu/pause_pop.mp3")))
        << "the shared sounds are not baked into this build's assets";
    launch();
    // The lists get their full length first, so that their slots can be
    // watched filling step by step.
    for (const SoundEntry& e : soundTable()) slotsOf(e);
    for (int step = 1; step <= SoundPreloader::stepCount(); ++step) {
        const auto entries = preloadStep(step);
        for (const SoundEntry* e : entries)
            for (const auto& [slot, file] : slotsOf(*e)) EXPECT_EQ(*slot, nullptr) << "early: " << file;
        h.step();
        for (const SoundEntry* e : entries) {
            for (const auto& [slot, file] : slotsOf(*e)) {
                ASSERT_NE(*slot, nullptr) << "step " << step << ": " << e->name << " " << file;
                EXPECT_EQ((*slot)->path(), file) << "step " << step << ": " << e->name;
            }
        }
    }
    for (const SoundEntry& e : soundTable()) {
        const SoundSlot slot = e.slot(sfx);
        if (slot.list) {
            EXPECT_EQ(slot.list->size(), e.files.size()) << e.name << ": loaded past its files";
        }
        // The kinds load their own per level.
        if (e.load == SoundLoad::WithItsKind) {
            for (const auto& [s, file] : slotsOf(e)) EXPECT_EQ(*s, nullptr) << e.name << " " << file;
        }
    }
    EXPECT_FALSE(h.logged("audio: cannot load sound"));
}

TEST_F(StartupTest, LoadClassesInitialisesCataloguesBeforeTheSave) {
    savedData = SaveRecord{};
    bonusDB.bonuses.clear();
    addClassBinder(initializeCatalogues);  // as registerGame adds it
    launch();
    EXPECT_EQ(bonusDB.size(), 8);
    EXPECT_EQ(savedData.bonusesOwned.size(), 8u);  // filled over the catalogue's range
    EXPECT_TRUE(savedData.level(1, 1)->unlocked);
}

TEST_F(StartupTest, StoredMutesOutlastTheLaunchVolumes) {
    // The channel set-up comes before the save load, so the stored mutes win.
    writeFile(docs(kSaveFileName), R"({"hatsOwned": [1, 19], "hatEquipped": 1, "hasRatedApp": false,
        "sfxMuted": true, "musicMuted": true})");
    launch();
    h.step(SoundPreloader::stepCount() + 1);
    ASSERT_EQ(h.runtime().scenes().currentSceneName(), "mainMenu");
    for (int ch = 1; ch <= 32; ++ch) EXPECT_EQ(mixer->volume(ch), 0.0f) << ch;
    const auto& lines = h.lines();
    const auto at = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) - lines.begin(); };
    EXPECT_LT(at("loading classes..."), at("muting channel 2"));
    EXPECT_LT(at("muting channel 1"), at("loaded classes at 0"));
}

TEST_F(StartupTest, LowMemoryIsHandledOnlyAfterTheHandOver) {
    struct Plain : eng::Scene {};
    h.runtime().scenes().registerScene("worldSelectMenu", [] { return std::make_shared<Plain>(); });
    launch();
    h.step(5);
    h.runtime().raiseMemoryWarning();
    EXPECT_FALSE(h.logged("MEMORY WARNING!"));
    h.step(SoundPreloader::stepCount());
    ASSERT_EQ(h.runtime().scenes().currentSceneName(), "mainMenu");
    h.runtime().scenes().loadScene("worldSelectMenu");
    ASSERT_TRUE(h.runtime().scenes().isBuilt("worldSelectMenu"));
    h.clearLines();
    h.runtime().raiseMemoryWarning();
    ASSERT_GE(h.lines().size(), 3u);
    EXPECT_EQ(h.lines()[0], "MEMORY WARNING!");
    EXPECT_TRUE(h.lines()[1].starts_with("texture used: "));
    EXPECT_TRUE(h.lines()[1].ends_with(" mb"));
    EXPECT_TRUE(h.lines()[2].ends_with(" kb"));
    EXPECT_FALSE(h.runtime().scenes().isBuilt("worldSelectMenu"));
    EXPECT_TRUE(h.runtime().scenes().isBuilt("mainMenu"));  // the scene on screen stays
}

TEST_F(StartupTest, WatermarkShowsAboveTheSplashAndGoesBehindAtTheHandOver) {
    writeFile(docs(kSaveFileName), R"({"hatsOwned": [1, 19], "hatEquipped": 1, "pressWatermark": true})");
    launch();
    ASSERT_NE(pressWatermark, nullptr);
    auto stage = h.runtime().stage();
    EXPECT_GT(stage->indexOf(pressWatermark.get()), stage->indexOf(loadingProgressView.get()));
    h.step(SoundPreloader::stepCount() + 1);
    EXPECT_EQ(stage->indexOf(pressWatermark.get()), 0);
    EXPECT_FALSE(pressWatermark->removed());
}

TEST_F(StartupTest, NoWatermarkWithoutTheField) {
    launch();
    EXPECT_EQ(pressWatermark, nullptr);
}

} // namespace
} // namespace game
