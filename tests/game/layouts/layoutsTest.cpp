// The forty-eight level records: each one read by the real reader and checked
// against the conventions the rest of the game relies on, then loaded through
// the level scene with stand-in kinds (and, once they exist, the real ones).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include "engine/audio/mixer.h"
#include "engine/core/runtime.h"
#include "engine/physics/body.h"
#include "engine/scene/sceneManager.h"
#include "engine/testing/harness.h"
#include "game/core/globals.h"
#include "game/core/saveData.h"
#include "game/level/actorContracts.h"
#include "game/level/brain.h"
#include "game/level/levelLoader.h"
#include "game/level/levelRecord.h"
#include "game/level/levelScene.h"
#include "tests/game/gameKinds.h"
#include "tests/game/heldPictures.h"
#include "tests/game/levelAlone.h"
#include "tests/game/levelSweep.h"
#include "tools/levels/levelShapes.h"
#include "tools/levels/levelStream.h"

namespace game {
namespace {

const std::string kLayouts = std::string(CRANIDOO_SOURCE_DIR) + "/game/layouts";

/// What one level must be; the horde rows carry their size and hat.
struct LevelCase {
    int world;
    int level;
    int hordeTotal = 0;   ///< 0: a normal level
    int hat = 0;
    // Serves both as the name handed to the record reader and as the stem of the JSON file, for
    // example "level2-6". The horde fields play no part in it.
    std::string name() const { return "level" + std::to_string(world) + "-" + std::to_string(level); }
    bool horde() const { return hordeTotal > 0; }
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name(); }

// Lists worlds 1 to 4 with levels 1 to 12 each, 48 cases in all. The map goes from (world, level)
// to (horde size, hat), so {2, 12} gives a horde of 100 and hat 17.
std::vector<LevelCase> allLevels() {
    const std::map<std::pair<int, int>, std::pair<int, int>> hordes = {
        {{1, 6}, {50, 27}},  {{1, 12}, {100, 2}}, {{2, 6}, {50, 16}},  {{2, 12}, {100, 17}},
        {{3, 6}, {100, 21}}, {{3, 12}, {150, 3}}, {{4, 6}, {200, 12}}, {{4, 12}, {500, 10}},
    };
    std::vector<LevelCase> out;
    for (int w = 1; w <= 4; ++w)
        for (int l = 1; l <= 12; ++l) {
            // The size and hat stay 0 here, which is what makes horde() false for a level that the
            // map does not hold.
            LevelCase c{w, l};
            if (auto it = hordes.find({w, l}); it != hordes.end()) {
                c.hordeTotal = it->second.first;
                c.hat = it->second.second;
            }
            out.push_back(c);
        }
    return out;
}

/// Zombie kinds a world may use, placed or released.
const std::map<int, std::set<std::string>> kWorldZombies = {
    {1, {"normal", "bumper"}},
    {2, {"normal", "bumper"}},
    {3, {"normal", "bumper", "scared"}},
    {4, {"normal", "bumper", "scared", "tenderizer"}},
};

using levels::kBrainRadius;
using levels::kReleaseOffset;
using levels::kZombieRadius;

/// The first solid actor (saw blades by every point of their run) that a
/// circle at (x, y) overlaps, or null; `except` is left out.
const nlohmann::json* solidUnder(const nlohmann::json& r, double x, double y, double radius,
                                 const nlohmann::json* except = nullptr) {
    for (const nlohmann::json& a : r["actors"]) {
        // The exclusion compares addresses, not contents: `except` must point at an element of
        // this same `r`, since an equal actor from another parse would still be tested.
        if (&a == except) continue;
        // An actor may have several boxes, and one is enough to report it. The comparison is
        // strict, so a circle of radius 40 whose centre is exactly 40 from a box only touches it
        // and passes. The returned pointer points into `r` and is valid only as long as `r` is.
        for (const levels::Box& b : levels::solidBoxes(a))
            if (levels::distanceTo(b, x, y) < radius) return &a;
    }
    return nullptr;
}

/// "W3_4": one ctest entry a level.
std::string levelTestName(const ::testing::TestParamInfo<LevelCase>& i) {
    return "W" + std::to_string(i.param.world) + "_" + std::to_string(i.param.level);
}

class LayoutRecords : public ::testing::TestWithParam<LevelCase> {
protected:
    void SetUp() override {
        h.runtime().console().capture(true);
        levelLayoutFolder() = kLayouts;
        testing::declareGameKinds();  // the reader takes each kind's keys from them
    }
    eng::testing::Harness h{3};
};

TEST_P(LayoutRecords, FollowsTheConventionsOfItsWorld) {
    const LevelCase c = GetParam();
    std::optional<LevelRecord> read = readLevelRecord(c.name());
    ASSERT_TRUE(read) << (h.lines().empty() ? "" : h.lines().back());
    EXPECT_TRUE(h.lines().empty()) << h.lines().front();
    const LevelRecord& r = *read;
    std::ifstream in(kLayouts + "/" + c.name() + ".json");
    const nlohmann::json rj = nlohmann::json::parse(in);

    // Mode, size of the horde and the hat, by the level number alone.
    EXPECT_EQ(r.levelName, "W" + std::to_string(c.world) + "-" + std::to_string(c.level) + (c.horde() ? "H" : ""));
    EXPECT_EQ(r.levelMode, c.horde() ? "horde" : "normal");
    if (c.horde()) {
        EXPECT_EQ(r.hordeTotal, c.hordeTotal);
        ASSERT_TRUE(r.unlockHats);
        EXPECT_EQ(*r.unlockHats, std::vector<int>{c.hat});
        EXPECT_TRUE(r.zombies.empty());
    } else {
        EXPECT_FALSE(r.hordeTotal);
        EXPECT_FALSE(r.unlockHats);
        EXPECT_GE(r.zombies.size(), 1u);
        EXPECT_LE(r.zombies.size(), 36u);
    }

    // Geometry: the boundary comes from the rectangle alone.
    ASSERT_TRUE(r.dimensions);
    const RecordRect d = *r.dimensions;
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, 0);
    EXPECT_TRUE(r.walls.empty());
    auto inside = [&](double x, double y, double margin = 0) {
        return x >= margin && y >= margin && x <= d.w - margin && y <= d.h - margin;
    };
    const RecordPoint spawn = r.playerSpawn;
    EXPECT_TRUE(inside(spawn.x, spawn.y, kBrainRadius)) << "spawn " << spawn.x << "," << spawn.y;

