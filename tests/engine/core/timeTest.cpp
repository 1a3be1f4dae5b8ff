/*
 * Checks timers, tweens and easing curves on simulated time. In the timer and tween tests a
 * Harness owns the runtime that supplies both services, and time passes only in h.step(n), which
 * runs n frames of a thirtieth of a second (33.3 ms). Expected values are therefore frame sums: 3
 * frames make 100 ms, 6 make 200 ms. The handles returned on creation are used later to pause,
 * resume, cancel or query. The easing test calls the curves directly and needs no Harness.
 */
#include <gtest/gtest.h>

#include "engine/display/factories.h"
#include "engine/testing/harness.h"
#include "engine/time/easing.h"
#include "engine/time/timers.h"
#include "engine/time/tweens.h"

using namespace eng;
using eng::testing::Harness;

TEST(Timers, OneShotRepeatPauseResumeCancel) {
    Harness h;
    Timers& t = h.runtime().timers();
    std::vector<int> counts;
    // The last argument is the number of firings: 3 here, 0 for endless further down, one when
    // left out.
    auto rep = t.performWithDelay(100, [&](TimerEvent& e) { counts.push_back(e.count); }, 3);
    int once = 0;
    t.performWithDelay(50, [&] { ++once; });
    h.step(2);
    EXPECT_EQ(once, 1);  // due at 50 ms, fired in frame 2 (66.7 ms)
    EXPECT_TRUE(counts.empty());
    h.step(1);
    EXPECT_EQ(counts, (std::vector<int>{1}));  // 100 ms
    EXPECT_NEAR(t.timeLeft(rep), 100, 1e-3);
    t.pause(rep);
    h.step(30);
    EXPECT_EQ(counts.size(), 1u);
    EXPECT_NEAR(t.timeLeft(rep), 100, 1e-3);
    t.resume(rep);
    // Six frames are 200 ms, just the two remaining delays. The 30 paused frames count for
    // nothing, as the pause froze the 100 ms left.
    h.step(6);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(t.isActive(rep));
    EXPECT_EQ(t.timeLeft(rep), -1);

    int forever = 0;
    // A 33.3 ms frame could hold three delays of 10 ms; catching up would give about 16 calls in 5
    // frames, not 5.
    auto f = t.performWithDelay(10, [&] { ++forever; }, 0);
    h.step(5);
    EXPECT_EQ(forever, 5);  // at most once a frame
    t.cancel(f);
    t.cancel(f);
    t.cancel(TimerHandle{});
    h.step(5);
    EXPECT_EQ(forever, 5);
}

TEST(Timers, CallbackMayCancelItselfAndAddTimers) {
    Harness h;
    Timers& t = h.runtime().timers();
    int nested = 0, self = 0;
    TimerHandle me;
    // The callback reads me by reference, which works because it first runs inside h.step(), after
    // the assignment. The timer is endless, so self stays at 1 only if a cancel from within its
    // own call takes effect.
    me = t.performWithDelay(0, [&] {
        ++self;
        t.cancel(me);
        for (int i = 0; i < 50; ++i) t.performWithDelay(0, [&] { ++nested; });
    }, 0);
    h.step(3);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(nested, 50);
}

TEST(Tweens, ToFromDelayPauseResumeAndComplete) {
    Harness h;
    Tweens& tw = h.runtime().tweens();
    auto r = display::newRect(nullptr, 0, 0, 10, 10);
    int done = 0;
    auto a = tw.to(r, {{Property::X, 300}, {Property::Alpha, 0}}, TweenOptions{300, 0, "linear", [&] { ++done; }});
    h.step(3);
    // A third of the 300 ms has passed: x is 300 / 3 = 100, and alpha has gone from 1 to 2/3.
    EXPECT_NEAR(r->x(), 100, 1e-6);
    EXPECT_NEAR(r->alpha(), 2.0 / 3, 1e-6);
    tw.pause(a);
    h.step(10);
    EXPECT_NEAR(r->x(), 100, 1e-6);
    tw.resume(a);
    h.step(6);
    // Compared exactly: the tween has to land on the given value itself, without rounding left
    // over from the frames.
    EXPECT_EQ(r->x(), 300);
    EXPECT_EQ(done, 1);
    h.step(3);
    EXPECT_EQ(done, 1);

    // from: jumps to the given value now, returns to where it was.
    r->setY(50);
    tw.from(r, {{Property::Y, 0}}, TweenOptions{100, 0, "outQuad", {}});
    EXPECT_EQ(r->y(), 0);
    h.step(3);
    EXPECT_EQ(r->y(), 50);

    // A delayed tween reads its start values when the delay ends.
    tw.to(r, {{Property::Rotation, 90}}, TweenOptions{100, 200, "linear", {}});
    // The 200 ms delay takes 6 frames, so the rotation is set to 60 halfway through it. Of the
    // next 6 frames, 3 finish the delay and 3 run the tween.
    h.step(3);
    r->setRotation(60);
    h.step(6);
    EXPECT_EQ(r->rotation(), 90);

    auto c = tw.to(r, {{Property::X, 0}}, TweenOptions{100, 0, "linear", [&] { ++done; }});
    tw.cancel(c);
    tw.to(r, {{Property::XScale, 3}}, TweenOptions{100, 0, "linear", [&] { ++done; }});
    tw.cancelAll(r.get());
    h.step(5);
    // Cancelling, by handle or by object, drops the completion callback too and leaves x at 300.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(r->x(), 300);
}

