/*
 * Turns the JSON entries of a level record into axis-aligned boxes and tests placement against
 * them. Actor entries pass through solidBoxes, which builds saws and spawners from their own keys
 * and asks the registered declaration for the rest. blockedGrid stamps those boxes onto a grid,
 * floodSteps spreads over its open cells, and Reach keeps which cells the flood from the spawn
 * point got to. placementFaults draws on all of these and gathers its findings as text instead of
 * stopping at the first. The kinds must be registered beforehand, since the lookups throw
 * otherwise.
 */
#include "tools/levels/levelShapes.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <stdexcept>

namespace levels {

// The margin counts once per axis, as the gap the boxes must keep: with 10, boxes 9 apart overlap
// and boxes 10 apart do not.
bool overlaps(const Box& a, const Box& b, double margin) {
    return a.x0 - margin < b.x1 && b.x0 < a.x1 + margin && a.y0 - margin < b.y1 && b.y0 < a.y1 + margin;
}

// On each axis at most one difference is positive, and the 0.0 stands in when the spans meet.
// Boxes apart on both axes are measured corner to corner: 30 across and 40 down gives 50.
double gapBetween(const Box& a, const Box& b) {
    const double dx = std::max({0.0, b.x0 - a.x1, a.x0 - b.x1}), dy = std::max({0.0, b.y0 - a.y1, a.y0 - b.y1});
    return std::hypot(dx, dy);
}

// Clamping the point into the box gives the nearest point of the box; a point inside stays where
// it is, so the distance is 0. This needs x0 <= x1 and y0 <= y1.
double distanceTo(const Box& b, double x, double y) {
    const double nx = std::clamp(x, b.x0, b.x1);
    const double ny = std::clamp(y, b.y0, b.y1);
    return std::hypot(nx - x, ny - y);
}

const game::ActorKind& kindOf(const std::string& type) {
    const auto& kinds = game::actorKinds();
    const auto it = kinds.find(type);
    if (it == kinds.end()) throw std::runtime_error("no kind '" + type + "' is declared (are the kinds registered?)");
    return it->second;
}

bool extentOf(const std::string& type, const std::string& orientation, Extent& out) {
    // Declarations are in world units, records twice that.
    const std::optional<game::Footprint>& body = kindOf(type).footprint(orientation);
    // A kind without a footprint leaves `out` untouched, so callers must look at the result before
    // using it.
    if (!body) return false;
    out = {2 * body->w, 2 * body->h, 0};
    return true;
}

Box sawBox(double rotation, double x, double y) {
    // The blade's polygon spans -25..28.75 across and -55.5..55.5 along its
    // mounted edge (world units), turned clockwise by its rotation.
    constexpr double back = kSawBack, point = 50, half = kSawHalf;
    // Rounding first lets a rotation stored as a double pick a case, and 360 wraps to 0. At
    // rotation 0 and point 100, 200 the box is 50, 89 to 157.5, 311: the longer 57.5 side is the
    // mounted back, facing right.
    switch (static_cast<int>(std::lround(rotation)) % 360) {
    case 90: return {x - half, y - point, x + half, y + back};
    case 180: return {x - back, y - half, x + point, y + half};
    case 270: return {x - half, y - back, x + half, y + point};
    default: return {x - point, y - half, x + back, y + half};
    }
}

Box spawnerBox(double x, double y, bool indestructible, bool flipped) {
    if (!indestructible) return {x - 99, y - 73, x + 99, y + 73};
    // A sturdy spawner's goo sits to the side away from where its zombies appear.
    const double dx = flipped ? 19.5 : -19.5;
    return {x + dx - 107.5, y - 73, x + dx + 107.5, y + 73};
}

// Boxes come back in authored units. An empty result means the entry has nothing solid, so callers
// can loop over it without a test of their own.
std::vector<Box> solidBoxes(const nlohmann::json& a, bool swept) {
    const std::string type = a.value("type", "");
    if (type == "saw") {
        std::vector<Box> out;
        const double r = a.value("rotation", 0.0);
        for (const auto& p : a.value("path", nlohmann::json::array()))
            out.push_back(sawBox(r, p.value("x", 0.0), p.value("y", 0.0)));
        // One box around all the points covers the whole run, because the blade keeps its rotation
        // along the path. With a single point there is nothing to merge and its box is returned as
        // it is.
        if (swept && out.size() > 1) {
            Box all = out[0];
            for (const Box& b : out) all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
            return {all};
        }
        return out;
    }
    // This comes before the lookup below, so an entry without a position gives no boxes even if
    // its type is not registered.
    if (!a.contains("x") || !a.contains("y")) return {};
    const double x = a["x"].get<double>(), y = a["y"].get<double>();
    if (type == "spawner") return {spawnerBox(x, y, a.value("indestructible", false), a.value("flipped", false))};
    Extent e;
    // The default orientation is looked up even when the entry names one, so an unregistered type
    // throws here either way.
    if (!extentOf(type, a.value("orientation", kindOf(type).defaultOrientation), e)) return {};
    return {{x + e.dx - e.w / 2, y - e.h / 2, x + e.dx + e.w / 2, y + e.h / 2}};
}

double zombieBodyRadius(const std::string& kind) {
    // Half the diagonal of each box, in authored units, rounded up.
    static const std::map<std::string, double> radius = {{"normal", 40}, {"bumper", 50}, {"scared", 72}, {"tenderizer", 73}};
    const auto it = radius.find(kind);
    return it == radius.end() ? kZombieRadius : it->second;
}

// Body, wander and 10 to spare: a normal zombie needs 40 + 71 + 10 = 121 from a saw's run.
double zombieSawClearance(const std::string& kind) { return zombieBodyRadius(kind) + kZombieWander + 10; }

// The 10 is slack on top of touching: normal beside tenderizer gives 40 + 73 + 10 = 123, while
// placementFaults objects only below 113.
double zombieSpacing(const std::string& a, const std::string& b) { return zombieBodyRadius(a) + zombieBodyRadius(b) + 10; }

std::vector<Box> sawRuns(const nlohmann::json& actors) {
    std::vector<Box> out;
    for (const auto& a : actors)
        if (a.value("type", "") == "saw")
            for (const Box& b : solidBoxes(a, true)) out.push_back(b);
    return out;
}

bool isBreakable(const std::string& type) { return kindOf(type).breaks; }

// Cells are stored row by row, at row * cols + col, which floodSteps and Reach rely on. Only solid
// boxes block a cell; the rectangle's own edges do not.
Grid blockedGrid(const nlohmann::json& r, double cell, double radius, bool breakablesOpen) {
    Grid g;
    // Rounding up keeps a partial last cell, so a width of 645 with cells of 10 gives 65 columns.
    g.cols = static_cast<int>(std::ceil(r["dimensions"]["w"].get<double>() / cell));
    g.rows = static_cast<int>(std::ceil(r["dimensions"]["h"].get<double>() / cell));
    g.blocked.assign(static_cast<size_t>(g.cols) * g.rows, 0);
    for (const auto& a : r["actors"]) {
        if (breakablesOpen && isBreakable(a.value("type", ""))) continue;
        for (const Box& b : solidBoxes(a, true)) {
            // Every cell whose centre lies within the radius of the box.
            const int c0 = std::max(0, static_cast<int>((b.x0 - radius) / cell));
            const int c1 = std::min(g.cols - 1, static_cast<int>((b.x1 + radius) / cell));
            const int r0 = std::max(0, static_cast<int>((b.y0 - radius) / cell));
            const int r1 = std::min(g.rows - 1, static_cast<int>((b.y1 + radius) / cell));
            for (int row = r0; row <= r1; ++row)
                for (int col = c0; col <= c1; ++col)
                    if (distanceTo(b, (col + 0.5) * cell, (row + 0.5) * cell) < radius) g.blocked[row * g.cols + col] = 1;
        }
    }
    return g;
}

// A breadth-first search: all starts enter the queue at 0, so each cell gets its count from the
// nearest one. Start indices must lie within the grid.
std::vector<int> floodSteps(const Grid& g, const std::vector<int>& starts) {
    std::vector<int> steps(g.blocked.size(), -1);
    std::deque<int> todo;
    for (int i : starts)
        if (!g.blocked[i] && steps[i] < 0) {
            steps[i] = 0;
            todo.push_back(i);
        }
    while (!todo.empty()) {
        const int i = todo.front();
        todo.pop_front();
        const int row = i / g.cols, col = i % g.cols;
        const int next[4][2] = {{row - 1, col}, {row + 1, col}, {row, col - 1}, {row, col + 1}};
        for (const auto& n : next) {
            // The column must be tested before the index is formed: in a grid 3 wide, column -1 of
            // row 1 would become index 2, the last cell of row 0.
            if (n[0] < 0 || n[1] < 0 || n[0] >= g.rows || n[1] >= g.cols) continue;
            const int j = n[0] * g.cols + n[1];
            if (g.blocked[j] || steps[j] >= 0) continue;
            // The count also marks the cell as visited; setting it when the cell is queued keeps
            // it from being queued twice.
            steps[j] = steps[i] + 1;
            todo.push_back(j);
        }
    }
    return steps;
}

Reach::Reach(const nlohmann::json& r) {
    const Grid g = blockedGrid(r, kCell, kBrainRadius, false);
    cols_ = g.cols;
    rows_ = g.rows;
    // The clamp puts a spawn on the far edge into the last cell: x = 640 in 64 columns gives 64,
    // held to 63. If the spawn's cell is blocked the flood reaches nothing, and near and touches
    // then return false for everything.
    const int sc = std::clamp(static_cast<int>(r["playerSpawn"]["x"].get<double>() / kCell), 0, cols_ - 1);
    const int sr = std::clamp(static_cast<int>(r["playerSpawn"]["y"].get<double>() / kCell), 0, rows_ - 1);
    const std::vector<int> steps = floodSteps(g, {sr * cols_ + sc});
    reached_.resize(steps.size());
    std::transform(steps.begin(), steps.end(), reached_.begin(), [](int s) { return s >= 0; });
}

// Distances are taken from the centres of reached cells, so the answer is as coarse as the 10 unit
// grid.
bool Reach::near(double x, double y, double gap) const {
    const int c0 = std::max(0, static_cast<int>((x - gap) / kCell)), c1 = std::min(cols_ - 1, static_cast<int>((x + gap) / kCell));
    const int r0 = std::max(0, static_cast<int>((y - gap) / kCell)), r1 = std::min(rows_ - 1, static_cast<int>((y + gap) / kCell));
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col)
            if (reached_[row * cols_ + col] && std::hypot((col + 0.5) * kCell - x, (row + 0.5) * kCell - y) <= gap) return true;
    return false;
}