    int candidates = 0, spawners = 0, hordeSum = 0;
    const std::set<std::string>& zombieKindsOfWorld = kWorldZombies.at(c.world);
    for (size_t i = 0; i < r.actors.size(); ++i) {
        const ActorRecord& a = r.actors[i];
        SCOPED_TRACE(c.name() + " actor " + std::to_string(i) + " " + a.type);
        // A kind the levels use but nobody declares must fail here, not load as a skip.
        ASSERT_TRUE(actorKinds().count(a.type) && actorKinds().at(a.type).create) << "kind '" << a.type << "' is not declared";
        if (a.type == "saw") {
            ASSERT_TRUE(a.path);
            EXPECT_TRUE(a.path->size() == 1 || a.path->size() == 2);
            ASSERT_TRUE(a.rotation);
            EXPECT_EQ(std::fmod(*a.rotation, 90.0), 0);
            EXPECT_FALSE(a.speed);
            EXPECT_FALSE(a.damage);
            for (const RecordPoint& p : *a.path) { EXPECT_TRUE(inside(p.x, p.y)) << p.x << "," << p.y; }
        } else {
            ASSERT_TRUE(a.x && a.y);
            EXPECT_TRUE(inside(*a.x, *a.y)) << *a.x << "," << *a.y;
        }
        if (a.type == "iceSheet" || a.type == "toxicSpill") { EXPECT_TRUE(a.w && a.h); }
        if (a.type == "electroCoil") { EXPECT_EQ(a.orientation.value_or(""), "v"); }
        if (a.type == "spawner") {
            ++spawners;
            ASSERT_TRUE(a.sequence);
            EXPECT_FALSE(a.sequence->empty());
            for (const std::string& k : *a.sequence) {
                EXPECT_TRUE(zombieKindsOfWorld.count(k)) << k;
                EXPECT_TRUE(zombieKinds().count(k)) << "zombie kind '" << k << "' is not declared";
            }
            ASSERT_TRUE(a.rate && a.max && a.totalMax && a.indestructible && a.autoAggro && a.flipped);
            // Its zombies must appear inside the level, or they die at once.
            const double rx = *a.x + (*a.flipped ? kReleaseOffset : -kReleaseOffset);
            EXPECT_TRUE(inside(rx, *a.y, 50)) << "release " << rx;
            if (c.horde()) {
                EXPECT_TRUE(*a.indestructible);
                EXPECT_TRUE(*a.autoAggro);
                EXPECT_EQ(*a.max, *a.totalMax);
                hordeSum += *a.totalMax;
            }
            if (!*a.indestructible) ++candidates;
        }
        if (levels::isBreakable(a.type)) ++candidates;
        if (a.type == "toxicSpill") {
            EXPECT_FALSE(std::abs(spawn.x - *a.x) < *a.w / 2 && std::abs(spawn.y - *a.y) < *a.h / 2) << "spawn in a spill";
        }
    }
    // The brain starts clear of every solid thing.
    const nlohmann::json* underSpawn = solidUnder(rj, spawn.x, spawn.y, kBrainRadius);
    EXPECT_EQ(underSpawn, nullptr) << c.name() << " spawn overlaps " << underSpawn->value("type", "");
    EXPECT_GE(candidates, 3) << c.name();
    if (c.horde()) {
        EXPECT_GE(spawners, 4);
        EXPECT_LE(spawners, 8);
        EXPECT_EQ(hordeSum, c.hordeTotal);
    }
    for (const ZombieRecord& z : r.zombies) {
        EXPECT_TRUE(zombieKindsOfWorld.count(z.type)) << z.type;
        EXPECT_TRUE(inside(z.x, z.y, kZombieRadius)) << c.name() << " zombie " << z.x << "," << z.y;
        EXPECT_FALSE(z.speed || z.munchSpeed || z.munchDamage || z.punchDamage || z.autoAggro);
        const nlohmann::json* hit = solidUnder(rj, z.x, z.y, kZombieRadius);
        EXPECT_EQ(hit, nullptr) << c.name() << " zombie at " << z.x << "," << z.y << " stands in " << hit->value("type", "");
    }
    // A spawner's zombies appear clear of everything but the spawner itself.
    for (const nlohmann::json& a : rj["actors"]) {
        if (a.value("type", "") != "spawner") continue;
        const double x = a["x"].get<double>(), y = a["y"].get<double>();
        const double rx = x + (a.value("flipped", false) ? kReleaseOffset : -kReleaseOffset);
        const nlohmann::json* hit = solidUnder(rj, rx, y, kZombieRadius, &a);
        EXPECT_EQ(hit, nullptr) << c.name() << " spawner at " << x << "," << y << " releases into " << hit->value("type", "");
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LayoutRecords, ::testing::ValuesIn(allLevels()),
                         levelTestName);

// ---------------------------------------------------------------- loading

/// A world actor that keeps the record it was made from.
class RecordedActor : public WorldActor {
public:
    // A copy taken at creation, so it shows the values as the loader passed them to the kind.
    ActorRecord record;
};

class RecordedZombie : public Zombie {
public:
    ZombieRecord record;
};

/// Lines the loader prints only when a record is at fault (other lines, such
/// as art or music missing from a bare build folder, are not the records').
bool isErrorLine(const std::string& line) {
    // Matches parts of the printed text, so if the wording of one of these messages changes, this
    // list must follow or the fault goes unnoticed.
    for (const char* bad : {"/layouts/", "level: cannot load", "no starCandidates!", "level dimensions not specified",
                            "no zombie kind"})
        if (line.find(bad) != std::string::npos) return true;
    return false;
}

class LayoutLoading : public ::testing::Test {
protected:
    void SetUp() override {
        h.runtime().console().capture(true);
        setScreenMetrics();
        testing::newPlayerWithoutBonuses();
        levelLayoutFolder() = kLayouts;
        testing::registerLevelWithStandIns();
    }
    void TearDown() override {
        eng::rt().scenes().finishTransitions();
        // The real declarations again, for the next test of this program.
        actorKinds().clear();
        zombieKinds().clear();
        testing::declareGameKinds();
    }

