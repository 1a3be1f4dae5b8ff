#include "tests/monkey/monkey.h"

#include <sys/stat.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>

#include "engine/audio/mixer.h"
#include "engine/audio/recordingBackend.h"
#include "engine/device/device.h"
#include "engine/display/displayObject.h"
#include "engine/input/touch.h"
#include "engine/physics/body.h"
#include "engine/physics/world.h"
#include "engine/render/texture.h"
#include "engine/scene/sceneManager.h"
#include "engine/testing/harness.h"
#include "engine/time/timers.h"
#include "engine/time/tweens.h"
#include "game/core/audio.h"
#include "game/core/globals.h"
#include "game/core/saveData.h"
#include "game/core/startup.h"
#include "game/enemies/zombieBase.h"
#include "game/level/brain.h"
#include "game/level/levelRecord.h"
#include "game/level/levelScene.h"
#include "game/scenes/meatGrinder.h"
#include "game/scenes/sceneRegistry.h"
#include "tests/game/freshGlobals.h"

namespace monkey {

namespace fs = std::filesystem;

// The live counts are static and can be read at any time. The rest belong to the runtime, so
// without one they keep the defaults of HandleCounts.
HandleCounts countHandles() {
    HandleCounts c;
    c.displayObjects = eng::DisplayObject::liveCount();
    c.bodies = eng::physics::Body::liveCount();
    c.physicsWorlds = eng::physics::World::liveCount();
    c.sounds = eng::audio::Source::liveCount();
    c.textures = eng::Texture::liveCount();
    if (eng::hasRuntime()) {
        eng::Runtime& rt = eng::rt();
        c.cachedTextures = static_cast<long>(rt.textures().size());
        c.timers = static_cast<long>(rt.timers().count());
        c.tweens = static_cast<long>(rt.tweens().count());
        c.frameListeners = static_cast<long>(rt.frameListenerCount());
        c.stepHooks = static_cast<long>(rt.stepHookCount());
        c.memoryHandlers = static_cast<long>(rt.memoryHandlerCount());
        c.globalTouchListeners = static_cast<long>(rt.input().globalListenerCount());
    }
    return c;
}

const char* saveName(StartSave save) { return save == StartSave::Rich ? "rich" : "fresh"; }

namespace {

/// Window sizes the seeds take in turn: exact 2x, bars left and right, bars
/// above and below, and a scale that is not a whole number.
/// Resident pages that belong to mapped files (statm's third figure).
uint64_t residentFileBytes() {
    std::ifstream in("/proc/self/statm");
    uint64_t size = 0, resident = 0, shared = 0;
    if (!(in >> size >> resident >> shared)) return 0;
    return shared * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

/// How long a run that is to close during a scene change may play on to find one.
constexpr double kMaxMsToAChange = 10 * 60000.0;
/// Window sizes the seeds take in turn: exact 2x, bars left and right, bars
/// above and below, and a scale that is not a whole number.
constexpr int kWindows[][2] = {{640, 960}, {768, 1024}, {640, 1136}, {750, 1334}};

/// A player deep into the game: the horde levels, the Lab's shelves and the
/// grinder's Auto Grinder are a few taps away.
nlohmann::json richSave(std::mt19937& rng) {
    // Starts from the defaults, so fields not set below stay valid. The generator is the player's
    // own, so a rich and a fresh run of one seed also differ in the actions that follow.
    game::SaveRecord r = game::builtInDefaults();
    r.mulch = 250000;
    r.levelData.assign(game::SaveRecord::kWorlds, std::vector<game::LevelProgress>(game::SaveRecord::kLevels));
    std::uniform_int_distribution<int> stars(-1, 3);
    // Only the first four worlds are opened; the others keep a default LevelProgress.
    for (int w = 0; w < 4; ++w)
        for (auto& l : r.levelData[static_cast<size_t>(w)]) {
            l.unlocked = true;
            l.score = stars(rng);
        }
    // Auto Grinder, Brain Surgery, Cold Snap, Vitamin and Lifelines; the
    // one-time unlocks and the random hat stay for the Lab to sell.
    r.bonusesOwned = {1, 3, 3, 3, 2, 0, 0, 0};
    r.hatsOwned = {1, 19};
    // Adds 2, 5, 8 and so on. Neither 1 nor 19 is in that series, so no hat is listed twice.
    for (int id = 2; id <= game::SaveRecord::kLastHat; id += 3) r.hatsOwned.push_back(id);
    // Picked from the owned list, so the equipped hat is one the player has.
    r.hatEquipped = r.hatsOwned[std::uniform_int_distribution<size_t>(0, r.hatsOwned.size() - 1)(rng)];
    r.nextLevel = {2, 5};
    return game::toJson(r);
}

/// The record's progress as the game would hold it after loading: six worlds
/// of twelve levels and a count for every bonus.
nlohmann::json progressOf(game::SaveRecord r) {
    // Works on a copy. Both sides of a comparison are brought to the same shape, so a file with
    // five bonus counts equals a game holding the same five and three zeros.
    r.levelData.resize(game::SaveRecord::kWorlds);
    for (auto& world : r.levelData) world.resize(game::SaveRecord::kLevels);
    if (r.bonusesOwned.size() < 8) r.bonusesOwned.resize(8, 0);
    nlohmann::json j = game::toJson(r);
    nlohmann::json out;
    // Just these fields are compared between file and game; a difference in any other field does
    // not show here.
    for (const char* key : {"mulch", "levelData", "hatsOwned", "hatEquipped", "bonusesOwned", "nextLevel"})
        out[key] = j[key];
    return out;
}

// Tells whether the file was written since the last look. A file replaced by another has a new
// inode, one written in place a new time or size; the defaults stand for a file that is not there.
struct FileStamp {
    bool exists = false;
    ino_t inode = 0;
    int64_t mtimeNs = 0;
    off_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::string& path) {
    struct stat st {};
    FileStamp s;
    // A failed stat gives the default stamp, so a file that stays missing compares equal and
    // raises no alarm.
    if (::stat(path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.inode = st.st_ino;
    // Widened before the multiplication so the nanoseconds fit: 2 s and 5 ns become 2000000005.
    s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.size = st.st_size;
    return s;
}

/// Where a finger goes: content coordinates.
struct Pt {
    double x = 0, y = 0;
};

// Bounds from (10, 20) to (50, 40) give (30, 30). It uses the bounds and not the object's own x
// and y, which need not lie at its middle.
Pt centreOf(const eng::DisplayObject& o) {
    const eng::Rect b = o.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

std::string at(Pt p) { return "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")"; }

/// How the trail names a control: its display name, else where it was hit.
std::string label(const eng::DisplayObject& o, Pt p) { return (o.name.empty() ? "control" : o.name) + " at " + at(p); }

class Player {
public:
    // The seed also picks the window: seed 6 takes entry 2, 640 by 1136. The generator gets a
    // scrambled seed, so seed 0 starts it from 17, while the harness gets the seed as it is.
    explicit Player(const Options& o)
        : opt_(o), rng_(o.seed * 2654435761u + 17u),
          h_(o.seed, kWindows[o.seed % 4][0], kWindows[o.seed % 4][1]) {}

    Result play();

private:
    // --- the game --------------------------------------------------------------
    void start();
    void stop();
    std::string scene() const { return eng::rt().scenes().currentSceneName(); }
    std::string overlay() const { return eng::rt().scenes().overlayName(); }
    // Virtual milliseconds. Apart from realSeconds, every time in this class is on this clock, so
    // results do not depend on the speed of the machine.
    double now() const { return eng::rt().clock().millis(); }
    // Null unless the grinder is the overlay on show, so callers can use it both as a test and as
    // the object.
    std::shared_ptr<game::MeatGrinder> grinder() const {
        if (overlay() != game::kMeatGrinderScene) return nullptr;
        return std::dynamic_pointer_cast<game::MeatGrinder>(eng::rt().scenes().getScene(game::kMeatGrinderScene));
    }
    // Also guarantees that the brain and its display object exist, which fling() relies on when it
    // dereferences them. Call it with no frame in between.
    bool levelPlaying() const {
        return scene() == "level" && overlay().empty() && game::currentLevel() && game::brain &&
               game::brain->displayObject && !game::levelEnded;
    }

    // --- fingers (each touch is one frame) ----------------------------------------
    void touch(eng::TouchPhase phase, Pt p);
    void tap(Pt p);
    void drag(Pt from, Pt to, int moves);
    void longPress(Pt p, int frames);
    void wait(int frames);
    void escape();

    // --- what to do ---------------------------------------------------------------
    void act();
    void playUntilChangeTo(const std::string& name, double untilMs);
    void probe();
    bool tapSomethingReachable();
    std::optional<Pt> reachablePoint(const eng::ObjectPtr& obj);
    std::vector<eng::ObjectPtr> reachable();
    void fling(bool aimed);
    void crank();
    void holdAutoGrinder();
    Pt randomPoint();
    void randomTap();
    void randomDrag();
    void randomLongPress();
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    int between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    bool chance(double p) { return uniform(0, 1) < p; }

    // --- checks, after every frame ------------------------------------------------
    void frame();
    void check();
    void checkSave();
    void checkMulch();
    void checkZombies();
    void noteScreen();
    Sample sample();
    void fail(const std::string& what);
    void note(const std::string& action);

    Options opt_;
    std::mt19937 rng_;
    eng::testing::Harness h_;
    // Declared after the harness and so destroyed before it, even when an exception skips stop().
    std::unique_ptr<eng::audio::Mixer> mixer_;
    Result result_;
    // Set by fail() and not cleared again. Loops that step frames test it so a failed run winds
    // down quickly.
    bool failed_ = false;

    std::string savePath_;
    FileStamp saveStamp_;
    int64_t lastMulch_ = 0;
    std::string lastScreen_;
    // Both the quiet limit and the probe limit are measured from here, so a change of screen
    // restarts the two together.
    double lastChangeMs_ = 0;
    bool probing_ = false;
    size_t probeIndex_ = 0;
    // Compared with the current level but not dereferenced, since the level it points to may be
    // gone.
    game::LevelState* lastLevel_ = nullptr;
    bool lastEnded_ = false;
    bool lastComplete_ = false;
    double nextMinuteMs_ = 60000;
    // Frames in a row without a scene transition or a change of screen.
    int stillFrames_ = 0;
    std::deque<std::string> trail_;
    std::deque<std::string> console_;
};

// --- the game -----------------------------------------------------------------------

void Player::start() {
    // As game/app/main.cpp: the runtime (the harness's), the mixer, the
    // scenes, the launch. A new process starts with these globals fresh.
    game::testing::resetGameGlobals();
    savePath_ = h_.documentsDir() + "/" + game::kSaveFileName;
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is stamped and before the launch reads it.
    if (opt_.save == StartSave::Rich) std::ofstream(savePath_) << richSave(rng_).dump(2);
    // Stamped before the launch, so a save written during the launch is examined on the first
    // frame.
    saveStamp_ = stampOf(savePath_);
    mixer_ = std::make_unique<eng::audio::Mixer>();
    game::registerGame();
    game::launch();
    lastMulch_ = game::savedData.mulch;
    lastScreen_ = scene() + "|" + overlay();
    lastChangeMs_ = now();
    note(std::string("start: seed ") + std::to_string(opt_.seed) + ", " + saveName(opt_.save) + " save, window " +
         std::to_string(kWindows[opt_.seed % 4][0]) + "x" + std::to_string(kWindows[opt_.seed % 4][1]));
}

void Player::playUntilChangeTo(const std::string& name, double untilMs) {
    const eng::SceneManager& scenes = eng::rt().scenes();
    // The incoming scene is built when its change begins, and current only at its end.
    auto changing = [&] { return scenes.isTransitioning() && scenes.currentSceneName() != name && scenes.isBuilt(name); };
    while (!failed_ && !changing()) {
        if (now() >= untilMs) return fail("no change into \"" + name + "\" began to close the game in");
        if (probing_) probe();
        else act();
    }
}

void Player::stop() {
    // A scene change still under way is the runtime's to drop as it goes, as
    // when the game's window closes; nothing of it may read what is cleared here.
    // The level's objects hold display objects and sounds: let them go while
    // the runtime and the mixer they belong to still exist.
    game::brain.reset();
    game::zombies.clear();
    game::worldActors.clear();
    game::debris.clear();
    game::worldInfo.reset();
    game::shutdownAudio();
    mixer_.reset();
}

Result Player::play() {
    const auto wallStart = std::chrono::steady_clock::now();
    start();
    const double endMs = now() + opt_.virtualMinutes * 60000.0;
    while (!failed_ && now() < endMs) {
        if (probing_) probe();
        else act();
    }
    if (!opt_.closeDuringChangeTo.empty()) playUntilChangeTo(opt_.closeDuringChangeTo, endMs + kMaxMsToAChange);
    result_.stats.realSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    stop();
    result_.passed = !failed_;
    return result_;
}

// --- fingers -----------------------------------------------------------------------

void Player::touch(eng::TouchPhase phase, Pt p) {
    // After a failure the rest of a gesture is dropped, its Ended phase included.
    if (failed_) return;
    eng::rt().input().injectTouch(phase, p.x, p.y);
    frame();
}

void Player::tap(Pt p) {
    ++result_.stats.taps;
    touch(eng::TouchPhase::Began, p);
    touch(eng::TouchPhase::Ended, p);
}

// Takes moves + 2 frames. From x 100 to 200 in 4 moves the finger passes 125, 150, 175 and 200,
// then lifts at 200, so the last move already lies on the end point.
void Player::drag(Pt from, Pt to, int moves) {
    ++result_.stats.drags;
    touch(eng::TouchPhase::Began, from);
    for (int i = 1; i <= moves; ++i)
        touch(eng::TouchPhase::Moved, {from.x + (to.x - from.x) * i / moves, from.y + (to.y - from.y) * i / moves});
    touch(eng::TouchPhase::Ended, to);
}

void Player::longPress(Pt p, int frames) {
    ++result_.stats.longPresses;
    touch(eng::TouchPhase::Began, p);
    // No Moved phases are sent, so the finger rests on one spot while the game runs on.
    for (int i = 0; i < frames && !failed_; ++i) frame();
    touch(eng::TouchPhase::Ended, p);
}

void Player::escape() {
    note("Escape key");
    eng::rt().input().injectKey(eng::Key::Escape);
    frame();
}

void Player::wait(int frames) {
    for (int i = 0; i < frames && !failed_; ++i) frame();
}

void Player::randomTap() {
    const Pt p = randomPoint();
    note("random tap " + at(p));
    tap(p);
}

void Player::randomDrag() {
    const Pt a = randomPoint(), b = randomPoint();
    note("random drag " + at(a) + " to " + at(b));
    drag(a, b, between(2, 10));
}

void Player::randomLongPress() {
    const Pt p = randomPoint();
    const int frames = between(15, 75);
    note("long press " + at(p) + " for " + std::to_string(frames) + " frames");
    longPress(p, frames);
}

// The offsets widen the range when negative: with screenOX -20 and screenW 320, x runs from -20 to
// 340. Braces evaluate left to right, so x is drawn before y.
Pt Player::randomPoint() {
    // Anywhere on the window, bars included.
    return {uniform(game::screenOX, game::screenW - game::screenOX),
            uniform(game::screenOY, game::screenH - game::screenOY)};
}

// --- what to do --------------------------------------------------------------------

std::vector<eng::ObjectPtr> Player::reachable() {
    std::vector<eng::ObjectPtr> out;
    // The scene's touch blocker listens too, but it is no control, and tapping it would waste the
    // turn.
    for (const auto& o : eng::rt().input().listeningObjects())
        if (o->name != eng::kSceneTouchBlockerName) out.push_back(o);
    return out;
}

std::optional<Pt> Player::reachablePoint(const eng::ObjectPtr& obj) {
    // A point of the object on the window that no other listener covers.
    const eng::Rect b = obj->contentBounds();
    // The bounds are cut to the window first, so a control half outside is tried on its visible
    // part: from -50 to 30 in a window starting at 0, the first try is at 15.
    const double x0 = std::max(b.xMin, game::screenOX), x1 = std::min(b.xMax, game::screenW - game::screenOX);
    const double y0 = std::max(b.yMin, game::screenOY), y1 = std::min(b.yMax, game::screenH - game::screenOY);
    // Put as a negation so that empty bounds and bounds that are not numbers are both turned away.
    if (!(x0 < x1 && y0 < y1)) return std::nullopt;
    for (int attempt = 0; attempt < 4; ++attempt) {
        // The first try at the middle, where buttons keep their face.
        const double fx = attempt == 0 ? 0.5 : uniform(0.15, 0.85);
        const double fy = attempt == 0 ? 0.5 : uniform(0.15, 0.85);
        const Pt p{x0 + (x1 - x0) * fx, y0 + (y1 - y0) * fy};
        // Only the first listening object in the hit list counts, so this depends on the list
        // running from front to back. Objects without a touch or tap listener are looked through.
        for (const auto& hit : eng::rt().input().hitList(p.x, p.y)) {
            if (!hit->hasTouchListener() && !hit->hasTapListener()) continue;
            if (hit == obj) return p;
            // Something else takes the touch at this point; another point of the object may still
            // be open.
            break;
        }
    }
    // Means that no open point was found in four tries, not that there is none.
    return std::nullopt;
}

// Shuffled so that no control is favoured by its place in the list. Returns false without stepping
// a frame, so a caller that needs time to pass has to wait by itself.
bool Player::tapSomethingReachable() {
    auto all = reachable();
    std::shuffle(all.begin(), all.end(), rng_);
    for (const auto& o : all) {
        if (auto p = reachablePoint(o)) {
            note("tap " + label(*o, *p));
            tap(*p);
            return true;
        }
    }
    return false;
}

void Player::fling(bool aimed) {
    ++result_.stats.flings;
    const Pt from = centreOf(*game::brain->displayObject);
    // The random angle also serves an aimed fling that finds no target.
    double angle = uniform(0, 2 * M_PI);
    if (aimed) {
        std::vector<Pt> targets;
        for (const auto& z : game::zombies)
            if (z && !z->isDead && z->displayObject && !z->displayObject->removed())
                targets.push_back(centreOf(*z->displayObject));
        // The credits level's standing figures; else props that hide stars,
        // now and then or when no zombie is left.
        for (const auto& f : standingCreditsFigures()) targets.push_back(centreOf(*f));
        // Props join the zombies as targets and do not replace them. The chance is drawn only when
        // there are targets already.
        if (targets.empty() || chance(0.25))
            for (const auto& a : game::worldActors)
                if (a && a->canHaveStar && !a->isBroken && a->displayObject && !a->displayObject->removed())
                    targets.push_back(centreOf(*a->displayObject));
        if (!targets.empty()) {
            const Pt t = targets[static_cast<size_t>(between(0, static_cast<int>(targets.size()) - 1))];
            angle = std::atan2(t.y - from.y, t.x - from.x);
        }
    }
    // Pulled back away from where it should fly.
    const double pull = uniform(55, 170);
    // The shot is a slingshot: for a target straight to the right the angle is 0, and a pull of
    // 100 drags the finger 100 to the left.
    const Pt to{from.x - std::cos(angle) * pull, from.y - std::sin(angle) * pull};
    note(std::string(aimed ? "aimed" : "random") + " fling " + at(from) + " to " + at(to));
    drag(from, to, between(2, 8));
    wait(between(5, 40));
}

void Player::crank() {
    auto g = grinder();
    if (!g || !g->handle || !g->bolt) return;
    // Both centres are read once, so the circle stays fixed while the handle turns, and the
    // gesture can finish even if the grinder closes midway.
    const Pt bolt = centreOf(*g->bolt), grip = centreOf(*g->handle);
    // At least 20, so the finger still draws a real circle when the two centres nearly coincide.
    const double r = std::max(20.0, std::hypot(grip.x - bolt.x, grip.y - bolt.y));
    const double a0 = std::atan2(grip.y - bolt.y, grip.x - bolt.x);
    const int turns = between(1, 4);
    // One crank in five goes the other way.
    const double dir = chance(0.8) ? 1 : -1;
    constexpr int kMovesPerTurn = 20;
    note("crank " + std::to_string(turns) + " turns");
    result_.stats.crankTurns += turns;
    touch(eng::TouchPhase::Began, grip);
    for (int k = 1; k <= turns * kMovesPerTurn && !failed_; ++k) {
        // Each move is 18 degrees on from the grip's own angle, so k = 5 is a quarter turn and k =
        // 20 is back at the start.
        const double a = a0 + dir * k * 2 * M_PI / kMovesPerTurn;
        touch(eng::TouchPhase::Moved, {bolt.x + r * std::cos(a), bolt.y + r * std::sin(a)});
    }
    // The turns are whole, so the starting angle is also where the last move ended.
    touch(eng::TouchPhase::Ended, {bolt.x + r * std::cos(a0), bolt.y + r * std::sin(a0)});
}

void Player::holdAutoGrinder() {
    auto g = grinder();
    if (!g || !g->autoGrinderButton || g->autoGrinderButton->removed()) return;
    note("hold the Auto Grinder");
    longPress(centreOf(*g->autoGrinderButton), between(10, 90));
}

// A single roll picks the action, and the limits add up: in a level, 0.62 to 0.72 is a random
// fling, one turn in ten. The grinder is asked about first because it is an overlay and can lie
// over other scenes.
void Player::act() {
    const double roll = uniform(0, 1);
    if (grinder()) {
        if (roll < 0.5) crank();
        else if (roll < 0.6) holdAutoGrinder();
        else if (roll < 0.9) tapSomethingReachable();
        else randomTap();
    } else if (levelPlaying()) {
        if (roll < 0.62) fling(true);
        else if (roll < 0.72) fling(false);
        else if (roll < 0.78) tapSomethingReachable();
        else if (roll < 0.84) randomTap();
        else if (roll < 0.89) randomDrag();
        else if (roll < 0.93) randomLongPress();
        else if (roll < 0.96) wait(between(30, 120));
        else if (roll < 0.98) escape();
        else {
            // Standing still long enough for the zombies to win now and then.
            note("stand still");
            wait(between(300, 900));
        }
    } else {
        if (roll < 0.62) {
            // With nothing to tap no frame has run, so it waits at least three to keep the clock
            // moving.
            if (!tapSomethingReachable()) wait(between(3, 15));
        } else if (roll < 0.72) {
            randomTap();
        } else if (roll < 0.84) {
            // Swipes from a control, the way a carousel is scrolled: a few
            // the same way, as a player looking for the far end does.
            const double way = chance(0.5) ? 1 : -1;
            for (int n = between(1, 4); n > 0 && !failed_; --n) {
                // Asked again for each swipe, because the one before may have changed the screen.
                auto all = reachable();
                Pt from = randomPoint();
                if (!all.empty())
                    if (auto p = reachablePoint(all[static_cast<size_t>(between(0, static_cast<int>(all.size()) - 1))]))
                        from = *p;
                const Pt to{from.x + way * uniform(60, 240), from.y + uniform(-40, 40)};
                note("swipe " + at(from) + " to " + at(to));
                drag(from, to, between(2, 12));
                wait(between(2, 20));
            }
        } else if (roll < 0.88) {
            randomLongPress();
        } else if (roll < 0.91) {
            escape();
        } else {
            wait(between(15, 100));
        }
    }
    // A pause of random length, possibly none, so that actions also land in the middle of
    // animations and transitions.
    wait(between(0, 20));
}

void Player::probe() {
    // Every reachable control in turn, with time to act, and between them the
    // screen's own gestures; any change of scene or overlay ends the probe.
    const auto all = reachable();
    const size_t k = probeIndex_++;
    if (k % 4 == 3 && grinder()) crank();
    else if (k % 4 == 3 && levelPlaying()) fling(true);
    else if (!all.empty()) {
        const auto& o = all[k % all.size()];
        if (auto p = reachablePoint(o)) {
            note("probe: tap " + label(*o, *p));
            tap(*p);
        }
    }
    // Gives the game time to react. If the screen changes during these frames, noteScreen() clears
    // probing_ and the test below is skipped.
    wait(30);
    // With a quiet limit of 60 s and a probe limit of 30 s, the run fails once 90 s have passed
    // since the last change.
    if (probing_ && now() - lastChangeMs_ > opt_.quietMs + opt_.probeMs) {
        std::ostringstream os;
        os << "stuck: no scene or overlay change for " << std::lround((now() - lastChangeMs_) / 1000)
           << " s of virtual time, though every reachable control (" << all.size() << ") was tried";
        fail(os.str());
    }
}

// --- checks ------------------------------------------------------------------------

void Player::frame() {
    if (failed_) return;
    // An exception becomes a failure with its report and picture, and does not end the whole
    // process. The frame that threw is not counted or checked.
    try {
        h_.step();
    } catch (const std::exception& e) {
        fail(std::string("exception escaped a frame: ") + e.what());
        return;
    } catch (...) {
        fail("exception escaped a frame");
        return;
    }
    ++result_.stats.frames;
    // Keep what the game logs only as long as a failure report needs it, so
    // a long run's memory stays the game's own.
    for (const auto& line : h_.lines()) {
        console_.push_back(line);
        if (console_.size() > 25) console_.pop_front();
    }
    h_.clearLines();
    // The recorder keeps every event, which would also grow through a long run. With another
    // backend the cast gives null and nothing is cleared.
    if (auto* rec = dynamic_cast<eng::audio::RecordingBackend*>(&mixer_->backend())) rec->clearEvents();
    check();
}

void Player::check() {
    checkSave();
    checkMulch();
    checkZombies();
    noteScreen();
    // A failed run takes no more samples and starts no probe.
    if (failed_) return;
    if (!probing_ && now() - lastChangeMs_ > opt_.quietMs) {
        probing_ = true;
        probeIndex_ = 0;
        note("quiet for " + std::to_string(std::lround(opt_.quietMs / 1000)) + " s: probing every control");
    }
    // The mark moves on by exactly one minute, so samples do not drift when a frame lands a little
    // late.
    if (now() >= nextMinuteMs_) {
        nextMinuteMs_ += 60000;
        if (opt_.onMinute) opt_.onMinute(sample());
    }
    stillFrames_ = eng::rt().scenes().isTransitioning() ? 0 : stillFrames_ + 1;
    // Equality, not at least, so the callback fires once for each still stretch and again only
    // after the count has been reset.
    if (stillFrames_ == 30 && opt_.onSettled) opt_.onSettled(sample());
}

Sample Player::sample() {
    Sample s;
    s.virtualMinutes = now() / 60000.0;
    s.scene = scene();
    s.overlay = overlay();
    s.residentBytes = eng::device::processMemoryBytes();
    s.fileBytes = residentFileBytes();
    s.textureBytes = eng::device::textureMemoryBytes();
#ifdef __GLIBC__
    const struct mallinfo2 m = mallinfo2();
    s.heapBytes = m.uordblks + m.hblkhd;
#endif
    s.handles = countHandles();
    return s;
}

void Player::checkSave() {
    const FileStamp stamp = stampOf(savePath_);
    // A stat on each frame is cheap; the file is read and parsed only when its stamp has changed.
    if (stamp == saveStamp_) return;
    saveStamp_ = stamp;
    if (!stamp.exists) {
        fail("the save file disappeared");
        return;
    }
    ++result_.stats.saves;
    std::ifstream in(savePath_, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        fail(std::string("the save file is not JSON: ") + e.what());
        return;
    }
    if (!j.is_object()) {
        fail("the save file is not a JSON object");
        return;
    }
    // Loaded as the launch loads it: every field must be taken as written...
    const game::SaveRecord loaded = game::fromJson(j, game::builtInDefaults());
    const nlohmann::json back = game::toJson(loaded);
    // A value that the loader altered or replaced by a default differs when written out again.
    // Keys the record does not write are passed over.
    for (const auto& [key, value] : j.items()) {
        if (back.contains(key) && back[key] != value) {
            fail("the save file's \"" + key + "\" is not taken back on loading: " + value.dump());
            return;
        }
    }
    // ...and hold the progress the game holds.
    const nlohmann::json onDisk = progressOf(loaded), inMemory = progressOf(game::savedData);
    // The file must match memory at the end of the frame that wrote it, so progress changed after
    // the write in the same frame fails here. Both sides hold the same six keys, so the lookup in
    // the constant object finds each one.
    for (const auto& [key, value] : inMemory.items()) {
        if (onDisk[key] != value) {
            fail("the save file's \"" + key + "\" loads back as " + onDisk[key].dump() + ", the game holds " +
                 value.dump());
            return;
        }
    }
}

// Compares the balance with the last frame's: it may rise only under the grinder's overlay and
// fall only in the Lab.
void Player::checkMulch() {
    const int64_t m = game::savedData.mulch;
    if (m < 0) {
        fail("mulch below 0: " + std::to_string(m));
        return;
    }
    if (m == lastMulch_) return;
    if (m > lastMulch_ && overlay() != game::kMeatGrinderScene) {
        fail("mulch rose from " + std::to_string(lastMulch_) + " to " + std::to_string(m) + " outside the grinder");
        return;
    }
    if (m < lastMulch_) {
        if (scene() != "theLab") {
            fail("mulch fell from " + std::to_string(lastMulch_) + " to " + std::to_string(m) + " outside the Lab");
            return;
        }
        // Counts frames in which the balance fell, so two purchases within one frame count as one.
        ++result_.stats.labSpends;
    }
    lastMulch_ = m;
}

void Player::checkZombies() {
    game::LevelState* level = game::currentLevel();
    if (!level || !game::worldInfo) return;
    int alive = 0, counted = 0;
    for (const auto& zp : game::zombies) {
        auto* z = dynamic_cast<game::ZombieBase*>(zp.get());
        if (!z) continue;
        // A zombie leaves the living when died is set, not when it starts dying; until then it
        // still belongs in zombiesAlive, though its sprite may already be gone.
        if (z->died) {
            ++counted;
            continue;
        }
        ++alive;
        // One the count calls living must be there to be killed.
        if (!z->dying && (!z->displayObject || z->displayObject->removed())) {
            fail("zombie " + std::to_string(z->uid) + " (" + z->kind + ") is counted alive but has no sprite");
            return;
        }
    }
    if (game::zombiesAlive != alive) {
        fail("zombiesAlive is " + std::to_string(game::zombiesAlive) + " but " + std::to_string(alive) +
             " zombies live");
        return;
    }
    if (game::worldInfo->isHorde()) {
        // With a total of 30 and 4 dead, 26 must remain. This works only while dead zombies stay
        // in the list, since the count is taken from there.
        const int expected = game::worldInfo->hordeTotal.value_or(0) - counted;
        if (game::hordeRemaining != expected) {
            fail("hordeRemaining is " + std::to_string(game::hordeRemaining) + " but " + std::to_string(counted) +
                 " of " + std::to_string(game::worldInfo->hordeTotal.value_or(0)) + " zombies have died");
            return;
        }
    }
}

void Player::noteScreen() {
    const std::string s = scene(), o = overlay();
    const std::string screen = s + "|" + o;
    if (screen != lastScreen_) {
        // The old screen is stored as scene and overlay joined by a bar, and is split here to
        // compare the names.
        const auto bar = lastScreen_.find('|');
        for (const std::string& name : {s, o}) {
            // A name already on show is not a new entry: when an overlay opens above a level, the
            // overlay is counted and the level is not, and closing it counts nothing.
            if (name.empty() || name == lastScreen_.substr(0, bar) || name == lastScreen_.substr(bar + 1)) continue;
            ++result_.stats.entered[name];
            // emplace leaves an existing entry alone, so the time of the first showing is kept.
            result_.stats.firstShownMs.emplace(name, now());
        }
        note("now on " + s + (o.empty() ? "" : " under " + o));
        lastScreen_ = screen;
        lastChangeMs_ = now();
        probing_ = false;
        stillFrames_ = 0;
    }
    game::LevelState* level = game::currentLevel();
    // Also taken when the level goes away, so the next one counts as started.
    if (level != lastLevel_) {
        lastLevel_ = level;
        lastEnded_ = false;
        if (level) ++result_.stats.levelsStarted;
    }
    // lastEnded_ lets each level's ending count once, though levelEnded stays set for many frames.
    if (level && game::levelEnded && !lastEnded_) {
        lastEnded_ = true;
        if (level->levelScore) ++result_.stats.wins;
        if (level->levelFailed) ++result_.stats.losses;
    }
    auto g = grinder();
    const bool complete = g && g->isComplete();
    // Counts the moment of completion. Closing the grinder sets the flag back, so the next grind
    // can count again.
    if (complete && !lastComplete_) ++result_.stats.grindsDone;
    lastComplete_ = complete;
}

void Player::note(const std::string& action) {
    std::ostringstream os;
    os.setf(std::ios::fixed);
    os.precision(1);
    // The clock belongs to the runtime, so without one the time is written as 0.
    os << (eng::hasRuntime() ? now() / 1000 : 0) << " s: " << action;
    trail_.push_back(os.str());
    if (trail_.size() > 30) trail_.pop_front();
}

void Player::fail(const std::string& what) {
    if (failed_) return;
    failed_ = true;
    std::ostringstream os;
    os << "monkey seed " << opt_.seed << " (" << saveName(opt_.save) << " save) failed at " << std::round(now() / 100) / 10.0
       << " s of virtual time\n  " << what << "\n  scene: \"" << scene() << "\", overlay: \"" << overlay() << "\"";
    if (game::worldInfo && game::currentLevel())
        os << ", level " << game::worldInfo->worldNum << "-" << game::worldInfo->levelNum
           << (game::levelEnded ? " (ended)" : "") << ", game clock " << (game::gameClock.isPaused() ? "paused" : "running");
    std::error_code ec;
    fs::create_directories(opt_.failDir, ec);
    const std::string png =
        (fs::path(opt_.failDir) / ("monkey-seed" + std::to_string(opt_.seed) + "-" + saveName(opt_.save) + ".png"))
            .string();
    if (h_.renderPng(png)) {
        result_.png = fs::absolute(png, ec).string();
        os << "\n  screen: " << result_.png;
    }
    os << "\n  recent actions:";
    for (const auto& t : trail_) os << "\n    " << t;
    os << "\n  last console lines:";
    for (const auto& l : console_) os << "\n    " << l;
    result_.failure = os.str();
}

} // namespace

// A Player is good for one play(), because its counters and remembered state are not reset.
Result run(const Options& options) {
    Player p(options);
    return p.play();
}

} // namespace monkey
