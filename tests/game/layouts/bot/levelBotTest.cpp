// The level bot: plays every level headless to its end, through the real
// level scene, the real kinds and real Box2D, a fling being a real drag on
// the brain. From the brain at rest it tries candidate flings (an angle and
// a power each), looks at where each leaves the level, keeps the best and
// searches on; a path that loses, or wins before the three stars are found,
// is given up a few flings back and searched again from there. It proves
// that each level can be won with all three stars found, and then replays
// the flings it kept from the level's start, with the same seed, which must
// give the same end to the frame.
//
// Looking ahead is done in a forked copy of the process: by the game's
// determinism the copy is where a replay from the start would be, without
// the cost of replaying. The final replay is a real one.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/runtime.h"
#include "engine/scene/sceneManager.h"
#include "engine/testing/harness.h"
#include "game/core/globals.h"
#include "game/core/saveData.h"
#include "game/enemies/spawner.h"
#include "game/enemies/zombieBase.h"
#include "game/level/actorContracts.h"
#include "game/level/brain.h"
#include "game/level/hud.h"
#include "game/level/levelLoader.h"
#include "game/level/levelRecord.h"
#include "game/level/levelScene.h"
#include "tests/game/gameKinds.h"
#include "tests/game/levelAlone.h"
#include "tools/levels/levelShapes.h"

namespace game {
namespace {

const std::string kLayouts = std::string(CRANIDOO_SOURCE_DIR) + "/game/layouts";
constexpr uint32_t kSeed = 7;

/// After a fling the brain is left to come to rest: below this speed, or
/// after this many frames at most (on ice it may never quite stop).
constexpr double kRestSpeed = 25;
constexpr int kSettleFrames = 60;
/// Bounds of the search, whatever the level.
constexpr int kMaxFlings = 300;
constexpr int kMaxFrames = 30 * 60 * 6;
constexpr int kMaxBacktracks = 60;
constexpr int kBacktrackFlings = 3;

/// A fling: the direction the brain is sent in (radians, screen y down) and
/// how hard, 0.35 to 1 of the longest pull.
struct Fling {
    double angle = 0;
    double power = 1;
    int frame = 0;         ///< the level frame the drag starts on
    bool pauseTap = false;  ///< instead, a tap on the pause button
};

/// How far the brain has to roll to the nearest of some targets, around the
/// level's fixed bodies (world units). Breakable props count as open floor,
/// since the fast brain goes through them; saws and their tracks do not.
class Paths {
public:
    static constexpr double kCell = 10;
    explicit Paths(const std::string& recordPath) {
        std::ifstream in(recordPath);
        // The record is in authored units, twice world units: the same cells, measured twice as large.
        grid_ = levels::blockedGrid(nlohmann::json::parse(in), 2 * kCell, 2 * kBrainRadius, true);
    }
    /// Distances from every open cell to the nearest of the points.
    void from(const std::vector<std::pair<double, double>>& points) {
        std::vector<int> starts;
        for (auto [x, y] : points) {
            // A target against a body stands in a cell the brain's centre cannot take: start from the open floor beside it.
            const int i = nearestOpen(x, y, 8);
            if (i >= 0) starts.push_back(i);
        }
        dist_ = levels::floodSteps(grid_, starts);
    }
    /// The roll from a point to the nearest target, or -1 when none is reachable from it.
    double distance(double x, double y) const {
        const int i = dist_.empty() ? -1 : nearestOpen(x, y);
        return i < 0 || dist_[i] < 0 ? -1 : dist_[i] * kCell;
    }
    /// A point `ahead` world units along the way from (x, y) to the nearest target.
    std::pair<double, double> along(double x, double y, double ahead) const {
        int i = dist_.empty() ? -1 : nearestOpen(x, y);
        if (i < 0 || dist_[i] < 0) return {x, y};
        for (int steps = static_cast<int>(ahead / kCell); steps > 0 && dist_[i] > 0; --steps) {
            const int row = i / grid_.cols, col = i % grid_.cols;
            int best = i;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int r = row + dr, c = col + dc;
                    if (r < 0 || c < 0 || r >= grid_.rows || c >= grid_.cols) continue;
                    const int j = r * grid_.cols + c;
                    if (dist_[j] >= 0 && dist_[j] < dist_[best]) best = j;
                }
            if (best == i) break;
            i = best;
        }
        return {(i % grid_.cols + 0.5) * kCell, (i / grid_.cols + 0.5) * kCell};
    }

private:
    int cellOf(double x, double y) const {
        const int col = static_cast<int>(x / kCell), row = static_cast<int>(y / kCell);
        if (col < 0 || row < 0 || col >= grid_.cols || row >= grid_.rows) return -1;
        return row * grid_.cols + col;
    }
    /// The open cell at a point, or the nearest one around it (the brain may rest against a body).
    int nearestOpen(double x, double y, int reach = 4) const {
        const int c = cellOf(std::clamp(x, 0.0, grid_.cols * kCell - 1), std::clamp(y, 0.0, grid_.rows * kCell - 1));
        if (c < 0) return -1;
        if (!grid_.blocked[c]) return c;
        const int row = c / grid_.cols, col = c % grid_.cols;
        for (int r = 1; r <= reach; ++r)
            for (int dr = -r; dr <= r; ++dr)
                for (int dc = -r; dc <= r; ++dc) {
                    const int rr = row + dr, cc = col + dc;
                    if (rr < 0 || cc < 0 || rr >= grid_.rows || cc >= grid_.cols) continue;
                    if (!grid_.blocked[rr * grid_.cols + cc]) return rr * grid_.cols + cc;
                }
        return -1;
    }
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

/// One attempt at a level, from its start.
class Play {
public:
    Play(int world, int level)
        : paths(kLayouts + "/" + levelRecordName(world, level, false) + ".json"),
          h_(std::make_unique<eng::testing::Harness>(kSeed)) {
        h_->runtime().console().capture(true);
        setScreenMetrics();
        testing::newPlayerWithoutBonuses();
        levelLayoutFolder() = kLayouts;
        testing::registerLevelWithStandIns();
        testing::bindGameKinds();
        testing::openLevelAtOnce(world, level);
        step(1);
    }
    ~Play() {
        eng::rt().scenes().finishTransitions();
        testing::leaveLevel();
        actorKinds().clear();
        zombieKinds().clear();
    }

