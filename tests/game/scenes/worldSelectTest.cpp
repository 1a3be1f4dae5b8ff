// The world carousel: panels lit by unlocks, snapping, the focused-only taps,
// the hat notice on entry and the credits panel.

#include "furnitureFixture.h"

#include "engine/render/texture.h"
#include "game/art/sheetLibrary.h"
#include "game/scenes/worldSelectMenu.h"

#include <SDL2/SDL.h>

namespace game::testing {
namespace {

class WorldSelectTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        registerWorldSelectMenu();
        standIn("levelSelectMenu");
    }
    // The cast is unchecked, so call this only after the carousel has been entered.
    WorldSelectMenu& carousel() {
        return *std::static_pointer_cast<WorldSelectMenu>(scenes().getScene(kWorldSelectScene));
    }
    /// Taps panel k where it stands on screen now.
    void tapPanel(int k) {
        // A panel's x is counted within the scrolled content, so the scroll offset is added to get
        // the screen position. With panel k snapped the offset is halfW - p.x, and the sum is
        // halfW, the middle.
        const auto& p = carousel().panel(k);
        const double x = p.x + carousel().carousel()->contentPosition().x;
        h.tap(x, screenOY + p.image->y() - 40);
    }
};

TEST_F(WorldSelectTest, PanelsAreLitByTheUnlocksOfLevelOne) {
    // World 3 is opened while world 2 stays shut, which shows that each panel follows its own
    // first level and not the furthest world reached.
    savedData.level(3, 1)->unlocked = true;
    go(kWorldSelectScene);
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        const bool open = k == 1 || k == 3;
        EXPECT_FLOAT_EQ(carousel().panel(k).image->fillColor().r, open ? 1.0f : kGreyTint);
        EXPECT_EQ(carousel().panel(k).lock->isVisible(), !open);
    }
}

// The coming-soon panel is always locked: its words stand clear of the lock,
// which is centred on the panel at its first scale and stays there as the
// focused panel grows from its foot. Read from the panel's own pixels (its
// words are white), unfocused and focused.
TEST_F(WorldSelectTest, TheComingSoonLockCoversNoWord) {
    const art::SheetInfo* info = art::SheetLibrary::shared().get("art.menu.worldSelect.worlds");
    const auto& r = info->getSheet()["frames"][*info->getFrameIndex("WS-CS") - 1];
    for (int world : {1, 5}) {
        SCOPED_TRACE(world == 5 ? "focused" : "unfocused");
        savedData.nextLevel = {world, 1};  // world 5 centres the coming-soon panel
        scenes().removeScene(kWorldSelectScene);
        go(kWorldSelectScene);
        h.stepMillis(1500);
        const auto& p = carousel().panel(5);
        ASSERT_TRUE(p.lock->isVisible());
        const auto& tex = p.image->texture();
        ASSERT_NE(tex, nullptr);
        const double scale = tex->width / static_cast<double>(info->contentWidth());
        const eng::Rect panel = p.image->contentBounds(), lock = p.lock->contentBounds();
        int white = 0;
        for (double y = lock.yMin; y < lock.yMax; y += 0.5)
            for (double x = lock.xMin; x < lock.xMax; x += 0.5) {
                const double fx = (x - panel.xMin) / panel.width(), fy = (y - panel.yMin) / panel.height();
                const int tx = static_cast<int>((r["x"].get<int>() + fx * r["width"].get<int>()) * scale);
                const int ty = static_cast<int>((r["y"].get<int>() + fy * r["height"].get<int>()) * scale);
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(tex->surface->pixels) +
                                                                    ty * tex->surface->pitch);
                const uint32_t c = row[tx];
                white += (c >> 24) > 200 && ((c >> 16) & 255) > 230 && ((c >> 8) & 255) > 230 && (c & 255) > 230;
            }
        EXPECT_EQ(white, 0) << "white texels of the panel's words under its lock";
    }
}

TEST_F(WorldSelectTest, EntryClearsOtherScenesSnapsToTheNextWorldAndAsksForTrackOne) {
    // Builds the grid without going to it, so that there is something for the entry to clear. This
    // is recorded as an opening too, hence the clear that follows.
    scenes().loadScene("levelSelectMenu", {{"world", 2}});
    opened().clear();
    savedData.nextLevel = {5, 1};  // after 4-12: the coming-soon panel
    go(kWorldSelectScene);
    EXPECT_FALSE(scenes().isBuilt("levelSelectMenu"));
    EXPECT_EQ(carousel().focus(), 5);
    EXPECT_EQ(currentMusic, musicTracks::track01);
    // The focus is set on entry, but the content needs time to slide there.
    h.stepMillis(300);
    EXPECT_NEAR(carousel().carousel()->contentPosition().x, halfW - carousel().panel(5).x, 1e-6);
    EXPECT_DOUBLE_EQ(carousel().panel(5).dot->alpha(), 1);
    EXPECT_DOUBLE_EQ(carousel().panel(4).dot->alpha(), 0.5);
    tapPanel(5);  // coming soon: nothing
    EXPECT_TRUE(openedAs("levelSelectMenu").empty());
    EXPECT_TRUE(openedAs("level").empty());
}

TEST_F(WorldSelectTest, OnlyTheFocusedPanelActsAndOpensItsGrid) {
    go(kWorldSelectScene);
    h.stepMillis(300);
    ASSERT_EQ(carousel().focus(), 1);
    // Dragged partway, without a release: panel 2 shows at the right, unfocused.
    carousel().carousel()->scrollToPosition(halfW - carousel().panel(1).x - 100, 0, 0);
    h.step();
    tapPanel(2);
    EXPECT_TRUE(h.logged("stop trying to break the menu!"));
    EXPECT_TRUE(openedAs("levelSelectMenu").empty());
    // Names the world outright, so the focus returns to panel 1 wherever the drag left the
    // content.
    carousel().snapToWorld("ended", 1, 0);
    h.step();
    tapPanel(1);
    EXPECT_TRUE(h.logged("selected focused button"));
    const auto grids = openedAs("levelSelectMenu");
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids[0].params, (nlohmann::json{{"world", 1}}));
    const auto sound = started("Menu_World01_Touch");
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_EQ(sound[0].channel, audioChannels.ui);
}

