// The game played headless (or in a window on SDL's dummy video driver), the
// way a player meets it: every level for a number of frames with the brain
// flung about, crowds of living zombies, the launch up to the title menu, and
// the memory the title menu and the intro movie hold.
//
//   bench_play levels [--frames N] [--repeat N] [--only W-L|credits|empty]
//   bench_play crowd  [--frames N] [--repeat N] [--only ZOMBIES] [--shots FOLDER]
//   bench_play startup    one paced launch to the title menu's first frame
//   bench_play memory [--only title]  resident memory at the title menu, through the intro
//   bench_play shot SCENE PARAMS OUT.png [FRAMES]  one scene drawn to a PNG
//
// Frame costs are split where the runtime's frame splits: logic is input,
// timers, tweens, animation and the frame listeners (the level's loop and the
// AI); physics is the Physics phase (the step and its collision events);
// drawing is the renderer's part at the end of the step, at 640 by 960 pixels.
// Each figure is the median over the repeats of that repeat's mean (or 95th
// percentile), so one slow run on a busy machine does not decide it. The
// repeats go round-robin (one run of every row per round), so a burst of load
// on a shared machine falls on all rows alike rather than on the early ones.
// Both tables end with the floor of drawing on this machine, a full frame's
// memcpy and a full frame alpha-blended onto itself, and with the ratios the
// frame-cost goals are stated in.
//
// Resources are found from this program's own place (the build folder's
// "assets"), wherever it is started; missing art stops it with an error.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <box2d/box2d.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <nlohmann/json.hpp>
#include <time.h>
#include <unistd.h>

#include "engine/audio/mixer.h"
#include "engine/core/files.h"
#include "engine/core/runtime.h"
#include "engine/device/device.h"
#include "engine/physics/body.h"
#include "engine/physics/world.h"
#include "engine/render/renderer.h"
#include "engine/scene/sceneManager.h"
#include "game/core/collisionFilters.h"
#include "game/core/globals.h"
#include "game/core/startup.h"
#include "game/level/brain.h"
#include "game/level/levelLoader.h"
#include "game/level/levelScene.h"
#include "game/scenes/sceneRegistry.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kDefaultFrames = 300;
constexpr int kDefaultRepeat = 5;
/// Frames between two flings of the brain (as the layouts smoke test plays).
constexpr int kFlingEvery = 45;
/// Frames the launch may take before the bench gives up on the title menu.
constexpr int kLaunchFrameLimit = 600;
/// Frames the intro movie may take before the bench gives up on it.
constexpr int kMovieFrameLimit = 30 * 120;
/// Living zombies of the crowd table.
const std::vector<int> kCrowds = {50, 100, 200, 500, 1000, 2000};
/// The level the crowds stand in: the last horde level, its spawners taken out.
constexpr const char* kCrowdLevel = "level4-12";

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "bench_play: %s\n", why.c_str());
    std::exit(2);
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

double mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}

/// The build folder's "assets" (the bench lives in <build>/bench/play), with
/// the levels and the art in it, or the bench would time nothing.
std::string findResources() {
    std::error_code ec;
    const std::string found = eng::findAssetsAboveExecutable();
    if (found.empty()) fail("no assets folder found beside or above " + eng::executableDir());
    if (!fs::exists(fs::path(found) / "layouts", ec)) fail("the levels are missing from " + found);
    if (!fs::exists(fs::path(found) / "art" / "menu" / "loadingBar.png", ec))
        fail("the art is missing from " + found + " (build the art_assets target)");
    return found;
}

