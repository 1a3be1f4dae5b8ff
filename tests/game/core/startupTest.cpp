// The launch on the virtual clock: its console lines in order, the bar and
// the blinking logo frame by frame, the registry filled by the preloader,
// the hand-over to the title menu and the low-memory handler.

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/scene/sceneManager.h"
#include "game/catalogues/catalogues.h"
#include "game/core/classes.h"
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
    h.step(28);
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

TEST_F(StartupTest, BarAndLogoFrameByFrame) {
    launch();
    ASSERT_NE(loadingProgressView, nullptr);
    EXPECT_DOUBLE_EQ(loadingProgressView->progress(), 0.1);
    const double expected[] = {0.1,  0.1,  0.11, 0.14, 0.18, 0.22, 0.26, 0.3,  0.33, 0.37, 0.41, 0.44, 0.48, 0.52,
                               0.56, 0.59, 0.63, 0.67, 0.7,  0.74, 0.78, 0.82, 0.85, 0.89, 0.93, 0.96, 0.96};
    int openFrames = 0;
    for (int frame = 1; frame <= SoundPreloader::kSteps; ++frame) {
        h.step();
        EXPECT_EQ(soundPreloader.stepsDone(), frame);
        EXPECT_NEAR(loadingProgressView->progress(), expected[frame - 1], 1e-9) << "frame " << frame;
        const bool open = mothLogoOpen->isVisible();
        EXPECT_EQ(open, frame >= 14 && frame <= 21) << "frame " << frame;
        openFrames += open;
    }
    EXPECT_EQ(openFrames, 8);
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
    EXPECT_EQ(soundPreloader.stepsDone(), SoundPreloader::kSteps);
    EXPECT_EQ(counts->created, 1);  // entered exactly once
    EXPECT_EQ(counts->shown, 1);
}

// The splash's frames keep the game's pace in the real loop, however fast
// the sounds load: its 27 loading frames last at least 0.9 s of wall time,
// and the open eye its 8 frames of them. (A busy machine only adds time.)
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
    EXPECT_GE(frames, SoundPreloader::kSteps);
    EXPECT_EQ(openFrames, 8);
    EXPECT_GE(wallMs, (SoundPreloader::kSteps - 1) * eng::Clock::kFrameMillis);
}

/// The registry slots each preload step fills, with their files.
struct PreloadGroup {
    std::vector<std::pair<const SoundPtr*, const char*>> slots;
};

