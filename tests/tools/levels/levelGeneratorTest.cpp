// The level generator: it gives back the committed records byte for byte,
// the same record for the same seed, and the placement rules it lays out by
// catch what they are there to catch.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "game/enemies/enemyKinds.h"
#include "game/worldObjects/worldObjectKinds.h"
#include "tools/levels/levelGenerator.h"
#include "tools/levels/levelPlan.h"
#include "tools/levels/levelShapes.h"
#include "tests/testFiles.h"

namespace {

using nlohmann::json;

// Checks the generator from both ends: whole levels laid out from the real plan must match the
// committed files, and small plans and records made here probe single rules. A plan goes through
// generateLevel and formatRecord to become text, and placementFaults judges a parsed record,
// whether generated or written by hand. Faulty plans and levels without room must throw
// std::runtime_error naming the level.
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
        // generateLevel fills this with the number of layouts it tried. The message below counts
        // one seed per try: a level with seed 5 that needed three tries is told to use 5 + 3 - 1 =
        // 7.
        int tried = 0;
        const std::string made = levels::formatRecord(levels::generateLevel(l, plan.seed, &tried));
        EXPECT_EQ(made, readFile(kSource + "/game/layouts/" + l.name + ".json"))
            << l.name << " differs from what the plan gives: run build/tools/levels/levelgen tools/levels/plan.json game/layouts";
        // The plan names the seed that fits, so nobody waits for the retries.
        EXPECT_EQ(tried, 1) << l.name << ": set its \"seed\" to " << l.seed + tried - 1;
    }
    // Without this count, a world number that matches no level in the plan would pass having
    // compared nothing. Four worlds of 12 make up the 48 levels.
    EXPECT_EQ(laidOut, 12);
}

// The end of Range is left out, so this makes worlds 1 to 4.
INSTANTIATE_TEST_SUITE_P(LevelGenerator, EveryWorld, ::testing::Range(1, 5),
                         [](const ::testing::TestParamInfo<int>& i) { return "World" + std::to_string(i.param); });

// A roomy plan that the tests change as they need; it names no seed, since they pass one to
// generateLevel.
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
    // Guards against a generator that ignores its seed, which the comparison above could not
    // notice.
    EXPECT_NE(a, levels::formatRecord(levels::generateLevel(p, 8)));
    // What it writes is what it planned.
    const json r = json::parse(a);
    // The plan asks for 6 barricades, 3 crates and 2 trash cans, 11 actors in all; none may be
    // dropped to make the rest fit.
    EXPECT_EQ(r["actors"].size(), 11u);
    EXPECT_EQ(r["zombies"].size(), 4u);
    EXPECT_EQ(r["dimensions"], json::parse(R"({"x": 0, "y": 0, "w": 900, "h": 1100})"));
    // The generator's own output has to satisfy the same rules that the hand-written records below
    // are judged by.
    EXPECT_TRUE(levels::placementFaults(r, p.name).empty());
}

TEST(LevelGenerator, ALevelWithoutRoomNamesTheLevelAndWhatDidNotFit) {
    levels::LevelPlan p = smallPlan();
    p.w = 640;
    p.h = 960;
    // Replaces the actors but keeps the four zombies, so the posts compete for room with them as
    // well.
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
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before readPlan opens it.
    std::ofstream(path) << R"({"seed": 1, "levels": [{"name": "level2-4", "size": {"w": "wide"}}]})";
    try {
        levels::readPlan(path);
        FAIL() << "a plan with a size in words was read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("level2-4"), std::string::npos) << e.what();
    }
}

/// One level of the real plan, as JSON and as read, so a test can add to it.
struct RealLevel {
    uint64_t planSeed = 0;
    nlohmann::ordered_json entry;
};
RealLevel realLevel(const std::string& name) {
    const auto plan = nlohmann::ordered_json::parse(readFile(kSource + "/tools/levels/plan.json"));
    for (const auto& l : plan["levels"])
        if (l["name"] == name) return {plan["seed"].get<uint64_t>(), l};
    ADD_FAILURE() << "the plan has no " << name;
    return {};
}
/// The level as the generator reads it, through a plan file of its own
/// (one a test: the tests run side by side).
levels::LevelPlan readBack(const RealLevel& l) {
    const std::string path = ::testing::TempDir() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-plan.json";
    std::ofstream(path) << nlohmann::ordered_json{{"seed", l.planSeed}, {"levels", {l.entry}}}.dump();
    return levels::readPlan(path).levels.at(0);
}
/// The record's entries, one line each.
std::multiset<std::string> entriesOf(const nlohmann::ordered_json& r) {
    std::multiset<std::string> out;
    for (const char* list : {"actors", "zombies"})
        for (const auto& e : r[list]) out.insert(e.dump());
    return out;
}
/// How many of `before`'s entries `after` no longer holds.
int moved(const std::multiset<std::string>& before, std::multiset<std::string> after) {
    int n = 0;
    for (const std::string& e : before) {
        auto it = after.find(e);
        if (it == after.end()) ++n;
        else after.erase(it);
    }
    return n;
}
nlohmann::ordered_json laidOut(const RealLevel& l, int* tried = nullptr) { return levels::generateLevel(readBack(l), l.planSeed, tried); }