/// A fresh documents folder, so no player's save is read or written.
struct TempDocuments {
    std::string path;
    TempDocuments() {
        std::string tmpl = (fs::temp_directory_path() / "cranidoo-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) fail("cannot make a temporary documents folder");
        path = tmpl;
    }
    ~TempDocuments() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

/// Stops with an error when the game could not find an image: a bench that
/// draws nothing measures nothing.
void checkArt(eng::Runtime& rt, const std::string& where) {
    for (const std::string& line : rt.console().lines())
        if (line.rfind("image not found", 0) == 0 || line.rfind("damaged image", 0) == 0)
            fail(where + ": " + line);
    rt.console().clear();
}

/// The game as main() makes it, with the launch run to the title menu.
struct Game {
    TempDocuments docs;
    std::unique_ptr<eng::Runtime> rt;
    std::unique_ptr<eng::audio::Mixer> mixer;

    explicit Game(bool headless) {
        eng::RuntimeConfig cfg;
        cfg.headless = headless;
        cfg.resourceDir = findResources();
        cfg.documentsDir = docs.path;
        rt = std::make_unique<eng::Runtime>(cfg);
        rt->console().capture(true);
        rt->console().setEcho(std::getenv("CRANIDOO_ECHO") != nullptr);
        mixer = std::make_unique<eng::audio::Mixer>();
        game::registerGame();
    }
    ~Game() {
        rt->scenes().removeAll();
        mixer.reset();
        rt.reset();
    }

    void launchToTitle() {
        game::launch();
        for (int i = 0; i < kLaunchFrameLimit && rt->scenes().currentSceneName() != "mainMenu"; ++i) rt->step();
        if (rt->scenes().currentSceneName() != "mainMenu") fail("the launch never reached the title menu");
        rt->step();
        checkArt(*rt, "launch");
    }

    void go(const std::string& scene, nlohmann::json params) {
        eng::SceneOptions o;
        o.effect = eng::SceneEffect::None;
        o.time = 0;
        o.params = std::move(params);
        rt->scenes().gotoScene(scene, o);
    }
};

// --- frame timing -------------------------------------------------------------

struct FrameCost {
    double logic, physics, draw, total;
};

/// Stamps the parts of each step through the runtime's own step hooks: one
/// Physics hook made before any world (so it runs first), one after the
/// level's world, and one AfterPhysics hook made last.
class FrameClock {
public:
    explicit FrameClock(eng::Runtime& rt) : rt_(rt) {
        first_ = rt_.addStepHook(eng::StepPhase::Physics, [this] { physicsStart_ = Clock::now(); });
    }
    /// Call once the level (and its world) exists.
    void armForLevel() {
        disarm();
        physicsEnd_ = rt_.addStepHook(eng::StepPhase::Physics, [this] { physicsDone_ = Clock::now(); });
        afterEnd_ = rt_.addStepHook(eng::StepPhase::AfterPhysics, [this] { afterDone_ = Clock::now(); });
    }
    void disarm() {
        if (physicsEnd_) rt_.removeStepHook(physicsEnd_);
        if (afterEnd_) rt_.removeStepHook(afterEnd_);
        physicsEnd_ = afterEnd_ = 0;
    }
    FrameCost step() {
        const auto start = Clock::now();
        rt_.step();
        const auto end = Clock::now();
        return {ms(physicsStart_ - start), ms(physicsDone_ - physicsStart_), ms(end - afterDone_), ms(end - start)};
    }

private:
    eng::Runtime& rt_;
    int first_ = 0, physicsEnd_ = 0, afterEnd_ = 0;
    Clock::time_point physicsStart_, physicsDone_, afterDone_;
};

/// Box2D's own timers of the level's world, summed over a run's steps, and
/// its contacts at the end split by whether they touch and by what meets what.
struct StepProfile {
    double step = 0, collide = 0, solve = 0, solveInit = 0, solveVelocity = 0, solvePosition = 0, toi = 0,
           broadphase = 0;
    int touching = 0, apart = 0, zombieZombie = 0, zombieWall = 0, other = 0;

    void add(const b2Profile& p) {
        step += p.step;
        collide += p.collide;
        solve += p.solve;
        solveInit += p.solveInit;
        solveVelocity += p.solveVelocity;
        solvePosition += p.solvePosition;
        toi += p.solveTOI;
        broadphase += p.broadphase;
    }
    void countContacts(b2World& world) {
        const uint16_t kWorld = game::worldCollisionFilter.categoryBits;
        const uint16_t kZombie = game::enemyCollisionFilter.categoryBits | game::enemyCollisionFilterLatched.categoryBits;
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
            (c->IsTouching() ? touching : apart) += 1;
            const uint16_t a = c->GetFixtureA()->GetFilterData().categoryBits;
            const uint16_t b = c->GetFixtureB()->GetFilterData().categoryBits;
            if ((a & kZombie) && (b & kZombie)) ++zombieZombie;
            else if (((a & kZombie) && (b & kWorld)) || ((b & kZombie) && (a & kWorld))) ++zombieWall;
            else ++other;
        }
    }
};

struct Played {
    std::vector<double> logic, physics, draw, total;
    int frames = 0, quads = 0, batches = 0, aliveAtEnd = 0, contacts = 0;
    StepProfile box2d;
};

/// Plays the current level: the brain flung every kFlingEvery frames, in
/// turns to the four diagonals, until `frames` frames or the level ends.
Played play(Game& g, FrameClock& clock, int frames) {
    Played p;
    for (int f = 0; f < frames && !game::levelEnded; ++f) {
        if (f % kFlingEvery == 0 && game::brain && game::brain->body()) {
            const int turn = f / kFlingEvery;
            game::brain->body()->setLinearVelocity(turn % 2 ? -500 : 500, turn % 3 ? 300 : -300);
        }
        const FrameCost c = clock.step();
        if (game::LevelState* level = game::currentLevel(); level && level->physics)
            p.box2d.add(level->physics->b2().GetProfile());
        p.logic.push_back(c.logic);
        p.physics.push_back(c.physics);
        p.draw.push_back(c.draw);
        p.total.push_back(c.total);
        ++p.frames;
    }
    p.quads = g.rt->renderer().softQuadsLastFrame();
    p.batches = g.rt->renderer().batchesLastFrame();
    p.aliveAtEnd = game::zombiesAlive;
    if (game::LevelState* level = game::currentLevel(); level && level->physics) {
        p.contacts = level->physics->b2().GetContactCount();
        p.box2d.countContacts(level->physics->b2());
    }
    return p;
}

/// Opens a level at once; a notification it opens on entry (a tutorial, a
/// hat) is closed so play goes on beneath it.
void openLevel(Game& g, FrameClock& clock, int world, int level, bool credits) {
    nlohmann::json params = {{"world", world}, {"level", level}};
    if (credits) params["isCredits"] = true;
    g.go("level", params);
    if (g.rt->scenes().currentSceneName() != "level") fail("the level scene did not open");
    if (g.rt->scenes().overlayName() == "notification") g.rt->scenes().hideOverlay();
    clock.armForLevel();
}

void leaveLevel(Game& g, FrameClock& clock) {
    clock.disarm();
    g.rt->scenes().registerScene("benchEmpty", [] { return std::make_shared<eng::Scene>(); });
    g.go("benchEmpty", nlohmann::json::object());
    g.rt->scenes().removeAll();
}

struct Options {
    int frames = kDefaultFrames;
    int repeat = kDefaultRepeat;
    std::string only;
    std::string shots;  ///< crowd: a folder for a picture of each crowd's last frame
};

struct Summary {
    double logic, physics, draw, frame, p95;
};

Summary summarise(const std::vector<Played>& runs) {
    std::vector<double> l, ph, d, f, p;
    for (const Played& r : runs) {
        l.push_back(mean(r.logic));
        ph.push_back(mean(r.physics));
        d.push_back(mean(r.draw));
        f.push_back(mean(r.total));
        p.push_back(percentile(r.total, 0.95));
    }
    return {median(l), median(ph), median(d), median(f), median(p)};
}

/// One row of a table: a name, how to open it, and its runs.
struct Case {
    std::string name;
    std::function<void()> open;
    std::vector<Played> runs;
};

/// Plays every case once per round, `repeat` rounds, so that each case's
/// runs are spread over the whole measurement.
void playRoundRobin(Game& g, FrameClock& clock, const Options& o, std::vector<Case>& cases,
                    const std::function<void(Case&)>& afterRun = {}) {
    for (int r = 0; r < o.repeat; ++r)
        for (Case& c : cases) {
            c.open();
            c.runs.push_back(play(g, clock, o.frames));
            checkArt(*g.rt, c.name);
            if (afterRun) afterRun(c);
            leaveLevel(g, clock);
        }
    for (const Case& c : cases)
        if (c.runs.back().quads == 0) fail(c.name + " drew no image: is the art missing?");
}

/// The frame as a level with nothing in it but the brain: the reference the
/// goals are stated against. Writes its record into `folder` and points the
/// level loader there while it opens.
std::function<void()> emptyLevelOpener(Game& g, FrameClock& clock, const std::string& folder) {
    nlohmann::json empty = {{"levelName", "empty"}, {"levelMode", "normal"}, {"playerSpawn", {{"x", 160}, {"y", 240}}},
                            {"dimensions", {{"x", 0}, {"y", 0}, {"w", 320}, {"h", 480}}},
                            {"walls", nlohmann::json::array()}, {"actors", nlohmann::json::array()},
                            {"zombies", nlohmann::json::array()}};
    std::ofstream(folder + "/level1-2.json") << empty.dump();
    return [&g, &clock, folder] {
        const std::string saved = game::levelLayoutFolder();
        game::levelLayoutFolder() = folder;
        openLevel(g, clock, 1, 2, false);
        game::levelLayoutFolder() = saved;
        game::levelEnded = false;  // no zombies: let it play on
    };
}

/// A temporary folder for the bench's own level records, removed with it.
struct TempLevels {
    std::string path;
    explicit TempLevels(const std::string& what)
        : path((fs::temp_directory_path() / ("cranidoo-bench-" + what + "-" + std::to_string(getpid()))).string()) {
        fs::create_directories(path);
    }
    ~TempLevels() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// --- the floor of drawing -------------------------------------------------------

/// What moving a whole frame's pixels costs on this machine, in ms: a plain
/// copy, and an alpha blend of the frame onto itself (each channel
/// (s * a + d * (255 - a)) / 255, the arithmetic every see-through texel
/// needs, sixteen channels at a time on SSE2). Drawing cannot go below the
/// first, and a full-screen fade costs at least the second.
struct Floor {
    double memcpyMs, blendMs;
};

/// Keeps the optimiser from dropping work whose result is never read.
inline void keep(const void* p) { asm volatile("" : : "r"(p) : "memory"); }

void blendRow(uint8_t* out, const uint8_t* s, const uint8_t* d, size_t n, uint32_t alpha) {
    size_t k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), a = _mm_set1_epi16(short(alpha)), inv = _mm_set1_epi16(short(255 - alpha));
    const __m128i half = _mm_set1_epi16(128);
    auto lanes = [&](__m128i sv, __m128i dv) {
        const __m128i x = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(sv, a), _mm_mullo_epi16(dv, inv)), half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    for (; k + 16 <= n; k += 16) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k));
        const __m128i lo = lanes(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
        const __m128i hi = lanes(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; k < n; ++k) {
        const uint32_t x = s[k] * alpha + d[k] * (255 - alpha) + 128;
        out[k] = static_cast<uint8_t>((x + (x >> 8)) >> 8);
    }
}

