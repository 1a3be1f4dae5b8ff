// The level generator. A level is laid out in this order, each step keeping
// clear of what the steps before it placed:
//  1. the spawn point and the spawners the plan sets;
//  2. saws set in the sides, fixed or running along them;
//  3. barricades and railings in lines, against an edge or a passage from it;
//  4. saws beside those lines, and electric fences (coils with barrier segments between);
//  5. props, bumper posts and lamp posts in clusters;
//  6. floor zones and flee zones, which have no body;
//  7. the zombies, in open floor the brain can reach.
// Between things of different groups there is always a passage the brain
// rolls through, or none at all, so nothing makes a pocket that could trap it.
//
// Every entry draws from its own random stream, keyed by the level's seed and
// what the entry is (its group, kind and which of them), and takes the free
// spot nearest a home of its own that the rules allow. So an entry added to
// the plan leaves those before it where they were, and moves a later one only
// when it now stands in that one's way, and then only a little. Pinned entries are placed first,
// right after the spawners, so everything else keeps clear of them; a pinned
// zombie comes first of the zombies, when the brain's reach is known.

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
/// The ground a pinned zombie stands on, kept free of bodies the same way.
constexpr int kZombieSpot = -200;
bool keptOpen(int group) { return group == kOpenLane || group == kZombieSpot; }
/// Gap between the members of one line or cluster.
constexpr double kTight = 4;
constexpr int kTries = 400;
/// Closer than this, two things read as one: no gap the brain could be caught in.
constexpr double kJoined = 12;
/// A level that will not fit is laid out again from the next seed, up to this many times.
constexpr int kSeedsToTry = 60;

bool isLineKind(const std::string& kind) { return kindOf(kind).placement == game::Placement::Line; }
bool isClusterProp(const std::string& kind) { return kindOf(kind).placement == game::Placement::Cluster; }

/// A pin the rules do not allow: the plan is at fault, and no other seed mends it.
struct PinFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

uint64_t mixIn(uint64_t h, int64_t v) { return Rng(h ^ (static_cast<uint64_t>(v) * 0xD6E8FEB86659FD93ull)).next(); }

/// The key of one entry's own random stream.
uint64_t entryKey(uint64_t levelSeed, const std::string& group, const std::string& kind, int ordinal) {
    uint64_t h = 14695981039346656037ull;  // FNV-1a: the same on every machine
    for (unsigned char c : group + "/" + kind) h = (h ^ c) * 1099511628211ull;
    return mixIn(mixIn(levelSeed, static_cast<int64_t>(h)), ordinal);
}

/// Where a candidate (its whole-number figures) comes in the order of
/// preference of the entry keyed `key`: the smallest comes first.
uint64_t rankOf(uint64_t key, std::initializer_list<double> figures) {
    for (double f : figures) key = mixIn(key, std::llround(f));
    return key;
}