    void step(int n) {
        for (int i = 0; i < n && !levelEnded; ++i) {
            // The horde notice is closed at once, as a player taps it away.
            if (!eng::rt().scenes().overlayName().empty()) {
                eng::rt().scenes().finishTransitions();
                eng::rt().scenes().hideOverlay();
            }
            h_->step();
            ++frame_;
        }
    }

    /// A real drag: touch the brain, pull away from where it is to go, let go.
    void fling(const Fling& f) {
        if (f.pauseTap) {
            const auto& button = currentLevel()->ui->pause.button;
            h_->tap(button->x(), button->y());
            frame_ += 2;
            return;
        }
        const double bx = brain->displayObject->x() + camera.x, by = brain->displayObject->y() + camera.y;
        const double pull = std::clamp(f.power, 0.35, 1.0) * kPullRadius;
        h_->drag(bx, by, bx - std::cos(f.angle) * pull, by - std::sin(f.angle) * pull, 3);
        frame_ += 5;
    }

    void settle() {
        for (int i = 0; i < kSettleFrames && !levelEnded; ++i) {
            step(1);
            if (speed() < kRestSpeed) break;
        }
    }

    double speed() const {
        auto* b = brain ? brain->body() : nullptr;
        if (!b) return 0;
        const eng::Point v = b->linearVelocity();
        return std::hypot(v.x, v.y);
    }

    int frame() const { return frame_; }
    bool render(const std::string& path) { return h_->renderPng(path); }

    /// The ways to what is still to hit; worked out before each fling is chosen.
    Paths paths;
    int wanted() const { return starsDiscovered < 3 ? 0 : 1; }
    void aim() {
        std::vector<std::pair<double, double>> points;
        for (const Target& t : targets())
            if (t.rank == wanted() || (wanted() == 1 && t.rank == 2)) points.push_back({t.x, t.y});
        paths.from(points);
    }