// Handles among many tweens, some done, cancelled or made by another's end:
// each one finds its own tween, and only while it runs.
TEST(Tweens, EachHandleFindsItsOwnTweenAmongMany) {
    Harness h;
    Tweens& tw = h.runtime().tweens();
    auto r = display::newRect(nullptr, 0, 0, 10, 10);
    std::vector<TweenHandle> handles;
    for (int i = 0; i < 20; ++i)  // 100 to 400 ms
        handles.push_back(tw.to(r, {{Property::Alpha, 0.5}}, TweenOptions{100.0 * (i % 4 + 1), 0, "linear", {}}));
    TweenHandle chained;
    tw.to(r, {{Property::Y, 10}}, TweenOptions{100, 0, "linear", [&] {
              chained = tw.to(r, {{Property::Y, 20}}, TweenOptions{100, 0, "linear", {}});
          }});
    tw.cancel(handles[5]);
    tw.pause(handles[6]);
    h.step(4);
    // After 133 ms the 100 ms tweens (0, 4, 8, 12, 16) are done and 5 is cancelled, while the
    // paused 6 still counts as active.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(tw.isActive(handles[i]), i % 4 != 0 && i != 5) << i;
    EXPECT_TRUE(chained && tw.isActive(chained));
    EXPECT_FALSE(tw.isActive(TweenHandle{}));
    // The chained tween is the newest, so the id after it belongs to no tween yet.
    EXPECT_FALSE(tw.isActive(TweenHandle{chained.id + 1}));

    h.step(20);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(tw.isActive(handles[i]), i == 6) << i;
    tw.resume(handles[6]);
    h.step(10);
    EXPECT_FALSE(tw.isActive(handles[6]));
    EXPECT_EQ(tw.count(), 0u);
}

TEST(Tweens, CustomPropertyAndUnknownEasing) {
    Harness h;
    double v = 0;
    // No object is needed here: the tween reads and writes v through the two functions.
    h.runtime().tweens().to(nullptr, {TweenProp(CustomProperty{[&] { return v; }, [&](double x) { v = x; }}, 10)},
                            TweenOptions{100, 0, "sideways", {}});
    EXPECT_TRUE(h.logged("unknown easing \"sideways\""));
    // The unknown name is logged, but the tween still runs to its end value.
    h.step(3);
    EXPECT_EQ(v, 10);
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    const char* families[] = {"Quad", "Cubic", "Quart", "Quint", "Sine", "Expo", "Circ", "Back", "Elastic", "Bounce"};
    std::vector<std::string> names{"linear"};
    for (const char* f : families)
        for (const char* kind : {"in", "out", "inOut"}) names.push_back(std::string(kind) + f);
    for (const auto& n : names) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(easing::known(n));
        const auto f = easing::byName(n);
        EXPECT_NEAR(f(0), 0, 1e-9);
        EXPECT_NEAR(f(1), 1, 1e-9);
        // Between the ends only finiteness is asked, since curves such as Back leave the range 0
        // to 1.
        for (double t = 0; t <= 1; t += 0.05) EXPECT_TRUE(std::isfinite(f(t)));
    }
    EXPECT_NEAR(easing::byName("inOutQuad")(0.5), 0.5, 1e-9);
    EXPECT_LT(easing::byName("inBack")(0.2), 0);  // overshoots backwards first
}
