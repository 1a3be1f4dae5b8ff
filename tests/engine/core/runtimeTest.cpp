/*
 * Checks what one runtime step does and in what order, how virtual time advances, and how
 * listeners, random numbers, files, memory warnings and window keys behave, together with the
 * Harness's own handling of folders and resources. Callbacks record into local variables, and the
 * tests compare these after stepping. Virtual time moves by one frame of 1000/30 ms a step, so a
 * count of steps stands for an exact time. Some tests change state of the whole process, such as
 * the working directory or the environment, and put it back before they end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include "engine/core/runtime.h"
#include "engine/display/factories.h"
#include "engine/input/touch.h"
#include "engine/testing/harness.h"
#include "engine/time/timers.h"
#include "engine/time/tweens.h"

using namespace eng;
using eng::testing::Harness;

// The work is registered in another order than it should run in, AfterPhysics even before Physics,
// so the expected sequence can come only from the phases of a step. The two frame listeners alone
// must keep their order of registration.
TEST(Runtime, FrameOrderIsFixed) {
    Harness h;
    Runtime& r = h.runtime();
    std::vector<std::string> order;
    auto box = display::newRect(nullptr, 50, 50, 20, 20);
    box->addTouchListener([&](TouchEvent&) { order.push_back("input"); return true; });
    r.addStepHook(StepPhase::AfterPhysics, [&] { order.push_back("afterPhysics"); });
    r.addStepHook(StepPhase::Physics, [&] { order.push_back("physics"); });
    r.addFrameListener([&] { order.push_back("frame1"); });
    r.addFrameListener([&] { order.push_back("frame2"); });
    r.timers().performWithDelay(0, [&] { order.push_back("timer"); });
    r.tweens().to(box, {{Property::X, 60}}, TweenOptions{100, 0, "linear", {}});
    // The custom property's setter writes to the log, which makes the tween's update visible. At
    // 100 ms the tween outlasts the single step of 33.3 ms.
    r.tweens().to(nullptr, {TweenProp(CustomProperty{[] { return 0.0; }, [&](double) { order.push_back("tween"); }}, 1)},
                  TweenOptions{100, 0, "linear", {}});
    r.input().injectTouch(TouchPhase::Began, 50, 50);
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"input", "timer", "tween", "frame1", "frame2", "physics", "afterPhysics"}));
    EXPECT_EQ(r.frameCount(), 1u);
    EXPECT_NEAR(r.clock().millis(), 1000.0 / 30, 1e-9);
}

// The loop keeps 30 frames a second, and virtual time moves one frame a step.
TEST(Runtime, FramesKeepTime) {
    // Runs the real loop for the given number of frames and returns the wall time in milliseconds.
    // Six frames have at least five waits between them, so the bound below is 5 * 33.3 - 5, about
    // 162 ms.
    auto wallMsFor = [](int frames) {
        Harness h;
        Runtime& rt = h.runtime();
        int n = 0;
        rt.addFrameListener([&] {
            // Quitting from inside the last frame must still let that frame finish: the clock is
            // then checked to stand at exactly this many frames.
            if (++n == frames) rt.quit();
        });
        const auto start = std::chrono::steady_clock::now();
        rt.run();
        EXPECT_NEAR(rt.clock().millis(), frames * Clock::kFrameMillis, 1e-6);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    // About pacing, not speed: paced frames cannot come faster than 30 a
    // second, however fast the machine.
    EXPECT_GE(wallMsFor(6), 5 * Clock::kFrameMillis - 5);
}

TEST(Runtime, ListenerRemovedDuringFrameIsNotCalledAgain) {
    Harness h;
    int calls = 0, other = 0;
    int id = 0;
    // The id is known only once addFrameListener has returned, so the listener captures the
    // variable by reference and reads it when called. It removes itself while the listeners are
    // being run, and the one after it must not be skipped.
    id = h.runtime().addFrameListener([&] { ++calls; h.runtime().removeFrameListener(id); });
    h.runtime().addFrameListener([&] { ++other; });
    h.step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other, 3);
}

TEST(Runtime, RandomRangeIsInclusiveAndSeeded) {
    Random a(7), b(7);
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.range(3, 6);
        EXPECT_EQ(v, b.range(3, 6));
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 6);
        sawLo |= v == 3;
        sawHi |= v == 6;
        const double r = a.real();
        // The value is not needed, but the draw keeps b in step with a, so that the next range()
        // of both can be compared.
        b.real();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
    // With four possible values and 2000 draws, missing either end by chance is practically
    // impossible.
    EXPECT_TRUE(sawLo && sawHi);
    EXPECT_EQ(a.range(5, 5), 5);
    // Bounds given the wrong way round are accepted and mean the same range.
    const int swapped = a.range(9, 2);
    EXPECT_TRUE(swapped >= 2 && swapped <= 9);
}

TEST(Runtime, FilesWriteAtomicallyAndReportDamage) {
    Harness h;
    Files& f = h.runtime().files();
    const std::string path = f.documentsPath("sub/save.json");
    // The test does not make the folder "sub" itself, so the write has to.
    ASSERT_TRUE(f.writeTextAtomic(path, R"({"mulch": 5})"));
    auto j = f.readJson(path);
    ASSERT_TRUE(j);
    EXPECT_EQ((*j)["mulch"], 5);
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        EXPECT_EQ(e.path(), path);  // the temporary file is gone

    // One text is cut off, the other holds a number too large for a double, whose limit is about
    // 1.8e308. Both must give an empty result and a log line.
    for (const char* damaged : {"{\"mulch\": ", "{\"rate\": 2e500}"}) {
        std::ofstream(f.documentsPath("bad.json")) << damaged;
        // Forgets the line logged for the first text, so the second must log its own.
        h.clearLines();
        EXPECT_FALSE(f.readJson(f.documentsPath("bad.json"))) << damaged;
        EXPECT_TRUE(h.logged("damaged JSON file")) << damaged;
    }
    EXPECT_FALSE(f.readJson(f.documentsPath("missing.json")));
    EXPECT_TRUE(h.logged("missing.json"));
    // No folder can be made under /proc, even by root, so this write fails whoever runs the tests.
    EXPECT_FALSE(f.writeTextAtomic("/proc/nowhere/x.json", "{}"));
}

TEST(Runtime, WallClockAndMemoryWarningAreInjectable) {
    Harness h;
    h.runtime().clock().setWallSeconds(1234.5);
    EXPECT_EQ(h.runtime().clock().wallSeconds(), 1234.5);
    int warned = 0;
    h.runtime().onMemoryWarning([&] { ++warned; });
    h.runtime().raiseMemoryWarning();
    EXPECT_EQ(warned, 1);
}

TEST(Harness, FoldersOfCrashedTestsAreRemovedAndLiveOnesKept) {
    namespace fs = std::filesystem;
    const pid_t child = fork();
    // _exit skips the exit handlers and buffered output that the child copied from the test
    // process.
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    // Waiting also reaps the child; as a zombie its process id would still exist and could pass
    // for a running test.
    waitpid(child, nullptr, 0);  // a process that is gone, as a crashed test is
    const fs::path tmp = fs::temp_directory_path();
    const fs::path dead = tmp / ("cranidoo-test-" + std::to_string(child) + "-crashed");
    // The parent of this process is alive while the test runs, so its id stands for another test
    // still at work.
    const fs::path live = tmp / ("cranidoo-test-" + std::to_string(getppid()) + "-running");
    fs::create_directories(dead / "sub");
    fs::create_directories(live);
    {
        // Making a Harness is what sweeps the temporary folder.
        Harness h;
        EXPECT_EQ(fs::path(h.documentsDir()).parent_path(), tmp);
        EXPECT_FALSE(fs::exists(dead));
        EXPECT_TRUE(fs::exists(live));
    }
    // The sweep spares this folder, so the test removes it itself.
    fs::remove_all(live);
}

TEST(Runtime, HandleCountsFollowWhatIsMadeAndLetGo) {
    Harness h;
    Runtime& rt = h.runtime();
    // Counts are compared with those at the start, so whatever the runtime already holds does not
    // matter.
    const long objects = DisplayObject::liveCount();
    const size_t listeners = rt.frameListenerCount(), hooks = rt.stepHookCount();
    auto box = display::newRect(nullptr, 10, 10, 5, 5);
    const int frame = rt.addFrameListener([] {});
    const int hook = rt.addStepHook(StepPhase::AfterPhysics, [] {});
    EXPECT_EQ(DisplayObject::liveCount(), objects + 1);
    EXPECT_EQ(rt.frameListenerCount(), listeners + 1);
    EXPECT_EQ(rt.stepHookCount(), hooks + 1);
    rt.removeFrameListener(frame);
    rt.removeStepHook(hook);
    EXPECT_EQ(rt.frameListenerCount(), listeners);  // at once, not at the next frame's compaction
    EXPECT_EQ(rt.stepHookCount(), hooks);
    box->removeSelf();
    EXPECT_EQ(DisplayObject::liveCount(), objects + 1);  // removed, but still held
    // Letting go of the last handle is what ends the object; removeSelf() above took it only out
    // of the scene.
    box.reset();
    EXPECT_EQ(DisplayObject::liveCount(), objects);
}

TEST(Runtime, WindowKeysToggleFullScreenAndEscapeIsQueuedAsAKey) {
    // SDL's dummy video driver (the tests' environment) opens real windows.
    RuntimeConfig cfg;
    cfg.headless = false;
    Runtime r(cfg);
    ASSERT_TRUE(r.hasWindow()) << r.windowError();
    // Queues a key press as SDL itself would. SDL_PushEvent copies the event, so the local one may
    // go; the press takes effect at the next step.
    auto key = [](SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.sym = sym;
        ev.key.keysym.mod = mod;
        SDL_PushEvent(&ev);
    };
    key(SDLK_F11);
    r.step();
    EXPECT_TRUE(r.isFullscreen());
    key(SDLK_RETURN, KMOD_LALT);
    r.step();
    EXPECT_FALSE(r.isFullscreen());
    key(SDLK_RETURN);  // Enter alone is no toggle
    r.step();
    EXPECT_FALSE(r.isFullscreen());

    int escapes = 0;
    auto button = display::newRect(nullptr, 50, 50, 20, 20);
    button->addTapListener([&](TapEvent&) { ++escapes; return true; });
    // The bound key reaches the button as a tap, so its tap listener counts the presses.
    r.input().bindKey(Key::Escape, button);
    key(SDLK_ESCAPE);
    r.step();
    EXPECT_EQ(escapes, 1);
}

TEST(Harness, FindsTheBuildsResourcesFromItsOwnPlaceWhereverItIsStarted) {
    namespace fs = std::filesystem;
    const fs::path before = fs::current_path();
    // From the root folder, a resource path relative to the working directory would no longer lead
    // to the assets.
    fs::current_path("/");
    {
        Harness h;
        // Both paths are normalised first, so links and ".." in either spelling make no
        // difference.
        EXPECT_EQ(fs::weakly_canonical(h.runtime().files().resourceDir()), fs::weakly_canonical(CRANIDOO_TEST_ASSETS));
    }
    fs::current_path(before);
    // A build that bakes no resources (the fuzz build) names another's.
    setenv("CRANIDOO_ASSETS", "/elsewhere/assets", 1);
    {
        Harness h;
        // The variable's value is taken as it stands.
        EXPECT_EQ(h.runtime().files().resourceDir(), "/elsewhere/assets");
    }
    // The environment belongs to the whole process: left set, it would redirect every later
    // Harness.
    unsetenv("CRANIDOO_ASSETS");
}