TEST(LevelGenerator, PinnedEntriesStandExactlyWhereThePlanSetsThem) {
    RealLevel l = realLevel("level1-4");  // 900 by 1100, the brain at the bottom
    l.entry["pins"] = json::parse(R"([{"actor": "crate", "index": 1, "x": 39, "y": 48},
        {"actor": "concreteBarricade", "index": 0, "x": 879, "y": 560, "orientation": "v"},
        {"zombie": "normal", "index": 2, "x": 450, "y": 300}])");
    const auto r = json::parse(laidOut(l).dump());
    auto holds = [&](const char* list, const char* entry) {
        for (const auto& e : r[list])
            if (e == json::parse(entry)) return true;
        return false;
    };
    EXPECT_TRUE(holds("actors", R"({"type": "crate", "x": 39, "y": 48})"));
    EXPECT_TRUE(holds("actors", R"({"type": "concreteBarricade", "x": 879, "y": 560, "orientation": "v"})"));
    EXPECT_TRUE(holds("zombies", R"({"type": "normal", "x": 450, "y": 300})"));
    // The pins are of the level's entries, not added to them.
    auto count = [&](const char* list, const char* type) {
        int n = 0;
        for (const auto& e : r[list]) n += e["type"] == type;
        return n;
    };
    EXPECT_EQ(count("actors", "crate"), l.entry["actors"]["crate"].get<int>());
    EXPECT_EQ(count("actors", "concreteBarricade"), l.entry["actors"]["concreteBarricade"].get<int>());
    EXPECT_EQ(count("zombies", "normal"), l.entry["zombies"]["normal"].get<int>());
}

// One entry more, or a pin moved, on real levels: what was placed before it
// stays put, and of the rest only what it now stands in the way of moves
// (and whatever that, moving a little, stands in the way of; a pin moved also
// gives back its old spot to what kept clear of it), where a shared random
// sequence re-laid the whole level. At most: five entries for a prop, a line
// segment or a pin, three for a zombie.
TEST(LevelGenerator, OneChangedEntryLeavesTheRestOfItsLevelWhereItWas) {
    enum Kind { Prop, Segment, Zombie };
    struct Case {
        const char* level;
        Kind what;
        const char* kind;               ///< the one added, or the pinned entry's kind
        const char* pinFrom = nullptr;  ///< a pin moved from here to `pinTo` instead of an entry added
        const char* pinTo = nullptr;
    };
    const Case cases[] = {
        {"level1-4", Prop, "crate"},
        {"level2-5", Prop, "crate"},
        {"level4-12", Prop, "crate"},
        {"level4-4", Prop, "chemBarrel"},
        {"level1-3", Segment, "woodBarricade"},
        {"level2-5", Segment, "woodBarricade"},
        {"level3-1", Segment, "iceBarricade"},
        {"level1-4", Segment, "concreteBarricade"},
        {"level1-3", Zombie, "normal"},
        {"level3-1", Zombie, "normal"},
        {"level4-4", Zombie, "normal"},
        {"level1-4", Prop, "crate", R"({"actor": "crate", "index": 0, "x": 39, "y": 48})", R"({"actor": "crate", "index": 0, "x": 861, "y": 48})"},
        {"level1-7", Zombie, "normal", R"({"zombie": "normal", "index": 0, "x": 450, "y": 300})",
         R"({"zombie": "normal", "index": 0, "x": 600, "y": 200})"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.level) + (c.pinFrom ? " with its pin moved" : std::string(" with one ") + c.kind + " more");
        const char* list = c.what == Zombie ? "zombies" : "actors";
        RealLevel before = realLevel(c.level), after = before;
        if (c.pinFrom) {
            before.entry["pins"] = json::array({json::parse(c.pinFrom)});
            after.entry["pins"] = json::array({json::parse(c.pinTo)});
        } else {
            after.entry[list][c.kind] = after.entry[list][c.kind].get<int>() + 1;
        }
        int triedBefore = 0, triedAfter = 0;
        const auto a = laidOut(before, &triedBefore), b = laidOut(after, &triedAfter);
        // Another seed would lay the whole level anew: the case would show nothing.
        ASSERT_EQ(triedBefore, triedAfter) << what << ": pick a case that fits at the same seed";
        const auto was = entriesOf(a), now = entriesOf(b);
        EXPECT_EQ(now.size(), was.size() + (c.pinFrom ? 0 : 1)) << what;
        // The moved pin itself aside.
        EXPECT_LE(moved(was, now), c.pinFrom ? 5 + 1 : c.what == Zombie ? 3 : 5) << what;
        // Placed before a prop: every line, saw, fence, spawner and zone; before a zombie, every actor.
        // (A pin comes first of all: whatever kept clear of its old spot may come back.)
        if (c.what != Segment && !c.pinFrom) {
            std::multiset<std::string> earlier;
            for (const auto& e : a["actors"])
                if (c.what == Zombie || e.contains("orientation") || !e.contains("x") || e.contains("w") || e["type"] == "spawner")
                    earlier.insert(e.dump());
            EXPECT_EQ(moved(earlier, now), 0) << what << ": something placed before it moved";
        }
    }
}