    void standInKinds() {
        // The real declarations, each making a record of what it was given.
        testing::declareGameKinds();
        for (auto& [type, kind] : actorKinds())
            kind.create = [breaks = kind.breaks](const ActorRecord& r) -> WorldActorPtr {
                auto a = std::make_shared<RecordedActor>();
                a->record = r;
                a->name = r.type + "Controller";
                a->canHaveStar = breaks || (r.type == "spawner" && !r.indestructible.value_or(false));
                return a;
            };
        for (auto& [type, kind] : zombieKinds()) {
            kind.create = [](const ZombieRecord& r, int) -> ZombiePtr {
                auto z = std::make_shared<RecordedZombie>();
                z->kind = r.type;
                z->record = r;
                return z;
            };
            kind.loadSounds = kind.unloadSounds = nullptr;
        }
        zombieTick() = nullptr;
    }

    void open(int world, int level) {
        // Old lines are dropped first, so that expectCleanLoad judges this level alone.
        h.clearLines();
        ASSERT_NE(testing::openLevelAtOnce(world, level), nullptr);
    }
    void expectCleanLoad(const std::string& name) {
        // The success line is required because an empty log would pass the loop below. Lines
        // printed since the last opening are all examined, including those from frames stepped in
        // between.
        EXPECT_TRUE(h.logged("level: Loaded level")) << name;
        for (const std::string& line : h.lines()) { EXPECT_FALSE(isErrorLine(line)) << name << ": " << line; }
    }