    struct Target {
        double x, y;
        int rank;  ///< 0 a star to find, 1 a zombie, 2 a spawner
    };
    std::vector<Target> targets() const {
        std::vector<Target> out;
        for (const auto& a : worldActors) {
            if (!a || !a->displayObject || a->isBroken || a->isBreaking) continue;
            if (a->hasStar && starsDiscovered < 3) out.push_back({a->displayObject->x(), a->displayObject->y(), 0});
            if (auto* s = dynamic_cast<Spawner*>(a.get()); s && !s->indestructible) out.push_back({a->displayObject->x(), a->displayObject->y(), 2});
        }
        for (const auto& z : zombies)
            if (z && z->displayObject && !z->isDead && !z->dying) out.push_back({z->displayObject->x(), z->displayObject->y(), 1});
        return out;
    }

    Standing standing() const {
        Standing s;
        s.ended = levelEnded;
        const LevelState* level = currentLevel();
        s.won = levelEnded && level && level->levelScore.has_value() && !level->levelFailed;
        s.frame = frame_;
        s.stars = starsDiscovered;
        s.deaths = zombieUID - zombiesAlive;
        s.hp = brain ? brain->hp : 0;
        s.hpMax = brain ? brain->hpMax : 0;
        for (const auto& a : worldActors)
            if (auto* sp = dynamic_cast<Spawner*>(a.get()); sp && !sp->indestructible) s.spawnerHits += sp->isBroken || sp->isBreaking ? 3 : 3 - std::max(0, sp->hp);
        for (const auto& z : zombies)
            if (auto* b = dynamic_cast<ZombieBase*>(z.get()); b && !b->isDead && !b->dying && b->isStunned) ++s.stunned;
        s.toTarget = 0;
        if (brain && brain->displayObject) {
            const double bx = brain->displayObject->x(), by = brain->displayObject->y();
            double d = paths.distance(bx, by);
            if (d < 0) {
                // No way round the bodies from here: straight-line distance, so there is still a way to go.
                d = 0;
                double best = std::numeric_limits<double>::max();
                for (const Target& t : targets())
                    if (t.rank == wanted() || (wanted() == 1 && t.rank == 2)) best = std::min(best, std::hypot(t.x - bx, t.y - by));
                if (best < std::numeric_limits<double>::max()) d = 1000 + best;
            }
            s.toTarget = d;
        }
        return s;
    }

private:
    std::unique_ptr<eng::testing::Harness> h_;
    eng::audio::Mixer mixer_;
    int frame_ = 0;
};

/// How good a standing is for a player who wants the win with three stars.
double score(const Standing& s) {
    if (s.ended) {
        if (s.won && s.stars == 3) return 1e12 - s.frame;
        return s.won ? -1e11 : -1e12;  // a win without the stars is a dead end too
    }
    return s.stars * 1e7 + s.deaths * 2e4 + s.stunned * 8e3 + s.spawnerHits * 6e3 + s.hp * 300 - s.toTarget * 10;
}

/// The standing after each fling and the rest that follows, each seen from a
/// copy of the process. The copies run side by side, a few at a time: each
/// starts from the same frame, so the scores do not depend on how many run.
std::vector<double> lookAhead(Play& play, const std::vector<Fling>& flings) {
    const size_t jobs = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<double> scores(flings.size(), -1e13);
    struct Copy {
        size_t index;
        pid_t pid;
        int from;
    };
    std::vector<Copy> running;
    auto collect = [&](const Copy& c) {
        double sc = -1e13;
        if (read(c.from, &sc, sizeof sc) == sizeof sc) scores[c.index] = sc;
        close(c.from);
        waitpid(c.pid, nullptr, 0);
    };
    for (size_t i = 0; i < flings.size(); ++i) {
        if (running.size() >= jobs) {
            collect(running.front());
            running.erase(running.begin());
        }
        int fds[2];
        if (pipe(fds) != 0) continue;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            for (const Copy& c : running) close(c.from);
            play.fling(flings[i]);
            play.settle();
            const double sc = score(play.standing());
            const ssize_t wrote = write(fds[1], &sc, sizeof sc);
            _exit(wrote == sizeof sc ? 0 : 1);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            continue;
        }
        running.push_back({i, pid, fds[0]});
    }
    for (const Copy& c : running) collect(c);
    return scores;
}

/// Flings worth trying from here: at the nearest things still to hit, then about.
std::vector<Fling> candidates(const Play& play, uint64_t& noise) {
    auto rnd = [&noise] {
        noise = noise * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(noise >> 11) / 9007199254740992.0;
    };
    std::vector<Fling> out;
    const double bx = brain->displayObject->x(), by = brain->displayObject->y();
    auto targets = play.targets();
    std::sort(targets.begin(), targets.end(), [&](const Play::Target& a, const Play::Target& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        return std::hypot(a.x - bx, a.y - by) < std::hypot(b.x - bx, b.y - by);
    });
    int taken[3] = {0, 0, 0};
    for (const auto& t : targets) {
        if (taken[t.rank]++ >= 3) continue;
        const double a = std::atan2(t.y - by, t.x - bx);
        for (double p : {1.0, 0.6}) out.push_back({a, p});
        out.push_back({a + 0.12, 1.0});
        out.push_back({a - 0.12, 1.0});
    }
    // Along the way round the bodies to the nearest thing still to hit.
    for (double ahead : {120.0, 250.0, 400.0}) {
        const auto [px, py] = play.paths.along(bx, by, ahead);
        if (std::hypot(px - bx, py - by) < 20) continue;
        const double a = std::atan2(py - by, px - bx);
        out.push_back({a, 1.0});
        out.push_back({a, 0.6});
    }
    const double turn = rnd() * 2 * M_PI;
    for (int i = 0; i < 12; ++i) out.push_back({turn + i * M_PI / 6, 1.0});
    for (int i = 0; i < 6; ++i) out.push_back({turn + i * M_PI / 3 + 0.5, 0.5});
    return out;
}

struct Result {
    bool won = false;
    std::vector<Fling> flings;
    Standing end;
    int backtracks = 0;
    std::string left;  ///< the zombies still alive at the end, and where
};

/// A play that makes the given flings, each at its frame.
std::unique_ptr<Play> replay(int world, int level, const std::vector<Fling>& flings) {
    auto play = std::make_unique<Play>(world, level);
    for (const Fling& f : flings) {
        play->step(f.frame - play->frame());
        if (levelEnded) break;
        play->fling(f);
        if (f.pauseTap) play->step(1);
        else play->settle();
    }
    return play;
}

Result search(int world, int level) {
    Result r;
    std::vector<Fling> kept;
    uint64_t noise = 1;
    auto play = std::make_unique<Play>(world, level);
    while (true) {
        const Standing now = play->standing();
        const bool stuck = now.ended || kept.size() >= static_cast<size_t>(kMaxFlings) || now.frame >= kMaxFrames;
        if (now.ended && now.won && now.stars == 3) {
            r.won = true;
            break;
        }
        // In level 12 of world 4 the pause button ends the level as won: once the stars are found, that is the way out.
        if (world == 4 && level == 12 && now.stars == 3 && !now.ended) {
            Fling tap;
            tap.pauseTap = true;
            tap.frame = play->frame();
            play->fling(tap);
            play->step(1);
            kept.push_back(tap);
            continue;
        }
        if (stuck) {
            if (r.backtracks >= kMaxBacktracks) break;
            // Give up the last few flings and search again from there, by other ways.
            ++r.backtracks;
            const size_t back = std::min(kept.size(), static_cast<size_t>(kBacktrackFlings * (1 + r.backtracks / 8)));
            kept.resize(kept.size() - back);
            noise = noise * 31 + 17 + r.backtracks;
            play.reset();
            play = replay(world, level, kept);
            // The first fling after a backtrack is one the search did not take before.
            play->aim();
            auto cs = candidates(*play, noise);
            Fling f = cs[static_cast<size_t>(noise % cs.size())];
            f.frame = play->frame();
            play->fling(f);
            play->settle();
            kept.push_back(f);
            continue;
        }
        play->aim();
        const auto cs = candidates(*play, noise);
        Fling best;
        double bestScore = -std::numeric_limits<double>::infinity();
        const std::vector<double> scores = lookAhead(*play, cs);
        for (size_t i = 0; i < cs.size(); ++i)
            if (scores[i] > bestScore) {
                bestScore = scores[i];
                best = cs[i];
            }
        best.frame = play->frame();
        play->fling(best);
        play->settle();
        kept.push_back(best);
        if (std::getenv("CRANIDOO_BOT_TRACE")) {
            const Standing s = play->standing();
            std::string left;
            for (const auto& t : play->targets()) left += " " + std::to_string(t.rank) + "@" + std::to_string(int(t.x)) + "," + std::to_string(int(t.y));
            std::printf("fling %zu frame %d stars %d deaths %d hp %.0f score %.0f brain %d,%d targets:%s\n", kept.size(), s.frame, s.stars,
                        s.deaths, s.hp, bestScore, int(brain->displayObject->x()), int(brain->displayObject->y()), left.c_str());
        }
    }
    r.flings = kept;
    r.end = play->standing();
    // What was left standing, for the report of a level the bot could not win.
    for (const auto& z : zombies)
        if (z && z->displayObject && !z->isDead && !z->dying)
            r.left += " " + z->kind + "@" + std::to_string(static_cast<int>(z->displayObject->x())) + "," +
                      std::to_string(static_cast<int>(z->displayObject->y()));
    if (brain && brain->displayObject)
        r.left += "; brain@" + std::to_string(static_cast<int>(brain->displayObject->x())) + "," +
                  std::to_string(static_cast<int>(brain->displayObject->y()));
    return r;
}

struct LevelCase {
    int world, level;
};

class LevelBot : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelBot, WinsWithAllThreeStarsAndTheReplayEndsTheSame) {
    const LevelCase c = GetParam();
    const std::string name = "level" + std::to_string(c.world) + "-" + std::to_string(c.level);
    const Result r = search(c.world, c.level);
    ASSERT_TRUE(r.won) << name << ": no win with three stars after " << r.flings.size() << " flings, " << r.backtracks
                       << " backtracks; the search ended at frame " << r.end.frame << " with " << r.end.stars << " stars, health "
                       << r.end.hp << (r.end.ended ? (r.end.won ? ", won" : ", lost") : ", still playing") << "; alive:" << r.left;
    // One row of the report, printed and kept beside the build for CI to show.
    char row[200];
    std::snprintf(row, sizeof row, "%-10s won at %6.1f s of play  %3zu flings  health %3.0f of %3.0f  %d stars  (%d backtracks)",
                  name.c_str(), r.end.frame / 30.0, r.flings.size(), r.end.hp, r.end.hpMax, r.end.stars, r.backtracks);
    std::printf("bot %s\n", row);
    std::filesystem::create_directories("bot-report");
    std::ofstream("bot-report/" + name + ".txt") << row << "\n";
    // The same flings from the start, with the same seed, end the same.
    auto again = replay(c.world, c.level, r.flings);
    again->step(r.end.frame - again->frame());
    const Standing s = again->standing();
    EXPECT_TRUE(s.ended && s.won) << name << " replay did not win";
    EXPECT_EQ(s.frame, r.end.frame) << name << " replay ended on another frame";
    EXPECT_EQ(s.stars, 3) << name << " replay stars";
    EXPECT_EQ(s.hp, r.end.hp) << name << " replay health";
    EXPECT_EQ(s.deaths, r.end.deaths) << name << " replay deaths";
}

