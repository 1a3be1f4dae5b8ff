// The launch on the virtual clock: its console lines in order, the bar and
// the blinking logo frame by frame, the registry filled by the preloader,
// the hand-over to the title menu and the low-memory handler.

#include <filesystem>

#include "engine/scene/sceneManager.h"
#include "game/catalogues/hatDB.h"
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
                // Only the Did phase counts, so one complete entrance adds one to shown however
                // many phases are reported.
                if (e.phase == eng::ScenePhase::Did) ++counts->shown;
            }
        };
        // The factory captures this shared pointer by value instead of the fixture itself, so each
        // menu it builds adds to the same counters, and those stay alive as long as the factory or
        // a scene holds them.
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
    // 27 preload frames plus one for the hand-over, which prints the last wanted line.
    h.step(28);
    std::vector<std::string> wanted = {
        "scale factor: 2", "running on tall device: false", "screen: 320 x 480", "screen origin: 0 x 0",
        "finished first pass main", "loading classes...", "loaded classes at 0", "going to main menu",
    };
    // Matches a subsequence: at moves on only when a line equals the next wanted one, and other
    // output in between is ignored. If "loading classes..." came before "finished first pass
    // main", at would stop at 5 and the message would name "loading classes...".
    size_t at = 0;
    for (const auto& line : h.lines())
        if (at < wanted.size() && line == wanted[at]) ++at;
    EXPECT_EQ(at, wanted.size()) << "missing or out of order: " << (at < wanted.size() ? wanted[at] : "");
    const auto mem = linesWith("Texture memory used: ");
    ASSERT_EQ(mem.size(), 1u);
    EXPECT_TRUE(mem[0].ends_with(" mb"));
}

TEST_F(StartupTest, LetterboxedScreenGivesNegativeOrigin) {
    // 800 by 1000 pixels: content drawn at 2.083, bars of 32 points left and
    // right, none above (where the arithmetic leaves a speck of 1e-14).
    h.runtime().setPixelSize(800, 1000);
    // The pixel size has to be set before this call. The height decides the scale: 1000 / 480 =
    // 2.083, so the window is 800 / 2.083 = 384 points wide. The 64 points beyond the content's
    // 320 split into 32 on either side, hence the origin of -32 and the logo's scale of 1.2.
    launch();
    EXPECT_TRUE(h.logged("screen origin: -32 x 0"));
    EXPECT_DOUBLE_EQ(screenOX, -32);
    // An exact comparison, so a leftover of 1e-14 in the stored origin fails it.
    EXPECT_EQ(screenOY, 0);
    // Half of the 320 points of content, not of the 384 points of window.
    EXPECT_DOUBLE_EQ(halfW, 160);
    // The logo covers the whole screen, margins included.
    EXPECT_NEAR(mothLogo->xScale(), 384.0 / 320.0, 1e-9);
}

TEST_F(StartupTest, BarAndLogoFrameByFrame) {
    launch();
    ASSERT_NE(loadingProgressView, nullptr);
    EXPECT_DOUBLE_EQ(loadingProgressView->progress(), 0.1);
    // One entry per preload frame, read at frame - 1, so the table must be at least kSteps long.
    // The bar stays at the launch's 0.1 for two frames and ends on 0.96 twice, although
    // audioProgress reaches 1.
    const double expected[] = {0.1,  0.1,  0.11, 0.14, 0.18, 0.22, 0.26, 0.3,  0.33, 0.37, 0.41, 0.44, 0.48, 0.52,
                               0.56, 0.59, 0.63, 0.67, 0.7,  0.74, 0.78, 0.82, 0.85, 0.89, 0.93, 0.96, 0.96};
    int openFrames = 0;
    for (int frame = 1; frame <= SoundPreloader::kSteps; ++frame) {
        h.step();
        // Exactly one preload step runs per frame; two in one frame would skip a state of the bar
        // or the logo.
        EXPECT_EQ(soundPreloader.stepsDone(), frame);
        EXPECT_NEAR(loadingProgressView->progress(), expected[frame - 1], 1e-9) << "frame " << frame;
        const bool open = mothLogoOpen->isVisible();
        // Frames 14 to 21 inclusive make the 8 open frames expected below.
        EXPECT_EQ(open, frame >= 14 && frame <= 21) << "frame " << frame;
        openFrames += open;
    }
    EXPECT_EQ(openFrames, 8);
    EXPECT_DOUBLE_EQ(audioProgress, 1);
    EXPECT_FALSE(loadingProgressView->removed());  // the hand-over waits 10 ms
    EXPECT_EQ(counts->created, 0);
    // One frame of the virtual clock lasts longer than the 10 ms wait, so a single step is enough
    // for the hand-over.
    h.step();
    EXPECT_TRUE(loadingProgressView->removed());
    EXPECT_NEAR(loadingProgressView->progress(), 0.96, 1e-9);  // removed at that value
    EXPECT_TRUE(mothLogo->removed());
    EXPECT_TRUE(mothLogoOpen->removed());
    EXPECT_EQ(h.runtime().scenes().currentSceneName(), "mainMenu");
    // Sixty further frames show that neither the preloader nor the hand-over runs a second time.
    h.step(60);
    EXPECT_EQ(soundPreloader.stepsDone(), SoundPreloader::kSteps);
    EXPECT_EQ(counts->created, 1);  // entered exactly once
    EXPECT_EQ(counts->shown, 1);
}

