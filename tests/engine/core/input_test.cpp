/*
 * Drives an engine through a Harness with injected touches, taps, drags and keys, and checks which
 * display objects hear of them and in what order. Listeners push names or phases into local
 * vectors or raise counters captured by reference, and the expectations read those afterwards. An
 * event goes first to the topmost object hit, then to others beneath it until a listener returns
 * true. Rectangles are placed by their centre, so one of 50 by 50 at (100, 100) spans 75 to 125 on
 * both axes. State carries over within a test, which is why vectors are cleared between gestures.
 */
#include <gtest/gtest.h>

#include "engine/display/factories.h"
#include "engine/testing/harness.h"

using namespace eng;
using eng::testing::Harness;

// Both 50 by 50 rectangles share a centre, so only the order of making decides which is on top.
// While top returns false the event goes on to bottom, whose true keeps it from the group.
TEST(Input, TopmostListenerFirstAndTrueStopsPropagation) {
    Harness h;
    std::vector<std::string> got;
    auto g = display::newGroup(nullptr);
    auto bottom = display::newRect(g, 100, 100, 50, 50);
    auto top = display::newRect(g, 100, 100, 50, 50);
    auto noListener = display::newRect(g, 100, 100, 10, 10);  // on top but not listening
    bool topStops = false;
    bottom->addTouchListener([&](TouchEvent&) { got.push_back("bottom"); return true; });
    top->addTouchListener([&](TouchEvent&) { got.push_back("top"); return topStops; });
    g->addTouchListener([&](TouchEvent&) { got.push_back("group"); return true; });
    h.touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(got, (std::vector<std::string>{"top", "bottom"}));
    got.clear();
    topStops = true;
    h.touch(TouchPhase::Moved, 101, 100);
    EXPECT_EQ(got, (std::vector<std::string>{"top"}));
    got.clear();
    // Finishes the gesture; whatever the release logs is thrown away before the next part.
    h.touch(TouchPhase::Ended, 101, 100);
    got.clear();

    // With top hidden and bottom gone, noListener is the one visible child left under the point:
    // its box spans 95 to 105. It has no listener, so the group's is the first to hear.
    top->setVisible(false);
    bottom->removeSelf();
    h.touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(got, (std::vector<std::string>{"group"}));  // hit through its child
    h.touch(TouchPhase::Ended, 100, 100);
    got.clear();
    top->isHitTestable = true;  // invisible but hit-testable
    h.touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(got.front(), "top");
    (void)noListener;
}

TEST(Input, HitsRespectRotationScaleAndCircles) {
    Harness h;
    auto bar = display::newRect(nullptr, 160, 240, 100, 10);
    // Unturned, the bar spans x 110 to 210 and y 235 to 245; a quarter turn about its centre makes
    // that x 155 to 165 and y 190 to 290. So (160, 280) comes inside and (200, 240) falls outside.
    bar->setRotation(90);
    auto dot = display::newCircle(nullptr, 50, 50, 10);
    int barHits = 0, dotHits = 0;
    bar->addTouchListener([&](TouchEvent&) { ++barHits; return true; });
    dot->addTouchListener([&](TouchEvent&) { ++dotHits; return true; });
    h.tap(160, 280);  // inside once turned upright
    h.tap(200, 240);  // was inside before turning
    // (58, 58) lies about 11.3 from the centre, beyond the radius of 10, while (55, 55) at about
    // 7.1 is within it.
    h.tap(58, 58);    // inside the box, outside the circle
    h.tap(55, 55);
    EXPECT_EQ(barHits, 2);  // began + ended of the first tap only
    EXPECT_EQ(dotHits, 2);
}

TEST(Input, FocusCapturesEveryPhaseUntilTheTouchEnds) {
    Harness h;
    auto knob = display::newRect(nullptr, 50, 50, 20, 20);
    auto other = display::newRect(nullptr, 200, 200, 100, 100);
    std::vector<TouchPhase> knobPhases;
    int otherCalls = 0;
    // The knob takes focus on Began; from then on moves reach it though the pointer has left its
    // box, which spans 40 to 60. xStart is checked in every phase, since it must stay at the place
    // of the press.
    knob->addTouchListener([&](TouchEvent& e) {
        knobPhases.push_back(e.phase);
        if (e.phase == TouchPhase::Began) h.runtime().input().setFocus(e.target);
        EXPECT_EQ(e.xStart, 50);
        return true;
    });
    other->addTouchListener([&](TouchEvent&) { ++otherCalls; return true; });
    h.drag(50, 50, 200, 200, 3);
    EXPECT_EQ(knobPhases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                                   TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_EQ(otherCalls, 0);
    h.touch(TouchPhase::Began, 200, 200);  // focus was released with the end
    EXPECT_EQ(otherCalls, 1);
}

TEST(Input, FocusLossCancelsTheTouch) {
    Harness h;
    auto r = display::newRect(nullptr, 50, 50, 20, 20);
    std::vector<TouchPhase> phases;
    // Focus is claimed in every phase, even while Cancelled is handled, and the touch must end all
    // the same.
    r->addTouchListener([&](TouchEvent& e) {
        phases.push_back(e.phase);
        h.runtime().input().setFocus(e.target);
        return true;
    });
    int taps = 0;
    r->addTapListener([&](TapEvent&) { ++taps; return true; });
    h.touch(TouchPhase::Began, 50, 50);
    h.runtime().input().injectFocusLost();
    h.step();
    h.touch(TouchPhase::Ended, 50, 50);  // the stray release goes nowhere
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Cancelled}));
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(h.runtime().input().touchActive());
}