// Nothing is unlocked beforehand: the credits panel opens whatever the progress.
TEST_F(WorldSelectTest, CreditsPanelOpensTheCreditsLevel) {
    go(kWorldSelectScene);
    carousel().snapToWorld("ended", 6, 0);
    h.step();
    tapPanel(6);
    const auto levels = openedAs("level");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].params, (nlohmann::json{{"world", 1}, {"level", 0}, {"isCredits", true}}));
    EXPECT_EQ(started("Glass_01").size(), 1u);
}

TEST_F(WorldSelectTest, ReleaseHalfwayFocusesTheLeftPanelAndADragStopsThePulse) {
    go(kWorldSelectScene);
    h.stepMillis(300);
    auto& c = carousel();
    // The point midway is equally far from panels 2 and 3, so the result shows which one wins a
    // tie.
    const double between = (c.panel(2).x + c.panel(3).x) / 2;
    c.carousel()->scrollToPosition(halfW - between, 0, 0);
    c.snapToWorld("ended");
    EXPECT_EQ(c.focus(), 2);
    h.stepMillis(400);
    // The pulse must be running here, or the checks after the drag would pass without proving
    // anything.
    ASSERT_TRUE(c.panel(2).isToonTowning);
    c.snapToWorld("began");
    EXPECT_FALSE(c.panel(2).isToonTowning);
    EXPECT_FALSE(c.panel(2).hasToonSave);
}

// A touch that lands at any frame of a slide, the entry's or a panel
// change's, on the panels or beside them, must leave a panel centred that
// answers a tap (unless it was itself a tap that opened the focused world).
// A press lost with the window's focus ends without a release.
TEST_F(WorldSelectTest, ATouchDuringASlideLeavesAPanelCentredThatAnswers) {
    enum class Kind { Tap, Drag, Lost };
    struct Touch {
        const char* name;
        Kind kind;
        bool onPanels;
        double dx = 0;
    };
    const Touch touches[] = {
        {"tap on the panels", Kind::Tap, true},
        {"tap beside them", Kind::Tap, false},
        {"nudge within the tap slop", Kind::Drag, true, 4},
        {"short drag left", Kind::Drag, true, -30},
        {"short drag right beside", Kind::Drag, false, 30},
        {"press lost to the window", Kind::Lost, false},
    };
    // The entry slides for 200 ms from where no panel shows, a panel change
    // for 300 ms: 6 and 9 frames.
    struct Slide {
        const char* name;
        bool entry;
        int frames;
    };
    const Slide slides[] = {{"entry", true, 6}, {"panel change", false, 9}};
    for (const Slide& slide : slides)
        for (const Touch& t : touches)
            for (int f = 0; f <= slide.frames; ++f) {
                SCOPED_TRACE(std::string(slide.name) + ", " + t.name + ", frame " + std::to_string(f));
                if (slide.entry) {  // a fresh carousel: its content starts at 0
                    go("dummyScene");
                    scenes().removeScene(kWorldSelectScene);
                }
                scenes().finishTransitions();  // of a grid the last round opened
                if (scenes().currentSceneName() != kWorldSelectScene) go(kWorldSelectScene);
                auto& c = carousel();
                const double row = screenOY + c.panel(1).image->y() - 40;
                if (!slide.entry) {
                    c.snapToWorld("ended", 1, 0);
                    h.step();
                    h.drag(halfW + 75, row, halfW - 75, row);  // past halfway to panel 2
                    ASSERT_EQ(c.focus(), 2);
                }
                opened().clear();
                h.step(f);
                const double y = t.onPanels ? row : screenOY + 20;
                switch (t.kind) {
                case Kind::Tap: h.tap(halfW, y); break;
                case Kind::Drag: h.drag(halfW, y, halfW + t.dx, y, 2); break;
                case Kind::Lost:
                    h.touch(eng::TouchPhase::Began, halfW, y);
                    h.runtime().input().injectFocusLost();
                    h.step();
                    break;
                }
                h.stepMillis(400);  // past the longest slide
                if (!openedAs("levelSelectMenu").empty()) continue;
                EXPECT_NEAR(c.carousel()->contentPosition().x, halfW - c.panel(c.focus()).x, 1e-6);
                h.tap(halfW, row);
                EXPECT_EQ(openedAs("levelSelectMenu").size(), 1u);
            }
}

TEST_F(WorldSelectTest, NewHatsAreAnnouncedOneNoticeAtATime) {
    // The larger number stands first, so the notices are seen to follow the list and not the order
    // of the ids.
    recentlyUnlocked.hats = {27, 2};
    go(kWorldSelectScene);
    ASSERT_EQ(openedAs("notification").size(), 1u);
    EXPECT_EQ(openedAs("notification")[0].params,
              (nlohmann::json{{"messageType", "unlockedHat"}, {"unlockedHat", 27}}));
    // The shown hat is taken off before the overlay closes, so that the carousel finds 2 at the
    // front when it looks again.
    recentlyUnlocked.hats.erase(recentlyUnlocked.hats.begin());
    closeOverlay();
    h.step();
    ASSERT_EQ(openedAs("notification").size(), 2u);
    EXPECT_EQ(openedAs("notification")[1].params["unlockedHat"], 2);
}

} // namespace
} // namespace game::testing
