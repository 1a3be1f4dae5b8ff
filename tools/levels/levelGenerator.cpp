// The level generator. A level is laid out in this order, each step keeping
// clear of what the steps before it placed:
//  1. the spawn point and the spawners the plan sets;
//  2. saws set in the sides, fixed or running along them;
//  3. barricades and railings in lines, snapped to an edge when they come near one;
//  4. saws beside those lines, and electric fences (coils with barrier segments between);
//  5. props, bumper posts and lamp posts in clusters;
//  6. floor zones and flee zones, which have no body;
//  7. the zombies, in open floor the brain can reach.
// Between things of different groups there is always a passage the brain
// rolls through, or none at all, so nothing makes a pocket that could trap it.

#include "tools/levels/levelGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/levels/levelShapes.h"

namespace levels {

uint64_t Rng::next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Rng::range(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1));
}

bool Rng::chance(double p) { return static_cast<double>(next() >> 11) / 9007199254740992.0 < p; }

namespace {

using Json = nlohmann::ordered_json;

/// Nothing solid this close to the spawn, so the first fling has room.
constexpr double kSpawnClear = 200;
/// Placed zombies stand at least this far from the spawn: out of sight.
constexpr double kZombieSpawnDistance = 450;
constexpr double kTenderizerSpawnDistance = 560;
constexpr double kZombieSpacing = 110;
/// Half the width of the open lane from a horde spawner to the middle; the
/// lane is kept free of bodies but needs no passage beside it.
constexpr double kLaneHalfWidth = 70;
constexpr int kOpenLane = -100;
/// Gap between the members of one line or cluster.
constexpr double kTight = 4;
constexpr int kTries = 400;
/// Closer than this, two things read as one: no gap the brain could be caught in.
constexpr double kJoined = 12;
/// A level that will not fit is laid out again from the next seed, up to this many times.
constexpr int kSeedsToTry = 60;

bool isLineKind(const std::string& kind) { return kindOf(kind).placement == game::Placement::Line; }
bool isClusterProp(const std::string& kind) { return kindOf(kind).placement == game::Placement::Cluster; }

std::string backgroundOf(int world) {
    switch (world) {
    case 1: return "environment/StoneFloor2.png";
    case 2: return "environment/WoodenFloor.png";
    default: return "environment/background.png";
    }
}

/// A line of barricades: its segments lie along x (horizontal) or y.
struct Line {
    Box box;
    bool horizontal;
    int group;
};

class Layout {
public:
    Layout(const LevelPlan& p, uint64_t seed) : plan(p), rng(seed), W(p.w), H(p.h) {}

    const LevelPlan& plan;
    Rng rng;
    const double W, H;
    /// The passage between things; a crowded level may ask for a narrower one (never below the brain's width).
    const double passage = std::max(plan.passage.value_or(kPassage), 2 * kBrainRadius + 6);
    double spawnX = 0, spawnY = 0;

    struct Solid {
        Box box;
        int group;
        bool bouncy = false;  ///< a bumper post
    };
    std::vector<Solid> solids;
    std::vector<Line> lines;
    std::vector<Box> floorZones;
    int groups = 0;

    // Output, by the order the level creates them in.
    std::vector<Json> zonesOut, spawnersOut, linesOut, fencesOut, sawsOut, propsOut, zombiesOut;

    [[noreturn]] void fail(const std::string& what) const {
        // LEVELGEN_DUMP=folder keeps what a failed layout got to, for a look.
        if (const char* dir = std::getenv("LEVELGEN_DUMP")) std::ofstream(std::string(dir) + "/" + plan.name + ".json") << formatRecord(record());
        throw std::runtime_error(plan.name + ": no room for " + what);
    }

    bool withinEdges(const Box& b) const {
        return b.x0 >= -kMaxStraddle && b.y0 >= -kMaxStraddle && b.x1 <= W + kMaxStraddle && b.y1 <= H + kMaxStraddle;
    }
    /// A bumper post throws the brain back faster than it came (a bounce of
    /// 1.5): in a slot barely wider than the brain it rattles ever faster, so
    /// beside a post there is always the full passage, however crowded the level.
    double passageBeside(bool bouncy) const { return bouncy ? std::max(passage, kPassage) : passage; }
    /// A gap to an edge is either none or a passage.
    bool edgeGapsOk(const Box& b, bool bouncy = false) const {
        for (double g : {b.x0, b.y0, W - b.x1, H - b.y1})
            if (g > 0.5 && g < passageBeside(bouncy)) return false;
        return true;
    }
    /// Moves a box that comes near an edge onto it; returns the shift.
    std::pair<double, double> snapToEdges(const Box& b) const {
        double dx = 0, dy = 0;
        if (b.x0 > 0.5 && b.x0 < passage) dx = -b.x0;
        else if (W - b.x1 > 0.5 && W - b.x1 < passage) dx = W - b.x1;
        if (b.y0 > 0.5 && b.y0 < passage) dy = -b.y0;
        else if (H - b.y1 > 0.5 && H - b.y1 < passage) dy = H - b.y1;
        return {std::round(dx), std::round(dy)};
    }
    bool fits(const Box& b, int group, bool bouncy = false) const { return fits(b, group, passage, bouncy); }
    bool fits(const Box& b, int group, double clearance, bool bouncy = false) const {
        if (!withinEdges(b)) return false;
        if (distanceTo(b, spawnX, spawnY) < kSpawnClear) return false;
        for (const Solid& s : solids) {
            if (s.group == kOpenLane) {
                if (overlaps(b, s.box)) return false;
                continue;
            }
            if (overlaps(b, s.box, kTight - 1)) return false;
            // Things of other groups stand a passage apart, or join.
            const double apart = bouncy || s.bouncy ? std::max(clearance, kPassage) : clearance;
            if (s.group != group && overlaps(b, s.box, apart) && gapBetween(b, s.box) >= kJoined) return false;
        }
        return true;
    }
    void take(const Box& b, int group, bool bouncy = false) { solids.push_back({b, group, bouncy}); }