Floor measureFloor(const std::vector<uint32_t>& frame) {
    constexpr int kPasses = 50;
    std::vector<uint32_t> dst(frame.size());
    const size_t bytes = frame.size() * sizeof(uint32_t);
    auto start = Clock::now();
    for (int i = 0; i < kPasses; ++i) {
        std::memcpy(dst.data(), frame.data(), bytes);
        keep(dst.data());
    }
    const double copy = ms(Clock::now() - start) / kPasses;

    // The frame over itself moved on by a pixel, into the copy.
    const auto* s = reinterpret_cast<const uint8_t*>(frame.data());
    auto* out = reinterpret_cast<uint8_t*>(dst.data());
    start = Clock::now();
    for (int i = 0; i < kPasses; ++i) {
        blendRow(out, s, s + 4, bytes - 4, 128);
        keep(out);
    }
    return {copy, ms(Clock::now() - start) / kPasses};
}

/// The last frame drawn, as pixels.
std::vector<uint32_t> framePixels(Game& g) {
    SDL_Surface* s = g.rt->renderer().readPixels();
    if (!s) fail("cannot read the frame back");
    std::vector<uint32_t> px(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(px.data() + static_cast<size_t>(y) * s->w, static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(s->w) * sizeof(uint32_t));
    SDL_FreeSurface(s);
    return px;
}

/// Measures the floor once per round on the frame last drawn; the median.
struct FloorRows {
    std::vector<double> copy, blend;
    void add(Game& g) {
        const Floor f = measureFloor(framePixels(g));
        copy.push_back(f.memcpyMs);
        blend.push_back(f.blendMs);
    }
    void print() const {
        std::printf("| full-frame memcpy | %.3f |\n| full-frame alpha blend | %.3f |\n", median(copy), median(blend));
    }
};

// --- levels -------------------------------------------------------------------

void printHeader(const Options& o) {
    std::printf("%d frames drawn at 640x960, brain flung every %d frames; ms per frame, median of %d runs\n"
                "taken round-robin (each run's mean, and its 95th percentile frame)\n\n",
                o.frames, kFlingEvery, o.repeat);
}

int runLevels(const Options& o) {
    Game g(true);
    FrameClock clock(*g.rt);
    g.launchToTitle();
    g.rt->renderer();  // from here on every step draws its frame
    const TempLevels folder("empty");

    std::vector<Case> cases;
    auto wanted = [&](const std::string& name) { return o.only.empty() || o.only == name; };
    for (int w = 1; w <= 4; ++w)
        for (int l = 1; l <= 12; ++l)
            if (const std::string name = std::to_string(w) + "-" + std::to_string(l); wanted(name))
                cases.push_back({name, [&g, &clock, w, l] { openLevel(g, clock, w, l, false); }, {}});
    if (wanted("credits")) cases.push_back({"credits", [&g, &clock] { openLevel(g, clock, 1, 0, true); }, {}});
    if (wanted("empty")) cases.push_back({"empty", emptyLevelOpener(g, clock, folder.path), {}});
    if (cases.empty()) fail("no level is called " + o.only);

    FloorRows floor;
    playRoundRobin(g, clock, o, cases, [&](Case& c) {
        if (c.name == "empty") floor.add(g);
    });

    std::printf("Per level: ");
    printHeader(o);
    std::printf("| level | frames | logic | physics | drawing | frame | p95 | quads | SDL batches |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    const Summary* worst = nullptr;
    const Case* worstCase = nullptr;
    const Summary* empty = nullptr;
    std::vector<Summary> sums;
    sums.reserve(cases.size());
    for (const Case& c : cases) {
        sums.push_back(summarise(c.runs));
        const Summary& s = sums.back();
        std::printf("| %s | %d | %.2f | %.2f | %.2f | %.2f | %.2f | %d | %d |\n", c.name.c_str(), c.runs.back().frames,
                    s.logic, s.physics, s.draw, s.frame, s.p95, c.runs.back().quads, c.runs.back().batches);
        if (c.name == "empty") empty = &s;
        else if (c.name != "credits" && (!worst || s.frame > worst->frame)) worst = &s, worstCase = &c;
    }
    if (worst)
        std::printf("\nworst level: %s, %.2f ms mean, %.2f ms p95\n", worstCase->name.c_str(), worst->frame, worst->p95);
    if (!empty) return 0;
    std::printf("\n| floor of drawing | ms |\n|---|---|\n");
    floor.print();
    std::printf("\nempty level's drawing: %.2f x the full-frame memcpy, %.2f x the full-frame blend\n",
                empty->draw / median(floor.copy), empty->draw / median(floor.blend));
    if (worst) std::printf("worst level's frame: %.2f x the empty level's\n", worst->frame / empty->frame);
    return 0;
}

// --- crowds -------------------------------------------------------------------

/// The crowd level's record with its spawners gone and `n` normal zombies
/// spread evenly over its rectangle (a twentieth in from each edge); they find
/// the brain and crowd round it. Up to 1000 none overlaps another at the start;
/// at 2000 the rows are closer than a zombie is tall, so the crowd starts packed.
nlohmann::json crowdRecord(const nlohmann::json& base, int n) {
    nlohmann::json level = base;
    level["levelMode"] = "normal";
    level.erase("hordeTotal");
    nlohmann::json actors = nlohmann::json::array();
    for (const auto& a : base.value("actors", nlohmann::json::array()))
        if (a.value("type", "") != "spawner") actors.push_back(a);
    level["actors"] = actors;
    const double x0 = base["dimensions"]["x"].get<double>(), y0 = base["dimensions"]["y"].get<double>();
    const double w = base["dimensions"]["w"].get<double>(), h = base["dimensions"]["h"].get<double>();
    const int cols = static_cast<int>(std::ceil(std::sqrt(n * w / h)));
    const int rows = (n + cols - 1) / cols;
    nlohmann::json zombies = nlohmann::json::array();
    for (int i = 0; i < n; ++i) {
        const double fx = (i % cols + 0.5) / cols, fy = (i / cols + 0.5) / rows;
        zombies.push_back({{"type", "normal"}, {"x", std::round(x0 + w * (0.05 + 0.9 * fx))},
                           {"y", std::round(y0 + h * (0.05 + 0.9 * fy))}});
    }
    level["zombies"] = zombies;
    return level;
}

int runCrowd(const Options& o) {
    Game g(true);
    FrameClock clock(*g.rt);
    g.launchToTitle();
    g.rt->renderer();

    const auto base = g.rt->files().readJson(g.rt->files().resourcePath(std::string("layouts/") + kCrowdLevel + ".json"));
    if (!base) fail(std::string("cannot read the crowd level ") + kCrowdLevel);
    const TempLevels empty("empty");
    // Each crowd its own folder, since each is the same level record.
    std::vector<std::unique_ptr<TempLevels>> folders;

    std::vector<Case> cases;
    cases.push_back({"empty", emptyLevelOpener(g, clock, empty.path), {}});
    for (int n : kCrowds) {
        if (!o.only.empty() && o.only != std::to_string(n)) continue;
        folders.push_back(std::make_unique<TempLevels>("crowd" + std::to_string(n)));
        const std::string folder = folders.back()->path;
        std::ofstream(folder + "/level4-12.json") << crowdRecord(*base, n).dump();
        cases.push_back({std::to_string(n), [&g, &clock, folder, n] {
                             const std::string saved = game::levelLayoutFolder();
                             game::levelLayoutFolder() = folder;
                             openLevel(g, clock, 4, 12, false);
                             game::levelLayoutFolder() = saved;
                             if (game::zombiesAlive != n)
                                 fail("the crowd level has " + std::to_string(game::zombiesAlive) + " zombies, not " +
                                      std::to_string(n));
                         }, {}});
    }
    if (cases.size() == 1) fail("no crowd of " + o.only);

    FloorRows floor;
    std::map<std::string, bool> shot;
    playRoundRobin(g, clock, o, cases, [&](Case& c) {
        if (c.name == "empty") floor.add(g);
        else if (!o.shots.empty() && !shot[c.name]) {
            g.rt->saveFramePng(o.shots + "/crowd-" + c.name + ".png");
            shot[c.name] = true;
        }
    });

    std::printf("Crowds in %s (spawners out, N normal zombies placed): ", kCrowdLevel);
    printHeader(o);
    std::printf("| zombies | alive at end | contacts at end | quads | logic | physics | drawing | frame | p95 | frame x empty | physics x (vs previous row) |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    const Summary emptySum = summarise(cases.front().runs);
    double previous = 0;
    for (const Case& c : cases) {
        const Summary s = summarise(c.runs);
        std::vector<double> alive, contacts;
        for (const Played& p : c.runs) {
            alive.push_back(p.aliveAtEnd);
            contacts.push_back(p.contacts);
        }
        char ratio[32] = "";
        if (previous > 0) std::snprintf(ratio, sizeof ratio, "x%.2f", s.physics / previous);
        std::printf("| %s | %.0f | %.0f | %d | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %s |\n", c.name.c_str(),
                    median(alive), median(contacts), c.runs.back().quads, s.logic, s.physics, s.draw, s.frame, s.p95,
                    s.frame / emptySum.frame, ratio);
        if (c.name != "empty") previous = s.physics;
    }
    std::printf("\nBox2D's profile of the level's world (ms per step; the run with the median physics), and its "
                "contacts at that run's end\n\n"
                "| zombies | step | collide | solve | init | velocity | position | TOI | broadphase "
                "| touching | not touching | zombie-zombie | zombie-wall | other |\n"
                "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const Case& c : cases) {
        if (c.name == "empty") continue;
        std::vector<const Played*> byPhysics;
        for (const Played& p : c.runs) byPhysics.push_back(&p);
        std::sort(byPhysics.begin(), byPhysics.end(),
                  [](const Played* a, const Played* b) { return mean(a->physics) < mean(b->physics); });
        const Played& p = *byPhysics[byPhysics.size() / 2];
        const StepProfile& b = p.box2d;
        const double n = std::max(1, p.frames);
        std::printf("| %s | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %d | %d | %d | %d | %d |\n",
                    c.name.c_str(), b.step / n, b.collide / n, b.solve / n, b.solveInit / n, b.solveVelocity / n,
                    b.solvePosition / n, b.toi / n, b.broadphase / n, b.touching, b.apart, b.zombieZombie,
                    b.zombieWall, b.other);
    }
    std::printf("\n| floor of drawing | ms |\n|---|---|\n");
    floor.print();
    return 0;
}

// --- start-up and memory --------------------------------------------------------

/// Milliseconds since this process was started by the kernel (10 ms steps).
double sinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return NAN;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    // Fields after the name start at 3 (state); starttime is field 22.
    for (int i = 3; i < 22 && rest >> field; ++i) {}
    unsigned long long startTicks = 0;
    if (!(rest >> startTicks)) return NAN;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

/// Resident and peak resident memory of this process, in megabytes.
std::pair<double, double> residentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    double rss = 0, hwm = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) rss = std::atof(line.c_str() + 6) / 1024;
        if (line.rfind("VmHWM:", 0) == 0) hwm = std::atof(line.c_str() + 6) / 1024;
    }
    return {rss, hwm};
}