TEST(Input, TapsPassBeneathUnlessHandledAndCountRepeats) {
    Harness h;
    auto under = display::newRect(nullptr, 100, 100, 60, 60);
    auto over = display::newRect(nullptr, 100, 100, 30, 30);
    // Made last and so on top, but invisible. Were it hit, its true would keep the tap from the
    // other two.
    auto hidden = display::newRect(nullptr, 100, 100, 30, 30);
    hidden->setVisible(false);
    std::vector<std::string> got;
    int lastCount = 0;
    bool overHandles = false;
    under->addTapListener([&](TapEvent& e) { got.push_back("under"); lastCount = e.numTaps; return true; });
    over->addTapListener([&](TapEvent&) { got.push_back("over"); return overHandles; });
    hidden->addTapListener([&](TapEvent&) { got.push_back("hidden"); return true; });
    h.tap(100, 100);
    EXPECT_EQ(got, (std::vector<std::string>{"over", "under"}));
    // numTaps counts taps in a row: this second one, a point to the right of the first and soon
    // after it, arrives as 2.
    h.tap(101, 100);
    EXPECT_EQ(lastCount, 2);
    got.clear();
    overHandles = true;
    // Lets 20 frames, about 667 ms, go by so that the next tap stands apart from the two before.
    h.step(20);
    h.tap(100, 100);
    EXPECT_EQ(got, (std::vector<std::string>{"over"}));
    got.clear();
    h.drag(100, 100, 130, 100);  // moved too far: not a tap
    EXPECT_TRUE(got.empty());
}

TEST(Input, GroupClipBlocksHitsOutside) {
    Harness h;
    auto g = display::newGroup(nullptr);
    g->setClipRect(Rect{0, 0, 50, 50});
    // Spans 0 to 100 on both axes, twice the clip each way. So (80, 80) is within the rectangle
    // but outside the clip, and (20, 20) is within both.
    auto r = display::newRect(g, 50, 50, 100, 100);
    int hits = 0;
    r->addTouchListener([&](TouchEvent&) { ++hits; return true; });
    h.touch(TouchPhase::Began, 80, 80);
    h.touch(TouchPhase::Ended, 80, 80);
    EXPECT_EQ(hits, 0);
    h.touch(TouchPhase::Began, 20, 20);
    EXPECT_EQ(hits, 1);
}

TEST(Input, ListeningObjectsAreTheOnesThatCouldTakeAHitTopmostFirst) {
    Harness h;
    auto g = display::newGroup(nullptr);
    auto under = display::newRect(g, 100, 100, 50, 50);
    auto over = display::newRect(g, 300, 300, 50, 50);  // off the window: still listed
    auto quiet = display::newRect(g, 100, 100, 50, 50);  // listens for nothing
    auto hidden = display::newGroup(nullptr);
    // Visible itself, but its group is hidden below, and that is enough to keep it off the list.
    auto inHidden = display::newRect(hidden, 10, 10, 5, 5);
    auto ghost = display::newRect(nullptr, 10, 10, 5, 5);
    under->addTouchListener([](TouchEvent&) { return true; });
    over->addTapListener([](TapEvent&) { return true; });
    g->addTapListener([](TapEvent&) { return true; });
    inHidden->addTapListener([](TapEvent&) { return true; });
    ghost->addTapListener([](TapEvent&) { return true; });
    hidden->setVisible(false);
    ghost->setAlpha(0);
    ghost->isHitTestable = true;  // invisible but takes hits
    // Topmost first is the reverse of the order of making for siblings, and the group comes after
    // its children. quiet is left out for want of a listener.
    EXPECT_EQ(h.runtime().input().listeningObjects(), (std::vector<ObjectPtr>{ghost, over, under, g}));
    (void)quiet;
}

TEST(Input, AKeyIsATapOnTheNewestBoundButtonThatIsShowing) {
    Harness h;
    std::vector<std::string> got;
    auto sceneButton = display::newRect(nullptr, 40, 40, 30, 30);
    sceneButton->addTapListener([&](TapEvent&) { got.push_back("scene"); return true; });
    InputRouter& in = h.runtime().input();
    in.bindKey(Key::Escape, sceneButton);
    auto press = [&] {
        in.injectKey(Key::Escape);
        h.step();
    };
    press();
    EXPECT_EQ(got, (std::vector<std::string>{"scene"}));

    // An overlay's button shadows the scene's while it is there.
    auto overlay = display::newGroup(nullptr);
    auto overlayButton = display::newRect(overlay, 200, 300, 60, 30);
    overlayButton->addTapListener([&](TapEvent&) { got.push_back("overlay"); return true; });
    // The older binding is not undone: it stays and takes over whenever the newer button is not
    // showing.
    in.bindKey(Key::Escape, overlayButton);
    got.clear();
    press();
    EXPECT_EQ(got, (std::vector<std::string>{"overlay"}));
    overlay->setVisible(false);  // hidden with its group: the scene's again
    got.clear();
    press();
    EXPECT_EQ(got, (std::vector<std::string>{"scene"}));
    // Shown again first, so that removal alone makes the binding step aside. The test still holds
    // both pointers, so the button exists but is no longer on the stage.
    overlay->setVisible(true);
    overlay->removeSelf();
    got.clear();
    press();
    EXPECT_EQ(got, (std::vector<std::string>{"scene"}));

    // Covered by a modal blocker, the tap lands on the blocker as a finger's would.
    auto blocker = display::newRect(nullptr, 160, 240, 320, 480);
    // The blocker covers the whole 320 by 480 content area, the scene button's place included.
    int blocked = 0;
    blocker->addTouchListener([&](TouchEvent&) { return true; });
    blocker->addTapListener([&](TapEvent&) { ++blocked; return true; });
    got.clear();
    press();
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(blocked, 1);
}