    /// One of the grid points (step apart) over [x0, x1] by [y0, y1] that
    /// `ok` accepts, drawn at random; false when none does. Looking at every
    /// point rather than at random ones finds the last free spots of a
    /// crowded level.
    template <class F>
    bool choose(double x0, double x1, double y0, double y1, double step, F&& ok, std::pair<double, double>& out) {
        std::vector<std::pair<double, double>> good;
        for (double y = y0; y <= y1 + 1e-9; y += step)
            for (double x = x0; x <= x1 + 1e-9; x += step)
                if (ok(std::round(x), std::round(y))) good.push_back({std::round(x), std::round(y)});
        if (good.empty()) return false;
        out = good[rng.range(0, static_cast<int>(good.size()) - 1)];
        return true;
    }

    int newGroup() { return ++groups; }

    // --- 1. spawn and spawners ------------------------------------------------------
    void placeSpawn() {
        if (plan.horde()) {
            spawnX = std::round(W / 2);
            spawnY = std::round(H / 2);
        } else if (W > 2 * H) {
            spawnX = 160;  // a long strip is crossed from one end
            spawnY = std::round(H / 2);
        } else {
            spawnX = std::round(W / 2);
            spawnY = H - 170;
        }
    }
    void placeSpawners() {
        for (const Json& s : plan.spawners) {
            Json a;
            a["type"] = "spawner";
            for (const char* k : {"x", "y", "sequence", "rate", "max", "totalMax", "indestructible", "autoAggro", "flipped"}) {
                if (!s.contains(k)) fail(std::string("spawner without ") + k);
                a[k] = s[k];
            }
            const double x = a["x"].get<double>(), y = a["y"].get<double>();
            const bool flipped = a["flipped"].get<bool>();
            const int g = newGroup();
            take(spawnerBox(x, y, a["indestructible"].get<bool>(), flipped), g);
            // Where its zombies appear stays open.
            const double rx = x + (flipped ? kReleaseOffset : -kReleaseOffset);
            take({rx - 60, y - 60, rx + 60, y + 60}, g);
            spawnersOut.push_back(a);
            // In a horde the spawners' zombies come straight for the brain: their way to the
            // middle stays open, so they do not pile up behind a wall.
            if (plan.horde()) {
                for (double t = 0; t <= 1.0001; t += 0.05) {
                    const double px = rx + t * (spawnX - rx), py = y + t * (spawnY - y);
                    take({px - kLaneHalfWidth, py - kLaneHalfWidth, px + kLaneHalfWidth, py + kLaneHalfWidth}, kOpenLane);
                }
            }
        }
    }

    // --- 2. saws in the sides --------------------------------------------------------
    /// A saw before it is written: candidates are many, and only the one taken needs its entry.
    struct Blade {
        int rotation;
        std::vector<std::pair<double, double>> path;
    };
    Json saw(const Blade& b) const {
        Json a;
        a["type"] = "saw";
        a["rotation"] = b.rotation;
        Json p = Json::array();
        for (auto [x, y] : b.path) p.push_back(Json{{"x", static_cast<int>(x)}, {"y", static_cast<int>(y)}});
        a["path"] = p;
        return a;
    }
    /// The box the blade sweeps, from the whole numbers its entry keeps.
    static Box sweptBox(const Blade& b) {
        Box all{};
        for (size_t i = 0; i < b.path.size(); ++i) {
            const Box p = sawBox(b.rotation, static_cast<int>(b.path[i].first), static_cast<int>(b.path[i].second));
            all = i == 0 ? p : Box{std::min(all.x0, p.x0), std::min(all.y0, p.y0), std::max(all.x1, p.x1), std::max(all.y1, p.y1)};
        }
        return all;
    }