TEST_F(StartupTest, PreloaderFillsTheRegistryLayout) {
    launch();
    h.step(SoundPreloader::kSteps);
    // The list sizes are checked whether or not the sound files exist; the slots further down only
    // where the file is present. The check of chomp[5] relies on the list having its six entries.
    EXPECT_EQ(sfx.menu.worldSelect.enterWorld.size(), 4u);
    EXPECT_EQ(sfx.menu.meatGrinder.stars.size(), 3u);
    EXPECT_EQ(sfx.breaking.glass.size(), 2u);
    EXPECT_EQ(sfx.brain.victory.size(), 4u);
    EXPECT_EQ(sfx.zombies.chomp.size(), 6u);
    EXPECT_TRUE(sfx.zombies.normal.chase.empty());  // the kinds load their own per level
    // Every shared sound that was baked into the asset folder is loaded.
    const std::pair<const SoundPtr*, const char*> checks[] = {
        {&sfx.menu.pause.touch01, "audio/menu/pause_pop.mp3"},
        {&sfx.brain.rattle, "audio/brain/Brain_Maracas_01.mp3"},
        {&sfx.zombies.chomp[5], "audio/zombies/chomping/Zombie_Chomp_08.mp3"},
        {&sfx.hazards.electroBarrierImpact[1], "audio/hazards/Electro_Barrier_Impact_02.mp3"},
    };
    // A file absent from the assets is passed over, so this loop proves nothing about it.
    for (const auto& [slot, file] : checks)
        if (fs::exists(h.runtime().files().resourcePath(file))) {
            EXPECT_NE(*slot, nullptr) << file;
        }
}

TEST_F(StartupTest, LoadClassesInitialisesCataloguesBeforeTheSave) {
    savedData = SaveRecord{};
    // Catalogue and save are globals, so both are emptied first; the eight entries found
    // afterwards can then only come from the launch.
    bonusDB.bonuses.clear();
    launch();
    EXPECT_EQ(bonusDB.size(), 8);
    EXPECT_EQ(savedData.bonusesOwned.size(), 8u);  // filled over the catalogue's range
    EXPECT_TRUE(savedData.level(1, 1)->unlocked);
}

TEST_F(StartupTest, LowMemoryIsHandledOnlyAfterTheHandOver) {
    struct Plain : eng::Scene {};
    h.runtime().scenes().registerScene("worldSelectMenu", [] { return std::make_shared<Plain>(); });
    launch();
    // Five frames leave the preloader in the middle of its work, when a warning must print
    // nothing.
    h.step(5);
    h.runtime().raiseMemoryWarning();
    EXPECT_FALSE(h.logged("MEMORY WARNING!"));
    // 5 + 30 frames go past the 28 that the launch needs to reach the menu.
    h.step(30);
    ASSERT_EQ(h.runtime().scenes().currentSceneName(), "mainMenu");
    // Builds a second scene without showing it, which gives the handler something to release.
    h.runtime().scenes().loadScene("worldSelectMenu");
    ASSERT_TRUE(h.runtime().scenes().isBuilt("worldSelectMenu"));
    // Cleared so that index 0 below is the first line printed by the handler.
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
    // The save must be on disk before the launch, which reads the field from it.
    writeFile(docs(kSaveFileName), R"({"hatsOwned": [1, 19], "hatEquipped": 1, "pressWatermark": true})");
    launch();
    ASSERT_NE(pressWatermark, nullptr);
    auto stage = h.runtime().stage();
    // A higher index on the stage is drawn later and so lies on top; index 0 after the hand-over
    // is the very back.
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
