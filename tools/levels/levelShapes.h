#pragma once
// What a level record's entries occupy, in authored units (twice world
// units): the solid boxes of every kind's body, and which places the brain
// can roll to. The level generator places by these, and the layout tests
// check the committed records by the same measures.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/level/actorContracts.h"

namespace levels {

/// The declaration of a kind the records name. The kinds must be registered
/// first (game::registerWorldObjectKinds and game::registerEnemyKinds); a
/// type that is not throws std::runtime_error naming it.
const game::ActorKind& kindOf(const std::string& type);

/// Sizes the placement rules rely on (authored units).
inline constexpr double kBrainRadius = 58;     ///< the brain's body, 29 world units
inline constexpr double kZombieRadius = 50;    ///< a zombie's body, roughly
inline constexpr double kReleaseOffset = 100;  ///< a spawner's zombies appear this far to its side
inline constexpr double kMaxStraddle = 35;     ///< how far a body may stick out past an edge
/// A passage the brain rolls through without scraping: its width and some.
inline constexpr double kPassage = 140;

/// The circle a zombie kind's body keeps within, turned any way (authored
/// units): normal 19 by 35 world units, bumper a circle of radius 25, scared
/// 45 by 55, tenderizer 36 by 63. kZombieRadius for a kind it does not know.
double zombieBodyRadius(const std::string& kind);
/// How far an idle zombie's centre strays from where it stands: its wander
/// goes up to 25 world units each way, across and down at once.
inline constexpr double kZombieWander = 71;
/// How far from a saw blade's body (its whole run) a placed zombie stands,
/// so that no wander of its can bring its body onto the blade.
double zombieSawClearance(const std::string& kind);
/// How far apart two placed zombies stand at the least, so that their
/// bodies do not touch at the start, however they are turned.
double zombieSpacing(const std::string& a, const std::string& b);

/// An axis-aligned box: left, top, right, bottom.
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double w() const { return x1 - x0; }
    double h() const { return y1 - y0; }
    double cx() const { return (x0 + x1) / 2; }
    double cy() const { return (y0 + y1) / 2; }
};

/// True when the two boxes, each grown by `margin`, share area (touching edges do not).
bool overlaps(const Box& a, const Box& b, double margin = 0);
/// The gap between two boxes (0 when they touch or overlap).
double gapBetween(const Box& a, const Box& b);
/// Distance from a point to the nearest point of a box (0 inside).
double distanceTo(const Box& b, double x, double y);

/// Full width and height of a kind's body for an orientation ("h" or "v"),
/// and the body's centre offset from the entry's x, from its declaration;
/// false for kinds without a body of their own (floor zones, flee zones) and
/// for saws and spawners, which `solidBoxes` works out from their other keys.
struct Extent {
    double w = 0, h = 0, dx = 0;
};
bool extentOf(const std::string& type, const std::string& orientation, Extent& out);

/// A saw blade's body: from its centre to its flat mounted back, and half
/// its length along that back.
inline constexpr double kSawBack = 57.5;
inline constexpr double kSawHalf = 111;
/// A saw blade's body box at a point for its rotation (0, 90, 180, 270): its
/// flat mounted edge lies right, down, left or up.
Box sawBox(double rotation, double x, double y);
/// A spawner's body box: the spawner image and its goo.
Box spawnerBox(double x, double y, bool indestructible, bool flipped);

/// The solid boxes of one actor entry. A saw gives one box per path point;
/// `swept` adds the box its blade sweeps between two points instead.
std::vector<Box> solidBoxes(const nlohmann::json& actor, bool swept = false);

/// The boxes every saw of a record's actors sweeps, its whole run each.
std::vector<Box> sawRuns(const nlohmann::json& actors);

/// The kinds that break when the brain hits them, and so may hide a star.
bool isBreakable(const std::string& type);

/// A grid over a record's rectangle, `cell` apart, and which cells' centres
/// a brain of `radius` cannot take without overlapping a solid box.
struct Grid {
    int cols = 0, rows = 0;
    std::vector<char> blocked;
};
/// With `breakablesOpen`, breakable props leave their cells free.
Grid blockedGrid(const nlohmann::json& record, double cell, double radius, bool breakablesOpen);
/// Steps from the nearest of the start cells to every cell, moving up, down
/// and sideways through open ones; -1 where none is reached. Blocked starts are skipped.
std::vector<int> floodSteps(const Grid& grid, const std::vector<int>& starts);

/// Where the brain can roll in a record: a grid over the level rectangle,
/// every cell whose centre the brain's body can take without overlapping a
/// solid box, flooded from the spawn point. Breakable props count as solid,
/// so whatever it reaches it reaches without breaking anything.
class Reach {
public:
    explicit Reach(const nlohmann::json& record);
    /// True when the brain can come within `gap` of the point.
    bool near(double x, double y, double gap) const;
    /// True when the brain can touch the box.
    bool touches(const Box& b) const;

private:
    static constexpr double kCell = 10;
    int cols_ = 0, rows_ = 0;
    std::vector<char> reached_;
};

/// What a record breaks of the placement rules (empty when none), a line
/// each naming the level, the entry and the figure that is off: bodies
/// within the rectangle (straddling an edge by at most kMaxStraddle), no two
/// overlapping, the spawn and every zombie inside and clear of them, every
/// zombie and breakable within the brain's reach, spawners releasing inside,
/// saws on an edge turned towards it, and no moving saw pinning the brain.
std::vector<std::string> placementFaults(const nlohmann::json& record, const std::string& name);

/// The edge a saw is set on: 0 left, 1 right, 2 top, 3 bottom, or -1 when
/// it stands inside the level.
int sawEdge(const nlohmann::json& saw, double w, double h);
/// The rotation that turns a blade towards an edge (180 left, 0 right, 270 top, 90 bottom).
int rotationTowards(int edge);

} // namespace levels
