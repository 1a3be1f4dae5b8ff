#pragma once
// One attempt at a level record, headless, through the real level scene, the
// real kinds and real Box2D, a fling being a real drag on the brain: what the
// level search plays and what a replay plays again.

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/testing/harness.h"
#include "tools/levels/levelShapes.h"

namespace game::bot {

/// The level records played: the source tree's, so that a record just laid
/// out is played without a rebuild.
const std::string& layoutsFolder();

/// A level by its world and number.
struct LevelId {
    int world = 0, level = 0;
    std::string name() const;  ///< "level3-4"
};
/// Test names read "level3-4" instead of the record's bytes.
inline void PrintTo(const LevelId& id, std::ostream* os) { *os << id.name(); }
/// Every level, the last world first and each world's horde levels before its
/// others: the longest searches start first when they run side by side, so
/// the slowest one does not start last and keep the run waiting for it alone.
std::vector<LevelId> allLevels();
/// "level3-4" (or "3-4") to its id; false when it names no level.
bool parseLevel(const std::string& text, LevelId& out);

/// A fling: the direction the brain is sent in (radians, screen y down) and
/// how hard, 0.35 to 1 of the longest pull.
struct Fling {
    double angle = 0;
    double power = 1;
    int frame = 0;          ///< the level frame the drag starts on
    bool pauseTap = false;  ///< instead, a tap on the pause button
};

/// How far the brain has to roll to the nearest of some targets, around the
/// level's fixed bodies (world units). Breakable props count as open floor,
/// since the fast brain goes through them; saws and their tracks do not.
class Paths {
public:
    static constexpr double kCell = 10;
    explicit Paths(const std::string& recordPath);
    /// Distances from every open cell to the nearest of the points.
    void from(const std::vector<std::pair<double, double>>& points);
    /// The roll from a point to the nearest target, or -1 when none is reachable from it.
    double distance(double x, double y) const;
    /// A point `ahead` world units along the way from (x, y) to the nearest target.
    std::pair<double, double> along(double x, double y, double ahead) const;

private:
    int cellOf(double x, double y) const;
    /// The open cell at a point, or the nearest one around it (the brain may rest against a body).
    int nearestOpen(double x, double y, int reach = 4) const;
    levels::Grid grid_;
    std::vector<int> dist_;
};

/// Where a level stands.
struct Standing {
    bool ended = false, won = false;
    int frame = 0, stars = 0, deaths = 0, spawnerHits = 0;
    int stunned = 0;  ///< bumper and tenderizer zombies a second hit now kills
    double hp = 0, hpMax = 0;
    double toTarget = 0;  ///< from the brain to the nearest thing still to hit
};

/// One attempt at a level, from its start. One at a time in a process: the
/// level's state is the game's globals.
class Play {
public:
    /// The random stream is seeded with `seed` just before the level opens
    /// (the search gives the level's own, levels::levelStreamSeed).
    Play(LevelId id, uint32_t seed);
    ~Play();
    Play(const Play&) = delete;
    Play& operator=(const Play&) = delete;

    /// Steps n frames, or up to the level's end.
    void step(int n);
    /// A real drag: touch the brain, pull away from where it is to go, let go.
    void fling(const Fling& f);
    /// Steps until the brain comes to rest, or for a while at most (on ice it may never quite stop).
    void settle();
    double speed() const;
    int frame() const { return frame_; }
    bool render(const std::string& path) { return h_->renderPng(path); }

    /// The ways to what is still to hit; worked out before each fling is chosen.
    Paths paths;
    void aim();

    struct Target {
        double x, y;
        int rank;  ///< 0 a star to find, 1 a zombie, 2 a spawner
    };
    std::vector<Target> targets() const;
    Standing standing() const;
    /// The zombies still alive and the brain, and where, for a report.
    std::string whatIsLeft() const;

private:
    int wanted() const;
    std::unique_ptr<eng::testing::Harness> h_;
    eng::audio::Mixer mixer_;
    int frame_ = 0;
};

/// A play that makes the given flings, each at its frame, from the level's
/// start with the seed.
std::unique_ptr<Play> replay(LevelId id, uint32_t seed, const std::vector<Fling>& flings);

} // namespace game::bot
