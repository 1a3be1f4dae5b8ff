// The level generator: it gives back the committed records byte for byte,
// the same record for the same seed, and the placement rules it lays out by
// catch what they are there to catch.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/enemies/enemyKinds.h"
#include "game/worldObjects/worldObjectKinds.h"
#include "tools/levels/levelGenerator.h"
#include "tools/levels/levelPlan.h"
#include "tools/levels/levelShapes.h"
#include "tests/testFiles.h"

namespace {

using nlohmann::json;

const std::string kSource = CRANIDOO_SOURCE_DIR;

using testfiles::readFile;

/// The generator and the rules read every kind's declaration.
class DeclaredKinds : public ::testing::Environment {
public:
    void SetUp() override {
        game::registerWorldObjectKinds();
        game::registerEnemyKinds();
    }
};
const auto* const kDeclaredKinds = ::testing::AddGlobalTestEnvironment(new DeclaredKinds);

// A world at a time, so that the four run side by side: laying out all
// forty-eight is the longest test of a sanitizer build.
class EveryWorld : public ::testing::TestWithParam<int> {};

TEST_P(EveryWorld, GivesBackEveryCommittedRecordFromThePlan) {
    const levels::Plan plan = levels::readPlan(kSource + "/tools/levels/plan.json");
    ASSERT_EQ(plan.levels.size(), 48u);
    int laidOut = 0;
    for (const levels::LevelPlan& l : plan.levels) {
        if (l.world != GetParam()) continue;
        ++laidOut;
        int tried = 0;
        const std::string made = levels::formatRecord(levels::generateLevel(l, plan.seed, &tried));
        EXPECT_EQ(made, readFile(kSource + "/game/layouts/" + l.name + ".json"))
            << l.name << " differs from what the plan gives: run build/tools/levels/levelgen tools/levels/plan.json game/layouts";
        // The plan names the seed that fits, so nobody waits for the retries.
        EXPECT_EQ(tried, 1) << l.name << ": set its \"seed\" to " << l.seed + tried - 1;
    }
    EXPECT_EQ(laidOut, 12);
}

INSTANTIATE_TEST_SUITE_P(LevelGenerator, EveryWorld, ::testing::Range(1, 5),
                         [](const ::testing::TestParamInfo<int>& i) { return "World" + std::to_string(i.param); });

levels::LevelPlan smallPlan() {
    levels::LevelPlan p;
    p.name = "level1-3";
    p.world = 1;
    p.level = 3;
    p.w = 900;
    p.h = 1100;
    p.zombies = {{"normal", 4}};
    p.actors = {{"concreteBarricade", 6}, {"crate", 3}, {"trashCan", 2}};
    return p;
}

TEST(LevelGenerator, TheSameSeedGivesTheSameRecordAndAnotherSeedAnother) {
    const levels::LevelPlan p = smallPlan();
    const std::string a = levels::formatRecord(levels::generateLevel(p, 7));
    EXPECT_EQ(a, levels::formatRecord(levels::generateLevel(p, 7)));
    EXPECT_NE(a, levels::formatRecord(levels::generateLevel(p, 8)));
    // What it writes is what it planned.
    const json r = json::parse(a);
    EXPECT_EQ(r["actors"].size(), 11u);
    EXPECT_EQ(r["zombies"].size(), 4u);
    EXPECT_EQ(r["dimensions"], json::parse(R"({"x": 0, "y": 0, "w": 900, "h": 1100})"));
    EXPECT_TRUE(levels::placementFaults(r, p.name).empty());
}

TEST(LevelGenerator, ALevelWithoutRoomNamesTheLevelAndWhatDidNotFit) {
    levels::LevelPlan p = smallPlan();
    p.w = 640;
    p.h = 960;
    p.actors = {{"bumper", 40}};
    try {
        levels::generateLevel(p, 1);
        FAIL() << "forty bumper posts fitted into one screen";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("level1-3"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("bumper"), std::string::npos) << e.what();
    }
}

TEST(LevelGenerator, EveryKindThePlanAsksForIsDeclared) {
    const levels::Plan plan = levels::readPlan(kSource + "/tools/levels/plan.json");
    for (const levels::LevelPlan& l : plan.levels) {
        for (const auto& [kind, n] : l.actors)
            EXPECT_TRUE(game::actorKinds().count(kind)) << l.name << " asks for kind '" << kind << "', which is not declared";
        for (const auto& [kind, n] : l.zombies)
            EXPECT_TRUE(game::zombieKinds().count(kind)) << l.name << " asks for zombie kind '" << kind << "', which is not declared";
    }
}

TEST(LevelGenerator, AKindWithoutADeclarationIsNamed) {
    levels::LevelPlan p = smallPlan();
    p.actors.push_back({"teapot", 1});
    try {
        levels::generateLevel(p, 1);
        FAIL() << "an undeclared kind was laid out";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'teapot'"), std::string::npos) << e.what();
    }
}

TEST(LevelGenerator, PlanFaultsNameTheLevel) {
    const std::string path = ::testing::TempDir() + "/badPlan.json";
    std::ofstream(path) << R"({"seed": 1, "levels": [{"name": "level2-4", "size": {"w": "wide"}}]})";
    try {
        levels::readPlan(path);
        FAIL() << "a plan with a size in words was read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("level2-4"), std::string::npos) << e.what();
    }
}

/// A one-screen record with the given actors and zombies, the brain at the bottom.
json record(const std::string& actors, const std::string& zombies = "[]") {
    return json::parse(R"({"levelName": "W1-1", "levelMode": "normal", "playerSpawn": {"x": 320, "y": 820},
        "dimensions": {"x": 0, "y": 0, "w": 640, "h": 960}, "walls": [], "actors": )" + actors + R"(, "zombies": )" + zombies + "}");
}

