/*
 * Plays one attempt at a level headless and measures how it stands, for the search and for
 * replays. A Play sets up the harness and opens the seeded level, then each round goes aim(),
 * fling(), settle(), standing(). Paths supports this with a grid of step counts flooded outwards
 * from the targets, which distance() and along() read. The level's state sits in globals such as
 * brain, zombies and levelEnded, so one Play must be destroyed before the next is built.
 */
#include "tests/game/layouts/bot/levelPlay.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "engine/core/runtime.h"
#include "engine/scene/sceneManager.h"
#include "game/core/globals.h"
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

namespace game::bot {

namespace {
/// After a fling the brain is left to come to rest: below this speed, or
/// after this many frames at most.
constexpr double kRestSpeed = 25;
constexpr int kSettleFrames = 60;
} // namespace

const std::string& layoutsFolder() {
    static const std::string folder = std::string(CRANIDOO_SOURCE_DIR) + "/game/layouts";
    return folder;
}

std::string LevelId::name() const { return levelRecordName(world, level, false); }

std::vector<LevelId> allLevels() {
    std::vector<LevelId> out;
    for (int w = 4; w >= 1; --w) {
        for (int l : {6, 12}) out.push_back({w, l});
        for (int l = 1; l <= 12; ++l)
            if (l != 6 && l != 12) out.push_back({w, l});
    }
    return out;
}

// Only names from allLevels() match, so "3-4" is accepted as "level3-4" while "5-1" is refused. On
// false, `out` is left as it was.
bool parseLevel(const std::string& text, LevelId& out) {
    for (const LevelId& id : allLevels())
        if (text == id.name() || "level" + text == id.name()) {
            out = id;
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- paths

Paths::Paths(const std::string& recordPath) {
    std::ifstream in(recordPath);
    testing::declareGameKinds();  // the shapes are the kinds' declared bodies
    // The record is in authored units, twice world units: the same cells, measured twice as large.
    grid_ = levels::blockedGrid(nlohmann::json::parse(in), 2 * kCell, 2 * kBrainRadius, true);
}

void Paths::from(const std::vector<std::pair<double, double>>& points) {
    std::vector<int> starts;
    for (auto [x, y] : points) {
        // A target against a body stands in a cell the brain's centre cannot take: start from the open floor beside it.
        const int i = nearestOpen(x, y, 8);
        if (i >= 0) starts.push_back(i);
    }
    // Replaces the whole map: distances hold for the points given last, and targets that move or
    // die since then do not change them.
    dist_ = levels::floodSteps(grid_, starts);
}

double Paths::distance(double x, double y) const {
    // Before the first from() there is no map, and every point counts as unreachable. Otherwise 12
    // steps read as 120 world units.
    const int i = dist_.empty() ? -1 : nearestOpen(x, y);
    return i < 0 || dist_[i] < 0 ? -1 : dist_[i] * kCell;
}

std::pair<double, double> Paths::along(double x, double y, double ahead) const {
    int i = dist_.empty() ? -1 : nearestOpen(x, y);
    // With no way to go the point itself comes back; candidates() in the search sees an offset of
    // zero and drops it.
    if (i < 0 || dist_[i] < 0) return {x, y};
    // Walks downhill on the step counts, one cell a turn: 120 ahead is 12 moves, fewer if a
    // target's cell (count 0) comes first.
    for (int steps = static_cast<int>(ahead / kCell); steps > 0 && dist_[i] > 0; --steps) {
        const int row = i / grid_.cols, col = i % grid_.cols;
        int best = i;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const int r = row + dr, c = col + dc;
                if (r < 0 || c < 0 || r >= grid_.rows || c >= grid_.cols) continue;
                const int j = r * grid_.cols + c;
                // A negative count marks a cell the flood never reached; without the first test it
                // would pass for the lowest and draw the walk off the route.
                if (dist_[j] >= 0 && dist_[j] < dist_[best]) best = j;
            }
        if (best == i) break;
        i = best;
    }
    // The centre of the cell: column 7 gives x = 75.
    return {(i % grid_.cols + 0.5) * kCell, (i / grid_.cols + 0.5) * kCell};
}

int Paths::cellOf(double x, double y) const {
    const int col = static_cast<int>(x / kCell), row = static_cast<int>(y / kCell);
    if (col < 0 || row < 0 || col >= grid_.cols || row >= grid_.rows) return -1;
    return row * grid_.cols + col;
}

int Paths::nearestOpen(double x, double y, int reach) const {
    // The upper bound stops short of the far edge: with 100 columns x is held to 999, which is
    // column 99, where 1000 would fall outside the grid.
    const int c = cellOf(std::clamp(x, 0.0, grid_.cols * kCell - 1), std::clamp(y, 0.0, grid_.rows * kCell - 1));
    if (c < 0) return -1;
    if (!grid_.blocked[c]) return c;
    const int row = c / grid_.cols, col = c % grid_.cols;
    // Widens the square one cell at a time, so the smallest square holding an open cell wins.
    // Within it the first in row order is taken, not the closest in a straight line.
    for (int r = 1; r <= reach; ++r)
        for (int dr = -r; dr <= r; ++dr)
            for (int dc = -r; dc <= r; ++dc) {
                const int rr = row + dr, cc = col + dc;
                if (rr < 0 || cc < 0 || rr >= grid_.rows || cc >= grid_.cols) continue;
                if (!grid_.blocked[rr * grid_.cols + cc]) return rr * grid_.cols + cc;
            }
    return -1;
}

// ---------------------------------------------------------------- play

Play::Play(LevelId id, uint32_t seed)
    : paths(layoutsFolder() + "/" + id.name() + ".json"), h_(std::make_unique<eng::testing::Harness>()) {
    // `paths` is declared before `h_`, so the kinds are already declared and the record read
    // before the harness is made.
    h_->runtime().console().capture(true);
    setScreenMetrics();
    testing::newPlayerWithoutBonuses();
    levelLayoutFolder() = layoutsFolder();
    testing::registerLevelWithStandIns();
    testing::bindGameKinds();
    // Seeded after the set-up, so that no draw made there shifts the level's stream; a replay
    // depends on the same start from the same seed.
    eng::rt().random().seed(seed);
    testing::openLevelAtOnce(id.world, id.level);
    step(1);
}

// The members outlive this body, so the harness is still there while the level is left. Clearing
// both tables lets the next Play set up from empty ones.
Play::~Play() {
    eng::rt().scenes().finishTransitions();
    testing::leaveLevel();
    actorKinds().clear();
    zombieKinds().clear();
}

// Zero or a negative n does nothing, which replay() relies on. frame_ counts only the steps really
// made.
void Play::step(int n) {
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

void Play::fling(const Fling& f) {
    if (f.pauseTap) {
        const auto& button = currentLevel()->ui->pause.button;
        h_->tap(button->x(), button->y());
        frame_ += 2;
        return;
    }
    // World position plus camera offset gives the point to touch.
    const double bx = brain->displayObject->x() + camera.x, by = brain->displayObject->y() + camera.y;
    const double pull = std::clamp(f.power, 0.35, 1.0) * kPullRadius;
    // The drag runs opposite to the fling: angle 0 pulls to the left and sends the brain right.
    // Power 0.1 is raised to 0.35 of the radius.
    h_->drag(bx, by, bx - std::cos(f.angle) * pull, by - std::sin(f.angle) * pull, 3);
    // The drag's frames pass outside step(), so they are added by hand; recorded fling frames
    // depend on this count.
    frame_ += 5;
}

void Play::settle() {
    // Steps before it looks at the speed, so at least one frame passes unless the level has ended.
    for (int i = 0; i < kSettleFrames && !levelEnded; ++i) {
        step(1);
        if (speed() < kRestSpeed) break;
    }
}

double Play::speed() const {
    auto* b = brain ? brain->body() : nullptr;
    if (!b) return 0;
    const eng::Point v = b->linearVelocity();
    return std::hypot(v.x, v.y);
}

// Stars come first; once three are found the zombies are wanted, and callers then accept spawners
// (rank 2) as well.
int Play::wanted() const { return starsDiscovered < 3 ? 0 : 1; }

void Play::aim() {
    std::vector<std::pair<double, double>> points;
    for (const Target& t : targets())
        if (t.rank == wanted() || (wanted() == 1 && t.rank == 2)) points.push_back({t.x, t.y});
    paths.from(points);
}

std::vector<Play::Target> Play::targets() const {
    std::vector<Target> out;
    for (const auto& a : worldActors) {
        if (!a || !a->displayObject || a->isBroken || a->isBreaking) continue;
        // An actor can be listed twice: a breakable spawner holding a star appears with rank 0 and
        // again with rank 2.
        if (a->hasStar && starsDiscovered < 3) out.push_back({a->displayObject->x(), a->displayObject->y(), 0});
        if (auto* s = dynamic_cast<Spawner*>(a.get()); s && !s->indestructible) out.push_back({a->displayObject->x(), a->displayObject->y(), 2});
    }
    for (const auto& z : zombies)
        if (z && z->displayObject && !z->isDead && !z->dying) out.push_back({z->displayObject->x(), z->displayObject->y(), 1});
    return out;
}

Standing Play::standing() const {
    Standing s;
    s.ended = levelEnded;
    const LevelState* level = currentLevel();
    s.won = levelEnded && level && level->levelScore.has_value() && !level->levelFailed;
    s.frame = frame_;
    s.stars = starsDiscovered;
    // With zombieUID at 9 and 4 alive, this gives 5 deaths.
    s.deaths = zombieUID - zombiesAlive;
    s.hp = brain ? brain->hp : 0;
    s.hpMax = brain ? brain->hpMax : 0;
    // A spawner with 1 hp left adds 2; one broken or breaking adds the full 3, whatever its hp.
    for (const auto& a : worldActors)
        if (auto* sp = dynamic_cast<Spawner*>(a.get()); sp && !sp->indestructible) s.spawnerHits += sp->isBroken || sp->isBreaking ? 3 : 3 - std::max(0, sp->hp);
    for (const auto& z : zombies)
        if (auto* b = dynamic_cast<ZombieBase*>(z.get()); b && !b->isDead && !b->dying && b->isStunned) ++s.stunned;
    s.toTarget = 0;
    if (brain && brain->displayObject) {
        const double bx = brain->displayObject->x(), by = brain->displayObject->y();
        // Measured on the map of the last aim(). In the search's forked copies that is the one
        // made before the fling, so all candidates are compared against the same targets.
        double d = paths.distance(bx, by);
        if (d < 0) {
            // No way round the bodies from here: straight-line distance, so there is still a way to go.
            d = 0;
            double best = std::numeric_limits<double>::max();
            for (const Target& t : targets())
                if (t.rank == wanted() || (wanted() == 1 && t.rank == 2)) best = std::min(best, std::hypot(t.x - bx, t.y - by));
            // A target 240 away gives 1240; the extra 1000 costs 10000 in the search's score(), so
            // flings that leave a route open are preferred. With no target left, d stays 0.
            if (best < std::numeric_limits<double>::max()) d = 1000 + best;
        }
        s.toTarget = d;
    }
    return s;
}

std::string Play::whatIsLeft() const {
    std::string left;
    for (const auto& z : zombies)
        if (z && z->displayObject && !z->isDead && !z->dying)
            left += " " + z->kind + "@" + std::to_string(static_cast<int>(z->displayObject->x())) + "," +
                    std::to_string(static_cast<int>(z->displayObject->y()));
    if (brain && brain->displayObject)
        left += "; brain@" + std::to_string(static_cast<int>(brain->displayObject->x())) + "," +
                std::to_string(static_cast<int>(brain->displayObject->y()));
    return left;
}

std::unique_ptr<Play> replay(LevelId id, uint32_t seed, const std::vector<Fling>& flings) {
    auto play = std::make_unique<Play>(id, seed);
    for (const Fling& f : flings) {
        // A fling recorded for frame 40 with the play at frame 1 steps 39 frames. If that frame
        // has already come, nothing is stepped and the fling goes off at once.
        play->step(f.frame - play->frame());
        if (levelEnded) break;
        play->fling(f);
        // The same waits as in search(), so that frames line up with the recorded ones.
        if (f.pauseTap) play->step(1);
        else play->settle();
    }
    return play;
}

} // namespace game::bot
