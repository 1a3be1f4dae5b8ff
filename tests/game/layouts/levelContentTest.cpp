// The make-up of the forty-eight level records, counted against the tables
// the game is built around: kinds by world, each world's sizes and crowding,
// the horde levels, the levels that stand out, where kinds first appear, and
// the conventions every record keeps. Each fault names the level, the kind
// and the figure that is off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/catalogues/hatDB.h"
#include "game/level/levelRecord.h"
#include "tests/game/gameKinds.h"
#include "tools/levels/levelShapes.h"

namespace {

using nlohmann::json;

/// The placement rules read every kind's declaration.
class DeclaredKinds : public ::testing::Environment {
public:
    void SetUp() override { game::testing::declareGameKinds(); }
};
const auto* const kDeclaredKinds = ::testing::AddGlobalTestEnvironment(new DeclaredKinds);

// Layouts are read straight from the source tree, through a path the build passes in as a macro,
// so the result does not depend on the directory the tests run from.
const std::string kLayouts = std::string(CRANIDOO_SOURCE_DIR) + "/game/layouts";

// One level's record with the questions the tests ask of it. World and level count from 1. The
// helpers index "actors", "zombies" and "dimensions" through a const json, which does not create
// missing keys, so every record must have all three.
struct Level {
    int world, level;
    std::string name;
    json r;
    bool horde() const { return level == 6 || level == 12; }
    // An entry without a type reads as an empty string, so it matches none of the named kinds but
    // still adds to the size of the list.
    int actors(const std::string& type) const {
        int n = 0;
        for (const json& a : r["actors"]) n += a.value("type", "") == type ? 1 : 0;
        return n;
    }
    int zombies(const std::string& type) const {
        int n = 0;
        for (const json& z : r["zombies"]) n += z.value("type", "") == type ? 1 : 0;
        return n;
    }
    // The prefix "Z:" sends the question to the placed zombies, and substr(2) strips it:
    // "Z:bumper" counts zombies of type "bumper", while plain "bumper" counts the actors of that
    // name. Without the prefix the two would be confused.
    int count(const std::string& kind) const { return kind.rfind("Z:", 0) == 0 ? zombies(kind.substr(2)) : actors(kind); }
    // Returns copies in the order the record lists them. The horde table pairs its columns with
    // the spawners by that order.
    std::vector<json> spawners() const {
        std::vector<json> out;
        for (const json& a : r["actors"])
            if (a.value("type", "") == "spawner") out.push_back(a);
        return out;
    }
    // Counts what the messages call star candidates: each breakable actor, plus each spawner that
    // is not marked indestructible. A spawner that lacks the key counts as breakable.
    int candidates() const {
        int n = 0;
        for (const json& a : r["actors"]) {
            const std::string t = a.value("type", "");
            n += levels::isBreakable(t) || (t == "spawner" && !a.value("indestructible", false)) ? 1 : 0;
        }
        return n;
    }
    // Gives 0 for a level without spawners, and a spawner without totalMax adds nothing. For 4-12
    // the expected sum is five times 100, or 500.
    int totalMaxSum() const {
        int n = 0;
        for (const json& s : spawners()) n += s.value("totalMax", 0);
        return n;
    }
    double w() const { return r["dimensions"]["w"].get<double>(); }
    double h() const { return r["dimensions"]["h"].get<double>(); }
};

// The records are parsed once, on the first call, and then shared read-only by all the tests. They
// lie world by world, 1-1 to 1-12, then 2-1 and so on. Both the index sum in at() and the search
// for first appearances depend on that order.
const std::vector<Level>& allLevels() {
    static const std::vector<Level> levels = [] {
        std::vector<Level> out;
        for (int w = 1; w <= 4; ++w)
            for (int l = 1; l <= 12; ++l) {
                // The name serves twice: with ".json" added it is the file to open, and on its own
                // it labels the level in failure messages and in the table of first appearances.
                Level lv{w, l, game::levelRecordName(w, l, false), {}};
                std::ifstream in(kLayouts + "/" + lv.name + ".json");
                // With exceptions turned off, a missing or malformed file yields a discarded value
                // instead of throwing, so the remaining levels still load and
                // EveryRecordIsReadable can name the bad one.
                lv.r = json::parse(in, nullptr, false);
                out.push_back(std::move(lv));
            }
        return out;
    }();
    return levels;
}

// Both numbers count from 1 and are not range-checked: world 1 to 4, level 1 to 12. For example,
// 3-6 gives 2 * 12 + 5, index 29.
const Level& at(int w, int l) { return allLevels()[(w - 1) * 12 + (l - 1)]; }

/// Entries, the number of levels that have any, and the fewest and most in one such level.
struct Cell {
    // All zeros stands for a kind that is absent from a world, which is also what cellOf returns
    // when no level has any.
    int total = 0, levels = 0, fewest = 0, most = 0;
    bool operator==(const Cell& o) const { return total == o.total && levels == o.levels && fewest == o.fewest && most == o.most; }
};
// Lets a failed EXPECT_EQ print a cell as, say, "87 in 12 (2 to 32)" rather than as raw bytes. It
// has to stay in the namespace of Cell for gtest to find it.
std::ostream& operator<<(std::ostream& o, const Cell& c) {
    return o << c.total << " in " << c.levels << " (" << c.fewest << " to " << c.most << ")";
}
// Folds one world's twelve counts into a Cell. If the counts were 4 and 7 in two levels and 0 in
// the rest, the result would be 11 in 2 (4 to 7).
Cell cellOf(int world, const std::function<int(const Level&)>& count) {
    Cell c;
    for (int l = 1; l <= 12; ++l) {
        const int n = count(at(world, l));
        // Levels with none are left out altogether, so fewest is the smallest count among the
        // levels that do have the kind, not 0.
        if (!n) continue;
        c.total += n;
        ++c.levels;
        // The level counter has already been raised, so 1 means this is the first level counted,
        // and its figure seeds the minimum. Starting from the initial 0 would keep the minimum at
        // 0 for good.
        c.fewest = c.levels == 1 ? n : std::min(c.fewest, n);
        c.most = std::max(c.most, n);
    }
    return c;
}

// Run this one first when many tests fail together: the others index into the records, and
// indexing a discarded value by key throws.
TEST(LevelContent, EveryRecordIsReadable) {
    for (const Level& l : allLevels()) EXPECT_FALSE(l.r.is_discarded()) << l.name << " is not JSON";
}

TEST(LevelContent, KindsByWorldMatchTheTable) {
    // A cell the table leaves empty is none at all.
    const std::map<std::string, std::map<int, Cell>> table = {
        {"railing", {{4, {193, 12, 3, 45}}}},
        {"iceBarricade", {{3, {172, 10, 4, 34}}, {4, {12, 1, 12, 12}}}},
        {"saw", {{2, {87, 12, 2, 32}}, {3, {43, 7, 2, 25}}, {4, {14, 4, 1, 6}}}},
        {"concreteBarricade", {{1, {74, 8, 4, 20}}, {3, {7, 1, 7, 7}}, {4, {56, 4, 4, 30}}}},
        {"logBarricade", {{2, {117, 11, 2, 42}}}},
        {"bumper", {{1, {28, 8, 1, 6}}, {2, {18, 9, 1, 6}}, {3, {40, 10, 1, 16}}, {4, {26, 10, 1, 9}}}},
        {"crate", {{1, {33, 9, 2, 7}}, {2, {43, 11, 1, 7}}, {4, {20, 5, 2, 6}}}},
        {"woodBarricade", {{1, {56, 11, 2, 10}}, {2, {6, 3, 1, 3}}, {3, {11, 4, 2, 3}}, {4, {12, 4, 2, 5}}}},
        {"electroBarrier", {{4, {66, 7, 5, 17}}}},
        {"spawner", {{1, {16, 4, 2, 8}}, {2, {13, 5, 1, 4}}, {3, {15, 6, 1, 4}}, {4, {21, 9, 1, 5}}}},
        {"chemBarrel", {{4, {61, 10, 3, 13}}}},
        {"trafficCone", {{1, {20, 7, 1, 5}}, {2, {8, 3, 1, 4}}, {3, {5, 2, 1, 4}}, {4, {9, 2, 3, 6}}}},
        {"snowZombie", {{3, {40, 9, 1, 21}}, {4, {2, 2, 1, 1}}}},
        {"woodPlanks", {{2, {41, 9, 1, 10}}}},
        {"trashCan", {{1, {27, 8, 1, 7}}, {2, {6, 4, 1, 3}}, {3, {3, 1, 3, 3}}}},
        {"iceCreamGallon", {{3, {33, 5, 2, 13}}, {4, {2, 2, 1, 1}}}},
        {"iceCube", {{3, {25, 6, 2, 9}}, {4, {1, 1, 1, 1}}}},
        {"testTube", {{4, {26, 6, 2, 8}}}},
        {"electroCoil", {{4, {25, 7, 2, 6}}}},
        {"beaker", {{4, {24, 8, 1, 6}}}},
        {"toxicSpill", {{4, {17, 8, 1, 4}}}},
        {"iceSheet", {{3, {12, 9, 1, 3}}, {4, {2, 2, 1, 1}}}},
        {"lampPost", {{1, {12, 7, 1, 4}}}},
        {"iceCreamCone", {{3, {9, 6, 1, 3}}}},
        {"forklift", {{2, {5, 5, 1, 1}}, {4, {1, 1, 1, 1}}}},
        {"fleeZone", {{3, {5, 3, 1, 2}}}},
        {"Z:normal", {{1, {100, 10, 1, 25}}, {2, {73, 10, 3, 14}}, {3, {62, 8, 1, 19}}, {4, {87, 10, 4, 24}}}},
        {"Z:bumper", {{1, {5, 3, 1, 2}}, {2, {25, 10, 1, 5}}, {3, {41, 8, 1, 11}}, {4, {24, 5, 2, 8}}}},
        {"Z:scared", {{3, {75, 10, 3, 17}}, {4, {33, 8, 1, 8}}}},
        {"Z:tenderizer", {{4, {28, 8, 1, 7}}}},
    };
    for (const auto& [kind, worlds] : table)
        for (int w = 1; w <= 4; ++w) {
            const auto it = worlds.find(w);
            const Cell want = it == worlds.end() ? Cell{} : it->second;
            const Cell got = cellOf(w, [&k = kind](const Level& l) { return l.count(k); });
            EXPECT_EQ(got, want) << "world " << w << " " << kind;
        }
    int entries = 0, placed = 0;
    for (const Level& l : allLevels()) {
        entries += static_cast<int>(l.r["actors"].size());
        placed += static_cast<int>(l.r["zombies"].size());
    }
    EXPECT_EQ(entries, 1620) << "actor entries in all";
    EXPECT_EQ(placed, 553) << "placed zombies in all";
}

TEST(LevelContent, EachWorldHasItsSizesCrowdingAndSpawnerLevels) {
    // The figures for sizes, entries and candidates cover all twelve levels of a world, those for
    // placed zombies and spawner levels just the ten normal ones. The four zAll values, 105, 98,
    // 178 and 172, add up to the 553 of the previous test.
    struct Row {
        int wMin, wMax, hMin, hMax, zMin, zMax, zAll, eMin, eMax, cMin, cMax;
        std::vector<int> spawnerLevels;
    };
    const std::map<int, Row> table = {
        {1, {640, 1655, 960, 1900, 1, 25, 105, 7, 43, 3, 24, {5, 10}}},
        {2, {640, 3200, 885, 1950, 5, 17, 98, 11, 61, 4, 16, {4, 5, 8}}},
        {3, {950, 2000, 1135, 2400, 5, 36, 178, 16, 66, 3, 25, {2, 3, 5, 10}}},
        {4, {640, 2600, 1135, 2500, 6, 26, 172, 23, 80, 6, 18, {1, 3, 4, 5, 9, 10, 11}}},
    };
    for (const auto& [w, want] : table) {
        std::vector<double> ws, hs;
        std::vector<int> zs, es, cs, spawnerLevels;
        for (int l = 1; l <= 12; ++l) {
            const Level& lv = at(w, l);
            ws.push_back(lv.w());
            hs.push_back(lv.h());
            es.push_back(static_cast<int>(lv.r["actors"].size()));
            cs.push_back(lv.candidates());
            // Levels 6 and 12 leave here, after their sizes, entries and candidates have been
            // recorded. They place no zombies and do have spawners, so going on would make every
            // zombie minimum 0 and add both levels to each spawner list.
            if (lv.horde()) continue;
            zs.push_back(static_cast<int>(lv.r["zombies"].size()));
            if (lv.actors("spawner")) spawnerLevels.push_back(l);
        }
        // Generic, since the sizes are doubles and the counts ints. Dereferencing the result needs
        // a list that is not empty, which holds here: twelve values for a whole world, ten for its
        // normal levels.
        auto lo = [](const auto& v) { return *std::min_element(v.begin(), v.end()); };
        auto hi = [](const auto& v) { return *std::max_element(v.begin(), v.end()); };
        const std::string world = "world " + std::to_string(w);
        EXPECT_EQ(lo(ws), want.wMin) << world << " narrowest level";
        EXPECT_EQ(hi(ws), want.wMax) << world << " widest level";
        EXPECT_EQ(lo(hs), want.hMin) << world << " lowest level";
        EXPECT_EQ(hi(hs), want.hMax) << world << " tallest level";
        EXPECT_EQ(lo(zs), want.zMin) << world << " fewest placed zombies in a normal level";
        EXPECT_EQ(hi(zs), want.zMax) << world << " most placed zombies in a normal level";
        int all = 0;
        for (int z : zs) all += z;
        EXPECT_EQ(all, want.zAll) << world << " placed zombies";
        EXPECT_EQ(lo(es), want.eMin) << world << " fewest actor entries";
        EXPECT_EQ(hi(es), want.eMax) << world << " most actor entries";
        EXPECT_EQ(lo(cs), want.cMin) << world << " fewest star candidates";
        EXPECT_EQ(hi(cs), want.cMax) << world << " most star candidates";
        EXPECT_EQ(spawnerLevels, want.spawnerLevels) << world << " normal levels with spawners";
    }
}

/// Which edge a spawner stands against, or "inside".
std::string sideOf(const Level& l, const json& s) {
    // Left and right are tested before top and bottom, so a spawner in a corner counts as left or
    // right. The margin of 120 is inclusive: in a level 640 wide, x up to 120 is left and x from
    // 520 is right. y grows downwards, so small values are the top.
    const double x = s["x"].get<double>(), y = s["y"].get<double>();
    if (x <= 120) return "left";
    if (x >= l.w() - 120) return "right";
    if (y <= 120) return "top";
    if (y >= l.h() - 120) return "bottom";
    return "inside";
}
// Shortens a spawner's sequence to capital initials: normal, normal, normal, bumper becomes
// "NNNB". This works because the four zombie kinds start with different letters; a new kind
// sharing an initial would make sequences ambiguous.
std::string letters(const json& sequence) {
    std::string s;
    for (const json& k : sequence) s += static_cast<char>(std::toupper(k.get<std::string>()[0]));
    return s;
}

TEST(LevelContent, HordeLevelsMatchTheirTable) {
    struct Horde {
        int world, level, total;
        // totals, where and sequences run in parallel, one element per spawner. The test checks
        // just the length of totals against the record before indexing all three, so a new row
        // must give them equal lengths.
        std::vector<int> totals;       ///< each spawner's totalMax, in list order
        std::vector<std::string> where;  ///< each spawner's side
        std::vector<std::string> sequences;
        int rate, hat;
    };
    const std::vector<Horde> table = {
        {1, 6, 50, {12, 13, 13, 12}, {"top", "left", "right", "bottom"}, {"N", "N", "N", "N"}, 2000, 27},
        {1, 12, 100, {12, 13, 13, 12, 12, 13, 13, 12}, {"top", "left", "right", "bottom", "inside", "inside", "inside", "inside"},
         {"N", "N", "N", "N", "N", "N", "N", "N"}, 2000, 2},
        {2, 6, 50, {12, 13, 13, 12}, {"top", "left", "right", "bottom"}, {"NNNB", "N", "N", "NNNB"}, 2000, 16},
        {2, 12, 100, {25, 25, 25, 25}, {"top", "left", "right", "bottom"}, {"NNNB", "NNNB", "NNNB", "NNNB"}, 2000, 17},
        {3, 6, 100, {25, 25, 25, 25}, {"left", "right", "left", "right"}, {"NNNB", "NNNBS", "NNNBS", "NNNB"}, 2000, 21},
        {3, 12, 150, {50, 25, 25, 50}, {"top", "left", "right", "left"}, {"NNNB", "NNSB", "NNBS", "NNNB"}, 2000, 3},
        {4, 6, 200, {50, 50, 50, 50}, {"top", "right", "left", "bottom"}, {"NNNB", "NNNB", "N", "NNNNNNNNNT"}, 1500, 12},
        {4, 12, 500, {100, 100, 100, 100, 100}, {"top", "top", "top", "top", "top"},
         {"NNNN", "NNNNNNNB", "NNNNNNNT", "NNNNNNNB", "NNNN"}, 2000, 10},
    };
    for (const Horde& want : table) {
        const Level& l = at(want.world, want.level);
        SCOPED_TRACE(l.name);
        EXPECT_EQ(l.r.value("levelMode", ""), "horde");
        // The declared total and the sum over the spawners are checked separately against the same
        // figure, so they cannot drift apart. For 1-12 the eight spawners give
        // 12+13+13+12+12+13+13+12 = 100.
        EXPECT_EQ(l.r.value("hordeTotal", 0), want.total) << "hordeTotal";
        EXPECT_EQ(l.totalMaxSum(), want.total) << "sum of the spawners' totalMax";
        EXPECT_EQ(l.r.value("unlockHats", json::array()), json::array({want.hat})) << "unlockHats";
        // The hat's own description names the level that unlocks it.
        if (game::hatDB.size() == 0) game::hatDB.initialize();
        // The lookup needs a filled catalogue, hence the initialisation just above, which is
        // skipped when the catalogue already has entries. The assertion that follows ends the
        // whole test on null, because the hat's description is read next.
        const game::HatRecord* hat = game::findHat(want.hat);
        ASSERT_NE(hat, nullptr) << "hat " << want.hat;
        // The sentence names the level before the world, the reverse of the record's name: for
        // 2-12 it is "Unlock by beating Level 12 World 2." It may stand anywhere in the
        // description but must match to the letter.
        const std::string unlock = "Unlock by beating Level " + std::to_string(want.level) + " World " + std::to_string(want.world) + ".";
        EXPECT_NE(hat->desc.find(unlock), std::string::npos) << "hat " << want.hat << " says: " << hat->desc;
        EXPECT_TRUE(l.r["zombies"].empty()) << "placed zombies";
        const auto sp = l.spawners();
        // Must be an assertion that stops the test, since the loop below indexes the expected
        // columns by the record's own spawner count.
        ASSERT_EQ(sp.size(), want.totals.size()) << "spawners";
        for (size_t i = 0; i < sp.size(); ++i) {
            SCOPED_TRACE("spawner " + std::to_string(i));
            EXPECT_EQ(sp[i].value("totalMax", 0), want.totals[i]) << "totalMax";
            // The two defaults differ on purpose of the comparison: if both keys were missing, 0
            // against -1 still fails, where equal defaults would pass unnoticed. In horde levels a
            // spawner's max equals its totalMax.
            EXPECT_EQ(sp[i].value("max", 0), sp[i].value("totalMax", -1)) << "max";
            EXPECT_EQ(sideOf(l, sp[i]), want.where[i]) << "where it stands";
            EXPECT_EQ(letters(sp[i]["sequence"]), want.sequences[i]) << "sequence";
            EXPECT_EQ(sp[i].value("rate", 0), want.rate) << "rate";
            // Here and for autoAggro the default is false, so leaving the key out of a horde
            // spawner fails just as setting it to false does.
            EXPECT_TRUE(sp[i].value("indestructible", false)) << "indestructible";
            EXPECT_TRUE(sp[i].value("autoAggro", false)) << "autoAggro";
        }
        // 4-12's row along the top runs from left to right.
        if (want.world == 4 && want.level == 12) {
            // All five spawners of this level read "top", so their side says nothing about order.
            // Strictly rising x ties the sequences, compared in list order, to places in the row;
            // two spawners at the same x would fail.
            for (size_t i = 1; i < sp.size(); ++i) EXPECT_LT(sp[i - 1]["x"].get<double>(), sp[i]["x"].get<double>()) << "row order";
        }
        const int cands = l.candidates();
        // Horde spawners are required to be indestructible, so in these levels the candidates have
        // to come from breakable actors alone.
        EXPECT_GE(cands, 9) << "star candidates";
        EXPECT_LE(cands, 24) << "star candidates";
        const bool noPosts = (want.world == 3 || want.world == 4) && want.level == 6;
        // Compares two truths, so it works both ways: 3-6 and 4-6 must have no bumper posts, and
        // the other six horde levels must have at least one.
        EXPECT_EQ(l.actors("bumper") > 0, !noPosts) << "bumper posts";
    }
    // 3-6 holds snow figures and nothing else besides its spawners.
    const Level& l36 = at(3, 6);
    // Together with the four spawners checked above, 21 figures make the 25 entries, which leaves
    // no room for any other actor.
    EXPECT_EQ(l36.actors("snowZombie"), 21) << "level3-6 snow figures";
    EXPECT_EQ(l36.r["actors"].size(), 25u) << "level3-6 actor entries";
}

TEST(LevelContent, TellingLevelsHaveTheirFigures) {
    struct Row {
        int world, level, w, h;
        // A kind left out of this map is expected to be absent, not ignored: the loop below asks
        // for all four kinds and takes 0 for those not listed. 4-12, with an empty map, must place
        // none.
        std::map<std::string, int> zombies;
        int spawners, spawnerSum, entries, candidates;
    };
    const std::vector<Row> table = {
        {1, 1, 640, 960, {{"normal", 1}}, 0, 0, 7, 3},
        {1, 8, 815, 1115, {{"normal", 25}}, 0, 0, 10, 6},
        {1, 9, 1415, 1350, {{"normal", 13}, {"bumper", 1}}, 0, 0, 43, 20},
        {2, 3, 3200, 885, {{"normal", 12}, {"bumper", 2}}, 0, 0, 61, 12},
        {3, 2, 1035, 2400, {{"normal", 14}, {"bumper", 5}, {"scared", 17}}, 1, 50, 42, 7},
        {3, 3, 1000, 1425, {{"bumper", 3}, {"scared", 3}}, 3, 50, 35, 25},
        {3, 5, 1150, 2100, {{"scared", 5}}, 2, 30, 49, 8},
        {3, 7, 1140, 1505, {{"normal", 1}, {"bumper", 11}, {"scared", 6}}, 0, 0, 27, 3},
        {4, 2, 1260, 1300, {{"normal", 24}, {"tenderizer", 1}}, 0, 0, 24, 6},
        {4, 3, 1200, 1300, {{"normal", 4}, {"scared", 3}}, 4, 200, 29, 14},
        {4, 8, 1385, 2500, {{"normal", 7}, {"scared", 5}, {"tenderizer", 6}}, 0, 0, 80, 13},
        {4, 12, 1475, 1445, {}, 5, 500, 33, 17},
    };
    for (const Row& want : table) {
        const Level& l = at(want.world, want.level);
        SCOPED_TRACE(l.name);
        EXPECT_EQ(l.w(), want.w) << "width";
        EXPECT_EQ(l.h(), want.h) << "height";
        for (const char* kind : {"normal", "bumper", "scared", "tenderizer"}) {
            const auto it = want.zombies.find(kind);
            EXPECT_EQ(l.zombies(kind), it == want.zombies.end() ? 0 : it->second) << "placed " << kind << " zombies";
        }
        EXPECT_EQ(static_cast<int>(l.spawners().size()), want.spawners) << "spawners";
        EXPECT_EQ(l.totalMaxSum(), want.spawnerSum) << "sum of totalMax";
        EXPECT_EQ(static_cast<int>(l.r["actors"].size()), want.entries) << "actor entries";
        EXPECT_EQ(l.candidates(), want.candidates) << "star candidates";
    }
    // 1-5: one spawner lets a single zombie out after 100 ms, the other five, one every 2250 ms; neither hunts.
    {
        const auto sp = at(1, 5).spawners();
        ASSERT_EQ(sp.size(), 2u);
        // Pairs of rate and totalMax, held in a set so that the order of the two spawners in the
        // record does not matter.
        std::set<std::pair<int, int>> rateTotal;
        for (const json& s : sp) {
            rateTotal.insert({s.value("rate", 0), s.value("totalMax", 0)});
            // The default is true here, so a spawner without the key fails instead of passing as
            // one that does not hunt.
            EXPECT_FALSE(s.value("autoAggro", true)) << "level1-5 spawner hunts the brain";
        }
        EXPECT_EQ(rateTotal, (std::set<std::pair<int, int>>{{100, 1}, {2250, 5}})) << "level1-5 spawners";
    }
    // 4-3: four breakable spawners along the right edge, one per kind.
    {
        const Level& l = at(4, 3);
        std::map<std::string, std::pair<int, int>> byKind;
        for (const json& s : l.spawners()) {
            EXPECT_EQ(sideOf(l, s), "right") << "level4-3 spawner at " << s["x"] << "," << s["y"];
            EXPECT_FALSE(s.value("indestructible", true)) << "level4-3 spawner is indestructible";
            // Stops the test before the next line reads element 0, which an empty sequence would
            // not have.
            ASSERT_EQ(s["sequence"].size(), 1u) << "level4-3 spawner sequence";
            // The pair is totalMax then rate, the opposite of the 1-5 check. Two spawners of one
            // kind would overwrite each other, leaving another kind missing from the map, so the
            // comparison below would still fail.
            byKind[s["sequence"][0].get<std::string>()] = {s.value("totalMax", 0), s.value("rate", 0)};
        }
        const std::map<std::string, std::pair<int, int>> want = {
            {"normal", {100, 2500}}, {"bumper", {50, 5000}}, {"scared", {25, 7500}}, {"tenderizer", {25, 9000}}};
        EXPECT_EQ(byKind, want) << "level4-3 spawners (totalMax, rate) by kind";
    }
    // 3-5's two spawners are the only sturdy ones in a normal level.
    for (const Level& l : allLevels()) {
        // Horde levels are skipped because all their spawners are indestructible. For the rest the
        // comparison works both ways: 3-5's must be sturdy and all others must not be, a missing
        // key counting as not sturdy.
        if (l.horde()) continue;
        for (const json& s : l.spawners())
            EXPECT_EQ(s.value("indestructible", false), l.world == 3 && l.level == 5) << l.name << " spawner sturdiness";
    }
}

// Zombie kinds are looked up among the placed zombies alone. A kind that merely occurs in a
// spawner's sequence does not count as having appeared.
TEST(LevelContent, KindsFirstAppearWhereTheWorldsIntroduceThem) {
    const std::map<std::string, std::string> first = {
        {"concreteBarricade", "level1-1"}, {"woodBarricade", "level1-1"}, {"trashCan", "level1-1"},
        {"Z:normal", "level1-1"},          {"crate", "level1-2"},         {"trafficCone", "level1-2"},
        {"lampPost", "level1-2"},          {"bumper", "level1-4"},        {"spawner", "level1-5"},
        {"Z:bumper", "level1-9"},          {"logBarricade", "level2-1"},  {"saw", "level2-1"},
        {"forklift", "level2-1"},          {"woodPlanks", "level2-2"},    {"iceBarricade", "level3-1"},
        {"iceCreamGallon", "level3-1"},    {"snowZombie", "level3-1"},    {"Z:scared", "level3-1"},
        {"iceSheet", "level3-2"},          {"iceCreamCone", "level3-2"},  {"iceCube", "level3-2"},
        {"fleeZone", "level3-3"},          {"railing", "level4-1"},       {"chemBarrel", "level4-1"},
        {"toxicSpill", "level4-1"},        {"Z:tenderizer", "level4-2"},  {"electroBarrier", "level4-3"},
        {"electroCoil", "level4-3"},       {"testTube", "level4-4"},      {"beaker", "level4-4"},
    };
    for (const auto& [kind, where] : first) {
        // Keeps this text if no level has the kind, so the message tells a kind that vanished from
        // one that moved. Otherwise the first match in world and level order wins.
        std::string got = "nowhere";
        for (const Level& l : allLevels())
            if (l.count(kind)) {
                got = l.name;
                break;
            }
        EXPECT_EQ(got, where) << kind << " first appears";
    }
}

TEST(LevelContent, WorldsKeepTheirThemes) {
    // A path of two points makes a saw moving. With false, the lambda counts every saw whose path
    // has any other length.
    auto saws = [](const Level& l, bool moving) {
        int n = 0;
        for (const json& a : l.r["actors"])
            if (a.value("type", "") == "saw") n += (a["path"].size() == 2) == moving ? 1 : 0;
        return n;
    };
    // 2-3: the long strip.
    EXPECT_EQ(at(2, 3).actors("logBarricade"), 42) << "level2-3 log barricades";
    EXPECT_EQ(saws(at(2, 3), true), 6) << "level2-3 moving saws";
    // 2-12: thirty-two saws, thirty fixed in the four sides.
    {
        const Level& l = at(2, 12);
        EXPECT_EQ(l.actors("saw"), 32) << "level2-12 saws";
        int inSides = 0;
        std::set<int> sides;
        for (const json& a : l.r["actors"])
            if (a.value("type", "") == "saw" && a["path"].size() == 1) {
                // Gives the number of the side the saw sits in, or a negative value when it is off
                // the edges. Collecting the numbers in a set shows below that all four sides are
                // used, which the count of 30 alone would not.
                const int e = levels::sawEdge(a, l.w(), l.h());
                if (e >= 0) {
                    ++inSides;
                    sides.insert(e);
                }
            }
        EXPECT_EQ(inSides, 30) << "level2-12 fixed saws in the sides";
        EXPECT_EQ(sides.size(), 4u) << "level2-12 sides with saws";
    }
    // Whole-level ice sheets.
    for (const Level& l : allLevels()) {
        // The four levels of world 3 that are ice from side to side. In every other level, in any
        // world, no sheet may cover the whole area.
        const bool whole = l.world == 3 && (l.level == 3 || l.level == 7 || l.level == 11 || l.level == 12);
        // A sheet covers the level if it is at least as wide and high and its centre lies within
        // half a unit of the level's. The tolerance admits whole-number positions in levels of odd
        // size: 3-7 is 1505 high, its middle is 752.5, and a sheet at 752 or 753 still counts.
        int covering = 0;
        for (const json& a : l.r["actors"])
            if (a.value("type", "") == "iceSheet" && a.value("w", 0.0) >= l.w() && a.value("h", 0.0) >= l.h() &&
                std::abs(a.value("x", 0.0) - l.w() / 2) <= 0.5 && std::abs(a.value("y", 0.0) - l.h() / 2) <= 0.5)
                ++covering;
        EXPECT_EQ(covering, whole ? 1 : 0) << l.name << " sheets covering the whole level";
        if (whole) { EXPECT_EQ(l.actors("iceSheet"), 1) << l.name << " ice sheets"; }
    }
    // 3-7: street props and sixteen bumper posts on ice.
    {
        const Level& l = at(3, 7);
        std::set<std::string> kinds;
        for (const json& a : l.r["actors"]) kinds.insert(a.value("type", ""));
        // Comparing whole sets means that each of the four kinds must be there and that no fifth
        // may be.
        EXPECT_EQ(kinds, (std::set<std::string>{"concreteBarricade", "woodBarricade", "bumper", "iceSheet"})) << "level3-7 kinds";
        EXPECT_EQ(l.actors("bumper"), 16) << "level3-7 bumper posts";
    }
    // Flee zones only in 3-3, 3-4 and 3-5, with their radii.
    std::set<int> radii;
    for (const Level& l : allLevels())
        for (const json& a : l.r["actors"])
            if (a.value("type", "") == "fleeZone") {
                EXPECT_TRUE(l.world == 3 && l.level >= 3 && l.level <= 5) << l.name << " has a flee zone";
                // A zone without a radius adds 0, which the comparison below rejects. Each of the
                // three radii must occur somewhere, and no other may.
                radii.insert(a.value("radius", 0));
            }
    EXPECT_EQ(radii, (std::set<int>{25, 50, 150})) << "flee zone radii";
    // World 2: one to five bumper zombies in every normal level.
    for (int lv = 1; lv <= 12; ++lv) {
        const Level& l = at(2, lv);
        if (l.horde()) continue;
        EXPECT_GE(l.zombies("bumper"), 1) << l.name << " bumper zombies";
        EXPECT_LE(l.zombies("bumper"), 5) << l.name << " bumper zombies";
    }
    // World 3: scared zombies in every normal level.
    for (int lv = 1; lv <= 12; ++lv)
        if (!at(3, lv).horde()) { EXPECT_GE(at(3, lv).zombies("scared"), 1) << at(3, lv).name << " scared zombies"; }
    // World 4: tenderizers from 4-2 on; all four kinds in 4-4, 4-7, 4-9, 4-10, 4-11; barriers and coils together.
    const std::set<int> allFour = {4, 7, 9, 10, 11};
    for (int lv = 1; lv <= 12; ++lv) {
        const Level& l = at(4, lv);
        if (lv == 1) { EXPECT_EQ(l.zombies("tenderizer"), 0) << l.name; }
        bool four = true;
        for (const char* k : {"normal", "bumper", "scared", "tenderizer"}) four = four && l.zombies(k) > 0;
        // An equivalence: in the levels not listed at least one of the four kinds must be missing.
        // The horde levels satisfy this by placing no zombies.
        EXPECT_EQ(four, allFour.count(lv) > 0) << l.name << " places all four kinds";
        // Holds in both directions, so coils without barriers fail too, although the message
        // speaks of the other case.
        EXPECT_EQ(l.actors("electroBarrier") > 0, l.actors("electroCoil") > 0) << l.name << " barriers without coils";
    }
    // Which zombie kinds each world's spawners release; a world's new kind shows in some sequence.
    const std::map<int, std::set<std::string>> released = {
        {1, {"normal"}}, {2, {"normal", "bumper"}}, {3, {"normal", "bumper", "scared"}}, {4, {"normal", "bumper", "scared", "tenderizer"}}};
    for (int w = 1; w <= 4; ++w) {
        std::set<std::string> used;
        for (int lv = 1; lv <= 12; ++lv)
            for (const json& s : at(w, lv).spawners())
                for (const json& k : s["sequence"]) {
                    // Checks that nothing foreign is released and names the level. The comparison
                    // of sets after the loops adds the other half, that each listed kind is
                    // released at least once in the world.
                    EXPECT_TRUE(released.at(w).count(k.get<std::string>())) << at(w, lv).name << " releases " << k;
                    used.insert(k.get<std::string>());
                }
        EXPECT_EQ(used, released.at(w)) << "world " << w << " spawner kinds";
    }
}

TEST(LevelContent, EveryRecordKeepsTheConventions) {
    // These counters gather over all the records and are compared after the loop, so a wrong
    // figure there does not say which level caused it; the checks inside the loop do.
    int normalSpawners = 0, destructible = 0, hunting = 0, holdingBack = 0, usualRate = 0, withSpawners = 0;
    int fixedSaws = 0, movingSaws = 0, insideSaws = 0;
    for (const Level& l : allLevels()) {
        SCOPED_TRACE(l.name);
        const json& r = l.r;
        // Mode by number; horde fields only on horde levels; placed zombies only on normal ones.
        EXPECT_EQ(r.value("levelMode", ""), l.horde() ? "horde" : "normal");
        // The name has its own form, with an H at the end for horde levels: "W1-5" and "W4-12H".
        EXPECT_EQ(r.value("levelName", ""), "W" + std::to_string(l.world) + "-" + std::to_string(l.level) + (l.horde() ? "H" : ""));
        EXPECT_EQ(r.contains("hordeTotal"), l.horde());
        EXPECT_EQ(r.contains("unlockHats"), l.horde());
        const int placed = static_cast<int>(r["zombies"].size());
        if (l.horde()) {
            EXPECT_EQ(placed, 0);
            // A missing total reads as 0, which is not in the set, so it fails as well. A horde of
            // a new size has to be added here.
            EXPECT_TRUE(std::set<int>({50, 100, 150, 200, 500}).count(r.value("hordeTotal", 0))) << "hordeTotal the notice cannot spell";
        } else {
            EXPECT_GE(placed, 1);
            // The upper limit is reached in 3-2, whose figures above are 14 + 5 + 17 = 36.
            EXPECT_LE(placed, 36);
        }
        const int cands = l.candidates();
        EXPECT_GE(cands, 3) << "star candidates";
        // Spawners in normal levels.
        if (!l.horde()) {
            const auto sp = l.spawners();
            withSpawners += sp.empty() ? 0 : 1;
            for (const json& s : sp) {
                ++normalSpawners;
                destructible += s.value("indestructible", false) ? 0 : 1;
                hunting += s.value("autoAggro", false) ? 1 : 0;
                // Counts spawners whose max is lower than their totalMax. In horde levels the two
                // are required to be equal, so none there could qualify.
                holdingBack += s.value("max", 0) < s.value("totalMax", 0) ? 1 : 0;
                const int rate = s.value("rate", 0), total = s.value("totalMax", 0);
                usualRate += rate == 2000 || rate == 2500 ? 1 : 0;
                // The limits come from levels checked above: 1-5 has the shortest rate, 100, and
                // the smallest total, 1, while 4-3 has the longest rate, 9000, and the largest
                // total, 100. A missing key reads as 0 and fails both lower limits.
                EXPECT_GE(rate, 100);
                EXPECT_LE(rate, 9000);
                EXPECT_GE(total, 1);
                EXPECT_LE(total, 100);
            }
        }
        // Keys: all nine on a spawner; defaults left alone everywhere else.
        for (const json& a : r["actors"]) {
            const std::string t = a.value("type", "");
            if (t == "spawner") {
                // The other checks mostly read these keys through value(), where a default can
                // hide a missing one. Here each must be written out, which also covers "x", "y"
                // and "sequence", read elsewhere without a default.
                for (const char* k : {"x", "y", "sequence", "rate", "max", "totalMax", "indestructible", "autoAggro", "flipped"})
                    EXPECT_TRUE(a.contains(k)) << "spawner without " << k;
            }
            if (t == "saw") {
                EXPECT_FALSE(a.contains("speed") || a.contains("damage")) << "saw sets speed or damage";
                // Asked of moving saws as well as fixed ones, so the count of saws inside the
                // level mixes both. The conditional on the next line picks which of the two
                // counters to raise.
                const int e = levels::sawEdge(a, l.w(), l.h());
                (a["path"].size() == 1 ? fixedSaws : movingSaws)++;
                insideSaws += e < 0 ? 1 : 0;
            }
            if (t == "electroBarrier") { EXPECT_FALSE(a.contains("rate")) << "electric barrier sets rate"; }
            // Coils must state their orientation: a missing key reads as empty and fails.
            if (t == "electroCoil") { EXPECT_EQ(a.value("orientation", ""), "v") << "electric coil orientation"; }
            if (t == "lampPost" || t == "electroCoil" || t == "snowZombie" || t == "testTube" || t == "beaker" || t == "iceCreamCone") {
                EXPECT_FALSE(a.contains("flipped")) << t << " sets flipped";
            }
        }
        for (const json& z : r["zombies"]) {
            EXPECT_EQ(z.size(), 3u) << "zombie entry with extra keys: " << z.dump();
        }
        // Geometry: bodies, spawn, zombies, spawners and saws where they may be.
        for (const std::string& f : levels::placementFaults(r, l.name)) ADD_FAILURE() << f;
    }
    EXPECT_EQ(withSpawners, 16) << "normal levels with spawners";
    // The 37 spawners of the horde table and these 28 make up the 65 in the table of kinds. A
    // spawner added to a normal level changes both figures, and perhaps the counts around this
    // line.
    EXPECT_EQ(normalSpawners, 28) << "spawners in normal levels";
    // The two left over from 28 are those of 3-5.
    EXPECT_EQ(destructible, 26) << "destructible spawners in normal levels";
    EXPECT_EQ(hunting, 20) << "spawners in normal levels whose zombies hunt from the start";
    EXPECT_EQ(holdingBack, 18) << "spawners in normal levels with max below totalMax";
    // Doubling avoids integer division and asks for a strict majority: with 28 spawners, 14 at the
    // usual rates would fail and 15 pass.
    EXPECT_GT(usualRate * 2, normalSpawners) << "spawners in normal levels releasing every 2000 or 2500 ms";
    // Fixed and moving saws together, 79 + 65, make the 144 in the table of kinds: 87 in world 2,
    // 43 in world 3 and 14 in world 4.
    EXPECT_EQ(fixedSaws, 79) << "fixed saws";
    EXPECT_EQ(movingSaws, 65) << "moving saws";
    EXPECT_EQ(insideSaws, 47) << "saws inside the level, off its edges";
    // Exactly three star candidates in 1-1 and 3-7, and the most, twenty-five, in 3-3.
    EXPECT_EQ(at(1, 1).candidates(), 3);
    EXPECT_EQ(at(3, 7).candidates(), 3);
    int most = 0;
    for (const Level& l : allLevels()) most = std::max(most, l.candidates());
    // The maximum alone would not say where it occurs, so the line after it pins it to 3-3.
    // Another level could reach the same figure without failing.
    EXPECT_EQ(most, 25);
    EXPECT_EQ(at(3, 3).candidates(), 25);
}

} // namespace