std::vector<PreloadGroup> preloadTable() {
    auto& m = sfx.menu;
    auto& b = sfx.brain;
    auto& z = sfx.hazards;
    return {
        {{{&m.pause.touch01, "audio/menu/pause_pop.mp3"}}},
        {{{&m.levelSelect.touch01, "audio/menu/Menu_Level_Touch_03.mp3"},
          {&m.levelSelect.unlock, "audio/menu/Menu_Level_Unlock_03.mp3"}}},
        {{{&m.theLab.purchase, "audio/menu/theLab/Lab_Purchase.mp3"},
          {&m.theLab.touch01, "audio/menu/theLab/Lab_Touch_01.mp3"},
          {&m.theLab.touch02, "audio/menu/theLab/Lab_Touch_02.mp3"},
          {&m.theLab.squee, "audio/menu/squee.mp3"}}},
        {{{&m.worldSelect.enterWorld[0], "audio/menu/worldSelect/Menu_World01_Touch.mp3"},
          {&m.worldSelect.enterWorld[1], "audio/menu/worldSelect/Menu_World02_Touch.mp3"},
          {&m.worldSelect.enterWorld[2], "audio/menu/worldSelect/Menu_World03_Touch.mp3"},
          {&m.worldSelect.enterWorld[3], "audio/menu/worldSelect/Menu_World04_Touch.mp3"}}},
        {{{&m.meatGrinder.cranking, "audio/menu/meatgrinder_01.mp3"}}},
        {{{&m.meatGrinder.coins, "audio/menu/coins_Preloop_001.mp3"}}},
        {{{&m.meatGrinder.stars[0], "audio/menu/star_01.mp3"},
          {&m.meatGrinder.stars[1], "audio/menu/star_02.mp3"},
          {&m.meatGrinder.stars[2], "audio/menu/star_03.mp3"}}},
        {{{&sfx.breaking.glass[0], "audio/breaking/Glass_01.mp3"}, {&sfx.breaking.glass[1], "audio/breaking/Glass_02.mp3"}}},
        {{{&sfx.breaking.metal[0], "audio/breaking/Metal_Trash_01.mp3"},
          {&sfx.breaking.metal[1], "audio/breaking/Metal_Trash_02.mp3"}}},
        {{{&sfx.breaking.snow, "audio/breaking/Snow_Poof_01.mp3"}}},
        {{{&sfx.breaking.wood[0], "audio/breaking/Wood_01.mp3"}, {&sfx.breaking.wood[1], "audio/breaking/Wood_02.mp3"}}},
        {{{&z.saw, "audio/hazards/BandSaw_01a.mp3"}}},
        {{{&z.sawImpact, "audio/hazards/BandSaw_Impact_01.mp3"}}},
        {{{&z.bumper, "audio/hazards/Bumper_Bounce_01.mp3"}}},
        {{{&z.electroBarrier, "audio/hazards/Electro_Barrier_01.mp3"}}},
        {{{&z.electroBarrierImpact[0], "audio/hazards/Electro_Barrier_Impact_01.mp3"},
          {&z.electroBarrierImpact[1], "audio/hazards/Electro_Barrier_Impact_02.mp3"}}},
        {{{&z.toxicBubble, "audio/hazards/Toxic_Bubble_01.mp3"}}},
        {{{&z.toxicSizzle, "audio/hazards/Toxic_Sizzle_01.mp3"}}},
        {{{&b.death[0], "audio/brain/Brain_Death_001.mp3"},
          {&b.death[1], "audio/brain/Brain_Death_002.mp3"},
          {&b.death[2], "audio/brain/Brain_Death_003.mp3"}}},
        {{{&b.victory[0], "audio/brain/Brain_Taunt_003.mp3"},
          {&b.victory[1], "audio/brain/Brain_Taunt_009.mp3"},
          {&b.victory[2], "audio/brain/Brain_Taunt_010.mp3"},
          {&b.victory[3], "audio/brain/Brain_Taunt_011.mp3"}}},
        {{{&b.stretch[0], "audio/brain/Brain_Stretch_01.mp3"},
          {&b.stretch[1], "audio/brain/Brain_Stretch_02.mp3"},
          {&b.stretch[2], "audio/brain/Brain_Stretch_03.mp3"}}},
        {{{&b.touch[0], "audio/brain/Brain_Touch_01.mp3"}, {&b.touch[1], "audio/brain/Brain_Touch_02.mp3"}}},
        {{{&b.snap, "audio/brain/stretch_snap_02.mp3"}}},
        {{{&b.ricochet, "audio/brain/Brain_Ricochet_01.mp3"}}},
        {{{&b.rattle, "audio/brain/Brain_Maracas_01.mp3"}}},
        {{{&sfx.zombies.dizzy, "audio/zombies/dizzy.mp3"}}},
        {{{&sfx.zombies.chomp[0], "audio/zombies/chomping/Zombie_Chomp_03.mp3"},
          {&sfx.zombies.chomp[1], "audio/zombies/chomping/Zombie_Chomp_04.mp3"},
          {&sfx.zombies.chomp[2], "audio/zombies/chomping/Zombie_Chomp_05.mp3"},
          {&sfx.zombies.chomp[3], "audio/zombies/chomping/Zombie_Chomp_06.mp3"},
          {&sfx.zombies.chomp[4], "audio/zombies/chomping/Zombie_Chomp_07.mp3"},
          {&sfx.zombies.chomp[5], "audio/zombies/chomping/Zombie_Chomp_08.mp3"}}},
    };
}

TEST_F(StartupTest, EachPreloadStepLoadsItsOwnGroupOfFiles) {
    ASSERT_TRUE(fs::exists(h.runtime().files().resourcePath("audio/menu/pause_pop.mp3")))
        << "the shared sounds are not baked into this build's assets";
    launch();
    // The lists have their full length from the start, so their slots can be
    // watched filling step by step; the kinds' own branches stay empty.
    sfx.menu.worldSelect.enterWorld.resize(4);
    sfx.menu.meatGrinder.stars.resize(3);
    sfx.breaking.glass.resize(2);
    sfx.breaking.metal.resize(2);
    sfx.breaking.wood.resize(2);
    sfx.hazards.electroBarrierImpact.resize(2);
    sfx.brain.death.resize(3);
    sfx.brain.victory.resize(4);
    sfx.brain.stretch.resize(3);
    sfx.brain.touch.resize(2);
    sfx.zombies.chomp.resize(6);
    const auto table = preloadTable();
    ASSERT_EQ(table.size(), static_cast<size_t>(SoundPreloader::kSteps));
    for (size_t step = 0; step < table.size(); ++step) {
        for (const auto& [slot, file] : table[step].slots) EXPECT_EQ(*slot, nullptr) << "early: " << file;
        h.step();
        for (const auto& [slot, file] : table[step].slots) {
            ASSERT_NE(*slot, nullptr) << "step " << step + 1 << ": " << file;
            EXPECT_EQ((*slot)->path(), file) << "step " << step + 1;
        }
    }
    EXPECT_EQ(sfx.zombies.chomp.size(), 6u);  // nothing loaded past the lists' ends
    EXPECT_EQ(sfx.brain.victory.size(), 4u);
    EXPECT_TRUE(sfx.zombies.normal.chase.empty());  // the kinds load their own per level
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
    h.step(SoundPreloader::kSteps + 1);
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
    h.step(30);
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
    h.step(28);
    EXPECT_EQ(stage->indexOf(pressWatermark.get()), 0);
    EXPECT_FALSE(pressWatermark->removed());
}

TEST_F(StartupTest, NoWatermarkWithoutTheField) {
    launch();
    EXPECT_EQ(pressWatermark, nullptr);
}

} // namespace
} // namespace game