/// A launch as the game's main() runs it, in a window, through the
/// runtime's own paced loop, up to the title menu's first frame drawn: the
/// moment the title menu is built is taken in that frame, and the drawing of
/// that frame timed on its own after the loop (the loop itself may wait out
/// the rest of the frame before it sees the quit).
int runStartup() {
    const auto mainEntered = Clock::now();
    const double beforeMain = sinceProcessStart();
    Game g(false);
    const double made = ms(Clock::now() - mainEntered);
    game::launch();
    const double launched = ms(Clock::now() - mainEntered);
    std::optional<double> titleBuilt;
    int frames = 0;
    g.rt->addFrameListener([&] {
        ++frames;
        if (frames > kLaunchFrameLimit) g.rt->quit();
    });
    g.rt->addStepHook(eng::StepPhase::AfterPhysics, [&] {
        if (!titleBuilt && g.rt->scenes().currentSceneName() == "mainMenu") {
            titleBuilt = ms(Clock::now() - mainEntered);
            g.rt->quit();
        }
    });
    g.rt->run();
    if (!titleBuilt) fail("the launch never reached the title menu");
    const auto drawStart = Clock::now();
    g.rt->draw();
    const double drawn = ms(Clock::now() - drawStart);
    checkArt(*g.rt, "launch");
    std::printf("start-up: %.0f ms from process start to the title menu drawn (%.0f ms before main, window and "
                "sound %.0f ms, launch %.0f ms, %d frames, the last drawn in %.0f ms)\n",
                beforeMain + *titleBuilt + drawn, beforeMain, made, launched - made, frames, drawn);
    return 0;
}

