/*
 * Drives the scene manager through scene changes, overlays, loading ahead, removals and shutdown,
 * and judges it mainly by the order of the events the scenes receive. Scenes are registered as
 * factories and built when first needed; each LogScene writes its events to one shared log, so
 * events of different scenes form a single sequence. A change without an effect completes within
 * the call, while one with an effect needs h.step() to reach its Did events. Tests clear the log
 * before the part they check.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <SDL2/SDL_image.h>

#include "engine/display/factories.h"
#include "engine/render/texture.h"
#include "engine/scene/sceneManager.h"
#include "engine/testing/harness.h"

using namespace eng;
using eng::testing::Harness;

namespace {

// Records every event it receives as "name:event".
class LogScene : public Scene {
public:
    // Holds the log by reference, so the list must live as long as any handler can run.
    explicit LogScene(std::vector<std::string>& log) : log_(log) {}
    void create(SceneEvent& e) override {
        log_.push_back(e.sceneName + ":create");
        // Covers 110..210 by 190..290, so a tap at (160, 240) hits it.
        button = display::newRect(nullptr, 160, 240, 100, 100);  // null parent: into this view
        // Counts touch events, not taps: one h.tap() adds 2.
        button->addTouchListener([this](TouchEvent&) { ++touches; return true; });
        if (e.params.contains("world")) world = e.params["world"];
    }
    void show(SceneEvent& e) override {
        log_.push_back(e.sceneName + (e.phase == ScenePhase::Will ? ":willShow" : ":didShow"));
        // Read here as well as in create(), which runs only once per build: a scene shown again
        // gets its new parameters through show(). Without the key the old value stays.
        if (e.params.contains("world")) world = e.params["world"];
    }
    void hide(SceneEvent& e) override {
        log_.push_back(e.sceneName + (e.phase == ScenePhase::Will ? ":willHide" : ":didHide"));
    }
    void destroy(SceneEvent& e) override { log_.push_back(e.sceneName + ":destroy"); }
    void overlayBegan(SceneEvent& e) override { log_.push_back(e.sceneName + ":overlayBegan:" + e.overlayName); }
    void overlayEnded(SceneEvent& e) override { log_.push_back(e.sceneName + ":overlayEnded:" + e.overlayName); }

    RectPtr button;
    int touches = 0;
    int world = 0;

private:
    std::vector<std::string>& log_;
};

struct Scenes : ::testing::Test {
    Harness h;
    std::vector<std::string> log;
    // Bound to the runtime inside h, so h has to be declared first.
    SceneManager& sm = h.runtime().scenes();
    void SetUp() override {
        for (const char* n : {"a", "b", "pause"})
            sm.registerScene(n, [this] { return std::make_shared<LogScene>(log); });
    }
    // Only for a scene that is built and is a LogScene: neither is checked here.
    LogScene& scene(const std::string& n) { return *std::static_pointer_cast<LogScene>(sm.getScene(n)); }
};

} // namespace

TEST_F(Scenes, GotoWithEffectRunsEventsInOrder) {
    sm.gotoScene("a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:willShow", "a:didShow"}));
    EXPECT_EQ(sm.currentSceneName(), "a");
    EXPECT_EQ(scene("a").button->parent(), scene("a").view());
    log.clear();
    SceneOptions o;
    o.effect = SceneEffect::Fade;
    o.time = 400;
    o.params = {{"world", 3}};
    sm.gotoScene("b", o);
    // With an effect the call returns after willShow; didHide and didShow wait for the end of the
    // fade.
    EXPECT_EQ(log, (std::vector<std::string>{"b:create", "a:willHide", "b:willShow"}));
    EXPECT_TRUE(sm.isTransitioning());
    EXPECT_EQ(scene("b").world, 3);
    // Six steps are 200 ms, half of the 400; the seven that follow reach 433 ms, just past the
    // end.
    h.step(6);
    EXPECT_NEAR(scene("a").view()->alpha(), 0, 1e-6);  // old faded out in the first half
    h.step(7);
    EXPECT_FALSE(sm.isTransitioning());
    EXPECT_EQ(log.back(), "b:didShow");
    EXPECT_EQ(log[log.size() - 2], "a:didHide");
    EXPECT_EQ(sm.previousSceneName(), "a");
    // The old scene is hidden but stays built, ready to be shown again.
    EXPECT_FALSE(scene("a").view()->isVisible());
    EXPECT_EQ(scene("b").view()->alpha(), 1);
}

TEST_F(Scenes, EveryEffectFinishesAndResetsViews) {
    const SceneEffect all[] = {SceneEffect::Fade, SceneEffect::CrossFade, SceneEffect::ZoomInOutFade,
                               SceneEffect::ZoomOutInFade, SceneEffect::SlideUp, SceneEffect::SlideDown};
    sm.gotoScene("a");
    bool toB = true;
    for (auto fx : all) {
        const std::string next = toB ? "b" : "a";
        // The two scenes take turns, so each effect starts from views that earlier effects have
        // moved, scaled or faded. Its 300 ms are nine frames, and the ten steps below finish it.
        sm.gotoScene(next, SceneOptions{fx, 300, {}, true});
        h.step(10);
        ASSERT_FALSE(sm.isTransitioning());
        auto v = sm.getScene(next)->view();
        EXPECT_EQ(v->x(), 0);
        EXPECT_EQ(v->y(), 0);
        EXPECT_EQ(v->xScale(), 1);
        EXPECT_EQ(v->alpha(), 1);
        toB = !toB;
    }
}

TEST_F(Scenes, TouchesBlockedDuringTransitionAndUnderModalOverlay) {
    sm.gotoScene("a");
    h.tap(160, 240);
    EXPECT_EQ(scene("a").touches, 2);
    sm.gotoScene("b", SceneOptions{SceneEffect::CrossFade, 300, {}, true});
    // Lands where b's button is, but while the change is running it must reach nobody.
    h.tap(160, 240);
    EXPECT_EQ(scene("b").touches, 0);
    h.step(10);
    sm.showOverlay("pause", SceneOptions{SceneEffect::None, 0, {}, true});
    // Moves the overlay's button off the centre, to -30..70 both ways. The next tap then hits
    // nothing on the overlay, and still must not fall through to b.
    scene("pause").button->setPosition(20, 20);
    h.tap(160, 240);
    EXPECT_EQ(scene("b").touches, 0);
    h.tap(20, 20);
    EXPECT_EQ(scene("pause").touches, 2);
    // No effect is given, so the overlay is gone at once and b takes touches again without a step.
    sm.hideOverlay();
    h.tap(160, 240);
    EXPECT_EQ(scene("b").touches, 2);
}

TEST_F(Scenes, OverlayEventsAndFreshBuild) {
    sm.gotoScene("a");
    log.clear();
    sm.showOverlay("pause", SceneOptions{SceneEffect::Fade, 200, {{"world", 2}}, true});
    // The scene beneath hears of the overlay at the start of the fade, not at its end.
    EXPECT_EQ(log, (std::vector<std::string>{"pause:create", "pause:willShow", "a:overlayBegan:pause"}));
    EXPECT_EQ(sm.overlayName(), "pause");
    // Seven steps are 233 ms, enough for a fade of 200.
    h.step(7);
    EXPECT_EQ(log.back(), "pause:didShow");
    log.clear();
    sm.hideOverlay(SceneEffect::Fade, 200);
    h.step(7);
    // The scene beneath is told before the overlay is destroyed. Unlike a scene left by gotoScene,
    // a closed overlay does not stay built.
    EXPECT_EQ(log, (std::vector<std::string>{"pause:willHide", "pause:didHide", "a:overlayEnded:pause",
                                             "pause:destroy"}));
    EXPECT_EQ(sm.overlayName(), "");
    EXPECT_FALSE(sm.isBuilt("pause"));
    sm.showOverlay("pause");
    sm.showOverlay("pause");  // one at a time: the first is hidden and destroyed
    // The log was last cleared before the first hideOverlay, so one destroy comes from that and
    // one from the replaced showing.
    EXPECT_EQ(std::count(log.begin(), log.end(), "pause:destroy"), 2);
}

TEST_F(Scenes, RemovalSparesTheSceneOnScreenAndInTransition) {
    sm.gotoScene("a");
    sm.loadScene("pause", {{"world", 4}});  // loaded ahead: created, not shown
    EXPECT_TRUE(sm.isBuilt("pause"));
    EXPECT_FALSE(sm.getScene("pause")->view()->isVisible());
    EXPECT_EQ(scene("pause").world, 4);
    sm.gotoScene("b", SceneOptions{SceneEffect::Fade, 300, {}, true});
    log.clear();
    // Only the scene loaded ahead may go: the running fade still needs the views of both others.
    sm.removeAll();  // a and b are both in mid-transition
    EXPECT_EQ(log, (std::vector<std::string>{"pause:destroy"}));
    h.step(10);
    // With the fade over, b is the scene on screen; asking for it by name is refused with a log
    // line.
    sm.removeScene("b");
    EXPECT_TRUE(h.logged("removeScene: \"b\" is on screen"));
    sm.removeHidden();
    EXPECT_FALSE(sm.isBuilt("a"));
    EXPECT_TRUE(sm.isBuilt("b"));
    sm.gotoScene("a");  // rebuilt afresh
    EXPECT_EQ(log.back(), "a:didShow");
    // The log was cleared after a was first created, so this entry can only come from the rebuild.
    EXPECT_NE(std::find(log.begin(), log.end(), "a:create"), log.end());
}

TEST_F(Scenes, BadNamesLogAndChangeNothing) {
    sm.gotoScene("nowhere");
    sm.showOverlay("nowhere");
    sm.loadScene("nowhere");
    sm.removeScene("nowhere");
    // No overlay is open here, and that too must do nothing.
    sm.hideOverlay();
    EXPECT_TRUE(h.logged("gotoScene: no scene named \"nowhere\""));
    EXPECT_EQ(sm.currentSceneName(), "");
    sm.gotoScene("a");
    // Going to the scene already shown must not build it a second time.
    sm.gotoScene("a");
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:create"), 1);
}

TEST_F(Scenes, HandlerMayGoOnFromDidShow) {
    // A relay scene that moves straight on when it appears.
    struct Relay : Scene {
        void show(SceneEvent& e) override {
            // show() is called for both phases; moving on only at Did means the relay has fully
            // arrived.
            if (e.phase == ScenePhase::Did) {
                // Called from within a handler of the scene being shown: a is already hidden and
                // goes, while the relay itself must survive its own call.
                rt().scenes().removeAll();
                rt().scenes().gotoScene("b");
            }
        }
    };
    sm.registerScene("relay", [] { return std::make_shared<Relay>(); });
    sm.gotoScene("a");
    sm.gotoScene("relay");
    // The inner change to b has completed by the time the outer gotoScene returns.
    EXPECT_EQ(sm.currentSceneName(), "b");
    EXPECT_EQ(sm.previousSceneName(), "relay");
    EXPECT_FALSE(sm.isBuilt("a"));
}

// A removed scene's pictures leave memory with it; those another scene still
// shows stay.
TEST_F(Scenes, RemovingAScenePutsAwayThePicturesOnlyItShowed) {
    const std::string own = h.documentsDir() + "/own.png", shared = h.documentsDir() + "/shared.png";
    for (const std::string& p : {own, shared}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        IMG_SavePNG(s, p.c_str());
        SDL_FreeSurface(s);
    }
    sm.gotoScene("a");
    // A null parent puts the image into the current scene's view, so both of these belong to a.
    display::newImage(nullptr, own);
    display::newImage(nullptr, shared);
    auto kept = display::newImage(h.runtime().stage(), shared);  // outside every scene
    // Takes a off the screen, as removeAll() spares the scene being shown.
    sm.gotoScene("b");
    // Three images but two textures: the shared file is loaded once for both of its users.
    ASSERT_EQ(h.runtime().textures().size(), 2u);
    sm.removeAll();
    EXPECT_FALSE(sm.isBuilt("a"));
    // Only own.png goes; the image on the stage still uses the other.
    EXPECT_EQ(h.runtime().textures().size(), 1u);
    EXPECT_TRUE(kept->hasTexture());
}

TEST_F(Scenes, OverlayShownAgainFromItsOwnEndedEventIsAFreshShowing) {
    // The scene beneath opens the same overlay once more when the first closes.
    struct Opener : LogScene {
        using LogScene::LogScene;
        // Limits the reopening to once; otherwise every closing would open the overlay again.
        int again = 1;
        void overlayEnded(SceneEvent& e) override {
            LogScene::overlayEnded(e);
            // Runs while the first showing is still being closed, before its destroy event.
            if (again-- > 0) rt().scenes().showOverlay("pause", SceneOptions{SceneEffect::Fade, 200, {{"world", 9}}, true});
        }
    };
    sm.registerScene("opener", [this] { return std::make_shared<Opener>(log); });
    sm.gotoScene("opener");
    sm.showOverlay("pause", SceneOptions{SceneEffect::None, 0, {{"world", 2}}, true});
    const Scene* first = sm.getScene("pause").get();
    log.clear();
    sm.hideOverlay(SceneEffect::Fade, 200);
    h.step(7);
    // The old overlay is destroyed before the new one is created, although showOverlay was called
    // from overlayEnded.
    EXPECT_EQ(log, (std::vector<std::string>{"pause:willHide", "pause:didHide", "opener:overlayEnded:pause",
                                             "pause:destroy", "pause:create", "pause:willShow",
                                             "opener:overlayBegan:pause"}));
    ASSERT_EQ(sm.overlayName(), "pause");
    EXPECT_NE(sm.getScene("pause").get(), first);
    // 9 comes from the second call's parameters; 2 would mean that the first showing was kept.
    EXPECT_EQ(scene("pause").world, 9);
    h.step(7);
    EXPECT_EQ(log.back(), "pause:didShow");
    EXPECT_TRUE(scene("pause").view()->isVisible());
    // The second showing closes like any other, and is destroyed.
    log.clear();
    // The counter is used up by now, so this closing is final.
    sm.hideOverlay();
    EXPECT_EQ(log, (std::vector<std::string>{"pause:willHide", "pause:didHide", "opener:overlayEnded:pause",
                                             "pause:destroy"}));
    EXPECT_FALSE(sm.isBuilt("pause"));
}

TEST(SceneShutdown, ClosingMidTransitionRunsNoHandlerOfTheChange) {
    // The game may have let go of its globals and its mixer by the time the
    // runtime goes: an entry finished then would run on cleared state.
    for (const bool overlay : {false, true}) {
        SCOPED_TRACE(overlay ? "showing an overlay" : "going to a scene");
        std::vector<std::string> log;
        // On the heap, so that the runtime can be destroyed while the log is still there to be
        // read.
        auto h = std::make_unique<Harness>();
        SceneManager& sm = h->runtime().scenes();
        for (const char* n : {"a", "b"}) sm.registerScene(n, [&log] { return std::make_shared<LogScene>(log); });
        sm.gotoScene("a");
        const SceneOptions fade{SceneEffect::Fade, 400, {}, true};
        overlay ? sm.showOverlay("b", fade) : sm.gotoScene("b", fade);
        // Three steps are 100 ms of the 400, so the change is surely unfinished when the runtime
        // goes.
        h->step(3);
        ASSERT_EQ(std::count(log.begin(), log.end(), "b:willShow"), 1);
        const auto before = log;
        h.reset();
        // Nothing may be added, neither the pending Did events nor a destroy.
        EXPECT_EQ(log, before);
    }
}