    /// A centre on an edge for a blade turned towards it, at `along` on that edge.
    std::pair<double, double> onEdge(int edge, double along) const {
        constexpr double inset = 30;  // the flat back sticks out kSawBack - inset past the edge
        switch (edge) {
        case 0: return {inset, along};
        case 1: return {W - inset, along};
        case 2: return {along, inset};
        default: return {along, H - inset};
        }
    }
    void placeEdgeSaws(int fixed, int moving) {
        const int edgeGroup = newGroup();
        auto sideLength = [&](int e) { return e < 2 ? H : W; };
        for (int i = 0; i < moving; ++i) {
            // Every track along every side that keeps a passage to what stands near.
            std::vector<Blade> tracks;
            for (int e = 0; e < 4; ++e)
                for (int run : {220, 300, 400, 500})
                    for (double a0 = 120; a0 + run <= sideLength(e) - 120; a0 += 20) {
                        Blade s{rotationTowards(e), {onEdge(e, a0), onEdge(e, a0 + run)}};
                        if (fits(sweptBox(s), -1)) tracks.push_back(s);
                    }
            if (tracks.empty()) fail("a saw running along a side");
            const Blade& s = tracks[rng.range(0, static_cast<int>(tracks.size()) - 1)];
            take(sweptBox(s), newGroup());
            sawsOut.push_back(saw(s));
        }
        for (int i = 0; i < fixed; ++i) {
            // Every spot along the four sides; a blade stands shoulder to
            // shoulder with what it meets or a passage away from it.
            std::vector<std::pair<int, double>> joined, apart;
            for (int e = 0; e < 4; ++e)
                for (double along = 195; along <= sideLength(e) - 195; along += 5) {
                    auto p = onEdge(e, along);
                    const Box b = sawBox(rotationTowards(e), std::round(p.first), std::round(p.second));
                    if (!withinEdges(b) || distanceTo(b, spawnX, spawnY) < kSpawnClear) continue;
                    bool ok = true, touching = false;
                    for (const Solid& o : solids) {
                        if (o.group == kOpenLane) {
                            if (overlaps(b, o.box)) ok = false;
                            if (!ok) break;
                            continue;
                        }
                        if (overlaps(b, o.box, kTight - 1)) ok = false;
                        else if (gapBetween(b, o.box) < 12) touching = true;
                        else if (gapBetween(b, o.box) < passage) ok = false;
                        if (!ok) break;
                    }
                    if (ok) (touching ? joined : apart).push_back({e, along});
                }
            if (joined.empty() && apart.empty()) fail("a saw set in a side");
            std::pair<int, double> spot;
            if (fixed >= 10) {
                // Many blades stand in long rows from the corners, the sides taken in turn.
                bool found = false;
                for (int k = 0; k < 4 && !found; ++k) {
                    const int e = (i + k) % 4;
                    for (const auto& list : {&joined, &apart})
                        for (const auto& c : *list)
                            if (c.first == e && (!found || c.second < spot.second)) {
                                spot = c;
                                found = true;
                            }
                }
            } else {
                // A few are spread about, some side by side.
                const auto& from = !joined.empty() && (apart.empty() || rng.chance(0.6)) ? joined : apart;
                spot = from[rng.range(0, static_cast<int>(from.size()) - 1)];
            }
            const auto [e, along] = spot;
            auto p = onEdge(e, along);
            p = {std::round(p.first), std::round(p.second)};
            take(sawBox(rotationTowards(e), p.first, p.second), edgeGroup);
            sawsOut.push_back(saw({rotationTowards(e), {p}}));
        }
    }

    // --- 3. lines, and the saws beside them -------------------------------------------------
    int lineSawsFixed = 0, lineSawsMoving = 0;  ///< still to set beside a line
    int lineSegmentsLeft = 0;                   ///< of every line kind, for sharing the saws out

    /// The blade beside a run: before (above or left of) it or after, fixed
    /// at `at` along it or running its length.
    /// A running blade's track covers the run's length, or `track` of it from `at` when given.
    Blade sawBeside(const Box& run, bool horizontal, bool before, bool runs, double at, double track = 0) const {
        const int rotation = horizontal ? (before ? 90 : 270) : (before ? 0 : 180);
        const double across = std::round(horizontal ? (before ? run.y0 - kSawBack - kTight : run.y1 + kSawBack + kTight)
                                                    : (before ? run.x0 - kSawBack - kTight : run.x1 + kSawBack + kTight));
        const double lo = (horizontal ? run.x0 : run.y0) + kSawHalf, hi = (horizontal ? run.x1 : run.y1) - kSawHalf;
        auto point = [&](double a) { return horizontal ? std::make_pair(std::round(a), across) : std::make_pair(across, std::round(a)); };
        if (runs && track > 0) return {rotation, {point(at + kSawHalf), point(at + kSawHalf + track)}};
        if (runs) return {rotation, {point(lo), point(hi)}};
        return {rotation, {point(std::clamp(at, lo, std::max(lo, hi)))}};
    }

