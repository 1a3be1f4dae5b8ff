#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/factories.h"
#include "engine/testing/harness.h"
#include "engine/widgets/scrollView.h"

using namespace eng;
using eng::testing::Harness;

namespace {
// An upright list: a 320 by 200 window at y 100 over content 1000 high,
// with one tappable row at the top of the content and one below the window.
struct ListFixture {
    Harness h;
    ScrollViewPtr view;
    RectPtr topRow, hiddenRow;
    int topTaps = 0, hiddenTaps = 0;
    std::vector<std::string> phases;

    explicit ListFixture(double friction = 0.9) {
        ScrollViewOptions o;
        o.left = 0;
        o.top = 100;
        o.width = 320;
        o.height = 200;
        o.scrollHeight = 1000;
        o.horizontalScrollDisabled = true;
        o.friction = friction;
        o.listener = [this](ScrollEvent& e) { phases.push_back(e.phase); };
        view = ScrollView::create(nullptr, o);
        topRow = display::newRect(view->content(), 160, 50, 300, 40);
        topRow->addTapListener([this](TapEvent&) { ++topTaps; return true; });
        hiddenRow = display::newRect(view->content(), 160, 250, 300, 40);  // 350 on screen: outside the window
        hiddenRow->addTapListener([this](TapEvent&) { ++hiddenTaps; return true; });
    }
    double y() const { return view->contentPosition().y; }
};
} // namespace

TEST(ScrollView, TellsATapFromADrag) {
    ListFixture f;
    // A touch that wobbles less than the tap slop is a tap for the row.
    f.h.touch(TouchPhase::Began, 160, 150);
    f.h.touch(TouchPhase::Moved, 162, 146);
    f.h.touch(TouchPhase::Ended, 162, 146);
    EXPECT_EQ(f.topTaps, 1);
    EXPECT_TRUE(f.phases.empty());
    EXPECT_DOUBLE_EQ(f.y(), 0);

    // A drag moves the content, tells the listener and taps nothing.
    f.h.drag(160, 160, 160, 100, 4);
    EXPECT_EQ(f.topTaps, 1);
    ASSERT_GE(f.phases.size(), 3u);
    EXPECT_EQ(f.phases.front(), "began");
    EXPECT_EQ(f.phases[1], "moved");
    EXPECT_EQ(f.phases.back(), "ended");
    EXPECT_LE(f.y(), -50);
    EXPECT_FALSE(f.view->isDragging());
}

TEST(ScrollView, ClipsTouchesToItsWindow) {
    ListFixture f;
    f.h.tap(160, 350);  // the hidden row lies here, below the window
    EXPECT_EQ(f.hiddenTaps, 0);
    // Scrolled into the window, the same row takes the tap.
    f.view->scrollToPosition(0, -200, 0);
    f.h.tap(160, 150);
    EXPECT_EQ(f.hiddenTaps, 1);
    EXPECT_EQ(f.topTaps, 0);
}

TEST(ScrollView, GlidesWithFrictionAndStopsWithout) {
    const struct { double friction; double glide; } cases[] = {{0.0, 0}, {0.9, 270}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.friction);
        ListFixture f(c.friction);
        // 30 points a frame upwards, released without a pause.
        f.h.touch(TouchPhase::Began, 160, 280);
        for (double y = 250; y >= 160; y -= 30) f.h.touch(TouchPhase::Moved, 160, y);
        EXPECT_DOUBLE_EQ(f.y(), -120);
        f.h.touch(TouchPhase::Ended, 160, 160);
        EXPECT_EQ(f.view->isMoving(), c.glide > 0);
        f.h.step(120);
        EXPECT_FALSE(f.view->isMoving());
        // 30 a frame decaying by 0.9 each frame sums to 30 * 9 = 270;
        // friction 0 keeps no momentum at all.
        EXPECT_NEAR(f.y(), -120 - c.glide, 2);
    }
}

TEST(ScrollView, GlideStopsAtTheContentsEnd) {
    ListFixture f(0.99);
    f.h.drag(160, 290, 160, 110, 3);  // 60 a frame: would glide far past the end
    f.h.step(200);
    EXPECT_DOUBLE_EQ(f.y(), 200 - 1000);
    EXPECT_FALSE(f.view->isMoving());
}

TEST(ScrollView, ScrollsToAPositionOverTime) {
    Harness h;
    ScrollViewOptions o;
    o.width = 320;
    o.height = 480;
    o.scrollWidth = 1838;
    o.verticalScrollDisabled = true;
    o.friction = 0;
    auto view = ScrollView::create(nullptr, o);

    view->scrollToPosition(-375, 0, 300);
    h.step(4);
    const double midway = view->contentPosition().x;
    EXPECT_LT(midway, 0);
    EXPECT_GT(midway, -375);
    h.step(5);  // 300 ms in all
    EXPECT_DOUBLE_EQ(view->contentPosition().x, -375);
    EXPECT_FALSE(view->isMoving());
    EXPECT_DOUBLE_EQ(view->contentPosition().y, 0) << "the disabled axis stays put";

    view->scrollToPosition(-5000, 0, 0);
    EXPECT_DOUBLE_EQ(view->contentPosition().x, 320 - 1838) << "kept within the content";

    // A tap during a scroll holds it only while the finger is down.
    view->scrollToPosition(-375, 0, 300);
    h.step(2);
    h.tap(200, 240);
    EXPECT_TRUE(view->isMoving());
    h.step(10);
    EXPECT_DOUBLE_EQ(view->contentPosition().x, -375);

    // A drag that begins during a scroll takes over.
    view->scrollToPosition(0, 0, 1000);
    h.step(2);
    h.drag(200, 240, 100, 240, 4);
    const double dragged = view->contentPosition().x;
    h.step(40);
    EXPECT_DOUBLE_EQ(view->contentPosition().x, dragged);
}

TEST(ScrollView, TakesInContentThatGrows) {
    ListFixture f;
    f.view->scrollToPosition(0, -5000, 0);
    EXPECT_DOUBLE_EQ(f.y(), 200 - 1000);
    auto foot = display::newCircle(f.view->content(), 160, 1400, 30);  // foot at 1430
    f.view->scrollToPosition(0, -5000, 0);
    EXPECT_DOUBLE_EQ(f.y(), 200 - 1430);
    foot->removeSelf();
    f.view->scrollToPosition(0, -5000, 0);
    EXPECT_DOUBLE_EQ(f.y(), 200 - 1000);
}

TEST(ScrollView, InsertGoesIntoTheContentAndRemovalUnhooks) {
    Harness h;
    auto view = ScrollView::create(nullptr, ScrollViewOptions{});
    auto dot = std::make_shared<RectShape>(10, 10);
    view->insert(dot);
    EXPECT_EQ(dot->parent(), view->content());
    view->scrollToPosition(0, 0, 500);
    view->removeSelf();
    h.step(30);  // a removed view's frame work is gone; nothing may touch it
    EXPECT_TRUE(view->removed());
}
