/*
 * Runs the game from outside, a frame at a time: touches are injected and scenes requested between
 * frames, and each touch is followed by one frame, so a tap's start and end fall in different
 * frames. The constructor must bring the launch to the title menu before the other methods are of
 * use. The save, the brain, the zombies and the camera are globals of the process, so sessions
 * have to follow one another, not overlap.
 */
#include "tools/shots/session.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include <unistd.h>

#include "engine/audio/mixer.h"
#include "engine/audio/recordingBackend.h"
#include "engine/core/runtime.h"
#include "engine/scene/sceneManager.h"
#include "game/art/sheetLibrary.h"
#include "game/core/actorContracts.h"
#include "game/core/brain.h"
#include "game/core/globals.h"
#include "game/core/levelScene.h"
#include "game/core/saveData.h"
#include "game/core/startup.h"
#include "game/scenes/sceneRegistry.h"

namespace fs = std::filesystem;

namespace shots {

namespace {
constexpr double kFlingEveryMs = 1500;
constexpr double kPullLength = 120;  ///< points, well past the sling's dead zone
constexpr double kEdge = 4;          ///< touches stay this far inside the screen
} // namespace

Session::Session(const std::string& resourceDir, uint32_t seed) {
    // Headless: SDL needs no display or sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The last argument, 0, keeps a driver already named in the environment, so the caller's own
    // choice wins.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    // mkdtemp rewrites the six X's in place, so tmpl must be writable and docs_ can be taken from
    // it only after the call.
    std::string tmpl = (tmp / ("cranidoo-shots-" + std::to_string(getpid()) + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a documents folder under " + tmp.string());
    docs_ = tmpl;

    eng::RuntimeConfig cfg;
    cfg.headless = true;
    cfg.seed = seed;
    cfg.windowW = 640;
    cfg.windowH = 960;
    cfg.resourceDir = resourceDir;
    cfg.documentsDir = docs_;
    runtime_ = std::make_unique<eng::Runtime>(cfg);
    runtime_->console().capture(true);
    runtime_->console().setEcho(std::getenv("CRANIDOO_ECHO") != nullptr);
    mixer_ = std::make_unique<eng::audio::Mixer>(std::make_unique<eng::audio::RecordingBackend>());
    game::art::SheetLibrary::setSharedResourceDir(resourceDir);

    game::registerScenes();
    game::launch();
    if (!stepUntil([this] { return runtime_->scenes().currentSceneName() == "mainMenu"; }, 10000))
        throw std::runtime_error("the launch never reached the title menu");
    // The rate prompt is not due: the pictures show what was asked for.
    runtime_->clock().setWallSeconds(static_cast<double>(game::savedData.lastRatePrompt));
}

Session::~Session() {
    // The runtime must be gone before its documents folder is deleted; left to the member
    // destructors, it would still be alive at that point.
    mixer_.reset();
    runtime_.reset();
    std::error_code ec;
    fs::remove_all(docs_, ec);
}

void Session::step(int frames) {
    for (int i = 0; i < frames; ++i) runtime_->step();
}

// Rounds up to whole frames: 500 ms is 15, 510 ms is 16. The tiny subtraction keeps a rounding
// error from adding a frame to an exact multiple.
void Session::stepMillis(double ms) { step(static_cast<int>(std::ceil(ms * 30 / 1000 - 1e-9))); }

void Session::touch(eng::TouchPhase phase, double x, double y) {
    runtime_->input().injectTouch(phase, x, y);
    step();
}

void Session::tap(double x, double y) {
    touch(eng::TouchPhase::Began, x, y);
    touch(eng::TouchPhase::Ended, x, y);
}

void Session::tapOn(const eng::DisplayObject& obj) {
    const eng::Rect b = obj.contentBounds();
    tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
}

void Session::go(const std::string& scene, nlohmann::json params) {
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    o.time = 0;
    o.params = std::move(params);
    runtime_->scenes().gotoScene(scene, o);
    step();
}

bool Session::openLevel(int world, int level, bool credits) {
    nlohmann::json p = {{"destination", "level"}, {"world", world}, {"level", level}};
    if (credits) p["isCredits"] = true;
    go("dummyScene", p);
    // The scene's name alone is not enough: callers use the level and the brain without a null
    // test once this returns true.
    return stepUntil(
        [this] { return runtime_->scenes().currentSceneName() == "level" && game::currentLevel() && game::brain; },
        5000);
}

void Session::overlay(const std::string& name, nlohmann::json params) {
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::ZoomOutInFade;
    o.time = 200;
    o.isModal = true;
    o.params = std::move(params);
    runtime_->scenes().showOverlay(name, o);
    step();
}

void Session::fling() {
    if (!game::brain || !game::brain->displayObject || game::levelEnded) return;
    if (!runtime_->scenes().overlayName().empty()) return;  // a notice is up: wait for it
    const eng::DisplayObject& b = *game::brain->displayObject;
    // With no living zombie these defaults aim straight up the level.
    double best = std::numeric_limits<double>::max(), dx = 0, dy = -1;
    for (const auto& z : game::zombies) {
        if (!z || z->isDead || z->dying || !z->displayObject) continue;
        const double zx = z->displayObject->x() - b.x(), zy = z->displayObject->y() - b.y();
        const double d = std::hypot(zx, zy);
        // A zombie within a point of the brain gives no usable direction, and d could be zero.
        if (d > 1 && d < best) {
            best = d;
            dx = zx / d;
            dy = zy / d;
        }
    }
    // Aiming needs level coordinates only; the camera offset turns the brain's place into a screen
    // position for the finger.
    const double sx = b.x() + game::camera.x, sy = b.y() + game::camera.y;
    // Pulled away from where it should go; the finger stays on the screen.
    const double px = std::clamp(sx - dx * kPullLength, kEdge, game::screenW - kEdge);
    // A brain at screen y 60 flung straight down wants the finger at -60 and gets 4, so the pull
    // is 56 points instead of 120.
    const double py = std::clamp(sy - dy * kPullLength, kEdge, game::screenH - kEdge);
    touch(eng::TouchPhase::Began, sx, sy);
    touch(eng::TouchPhase::Moved, (sx + px) / 2, (sy + py) / 2);
    touch(eng::TouchPhase::Moved, px, py);
    touch(eng::TouchPhase::Ended, px, py);
}

void Session::play(double ms) {
    const double frameMs = 1000.0 / 30;
    double untilFling = 0;
    for (double t = 0; t < ms; t += frameMs) {
        if (untilFling <= 0) {
            const uint64_t before = runtime_->frameCount();
            fling();
            // The fling has stepped its own frames, four in all, so their time is counted here;
            // one that returned early adds nothing.
            t += static_cast<double>(runtime_->frameCount() - before) * frameMs;
            untilFling = kFlingEveryMs;
            continue;
        }
        step();
        untilFling -= frameMs;
    }
}

void Session::givePlayedSave() {
    using game::savedData;
    for (int w = 1; w <= 4; ++w)
        for (int l = 1; l <= 12; ++l)
            if (game::LevelProgress* p = savedData.level(w, l)) {
                p->unlocked = true;
                // World 1 gets 2, 3, 0, 1, 2 and world 2 gets 3, 0, 1, 2, 3, so each world shows
                // every score from 0 to 3.
                if (l <= 5) p->score = (l + w) % 4;
            }
    savedData.mulch = 25000;
    for (int hat : {6, 13, 22, 29, 34}) savedData.hatsOwned.push_back(hat);
    savedData.nextLevel = {1, 6};
}

bool Session::capture(const std::string& path) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    return runtime_->saveFramePng(path);
}

} // namespace shots