    void placeLines(const std::string& kind, int n) {
        Extent hz, vt;
        extentOf(kind, "h", hz);
        extentOf(kind, "v", vt);
        while (n > 0) {
            // Many segments make long walls, a few short lines.
            int k = n <= 3 ? n : rng.range(2, std::min(n, n >= 20 ? 10 : 7));
            if (n - k == 1) k = n;
            // Saws to set beside this run: shared out over the runs still to come.
            const int runsLeft = std::max(1, (lineSegmentsLeft + 3) / 4);
            int wantSaws = std::min(2, (lineSawsFixed + lineSawsMoving + runsLeft - 1) / runsLeft);
            bool placed = false;
            for (int attempt = 0; attempt < 24 && !placed; ++attempt) {
                const int len = std::max(1, k - attempt / 4);  // shorter after misses
                const int sawsHere = attempt >= 16 ? 0 : wantSaws;
                const bool horizontal = attempt % 2 == 0 ? rng.chance(W >= H ? 0.6 : 0.4) : !rng.chance(W >= H ? 0.6 : 0.4);
                const Extent& e = horizontal ? hz : vt;
                const double step = (horizontal ? e.w : e.h) + kTight;
                const double runW = horizontal ? step * len - kTight : e.w;
                const double runH = horizontal ? e.h : step * len - kTight;
                if ((horizontal ? runW : runH) > (horizontal ? W : H) * 0.72) continue;
                // Which blades this run carries: running ones while any are left and it is long enough.
                const bool longEnough = (horizontal ? runW : runH) >= 450;
                std::vector<bool> runsAlong;
                for (int s = 0, m = lineSawsMoving, f = lineSawsFixed; s < sawsHere; ++s) {
                    if (m > 0 && longEnough) {
                        runsAlong.push_back(true);
                        --m;
                    } else if (f > 0) {
                        runsAlong.push_back(false);
                        --f;
                    }
                }
                const bool first = rng.chance(0.5);
                const double at = rng.range(0, 1000) / 1000.0;
                const int g = newGroup();
                auto runAt = [&](double x, double y) { return Box{x - e.w / 2, y - e.h / 2, x - e.w / 2 + runW, y - e.h / 2 + runH}; };
                auto bladesBeside = [&](const Box& run) {
                    std::vector<Blade> blades;
                    for (size_t s = 0; s < runsAlong.size(); ++s) {
                        const double along = (horizontal ? run.x0 : run.y0) + at * (horizontal ? runW : runH);
                        blades.push_back(sawBeside(run, horizontal, s == 0 ? first : !first, runsAlong[s], along));
                    }
                    return blades;
                };
                auto ok = [&](double x, double y) {
                    const Box run = runAt(x, y);
                    if (!fits(run, g) || !edgeGapsOk(run)) return false;
                    for (const Blade& b : bladesBeside(run)) {
                        const Box bb = sweptBox(b);
                        // A blade beside a line stands inside the level, off every edge.
                        if (bb.x0 <= 0 || bb.y0 <= 0 || bb.x1 >= W || bb.y1 >= H || !edgeGapsOk(bb) || !fits(bb, g)) return false;
                    }
                    return true;
                };
                std::pair<double, double> c;
                // Centres of the first segment; the edge positions are among them.
                if (!choose(e.w / 2, W - runW + e.w / 2, e.h / 2, H - runH + e.h / 2, 20, ok, c)) continue;
                const Box run = runAt(c.first, c.second);
                const std::vector<Blade> blades = bladesBeside(run);
                for (int i = 0; i < len; ++i) {
                    Json a;
                    a["type"] = kind;
                    a["x"] = static_cast<int>(horizontal ? c.first + i * step : c.first);
                    a["y"] = static_cast<int>(horizontal ? c.second : c.second + i * step);
                    a["orientation"] = horizontal ? "h" : "v";
                    linesOut.push_back(a);
                }
                take(run, g);
                for (size_t s = 0; s < blades.size(); ++s) {
                    take(sweptBox(blades[s]), g);
                    sawsOut.push_back(saw(blades[s]));
                    (runsAlong[s] ? lineSawsMoving : lineSawsFixed)--;
                }
                lines.push_back({run, horizontal, g});
                n -= len;
                lineSegmentsLeft -= len;
                placed = true;
            }
            if (!placed) fail("a line of " + kind);
        }
    }