    eng::testing::Harness h{11};
    // Declared after the harness, so it is built after it and destroyed before it.
    eng::audio::Mixer mixer;
};

TEST_F(LayoutLoading, EveryLevelLoadsCleanlyWithThreeStarsAndEveryZombieCounted) {
    standInKinds();
    const std::set<std::string> swept = testing::sweptLevels(kLayouts);
    for (const LevelCase& c : allLevels()) {
        if (!swept.count(c.name())) continue;
        open(c.world, c.level);
        expectCleanLoad(c.name());
        int stars = 0;
        for (const auto& a : worldActors) stars += a->hasStar ? 1 : 0;
        EXPECT_EQ(stars, 3) << c.name();
        EXPECT_EQ(worldActors.size(), worldInfo->actors.size()) << c.name();
        EXPECT_EQ(zombiesAlive, static_cast<int>(worldInfo->zombies.size())) << c.name();
        if (c.horde()) { EXPECT_EQ(hordeRemaining, c.hordeTotal) << c.name(); }
        testing::leaveLevel();
    }
}

TEST_F(LayoutLoading, LoadingTwiceHalvesTheAuthoredValuesOnce) {
    standInKinds();
    // name() uses only world and level, so leaving out the horde fields would not change which
    // file is opened.
    for (const LevelCase& c : {LevelCase{1, 1}, LevelCase{2, 3}, LevelCase{3, 5}, LevelCase{4, 12, 500, 10}}) {
        SCOPED_TRACE(c.name());
        auto authored = eng::rt().files().readJson(kLayouts + "/" + c.name() + ".json");
        ASSERT_TRUE(authored);
        const nlohmann::json& j = *authored;
        // The second visit catches a record halved in place and then used again: an authored 800
        // must give 400 both times, not 200 on the second.
        for (int visit = 0; visit < 2; ++visit) {
            open(c.world, c.level);
            EXPECT_DOUBLE_EQ(brain->displayObject->x(), j["playerSpawn"]["x"].get<double>() / 2);
            EXPECT_DOUBLE_EQ(brain->displayObject->y(), j["playerSpawn"]["y"].get<double>() / 2);
            EXPECT_DOUBLE_EQ(worldInfo->dimensions->w, j["dimensions"]["w"].get<double>() / 2);
            EXPECT_DOUBLE_EQ(worldInfo->dimensions->h, j["dimensions"]["h"].get<double>() / 2);
            ASSERT_EQ(worldActors.size(), j["actors"].size());
            for (size_t i = 0; i < worldActors.size(); ++i) {
                // The cast is unchecked and holds only because standInKinds made every actor.
                // Actors are matched to the JSON by index, so they must keep the order of the
                // record.
                const ActorRecord& made = static_cast<RecordedActor&>(*worldActors[i]).record;
                const nlohmann::json& a = j["actors"][i];
                if (a.contains("x")) { EXPECT_DOUBLE_EQ(*made.x, a["x"].get<double>() / 2); }
                if (a.contains("w")) { EXPECT_DOUBLE_EQ(*made.w, a["w"].get<double>() / 2); }
                // Radius and rate must come through unchanged, unlike positions and sizes, which
                // are halved.
                if (a.contains("radius")) { EXPECT_DOUBLE_EQ(*made.radius, a["radius"].get<double>()); }
                if (a.contains("path")) { EXPECT_DOUBLE_EQ((*made.path)[0].y, a["path"][0]["y"].get<double>() / 2); }
                if (a.contains("rate")) { EXPECT_DOUBLE_EQ(*made.rate, a["rate"].get<double>()); }
            }
            ASSERT_EQ(zombies.size(), j["zombies"].size());
            for (size_t i = 0; i < zombies.size(); ++i) {
                const ZombieRecord& made = static_cast<RecordedZombie&>(*zombies[i]).record;
                EXPECT_DOUBLE_EQ(made.x, j["zombies"][i]["x"].get<double>() / 2);
                EXPECT_DOUBLE_EQ(made.y, j["zombies"][i]["y"].get<double>() / 2);
            }
            testing::leaveLevel();
        }
    }
}

/// The index in `zombies` of the zombie whose body it is, or -1.
int zombieAt(const b2Body* body) {
    for (size_t i = 0; i < zombies.size(); ++i) {
        const eng::physics::Body* b = zombies[i]->displayObject ? eng::physics::bodyOf(*zombies[i]->displayObject) : nullptr;
        if (b && b->b2() == body) return static_cast<int>(i);
    }
    return -1;
}

/// A level start with the real kinds, tried on many random streams: the
/// level's own (as the tools play it) and sixteen others, since the game
/// itself plays on whatever stream the player's session has come to.
class LevelStart : public LayoutLoading, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelStart, NoStreamCostsAZombieOrHealthInTheFirstTwoSeconds) {
    testing::bindGameKinds();
    const LevelCase c = GetParam();
    std::vector<uint32_t> seeds = {levels::levelStreamSeed(c.name())};
    for (uint32_t s = 1; s <= 16; ++s) seeds.push_back(s);
    const auto pictures = testing::holdEveryPicture();  // decoded once for the seventeen opens
    for (uint32_t seed : seeds) {
        eng::rt().random().seed(seed);
        open(c.world, c.level);
        std::vector<std::string> where;
        for (const auto& z : zombies)
            where.push_back(z->kind + " at " + std::to_string(int(z->displayObject->x())) + "," + std::to_string(int(z->displayObject->y())));
        h.step(1);
        // No two zombies start touching: Box2D's own contacts, of their real bodies.
        for (b2Contact* k = currentLevel()->physics->b2().GetContactList(); k; k = k->GetNext()) {
            if (!k->IsTouching()) continue;
            const int za = zombieAt(k->GetFixtureA()->GetBody()), zb = zombieAt(k->GetFixtureB()->GetBody());
            if (za >= 0 && zb >= 0) ADD_FAILURE() << c.name() << " seed " << seed << ": zombies " << za << " and " << zb << " touch at the start";
        }
        h.step(59);
        expectCleanLoad(c.name());
        // Nobody starts in harm's way: after two seconds the brain is unhurt,
        // the level still runs and no zombie has died on a blade or outside.
        EXPECT_EQ(brain->hp, brain->hpMax) << c.name() << " seed " << seed;
        EXPECT_FALSE(levelEnded) << c.name() << " seed " << seed;
        for (size_t i = 0; i < zombies.size(); ++i)
            EXPECT_FALSE(zombies[i]->isDead || zombies[i]->dying)
                << c.name() << " seed " << seed << ": zombie " << i << ", " << (i < where.size() ? where[i] : "") << ", died";
        testing::leaveLevel();
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelStart, ::testing::ValuesIn(allLevels()),
                         levelTestName);

} // namespace
} // namespace game