/// Resident memory at the title menu, at the level grid, through the intro
/// movie and after it in level 1-1; and level 1-1 opened without the movie,
/// which is what the intro should leave behind.
int runMemory(const Options& o) {
    Game g(false);
    auto report = [&](const char* where) {
        const auto [rss, hwm] = residentMb();
        std::printf("| %s | %.1f | %.1f | %.2f |\n", where, rss, hwm,
                    static_cast<double>(eng::device::textureMemoryBytes()) / 1048576.0);
        std::fflush(stdout);
        return rss;
    };
    SDL_RendererInfo info{};
    const bool hasInfo = g.rt->hasRenderer() && SDL_GetRendererInfo(g.rt->renderer().sdl(), &info) == 0;
    std::printf("video driver %s, renderer %s\n\n", SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none",
                hasInfo && info.name ? info.name : "none");
    std::printf("| where | resident MB | peak resident MB | textures MB (the game's log) |\n|---|---|---|---|\n");
    g.launchToTitle();
    for (int i = 0; i < 30; ++i) g.rt->step();
    report("title menu");
    if (o.only == "title") return 0;
    g.go("levelSelectMenu", {{"world", 1}});
    for (int i = 0; i < 30; ++i) g.rt->step();
    const double grid = report("level grid, world 1");
    g.go("dummyScene", {{"destination", "introMovie"}});
    int frames = 0;
    for (; frames < kMovieFrameLimit && g.rt->scenes().currentSceneName() != "level"; ++frames) {
        g.rt->step();
        if (frames == 60) report("intro movie, 2 s in");
    }
    if (g.rt->scenes().currentSceneName() != "level") fail("the intro movie never handed over to level 1-1");
    for (int i = 0; i < 30; ++i) g.rt->step();
    const double after = report("level 1-1 after the intro");
    // Back to the grid as the pause overlay's Level Select goes: the level
    // is removed once the grid shows.
    g.go("levelSelectMenu", {{"world", 1}});
    g.rt->scenes().removeAll();
    for (int i = 0; i < 30; ++i) g.rt->step();
    const double gridAgain = report("level grid again, after the intro");
    std::printf("\nintro: %d frames; level grid %.1f MB before the intro, %.1f MB after (%+.1f %%); level 1-1 %.1f MB\n",
                frames, grid, gridAgain, (gridAgain - grid) / grid * 100, after);
    checkArt(*g.rt, "memory");
    return 0;
}