    /// Full-length rows (or columns, in a tall level) of one kind, evenly
    /// spaced, each broken by passages; they read as the level's walls.
    int placeRows(const std::string& kind, int rows, int n) {
        const bool horizontal = plan.rowsHorizontal.value_or(W >= H * 0.8);
        Extent e;
        extentOf(kind, horizontal ? "h" : "v", e);
        const double span = horizontal ? W : H, across = horizontal ? H : W;
        const double segLen = horizontal ? e.w : e.h, step = segLen + kTight;
        const int fit = static_cast<int>((span + 2 * kMaxStraddle + kTight) / step);
        const double start = std::round((span - (fit * step - kTight)) / 2 + segLen / 2);
        const int perRow = std::max(1, n / rows);
        int placed = 0;
        for (int r = 1; r <= rows && placed < n; ++r) {
            const double at = std::round(across * r / (rows + 1));
            // Passages: the row keeps `perRow` segments, the rest are cut out in one or two openings.
            const int cut = std::max(2, fit - perRow);
            std::vector<char> keep(fit, 1);
            const int openings = cut >= 4 && rng.chance(0.5) ? 2 : 1;
            for (int o = 0; o < openings; ++o) {
                const int w = o == 0 ? cut - cut / openings * (openings - 1) : cut / openings;
                const int from = rng.range(0, fit - w);
                for (int i = from; i < from + w; ++i) keep[i] = 0;
            }
            int g = newGroup();
            Box piece{};
            bool open = false;
            auto close = [&] {
                if (open) lines.push_back({piece, horizontal, g});
                open = false;
                g = newGroup();
            };
            for (int i = 0; i < fit; ++i) {
                const double c = start + i * step;
                const double x = horizontal ? c : at, y = horizontal ? at : c;
                const Box b{x - e.w / 2, y - e.h / 2, x + e.w / 2, y + e.h / 2};
                if (!keep[i] || placed >= n || !fits(b, g)) {
                    // A segment that would crowd something leaves an opening;
                    // the next one stays out too, so the opening is a passage.
                    if (keep[i] && i + 1 < fit) keep[i + 1] = 0;
                    close();
                    continue;
                }
                Json a;
                a["type"] = kind;
                a["x"] = static_cast<int>(x);
                a["y"] = static_cast<int>(y);
                a["orientation"] = horizontal ? "h" : "v";
                linesOut.push_back(a);
                take(b, g);
                piece = open ? Box{std::min(piece.x0, b.x0), std::min(piece.y0, b.y0), std::max(piece.x1, b.x1), std::max(piece.y1, b.y1)} : b;
                open = true;
                ++placed;
            }
            close();
        }
        return placed;
    }

    /// Saws still to set beside the lines already placed.
    void placeSawsBesideLines() {
        while (lineSawsFixed + lineSawsMoving > 0) {
            const bool runs = lineSawsMoving > 0;
            std::vector<std::pair<Blade, int>> options;
            for (const Line& l : lines)
                for (bool before : {true, false}) {
                    const double length = l.horizontal ? l.box.w() : l.box.h();
                    // Fixed blades anywhere along the line; running ones on part of it, so a long line carries several.
                    const double from = l.horizontal ? l.box.x0 : l.box.y0;
                    std::vector<std::pair<double, double>> ats;
                    if (runs) {
                        for (double track : {0.0, 260.0, 400.0})
                            for (double a = from; a + track + 2 * kSawHalf <= from + length + 1 && length >= 450; a += 40) {
                                ats.push_back({a, track});
                                if (track == 0) break;
                            }
                    } else {
                        for (double a = from; a <= from + length; a += 20) ats.push_back({a, 0});
                    }
                    for (auto [a, track] : ats) {
                        Blade s = sawBeside(l.box, l.horizontal, before, runs, a, track);
                        const Box bb = sweptBox(s);
                        if (bb.x0 <= 0 || bb.y0 <= 0 || bb.x1 >= W || bb.y1 >= H || !edgeGapsOk(bb) || !fits(bb, l.group)) continue;
                        options.push_back({s, l.group});
                    }
                }
            if (options.empty()) fail(runs ? "a saw running beside a line" : "a saw beside a line");
            const auto& [s, g] = options[rng.range(0, static_cast<int>(options.size()) - 1)];
            take(sweptBox(s), g);
            sawsOut.push_back(saw(s));
            (runs ? lineSawsMoving : lineSawsFixed)--;
        }
    }

    // --- 4. electric fences -------------------------------------------------------------------
    void placeFences(int coils, int barriers) {
        if (!coils) return;
        // Fences of two or three coils; every gap between coils gets segments.
        std::vector<int> fences;
        for (int left = coils; left > 0;) {
            const int k = left == 4 ? 2 : std::min(left, 3);
            fences.push_back(k);
            left -= k;
        }
        int gaps = 0;
        for (int k : fences) gaps += k - 1;
        if (barriers < gaps) fail("electric fences: fewer barrier segments than gaps");
        int given = 0;
        for (size_t f = 0; f < fences.size(); ++f) {
            const int k = fences[f];
            std::vector<int> perGap(k - 1);
            for (int& g : perGap) {
                g = barriers / gaps + (given < barriers % gaps ? 1 : 0);
                ++given;
            }
            placeFence(k, perGap);
        }
    }
    void placeFence(int coils, const std::vector<int>& perGap) {
        Extent coil, spark;
        extentOf("electroCoil", "v", coil);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const bool horizontal = (attempt == 0) == rng.chance(0.6);
            // Sparks between coils side by side lie left to right ("v"), between coils one above the other stand up ("h").
            extentOf("electroBarrier", horizontal ? "v" : "h", spark);
            const double coilLen = horizontal ? coil.w : coil.h, sparkLen = horizontal ? spark.w : spark.h;
            double length = coils * coilLen;
            for (int n : perGap) length += n * sparkLen;
            const double across = horizontal ? coil.h : coil.w;
            const double runW = horizontal ? length : across, runH = horizontal ? across : length;
            const int g = newGroup();
            auto ok = [&](double x, double y) {
                const Box run{x, y, x + runW, y + runH};
                return fits(run, g) && edgeGapsOk(run);
            };
            std::pair<double, double> c;
            if (!choose(0, W - runW, 0, H - runH, 20, ok, c)) continue;
            const auto [x0, y0] = c;
            // Centres along the fence, coils and sparks in turn.
            double along = horizontal ? x0 : y0;
            const double mid = horizontal ? std::round(y0 + across / 2) : std::round(x0 + across / 2);
            auto put = [&](const char* type, const char* orientation, double len) {
                const double at = std::round(along + len / 2);
                Json a;
                a["type"] = type;
                a["x"] = static_cast<int>(horizontal ? at : mid);
                a["y"] = static_cast<int>(horizontal ? mid : at);
                a["orientation"] = orientation;
                fencesOut.push_back(a);
                along += len;
            };
            for (int k = 0; k < coils; ++k) {
                put("electroCoil", "v", coilLen);
                if (k < coils - 1)
                    for (int n = 0; n < perGap[k]; ++n) put("electroBarrier", horizontal ? "v" : "h", sparkLen);
            }
            take({x0, y0, x0 + runW, y0 + runH}, g);
            return;
        }
        fail("an electric fence");
    }