TEST(LevelGenerator, ABadPinNamesTheLevelTheEntryAndWhatIsWrong) {
    struct Case {
        const char* pins;
        const char* fault;
    };
    const Case cases[] = {
        {R"([{"actor": "forklift", "index": 0, "x": 39, "y": 48}])", "holds no forklift"},
        {R"([{"actor": "crate", "index": 3, "x": 39, "y": 48}])", "holds 3 of them"},
        {R"([{"actor": "crate", "index": 0, "x": 39, "y": 48}, {"actor": "crate", "index": 0, "x": 861, "y": 48}])", "pinned twice"},
        {R"([{"actor": "crate", "index": 0, "x": 39, "y": 48, "angle": 90}])", "no key \"angle\""},
        {R"([{"actor": "crate", "index": 0, "x": 39, "y": 48, "orientation": "up"}])", "orientation is"},
        {R"([{"actor": "crate", "index": 0, "x": -100, "y": 500}])", "sticks out of the level"},
        {R"([{"actor": "crate", "index": 0, "x": 100, "y": 500}])", "narrower than a passage"},
        {R"([{"actor": "crate", "index": 0, "x": 450, "y": 1000}])", "of the spawn"},
        {R"([{"actor": "crate", "index": 0, "x": 39, "y": 48}, {"actor": "crate", "index": 1, "x": 39, "y": 200}])", "crowds"},
        {R"([{"actor": "concreteBarricade", "index": 0, "x": 21, "y": 500}])", "takes an \"orientation\""},
        {R"([{"actor": "crate", "index": 0, "x": 39, "y": 48, "orientation": "h"}])", "takes no \"orientation\""},
        {R"([{"zombie": "normal", "index": 0, "x": 450, "y": 700}])", "of the spawn"},
        {R"([{"zombie": "normal", "index": 0, "x": 20, "y": 300}])", "outside the level"},
    };
    for (const Case& c : cases) {
        RealLevel l = realLevel("level1-4");
        l.entry["pins"] = json::parse(c.pins);
        try {
            laidOut(l);
            ADD_FAILURE() << c.pins << " was laid out";
        } catch (const std::runtime_error& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("level1-4"), std::string::npos) << m;
            EXPECT_NE(m.find(json::parse(c.pins)[0].contains("zombie") ? "zombie normal 0" : "pin of "), std::string::npos) << m;
            EXPECT_NE(m.find(c.fault), std::string::npos) << c.pins << ": " << m;
            // The plan is at fault, not the seed: no other seeds are tried.
            EXPECT_EQ(m.find("seeds)"), std::string::npos) << m;
        }
    }
}

/// A one-screen record with the given actors and zombies, the brain at the bottom.
json record(const std::string& actors, const std::string& zombies = "[]") {
    // Both arguments are pasted in as raw JSON text, so each must be a complete array; anything
    // else makes parse throw. The level is 640 by 960 with the brain at (320, 820).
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