bool Reach::touches(const Box& b) const {
    // Cells closer than 58 to a solid box are blocked, so a reached centre is at least that far
    // from it. The extra cell and a half makes the limit 73 and lets the nearest open centre count
    // as touching.
    const double g = kBrainRadius + kCell * 1.5;
    const int c0 = std::max(0, static_cast<int>((b.x0 - g) / kCell)), c1 = std::min(cols_ - 1, static_cast<int>((b.x1 + g) / kCell));
    const int r0 = std::max(0, static_cast<int>((b.y0 - g) / kCell)), r1 = std::min(rows_ - 1, static_cast<int>((b.y1 + g) / kCell));
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col)
            if (reached_[row * cols_ + col] && distanceTo(b, (col + 0.5) * kCell, (row + 0.5) * kCell) <= g) return true;
    return false;
}

} // namespace levels

namespace levels {

int rotationTowards(int edge) {
    // Indexed by the edge numbers sawEdge returns, so the two must keep the same order.
    static const int r[4] = {180, 0, 270, 90};
    return edge >= 0 && edge < 4 ? r[edge] : -1;
}

int sawEdge(const nlohmann::json& saw, double w, double h) {
    // Boxes are tested point by point, not as a run, and the first edge met wins. In a corner,
    // left and right come before top and bottom.
    for (const Box& b : solidBoxes(saw)) {
        if (b.x0 <= 0) return 0;
        if (b.x1 >= w) return 1;
        if (b.y0 <= 0) return 2;
        if (b.y1 >= h) return 3;
    }
    return -1;
}

std::vector<std::string> placementFaults(const nlohmann::json& r, const std::string& name) {
    std::vector<std::string> out;
    auto fault = [&](const std::string& what) { out.push_back(name + ": " + what); };
    auto at = [](double x, double y) { return " at " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)); };
    const double W = r["dimensions"]["w"].get<double>(), H = r["dimensions"]["h"].get<double>();
    if (r["dimensions"]["x"] != 0 || r["dimensions"]["y"] != 0) fault("dimensions do not start at 0, 0");
    if (!r["walls"].empty()) fault("walls are not empty");
    auto inside = [&](double x, double y, double m) { return x >= m && y >= m && x <= W - m && y <= H - m; };

    // Every solid body, with the entry it belongs to.
    struct Solid {
        Box box;
        // Index into actors, which lets the tests below pass over a body's own entry.
        size_t entry;
    };
    std::vector<Solid> solids;
    const auto& actors = r["actors"];
    for (size_t i = 0; i < actors.size(); ++i) {
        const auto& a = actors[i];
        const std::string type = a.value("type", "");
        const std::string what = "actor " + std::to_string(i) + " " + type;
        if (a.contains("x") && !inside(a["x"].get<double>(), a["y"].get<double>(), 0))
            fault(what + at(a["x"].get<double>(), a["y"].get<double>()) + " lies outside the rectangle");
        for (const Box& b : solidBoxes(a, true)) {
            // Straddling is allowed up to and including the limit: in a level 640 wide a right
            // side at 675 passes and 676 does not.
            if (b.x0 < -kMaxStraddle || b.y0 < -kMaxStraddle || b.x1 > W + kMaxStraddle || b.y1 > H + kMaxStraddle)
                fault(what + at(b.cx(), b.cy()) + " sticks out of the rectangle by more than " + std::to_string(int(kMaxStraddle)));
            solids.push_back({b, i});
        }
    }
    for (size_t i = 0; i < solids.size(); ++i)
        for (size_t j = i + 1; j < solids.size(); ++j)
            if (solids[i].entry != solids[j].entry && overlaps(solids[i].box, solids[j].box))
                fault("actor " + std::to_string(solids[i].entry) + " " + actors[solids[i].entry].value("type", "") + " overlaps actor " +
                      std::to_string(solids[j].entry) + " " + actors[solids[j].entry].value("type", "") + at(solids[j].box.cx(), solids[j].box.cy()));
    // Returns the first body closer than the radius, or null. Passing actors.size() as `except`
    // matches no entry, so every body is tested.
    auto clearOf = [&](double x, double y, double radius, size_t except) -> const nlohmann::json* {
        for (const Solid& s : solids)
            if (s.entry != except && distanceTo(s.box, x, y) < radius) return &actors[s.entry];
        return nullptr;
    };

    const double sx = r["playerSpawn"]["x"].get<double>(), sy = r["playerSpawn"]["y"].get<double>();
    if (!inside(sx, sy, kBrainRadius)) fault("spawn" + at(sx, sy) + " is not inside the rectangle");
    if (auto* hit = clearOf(sx, sy, kBrainRadius, actors.size())) fault("spawn" + at(sx, sy) + " overlaps " + hit->value("type", ""));

    const Reach reach(r);
    for (size_t i = 0; i < actors.size(); ++i) {
        const auto& a = actors[i];
        const std::string type = a.value("type", "");
        const std::string what = "actor " + std::to_string(i) + " " + type;
        if (type == "spawner") {
            const double x = a["x"].get<double>(), y = a["y"].get<double>();
            const bool flipped = a.value("flipped", false);
            const double rx = x + (flipped ? kReleaseOffset : -kReleaseOffset);
            if (!inside(rx, y, kZombieRadius)) fault(what + at(x, y) + " releases outside the rectangle");
            // The spawner itself is left out, since its own body reaches to within 50 of its
            // release point and would be reported each time.
            if (auto* hit = clearOf(rx, y, kZombieRadius, i)) fault(what + at(x, y) + " releases into " + hit->value("type", ""));
            // An unflipped spawner releases 100 to its left, so at x = 100 or less that point is
            // on or past the edge.
            if (x <= 100 && !flipped) fault(what + at(x, y) + " is within 100 of the left edge and not flipped");
            if (!a.value("indestructible", false) && !reach.touches(solidBoxes(a)[0])) fault(what + at(x, y) + " is out of the brain's reach");
        }
        if (isBreakable(type) && !reach.touches(solidBoxes(a)[0]))
            fault(what + at(a["x"].get<double>(), a["y"].get<double>()) + " is out of the brain's reach");
        if (type == "saw") {
            const auto& path = a["path"];
            if (path.empty() || path.size() > 2) fault(what + " has " + std::to_string(path.size()) + " path points");
            const int edge = sawEdge(a, W, H);
            // A saw inside the level may face any way. An empty path has no boxes and so no edge,
            // which keeps path[0] from being read.
            if (edge >= 0 && a.value("rotation", -1) != rotationTowards(edge))
                fault(what + at(path[0]["x"].get<double>(), path[0]["y"].get<double>()) + " on an edge is not turned towards it");
            if (path.size() == 2) {
                // The space the blade pushes the brain into stays open.
                Box band = solidBoxes(a, true)[0];
                // The band is 140 deep and lies opposite the mounted back: at rotation 0, with the
                // run's left side at 500, it covers 360 to 500.
                switch (a.value("rotation", 0)) {
                case 0: band = {band.x0 - kPassage, band.y0, band.x0, band.y1}; break;
                case 90: band = {band.x0, band.y0 - kPassage, band.x1, band.y0}; break;
                case 180: band = {band.x1, band.y0, band.x1 + kPassage, band.y1}; break;
                default: band = {band.x0, band.y1, band.x1, band.y1 + kPassage}; break;
                }
                for (const Solid& s : solids)
                    if (s.entry != i && overlaps(band, s.box))
                        fault(what + at(band.cx(), band.cy()) + " could pin the brain against " + actors[s.entry].value("type", ""));
            }
        }
    }
    // Beside a bumper post the brain has room to pass or none at all: in a
    // slot barely wider than the brain it is thrown back and forth ever faster.
    for (const Solid& b : solids) {
        if (actors[b.entry].value("type", "") != "bumper") continue;
        const std::string what = "actor " + std::to_string(b.entry) + " bumper" + at(b.box.cx(), b.box.cy());
        // Below 116, the brain's full width, it cannot enter, and from 140 it passes freely: 115
        // and 140 are accepted, 120 is not.
        auto slot = [](double g) { return g >= 2 * kBrainRadius && g < kPassage; };
        for (double g : {b.box.x0, b.box.y0, W - b.box.x1, H - b.box.y1})
            if (slot(g)) fault(what + " leaves a slot of " + std::to_string(int(g)) + " to an edge");
        for (const Solid& o : solids) {
            if (o.entry == b.entry) continue;
            const double g = gapBetween(b.box, o.box);
            if (slot(g)) fault(what + " leaves a slot of " + std::to_string(int(g)) + " to actor " + std::to_string(o.entry) + " " + actors[o.entry].value("type", ""));
        }
    }
    const std::vector<Box> saws = sawRuns(actors);
    const auto& zs = r["zombies"];
    for (size_t i = 0; i < zs.size(); ++i) {
        const double x = zs[i]["x"].get<double>(), y = zs[i]["y"].get<double>();
        const std::string kind = zs[i].value("type", "");
        const std::string what = "zombie " + std::to_string(i) + " " + kind + at(x, y);
        if (!inside(x, y, kZombieRadius)) fault(what + " is not inside the rectangle");
        // Reach is tested only for a zombie clear of every body, so one standing in something gets
        // that fault and not both.
        if (auto* hit = clearOf(x, y, kZombieRadius, actors.size())) fault(what + " stands in " + hit->value("type", ""));
        else if (!reach.near(x, y, kBrainRadius + kZombieRadius)) fault(what + " is out of the brain's reach");
        for (const Box& b : saws)
            if (distanceTo(b, x, y) < zombieSawClearance(kind)) {
                fault(what + " could wander into a saw");
                break;
            }
        // Looking back at earlier zombies only reports each touching pair once, under the later
        // one.
        for (size_t j = 0; j < i; ++j) {
            const std::string other = zs[j].value("type", "");
            if (std::hypot(zs[j]["x"].get<double>() - x, zs[j]["y"].get<double>() - y) < zombieBodyRadius(kind) + zombieBodyRadius(other))
                fault(what + " touches zombie " + std::to_string(j) + " " + other);
        }
    }
    return out;
}

} // namespace levels