    // --- 5. props in clusters ------------------------------------------------------------
    void placeProps(std::vector<std::string> items) {
        // Same kinds tend to stand together: shuffle, then sort loosely by kind.
        for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[rng.range(0, static_cast<int>(i) - 1)]);
        std::stable_sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) { return a < b; });
        std::vector<std::vector<std::string>> clusters;
        for (size_t i = 0; i < items.size();) {
            const size_t k = std::min(items.size() - i, static_cast<size_t>(rng.range(2, std::max<int>(6, static_cast<int>(items.size()) / 3))));
            clusters.emplace_back(items.begin() + i, items.begin() + i + k);
            i += k;
        }
        // Shuffle the clusters so kinds mix over the level.
        for (size_t i = clusters.size(); i > 1; --i) std::swap(clusters[i - 1], clusters[rng.range(0, static_cast<int>(i) - 1)]);
        for (auto& c : clusters) placeCluster(c);
    }
    Json prop(const std::string& type, double x, double y) const {
        Json a;
        a["type"] = type;
        a["x"] = static_cast<int>(x);
        a["y"] = static_cast<int>(y);
        return a;
    }
    static Box propBox(const Extent& e, double x, double y) { return {x - e.w / 2, y - e.h / 2, x + e.w / 2, y + e.h / 2}; }
    /// A cluster stands in a small block: rows of cells as large as its
    /// largest member, a hand's breadth apart, each member a little off its
    /// cell's centre so the block does not look ruled.
    void placeCluster(const std::vector<std::string>& items) {
        const int n = static_cast<int>(items.size());
        // Looked up once: the grid search below boxes every member at every point.
        std::vector<Extent> ext(n);
        std::vector<bool> bouncy(n);
        for (int k = 0; k < n; ++k) {
            extentOf(items[k], "h", ext[k]);
            bouncy[k] = items[k] == "bumper";
        }
        double cellW = 0, cellH = 0;
        for (const Extent& x : ext) {
            const Box b = propBox(x, 0, 0);
            cellW = std::max(cellW, b.w());
            cellH = std::max(cellH, b.h());
        }
        cellW += kTight + 6;
        cellH += kTight + 6;
        for (int attempt = 0; attempt < 6; ++attempt) {
            // Wide or tall blocks in turn, then a single row or column.
            int cols = std::max(1, static_cast<int>(std::lround(std::sqrt(n))));
            if (attempt % 3 == 1) cols = n;
            if (attempt % 3 == 2) cols = 1;
            if (attempt >= 3) cols = std::max(1, (n + cols - 1) / cols);
            const int rowsN = (n + cols - 1) / cols;
            std::vector<std::pair<double, double>> offs;
            for (int k = 0; k < n; ++k) {
                const int r = k / cols, c = k % cols;
                offs.push_back({std::round(c * cellW + rng.range(-3, 3)), std::round(r * cellH + rng.range(-3, 3))});
            }
            const int g = newGroup();
            auto boxes = [&](double x, double y) {
                std::vector<Box> out;
                for (int k = 0; k < n; ++k) out.push_back(propBox(ext[k], x + offs[k].first, y + offs[k].second));
                return out;
            };
            auto ok = [&](double x, double y) {
                const auto bs = boxes(x, y);
                for (int k = 0; k < n; ++k) {
                    if (!fits(bs[k], g, bouncy[k]) || !edgeGapsOk(bs[k], bouncy[k])) return false;
                    for (int m = 0; m < k; ++m)
                        if (overlaps(bs[k], bs[m], kTight - 1)) return false;
                }
                return true;
            };
            std::pair<double, double> c;
            const double spanW = (cols - 1) * cellW, spanH = (rowsN - 1) * cellH;
            if (!choose(0, W - spanW, 0, H - spanH, 20, ok, c)) continue;
            const auto bs = boxes(c.first, c.second);
            for (int k = 0; k < n; ++k) {
                take(bs[k], g, bouncy[k]);
                propsOut.push_back(prop(items[k], c.first + offs[k].first, c.second + offs[k].second));
            }
            return;
        }
        // No room for the block: two smaller ones.
        if (n > 1) {
            placeCluster({items.begin(), items.begin() + n / 2});
            placeCluster({items.begin() + n / 2, items.end()});
            return;
        }
        fail("a " + items.front());
    }

    // --- 6. floor zones and flee zones -------------------------------------------------------
    void placeFloorZones(const std::string& type, int n) {
        for (int i = 0; i < n; ++i) {
            if (type == "iceSheet" && plan.wholeIceSheet) {
                Json a;
                a["type"] = type;
                a["x"] = static_cast<int>(W / 2);
                a["y"] = static_cast<int>(H / 2);
                a["w"] = static_cast<int>(W);
                a["h"] = static_cast<int>(H);
                zonesOut.push_back(a);
                floorZones.push_back({0, 0, W, H});
                continue;
            }
            bool placed = false;
            for (int t = 0; t < kTries && !placed; ++t) {
                const int w = type == "iceSheet" ? rng.range(30, 60) * 10 : rng.range(16, 32) * 10;
                const int h = type == "iceSheet" ? rng.range(30, 60) * 10 : rng.range(16, 32) * 10;
                if (w > W || h > H) continue;
                const int x = rng.range(w / 2, static_cast<int>(W) - w / 2), y = rng.range(h / 2, static_cast<int>(H) - h / 2);
                const Box b{x - w / 2.0, y - h / 2.0, x + w / 2.0, y + h / 2.0};
                if (distanceTo(b, spawnX, spawnY) < (type == "toxicSpill" ? 260 : 120)) continue;
                bool clash = false;
                for (const Box& o : floorZones)
                    if (overlaps(b, o, 40)) clash = true;
                if (clash) continue;
                Json a;
                a["type"] = type;
                a["x"] = x;
                a["y"] = y;
                a["w"] = w;
                a["h"] = h;
                zonesOut.push_back(a);
                floorZones.push_back(b);
                if (type == "toxicSpill") toxic.push_back(b);
                placed = true;
            }
            if (!placed) fail("a " + type);
        }
    }
    std::vector<Box> toxic;
    std::vector<Json> fleeOut;
    void placeFleeZones() {
        for (int radius : plan.fleeRadii) {
            bool placed = false;
            for (int t = 0; t < kTries && !placed; ++t) {
                const int x = rng.range(120, static_cast<int>(W) - 120), y = rng.range(120, static_cast<int>(H) - 120);
                if (std::hypot(x - spawnX, y - spawnY) < 400) continue;
                Json a;
                a["type"] = "fleeZone";
                a["x"] = x;
                a["y"] = y;
                a["radius"] = radius;
                fleeOut.push_back(a);
                placed = true;
            }
            if (!placed) fail("a flee zone");
        }
    }

    // --- 7. zombies ----------------------------------------------------------------------
    nlohmann::json record() const {
        Json r;
        r["levelName"] = "W" + std::to_string(plan.world) + "-" + std::to_string(plan.level) + (plan.horde() ? "H" : "");
        r["backgroundImage"] = backgroundOf(plan.world);
        r["levelMode"] = plan.horde() ? "horde" : "normal";
        if (plan.hordeTotal) r["hordeTotal"] = *plan.hordeTotal;
        if (plan.unlockHats) r["unlockHats"] = *plan.unlockHats;
        r["playerSpawn"] = Json{{"x", static_cast<int>(spawnX)}, {"y", static_cast<int>(spawnY)}};
        r["dimensions"] = Json{{"x", 0}, {"y", 0}, {"w", static_cast<int>(W)}, {"h", static_cast<int>(H)}};
        r["walls"] = Json::array();
        Json actors = Json::array();
        for (const auto* list : {&zonesOut, &fleeOut, &spawnersOut, &linesOut, &fencesOut, &sawsOut, &propsOut})
            for (const Json& a : *list) actors.push_back(a);
        r["actors"] = actors;
        r["zombies"] = Json(zombiesOut);
        if (zombiesOut.empty()) r["zombies"] = Json::array();
        return r;
    }
    void placeZombies() {
        const nlohmann::json sofar = nlohmann::json::parse(record().dump());
        const Reach reach(sofar);
        const std::vector<Box> saws = sawRuns(sofar["actors"]);
        struct Placed {
            double x, y;
            std::string kind;
        };
        std::vector<Placed> at;
        for (const auto& [kind, n] : plan.zombies) {
            for (int i = 0; i < n; ++i) {
                bool placed = false;
                for (int t = 0; t < kTries * 10 && !placed; ++t) {
                    const double relax = t > kTries * 5 ? 0.7 : 1.0;
                    const double x = rng.range(70, static_cast<int>(W) - 70), y = rng.range(70, static_cast<int>(H) - 70);
                    const double far = (kind == "tenderizer" ? kTenderizerSpawnDistance : kZombieSpawnDistance) * relax;
                    if (std::hypot(x - spawnX, y - spawnY) < far) continue;
                    bool bad = false;
                    for (const Solid& s : solids)
                        if (distanceTo(s.box, x, y) < kZombieRadius + 24) bad = true;
                    for (const Box& b : toxic)
                        if (distanceTo(b, x, y) < kZombieRadius) bad = true;
                    // Whatever its random stream, an idle zombie never wanders into a blade.
                    for (const Box& b : saws)
                        if (distanceTo(b, x, y) < zombieSawClearance(kind)) bad = true;
                    // Apart by their real bodies, turned any way, and a little more while there is room.
                    for (const Placed& o : at) {
                        const double touching = zombieSpacing(kind, o.kind);
                        if (std::hypot(o.x - x, o.y - y) < std::max(touching, kZombieSpacing * relax)) bad = true;
                    }
                    if (bad || !reach.near(x, y, kBrainRadius + kZombieRadius)) continue;
                    at.push_back({x, y, kind});
                    Json z;
                    z["type"] = kind;
                    z["x"] = static_cast<int>(x);
                    z["y"] = static_cast<int>(y);
                    zombiesOut.push_back(z);
                    placed = true;
                }
                if (!placed) fail("a " + kind + " zombie");
            }
        }
    }

    Json build() {
        placeSpawn();
        placeSpawners();
        const int saws = plan.count("saw");
        const int movingInside = plan.movingInsideSaws.value_or(std::min(plan.movingSaws, plan.insideSaws));
        const int movingEdge = plan.movingSaws - movingInside;
        placeEdgeSaws(saws - plan.insideSaws - movingEdge, movingEdge);
        // Long lines first, while there is room for them.
        std::vector<std::pair<std::string, int>> lineKinds;
        for (const auto& [kind, n] : plan.actors)
            if (isLineKind(kind)) lineKinds.push_back({kind, n});
        if (plan.rows > 0 && lineKinds.empty()) fail("rows: the level has no line kind");
        std::stable_sort(lineKinds.begin(), lineKinds.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        lineSawsFixed = plan.insideSaws - movingInside;
        lineSawsMoving = movingInside;
        for (const auto& [kind, n] : lineKinds) lineSegmentsLeft += n;
        for (auto& [kind, n] : lineKinds) {
            if (plan.rows > 0 && &kind == &lineKinds.front().first) {
                const int placed = placeRows(kind, plan.rows, n);
                lineSegmentsLeft -= placed;
                n -= placed;
                placeSawsBesideLines();  // the rows carry the saws
            }
            placeLines(kind, n);
        }
        placeSawsBesideLines();
        placeFences(plan.count("electroCoil"), plan.count("electroBarrier"));
        std::vector<std::string> items;
        for (const auto& [kind, n] : plan.actors)
            if (isClusterProp(kind))
                for (int i = 0; i < n; ++i) items.push_back(kind);
        placeProps(items);
        placeFloorZones("iceSheet", plan.count("iceSheet"));
        placeFloorZones("toxicSpill", plan.count("toxicSpill"));
        placeFleeZones();
        placeZombies();
        return record();
    }
};