/// Renders one scene at 640 by 960 after `frames` frames to a PNG, so a
/// change to drawing can be looked at on this commit and an older one.
int runShot(const std::string& scene, const std::string& params, const std::string& out, int frames) {
    Game g(true);
    g.launchToTitle();
    nlohmann::json p = nlohmann::json::parse(params, nullptr, false);
    if (p.is_discarded()) fail("the scene's parameters are not JSON: " + params);
    g.go(scene, p);
    if (g.rt->scenes().currentSceneName() != scene) fail("scene " + scene + " did not open");
    for (int i = 0; i < frames; ++i) g.rt->step();
    checkArt(*g.rt, "scene " + scene);
    if (!g.rt->saveFramePng(out)) fail("cannot write " + out);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_play levels|crowd|startup|memory [--frames N] [--repeat N] [--only W-L or ZOMBIES]\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "shot") {
        if (argc < 5) fail("usage: bench_play shot SCENE PARAMS-JSON OUT.png [FRAMES]");
        return runShot(argv[2], argv[3], argv[4], argc > 5 ? std::max(0, std::atoi(argv[5])) : 30);
    }
    Options o;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) fail(a + " needs a value");
            return argv[++i];
        };
        if (a == "--frames") o.frames = std::max(1, std::atoi(value().c_str()));
        else if (a == "--repeat") o.repeat = std::max(1, std::atoi(value().c_str()));
        else if (a == "--only") o.only = value();
        else if (a == "--shots") o.shots = value();
        else fail("unknown option " + a);
    }
    if (mode == "levels") return runLevels(o);
    if (mode == "crowd") return runCrowd(o);
    if (mode == "startup") return runStartup();
    if (mode == "memory") return runMemory(o);
    fail("unknown mode " + mode);
}