/// The candidate of the least rank (`rank` gives a candidate's); null when there is none.
template <class T, class Rank>
const T* preferred(const std::vector<T>& candidates, Rank&& rank) {
    const T* best = nullptr;
    uint64_t bestRank = 0;
    for (const T& c : candidates) {
        const uint64_t r = rank(c);
        if (!best || r < bestRank) {
            best = &c;
            bestRank = r;
        }
    }
    return best;
}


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
    Layout(const LevelPlan& p, uint64_t seed) : plan(p), levelSeed(seed), W(p.w), H(p.h) {}

    const LevelPlan& plan;
    const uint64_t levelSeed;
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
    /// A zombie placed, or pinned.
    struct Standing {
        double x, y;
        std::string kind;
    };
    std::vector<Standing> pinnedZombies;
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
    bool fits(const Box& b, int group, bool bouncy = false) const { return fits(b, group, passage, bouncy); }
    bool fits(const Box& b, int group, double clearance, bool bouncy = false) const {
        if (!withinEdges(b)) return false;
        if (distanceTo(b, spawnX, spawnY) < kSpawnClear) return false;
        for (const Solid& s : solids) {
            if (keptOpen(s.group)) {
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

    uint64_t key(const std::string& group, const std::string& kind, int ordinal) const { return entryKey(levelSeed, group, kind, ordinal); }
    Rng stream(const std::string& group, const std::string& kind, int ordinal) const { return Rng(key(group, kind, ordinal)); }

    /// The points `step` apart over [x0, x1] by [y0, y1], in the order the
    /// entry keyed `key` prefers them: nearest first to a home it draws, so
    /// that when something now stands in its way it moves only a little.
    static std::vector<std::pair<double, double>> byNearness(double x0, double x1, double y0, double y1, double step, uint64_t key) {
        Rng s(key);
        const double hx = x0 + (x1 - x0) * s.range(0, 1000) / 1000.0, hy = y0 + (y1 - y0) * s.range(0, 1000) / 1000.0;
        std::vector<std::pair<std::pair<double, uint64_t>, std::pair<double, double>>> points;
        for (double y = y0; y <= y1 + 1e-9; y += step)
            for (double x = x0; x <= x1 + 1e-9; x += step) {
                const double px = std::round(x), py = std::round(y);
                points.push_back({{std::hypot(px - hx, py - hy), rankOf(key, {px, py})}, {px, py}});
            }
        std::sort(points.begin(), points.end());
        std::vector<std::pair<double, double>> out;
        out.reserve(points.size());
        for (const auto& p : points) out.push_back(p.second);
        return out;
    }
    /// Where a box `size` large, whose point lies `at` from its top left,
    /// goes: the grid point (step apart) over [x0, x1] by [y0, y1] that `ok`
    /// accepts and the entry keyed `key` prefers, or where none does, the
    /// place shoulder to shoulder with something already placed that it
    /// prefers; false when there is neither. Every point is a candidate, so
    /// the last free spots of a crowded level are found.
    template <class F>
    bool choose(double x0, double x1, double y0, double y1, double step, uint64_t key, std::pair<double, double> size,
                std::pair<double, double> at, F&& ok, std::pair<double, double>& out) {
        for (const auto& p : byNearness(x0, x1, y0, y1, step, key))
            if (ok(p.first, p.second)) {
                out = p;
                return true;
            }
        std::vector<std::pair<uint64_t, std::pair<double, double>>> beside;
        auto add = [&](double x, double y) { beside.push_back({rankOf(key, {std::round(x), std::round(y)}), {std::round(x), std::round(y)}}); };
        const auto [w, h] = size;
        for (const Solid& o : solids) {
            if (keptOpen(o.group)) continue;
            const Box& b = o.box;
            // Along each side, its ends lined up among them.
            std::vector<double> ys = {b.y0, b.y1 - h}, xs = {b.x0, b.x1 - w};
            for (double y = b.y0 - h + step; y < b.y1; y += step) ys.push_back(y);
            for (double x = b.x0 - w + step; x < b.x1; x += step) xs.push_back(x);
            for (double y : ys)
                for (double x : {b.x0 - kTight - w, b.x1 + kTight}) add(x + at.first, y + at.second);
            for (double x : xs)
                for (double y : {b.y0 - kTight - h, b.y1 + kTight}) add(x + at.first, y + at.second);
        }
        std::sort(beside.begin(), beside.end());
        for (const auto& [rank, p] : beside)
            if (ok(p.first, p.second)) {
                out = p;
                return true;
            }
        return false;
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

    [[noreturn]] void pinFault(const Pin& pin, const std::string& why) const {
        throw PinFault(plan.name + ": pin of " + pin.entry() + " at (" + std::to_string(pin.x) + ", " + std::to_string(pin.y) + "): " + why);
    }
    /// The actors the plan pins, each its own group, held to the rules
    /// everything else keeps; then the ground of the pinned zombies, which
    /// stand only once the level around them is laid out.
    void placePins() {
        for (const Pin& pin : plan.pins) {
            if (pin.zombie) continue;
            if (!isLineKind(pin.kind) && !isClusterProp(pin.kind)) pinFault(pin, "saws, fences, spawners and zones are laid out by the generator alone");
            const bool line = isLineKind(pin.kind);
            if (line == pin.orientation.empty()) pinFault(pin, line ? "a line segment takes an \"orientation\"" : "takes no \"orientation\"");
            Extent e;
            if (!extentOf(pin.kind, line ? pin.orientation : "h", e)) pinFault(pin, "the generator knows no body of the kind");
            const Box b = propBox(e, pin.x, pin.y);
            const bool bouncy = pin.kind == "bumper";
            const int g = newGroup();
            if (!withinEdges(b)) pinFault(pin, "sticks out of the level by more than " + std::to_string(static_cast<int>(kMaxStraddle)));
            if (distanceTo(b, spawnX, spawnY) < kSpawnClear)
                pinFault(pin, "stands within " + std::to_string(static_cast<int>(kSpawnClear)) + " of the spawn");
            if (!edgeGapsOk(b, bouncy)) pinFault(pin, "leaves a gap to an edge narrower than a passage (" + std::to_string(static_cast<int>(passageBeside(bouncy))) + ")");
            if (!fits(b, g, bouncy))
                pinFault(pin, "crowds a spawner or an earlier pin: keep a passage (" + std::to_string(static_cast<int>(passageBeside(bouncy))) + ") or join it");
            take(b, g, bouncy);
            if (line) {
                Json a;
                a["type"] = pin.kind;
                a["x"] = pin.x;
                a["y"] = pin.y;
                a["orientation"] = pin.orientation;
                linesOut.push_back(a);
                lines.push_back({b, pin.orientation == "h", g});
            } else {
                propsOut.push_back(prop(pin.kind, pin.x, pin.y));
            }
        }
        for (const Pin& pin : plan.pins) {
            if (!pin.zombie) continue;
            if (pin.x < kZombieRadius || pin.y < kZombieRadius || pin.x > W - kZombieRadius || pin.y > H - kZombieRadius)
                pinFault(pin, "stands outside the level");
            const std::string why = zombieFault(pin.kind, pin.x, pin.y, 1.0, nullptr, {}, pinnedZombies);
            if (!why.empty()) pinFault(pin, why);
            pinnedZombies.push_back({static_cast<double>(pin.x), static_cast<double>(pin.y), pin.kind});
            // Bodies keep clear of it (blades by as much as its wander needs: `clearOfPinnedZombies`).
            const double r = kZombieRadius + 24;
            take({pin.x - r, pin.y - r, pin.x + r, pin.y + r}, kZombieSpot);
        }
    }
    bool clearOfPinnedZombies(const Box& blade) const {
        for (const Standing& z : pinnedZombies)
            if (distanceTo(blade, z.x, z.y) < zombieSawClearance(z.kind)) return false;
        return true;
    }
    /// How many of a kind's entries the generator places: those the plan does not pin.
    int unpinned(bool zombie, const std::string& kind, int n) const {
        for (const Pin& p : plan.pins)
            if (p.zombie == zombie && p.kind == kind) --n;
        return n;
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

    /// A blade's place in the order of preference of the saw keyed `k`.
    static auto bladeRank(uint64_t k) {
        return [k](const Blade& b) {
            uint64_t r = rankOf(k, {static_cast<double>(b.rotation)});
            for (auto [x, y] : b.path) r = rankOf(r, {x, y});
            return r;
        };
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
                        if (fits(sweptBox(s), -1) && clearOfPinnedZombies(sweptBox(s))) tracks.push_back(s);
                    }
            const Blade* s = preferred(tracks, bladeRank(key("sideSaw", "moving", i)));
            if (!s) fail("a saw running along a side");
            take(sweptBox(*s), newGroup());
            sawsOut.push_back(saw(*s));
        }
        for (int i = 0; i < fixed; ++i) {
            // Every spot along the four sides; a blade stands shoulder to
            // shoulder with what it meets or a passage away from it.
            std::vector<std::pair<int, double>> joined, apart;
            for (int e = 0; e < 4; ++e)
                for (double along = 195; along <= sideLength(e) - 195; along += 5) {
                    auto p = onEdge(e, along);
                    const Box b = sawBox(rotationTowards(e), std::round(p.first), std::round(p.second));
                    if (!withinEdges(b) || distanceTo(b, spawnX, spawnY) < kSpawnClear || !clearOfPinnedZombies(b)) continue;
                    bool ok = true, touching = false;
                    for (const Solid& o : solids) {
                        if (keptOpen(o.group)) {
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
                const uint64_t k = key("sideSaw", "fixed", i);
                Rng r(k);
                const auto& from = !joined.empty() && (apart.empty() || r.chance(0.6)) ? joined : apart;
                spot = *preferred(from, [&](const std::pair<int, double>& c) { return rankOf(k, {static_cast<double>(c.first), c.second}); });
            }
            const auto [e, along] = spot;
            auto p = onEdge(e, along);
            p = {std::round(p.first), std::round(p.second)};
            take(sawBox(rotationTowards(e), p.first, p.second), edgeGroup);
            sawsOut.push_back(saw({rotationTowards(e), {p}}));
        }
    }

    // --- 3. lines, and the saws beside them -------------------------------------------------
    int lineSawsFixed = 0, lineSawsMoving = 0;        ///< still to set beside a line
    int lineSawsFixedSet = 0, lineSawsMovingSet = 0;  ///< and set, which keys the next one's stream
    int lineSegmentsLeft = 0;                         ///< of every line kind, for sharing the saws out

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

    /// `n` segments of a kind in runs: many make long walls, a few short
    /// lines. Each run draws its length and place from its own stream; the
    /// last, cut short by what is left, keeps room for its whole length. So
    /// an added segment lengthens the last run where it stood, or starts one.
    void placeLines(const std::string& kind, int n, int ofKind) {
        const int longest = ofKind >= 20 ? 10 : 7;
        for (int r = 0; n > 0; ++r) {
            Rng s = stream("lineRun", kind, r);
            const int whole = s.range(2, longest), k = std::min(n, whole);
            placeRun(kind, k, whole, key("lineRun", kind, r));
            n -= k;
        }
    }
    /// One run of `len` segments, lying the way its stream prefers or else
    /// the other, with its share of the saws beside it, or else without
    /// them (they go beside some line later); keeping room for `room`
    /// segments, or else for as many as it can; where nothing fits, two
    /// shorter runs.
    void placeRun(const std::string& kind, int len, int room, uint64_t runKey) {
        for (int keep = room; keep >= len; --keep)
            if (placeRunKeeping(kind, len, keep, runKey)) return;
        if (len == 1) fail("a line of " + kind);
        placeRun(kind, len / 2, len / 2, mixIn(runKey, 1));
        placeRun(kind, len - len / 2, len - len / 2, mixIn(runKey, 2));
    }
    bool placeRunKeeping(const std::string& kind, int len, int keep, uint64_t runKey) {
        Rng s(runKey);
        const bool across = s.chance(W >= H ? 0.6 : 0.4);
        const bool first = s.chance(0.5);
        const double at = s.range(0, 1000) / 1000.0;
        // Saws to set beside this run: shared out over the runs still to come.
        const int runsLeft = std::max(1, (lineSegmentsLeft + 3) / 4);
        const int wantSaws = std::min(2, (lineSawsFixed + lineSawsMoving + runsLeft - 1) / runsLeft);
        for (int attempt = 0; attempt < 4; ++attempt) {
            const bool horizontal = attempt % 2 == 0 ? across : !across;
            const int sawsHere = attempt < 2 ? wantSaws : 0;
            Extent e;
            extentOf(kind, horizontal ? "h" : "v", e);
            const double step = (horizontal ? e.w : e.h) + kTight;
            const double runW = horizontal ? step * len - kTight : e.w;
            const double runH = horizontal ? e.h : step * len - kTight;
            const double keptW = horizontal ? step * keep - kTight : e.w;
            const double keptH = horizontal ? e.h : step * keep - kTight;
            if ((horizontal ? keptW : keptH) > (horizontal ? W : H) * 0.72) continue;
            // Which blades this run carries: running ones while any are left and it is long enough.
            const bool longEnough = (horizontal ? runW : runH) >= 450;
            std::vector<bool> runsAlong;
            for (int b = 0, m = lineSawsMoving, f = lineSawsFixed; b < sawsHere; ++b) {
                if (m > 0 && longEnough) {
                    runsAlong.push_back(true);
                    --m;
                } else if (f > 0) {
                    runsAlong.push_back(false);
                    --f;
                }
            }
            const int g = newGroup();
            auto runAt = [&](double x, double y) { return Box{x - e.w / 2, y - e.h / 2, x - e.w / 2 + runW, y - e.h / 2 + runH}; };
            auto bladesBeside = [&](const Box& run) {
                std::vector<Blade> blades;
                for (size_t b = 0; b < runsAlong.size(); ++b) {
                    const double along = (horizontal ? run.x0 : run.y0) + at * (horizontal ? runW : runH);
                    blades.push_back(sawBeside(run, horizontal, b == 0 ? first : !first, runsAlong[b], along));
                }
                return blades;
            };
            auto ok = [&](double x, double y) {
                const Box run = runAt(x, y);
                if (!fits(run, g) || !edgeGapsOk(run)) return false;
                const Box kept{run.x0, run.y0, run.x0 + keptW, run.y0 + keptH};
                if (keep > len && (!fits(kept, g) || !edgeGapsOk(kept))) return false;
                for (const Blade& b : bladesBeside(run)) {
                    const Box bb = sweptBox(b);
                    // A blade beside a line stands inside the level, off every edge.
                    if (bb.x0 <= 0 || bb.y0 <= 0 || bb.x1 >= W || bb.y1 >= H || !edgeGapsOk(bb) || !fits(bb, g) || !clearOfPinnedZombies(bb)) return false;
                }
                return true;
            };
            std::pair<double, double> c;
            // Centres of the first segment; the edge positions are among them.
            if (!choose(e.w / 2, W - keptW + e.w / 2, e.h / 2, H - keptH + e.h / 2, 20, mixIn(runKey, horizontal), {runW, runH}, {e.w / 2, e.h / 2}, ok, c))
                continue;
            for (int i = 0; i < len; ++i) {
                Json a;
                a["type"] = kind;
                a["x"] = static_cast<int>(horizontal ? c.first + i * step : c.first);
                a["y"] = static_cast<int>(horizontal ? c.second : c.second + i * step);
                a["orientation"] = horizontal ? "h" : "v";
                linesOut.push_back(a);
            }
            const Box run = runAt(c.first, c.second);
            take(run, g);
            const std::vector<Blade> blades = bladesBeside(run);
            for (size_t b = 0; b < blades.size(); ++b) {
                take(sweptBox(blades[b]), g);
                sawsOut.push_back(saw(blades[b]));
                (runsAlong[b] ? lineSawsMoving : lineSawsFixed)--;
            }
            lines.push_back({run, horizontal, g});
            lineSegmentsLeft -= len;
            return true;
        }
        return false;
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
            Rng s = stream("row", kind, r);
            const int openings = cut >= 4 && s.chance(0.5) ? 2 : 1;
            for (int o = 0; o < openings; ++o) {
                const int w = o == 0 ? cut - cut / openings * (openings - 1) : cut / openings;
                const int from = s.range(0, fit - w);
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
            const uint64_t k = runs ? key("lineSaw", "moving", lineSawsMovingSet++) : key("lineSaw", "fixed", lineSawsFixedSet++);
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
                        if (bb.x0 <= 0 || bb.y0 <= 0 || bb.x1 >= W || bb.y1 >= H || !edgeGapsOk(bb) || !fits(bb, l.group) || !clearOfPinnedZombies(bb))
                            continue;
                        options.push_back({s, l.group});
                    }
                }
            const auto* pick = preferred(options, [&](const std::pair<Blade, int>& o) { return bladeRank(k)(o.first); });
            if (!pick) fail(runs ? "a saw running beside a line" : "a saw beside a line");
            const auto& [s, g] = *pick;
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
            placeFence(k, perGap, key("fence", "electroCoil", static_cast<int>(f)));
        }
    }
    void placeFence(int coils, const std::vector<int>& perGap, uint64_t fenceKey) {
        Extent coil, spark;
        extentOf("electroCoil", "v", coil);
        Rng s(fenceKey);
        const bool horizontalFirst = s.chance(0.6);
        for (bool horizontal : {horizontalFirst, !horizontalFirst}) {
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
            if (!choose(0, W - runW, 0, H - runH, 20, mixIn(fenceKey, horizontal), {runW, runH}, {0, 0}, ok, c)) continue;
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
    /// Each kind's props stand in small clusters, the bumper posts first (they
    /// keep the widest passage), then the larger kinds while there is room:
    /// a cluster's first prop anywhere there is room, the others in
    /// the cells around it, as large as the kind and a hand's breadth apart,
    /// each a little off its cell's centre so the cluster does not look ruled.
    void placeProps(std::vector<std::pair<std::string, int>> kinds) {
        auto room = [](const std::string& kind) {
            Extent e;
            extentOf(kind, "h", e);
            return kind == "bumper" ? 1e9 : e.w * e.h;
        };
        std::stable_sort(kinds.begin(), kinds.end(), [&](const auto& a, const auto& b) { return room(a.first) > room(b.first); });
        for (const auto& [kind, n] : kinds) {
            Extent e;
            extentOf(kind, "h", e);
            const bool bouncy = kind == "bumper";
            for (int i = 0, c = 0; i < n; ++c) {
                const int size = std::min(n - i, stream("cluster", kind, c).range(2, std::max(5, n / 3)));
                const int g = newGroup();
                std::pair<double, double> head;
                auto ok = [&](int group) {
                    return [&, group](double x, double y) {
                        const Box b = propBox(e, x, y);
                        return fits(b, group, bouncy) && edgeGapsOk(b, bouncy);
                    };
                };
                if (!choose(0, W, 0, H, 20, key("prop", kind, i), {e.w, e.h}, {e.w / 2, e.h / 2}, ok(g), head)) fail("a " + kind);
                putProp(kind, e, head, g, bouncy);
                for (int m = i + 1; m < i + size; ++m) {
                    // Cells nearest the first come first; among them the prop's own preference.
                    const uint64_t k = key("prop", kind, m);
                    std::vector<std::pair<std::pair<int, uint64_t>, std::pair<double, double>>> cells;
                    for (int r = -2; r <= 2; ++r)
                        for (int q = -2; q <= 2; ++q) {
                            if (!r && !q) continue;
                            const uint64_t rank = rankOf(k, {static_cast<double>(q), static_cast<double>(r)});
                            const double jx = static_cast<double>(rank % 7) - 3, jy = static_cast<double>(rank / 7 % 7) - 3;
                            cells.push_back({{std::max(std::abs(q), std::abs(r)), rank},
                                             {head.first + q * (e.w + kTight + 6) + jx, head.second + r * (e.h + kTight + 6) + jy}});
                        }
                    std::sort(cells.begin(), cells.end());
                    bool placed = false;
                    for (const auto& [order, at] : cells)
                        if (ok(g)(at.first, at.second)) {
                            putProp(kind, e, at, g, bouncy);
                            placed = true;
                            break;
                        }
                    // No room beside the cluster: the prop stands on its own.
                    std::pair<double, double> alone;
                    if (!placed) {
                        const int own = newGroup();
                        if (!choose(0, W, 0, H, 20, k, {e.w, e.h}, {e.w / 2, e.h / 2}, ok(own), alone)) fail("a " + kind);
                        putProp(kind, e, alone, own, bouncy);
                    }
                }
                i += size;
            }
        }
    }
    void putProp(const std::string& kind, const Extent& e, std::pair<double, double> at, int group, bool bouncy) {
        take(propBox(e, at.first, at.second), group, bouncy);
        propsOut.push_back(prop(kind, at.first, at.second));
    }
    Json prop(const std::string& type, double x, double y) const {
        Json a;
        a["type"] = type;
        a["x"] = static_cast<int>(x);
        a["y"] = static_cast<int>(y);
        return a;
    }
    static Box propBox(const Extent& e, double x, double y) { return {x - e.w / 2, y - e.h / 2, x + e.w / 2, y + e.h / 2}; }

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
            Rng rng = stream("zone", type, i);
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
        for (size_t i = 0; i < plan.fleeRadii.size(); ++i) {
            const int radius = plan.fleeRadii[i];
            bool placed = false;
            Rng rng = stream("flee", "fleeZone", static_cast<int>(i));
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
    /// Why a zombie may not stand at a point (empty when it may); `relax`
    /// below 1 lets a crowded level bring zombies nearer the spawn and each other.
    /// Without a `reach` the brain's reach is not asked.
    std::string zombieFault(const std::string& kind, double x, double y, double relax, const Reach* reach, const std::vector<Box>& saws,
                            const std::vector<Standing>& at) const {
        const double far = (kind == "tenderizer" ? kTenderizerSpawnDistance : kZombieSpawnDistance) * relax;
        if (std::hypot(x - spawnX, y - spawnY) < far) return "stands within " + std::to_string(static_cast<int>(far)) + " of the spawn";
        for (const Solid& s : solids)
            if (s.group != kZombieSpot && distanceTo(s.box, x, y) < kZombieRadius + 24) return "stands in or against something solid";
        for (const Box& b : toxic)
            if (distanceTo(b, x, y) < kZombieRadius) return "stands in a toxic spill";
        // Whatever its random stream, an idle zombie never wanders into a blade.
        for (const Box& b : saws)
            if (distanceTo(b, x, y) < zombieSawClearance(kind)) return "could wander into a saw";
        // Apart by their real bodies, turned any way, and a little more while there is room.
        for (const Standing& o : at) {
            const double touching = zombieSpacing(kind, o.kind);
            if (std::hypot(o.x - x, o.y - y) < std::max(touching, kZombieSpacing * relax)) return "stands too near another zombie";
        }
        if (reach && !reach->near(x, y, kBrainRadius + kZombieRadius)) return "is out of the brain's reach";
        return "";
    }
    void standZombie(const std::string& kind, double x, double y, std::vector<Standing>& at) {
        at.push_back({x, y, kind});
        Json z;
        z["type"] = kind;
        z["x"] = static_cast<int>(x);
        z["y"] = static_cast<int>(y);
        zombiesOut.push_back(z);
    }
    void placeZombies() {
        const nlohmann::json sofar = nlohmann::json::parse(record().dump());
        const Reach reach(sofar);
        const std::vector<Box> saws = sawRuns(sofar["actors"]);
        std::vector<Standing> at;
        for (const Pin& pin : plan.pins) {
            if (!pin.zombie) continue;
            // Its ground was kept, but a spill or a wall may still have come too near: another seed then.
            const std::string why = zombieFault(pin.kind, pin.x, pin.y, 1.0, &reach, saws, at);
            if (!why.empty()) fail("pinned " + pin.entry() + " (it " + why + ")");
            standZombie(pin.kind, pin.x, pin.y, at);
        }
        for (const auto& [kind, n] : plan.zombies) {
            for (int i = 0; i < unpinned(true, kind, n); ++i) {
                const auto points = byNearness(70, W - 70, 70, H - 70, 10, key("zombie", kind, i));
                bool placed = false;
                for (double relax : {1.0, 0.7})
                    for (size_t k = 0; k < points.size() && !placed; ++k) {
                        const auto [x, y] = points[k];
                        if (!zombieFault(kind, x, y, relax, &reach, saws, at).empty()) continue;
                        standZombie(kind, x, y, at);
                        placed = true;
                    }
                if (!placed) fail("a " + kind + " zombie");
            }
        }
    }

    Json build() {
        placeSpawn();
        placeSpawners();
        placePins();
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
        for (const auto& [kind, ofKind] : lineKinds) lineSegmentsLeft += unpinned(false, kind, ofKind);
        for (const auto& [kind, ofKind] : lineKinds) {
            int n = unpinned(false, kind, ofKind);
            if (plan.rows > 0 && &kind == &lineKinds.front().first) {
                const int placed = placeRows(kind, plan.rows, n);
                lineSegmentsLeft -= placed;
                n -= placed;
                placeSawsBesideLines();  // the rows carry the saws
            }
            placeLines(kind, n, ofKind);
        }
        placeSawsBesideLines();
        placeFences(plan.count("electroCoil"), plan.count("electroBarrier"));
        std::vector<std::pair<std::string, int>> items;
        for (const auto& [kind, n] : plan.actors)
            if (isClusterProp(kind)) items.push_back({kind, unpinned(false, kind, n)});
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
        } catch (const PinFault&) {
            throw;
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