std::string inlineJson(const Json& j) {
    if (j.is_object()) {
        std::string s = "{";
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            s += (first ? "" : ", ") + Json(it.key()).dump() + ": " + inlineJson(it.value());
            first = false;
        }
        return s + "}";
    }
    if (j.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + inlineJson(j[i]);
        return s + "]";
    }
    return j.dump();
}

} // namespace

nlohmann::ordered_json generateLevel(const LevelPlan& plan, uint64_t planSeed, int* seedsTried) {
    // Each level draws from its own stream: changing one level's plan leaves the others as they are.
    const uint64_t base = planSeed * 1000003 + static_cast<uint64_t>(plan.world * 100 + plan.level) * 7919;
    std::string last;
    for (int attempt = 0; attempt < kSeedsToTry; ++attempt) {
        try {
            Layout layout(plan, base + plan.seed + static_cast<uint64_t>(attempt));
            nlohmann::ordered_json r = layout.build();
            const auto faults = placementFaults(nlohmann::json::parse(r.dump()), plan.name);
            if (faults.empty()) {
                if (seedsTried) *seedsTried = attempt + 1;
                return r;
            }
            last = faults.front();
        } catch (const std::runtime_error& e) {
            last = e.what();
        }
    }
    throw std::runtime_error(last + " (after " + std::to_string(kSeedsToTry) + " seeds)");
}

std::string formatRecord(const nlohmann::ordered_json& r) {
    std::ostringstream out;
    out << "{\n";
    bool first = true;
    for (auto it = r.begin(); it != r.end(); ++it) {
        out << (first ? "" : ",\n") << "  " << Json(it.key()).dump() << ": ";
        first = false;
        const Json& v = it.value();
        if ((it.key() == "actors" || it.key() == "zombies") && !v.empty()) {
            out << "[\n";
            for (size_t i = 0; i < v.size(); ++i) out << "    " << inlineJson(v[i]) << (i + 1 < v.size() ? ",\n" : "\n");
            out << "  ]";
        } else {
            out << inlineJson(v);
        }
    }
    out << "\n}\n";
    return out.str();
}

} // namespace levels