// Not a check: the first frame of a few levels of each world, drawn for a
// person to look at (--gtest_also_run_disabled_tests).
TEST(LevelBotPictures, DISABLED_FirstFrames) {
    std::filesystem::create_directories("bot-report");
    for (const LevelCase c : {LevelCase{1, 1}, LevelCase{1, 9}, LevelCase{1, 12}, LevelCase{2, 3}, LevelCase{2, 12}, LevelCase{2, 7},
                              LevelCase{3, 3}, LevelCase{3, 7}, LevelCase{3, 12}, LevelCase{4, 3}, LevelCase{4, 8}, LevelCase{4, 11}}) {
        Play play(c.world, c.level);
        play.step(2);
        const std::string path = "bot-report/level" + std::to_string(c.world) + "-" + std::to_string(c.level) + ".png";
        EXPECT_TRUE(play.render(path)) << path;
    }
}

/// The last world first and each world's horde levels before its others: the
/// longest searches start first when ctest runs the levels side by side, so the
/// slowest one does not start last and keep the run waiting for it alone.
std::vector<LevelCase> allLevels() {
    std::vector<LevelCase> out;
    for (int w = 4; w >= 1; --w) {
        for (int l : {6, 12}) out.push_back({w, l});
        for (int l = 1; l <= 12; ++l)
            if (l != 6 && l != 12) out.push_back({w, l});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelBot, ::testing::ValuesIn(allLevels()),
                         [](const ::testing::TestParamInfo<LevelCase>& i) {
                             return "W" + std::to_string(i.param.world) + "_" + std::to_string(i.param.level);
                         });

} // namespace
} // namespace game