TEST(PlacementRules, CatchWhatBreaksThem) {
    struct Case {
        const char* what;
        json r;
        const char* fault;  ///< a fragment of the one line expected, or "" for none
    };
    const Case cases[] = {
        {"a clean level", record(R"([{"type": "crate", "x": 320, "y": 400}])", R"([{"type": "normal", "x": 320, "y": 200}])"), ""},
        {"two crates in one place", record(R"([{"type": "crate", "x": 320, "y": 400}, {"type": "crate", "x": 340, "y": 420}])"), "overlaps"},
        {"a barricade far past the edge", record(R"([{"type": "concreteBarricade", "x": 10, "y": 400, "orientation": "h"}])"),
         "sticks out"},
        {"a zombie inside a crate", record(R"([{"type": "crate", "x": 320, "y": 400}])", R"([{"type": "normal", "x": 330, "y": 400}])"),
         "stands in"},
        {"a zombie walled in", record(R"([
            {"type": "concreteBarricade", "x": 61, "y": 500, "orientation": "h"}, {"type": "concreteBarricade", "x": 185, "y": 500, "orientation": "h"},
            {"type": "concreteBarricade", "x": 309, "y": 500, "orientation": "h"}, {"type": "concreteBarricade", "x": 433, "y": 500, "orientation": "h"},
            {"type": "concreteBarricade", "x": 557, "y": 500, "orientation": "h"}, {"type": "concreteBarricade", "x": 640, "y": 500, "orientation": "v"}])",
                                      R"([{"type": "normal", "x": 320, "y": 200}])"),
         "out of the brain's reach"},
        {"a saw on the left edge turned away from it", record(R"([{"type": "saw", "rotation": 0, "path": [{"x": 30, "y": 400}]}])"),
         "not turned towards it"},
        {"a spawner by the left edge letting zombies out into the wall",
         record(R"([{"type": "spawner", "x": 90, "y": 400, "sequence": ["normal"], "rate": 2000, "max": 3, "totalMax": 3,
                     "indestructible": false, "autoAggro": false, "flipped": false}])"),
         "releases outside"},
        {"a moving saw running up to a barricade",
         record(R"([{"type": "saw", "rotation": 90, "path": [{"x": 200, "y": 930}, {"x": 440, "y": 930}]},
                    {"type": "concreteBarricade", "x": 320, "y": 800, "orientation": "h"}])"),
         "pin the brain"},
        {"a bumper post a slot too narrow from a crate (a bounce of 1.5 is no wall)",
         record(R"([{"type": "bumper", "x": 320, "y": 400}, {"type": "crate", "x": 560, "y": 400}])"), "leaves a slot of 126"},
        {"two normal zombies a body apart", record("[]", R"([{"type": "normal", "x": 200, "y": 200}, {"type": "normal", "x": 290, "y": 200}])"), ""},
        {"two tenderizers whose bodies touch",
         record("[]", R"([{"type": "tenderizer", "x": 200, "y": 200}, {"type": "tenderizer", "x": 330, "y": 200}])"), "touches zombie 0"},
        {"a zombie one wander from a saw", record(R"([{"type": "saw", "rotation": 180, "path": [{"x": 30, "y": 400}]}])",
                                                  R"([{"type": "normal", "x": 180, "y": 400}])"),
         "could wander into a saw"},
    };
    for (const Case& c : cases) {
        const auto faults = levels::placementFaults(c.r, "level1-1");
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(faults.empty()) << c.what << ": " << (faults.empty() ? "" : faults.front());
            continue;
        }
        bool found = false;
        for (const std::string& f : faults) found = found || f.find(c.fault) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": no fault saying \"" << c.fault << "\"" << (faults.empty() ? "" : ", only: " + faults.front());
    }
}

} // namespace
