// The meat grinder's rules without its screen: the win recorded once, the
// reward built from ground pieces and credited once rounded down, the
// count-over's readouts, and the worn hat's hook fired once after the credit.

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/harness.h"
#include "game/catalogues/hatDB.h"
#include "game/core/progression.h"
#include "game/scenes/grinderRules.h"
#include "tests/game/freshGlobals.h"

namespace game::testing {
namespace {

class GrinderRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::rt().console().capture(true);
        resetGameGlobals();
        hatDB.initialize();
        savedData.mulch = 1000;
    }
    /// Rules that count their saves and note the balance at each.
    GrinderRules rules() {
        return GrinderRules([this] { savedAt.push_back(savedData.mulch); });
    }
    int linesWith(const std::string& fragment) const {
        int n = 0;
        for (const std::string& l : h.lines()) n += l.find(fragment) != std::string::npos;
        return n;
    }

    eng::testing::Harness h;
    std::vector<int64_t> savedAt;
};

TEST_F(GrinderRulesTest, TheWinIsRecordedAndSavedOnce) {
    struct Case {
        int world, level, stars, stored;
        std::vector<int> hats;
        LevelRef next;
        std::vector<LevelRef> unlocked;
        int score;
        bool horde;
    };
    const std::vector<Case> cases = {
        {1, 5, 2, -1, {}, {1, 6}, {{1, 6}}, 2, false},
        {1, 6, 0, -1, {27}, {1, 7}, {{1, 7}}, 0, true},    // a first win without a star marks it beaten
        {1, 11, 1, 3, {}, {1, 12}, {{1, 12}}, 3, false},   // the better score is kept
        {2, 12, 3, 1, {2}, {3, 1}, {{3, 1}}, 3, true},     // no level 13: the next world opens
        {4, 12, 1, 2, {}, {5, 1}, {}, 2, true},            // after the last world nothing opens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.world) + "-" + std::to_string(c.level));
        resetGameGlobals();
        savedData.hatEquipped = hatIds::wizardHat;
        savedData.level(c.world, c.level)->score = c.stored;
        savedAt.clear();
        h.clearLines();
        GrinderRules r = rules();
        r.recordWin({c.world, c.level, c.stars, c.hats});
        EXPECT_EQ(savedData.nextLevel, c.next);
        EXPECT_EQ(recentlyUnlocked.levels, c.unlocked);
        for (const LevelRef& u : c.unlocked) EXPECT_TRUE(savedData.level(u.world, u.level)->unlocked);
        EXPECT_EQ(savedData.level(c.world, c.level)->score, c.score);
        EXPECT_EQ(savedData.level(c.world, c.level)->beatWithHats, std::vector<int>{hatIds::wizardHat});
        EXPECT_EQ(savedData.playedHordeMode, c.horde);
        for (int id : c.hats) EXPECT_TRUE(isHatOwned(id));
        EXPECT_EQ(recentlyUnlocked.hats, c.hats);
        EXPECT_EQ(linesWith("awarding " + std::to_string(c.stars) + " stars"), 1);
        EXPECT_EQ(savedAt.size(), 1u);

        // Entered again (left and shown anew, or a second entry event): the
        // win is already in the record and nothing is written twice.
        const nlohmann::json once = toJson(savedData);
        savedData.hatEquipped = hatIds::topHat;
        r.recordWin({c.world, c.level, 3, {1}});
        EXPECT_EQ(savedAt.size(), 1u);
        savedData.hatEquipped = hatIds::wizardHat;
        EXPECT_EQ(toJson(savedData), once);
        EXPECT_EQ(linesWith("awarding "), 1);
    }
}

TEST_F(GrinderRulesTest, TheCreditsLevelHasNoProgressEntrySoOnlyTheOtherRecordsAreMade) {
    const nlohmann::json before = toJson(savedData)["levelData"];
    GrinderRules r = rules();
    r.recordWin({1, 0, 3, {36}});
    EXPECT_EQ(savedData.nextLevel, (LevelRef{1, 1}));
    EXPECT_TRUE(isHatOwned(36));
    EXPECT_TRUE(h.logged("awarding 3 stars"));
    EXPECT_EQ(savedAt.size(), 1u);
    EXPECT_EQ(toJson(savedData)["levelData"], before);  // no level's score or hats written
}

TEST_F(GrinderRulesTest, PiecesAddTwiceTheirValueAndTheRewardIsCreditedRoundedDown) {
    struct Case {
        std::vector<double> pieces;
        double reward;
        double shownWhileGrinding;
        int64_t credited;
    };
    const std::vector<Case> cases = {
        {{}, 0, 0, 0},                          // no debris: nothing to pay
        {{1.5, 1.5, 1.5}, 9, 9, 9},
        {{1.5, 1.5, 1.5, 0.25}, 9.5, 9, 9},     // the half is shown and paid as nothing
        {{0.375}, 0.75, 0, 0},
        {{0.375, 0.375, 0.375, 0.375}, 3, 3, 3},
        {{0, 0, 0}, 0, 0, 0},                   // pieces worth nothing still count as ground
        {std::vector<double>(20000, 2.5), 100000, 100000, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        savedData.mulch = 1000;
        savedAt.clear();
        GrinderRules r = rules();
        for (double v : c.pieces) r.grind(v);
        EXPECT_EQ(r.processedPieces(), static_cast<int>(c.pieces.size()));
        EXPECT_DOUBLE_EQ(r.reward(), c.reward);
        EXPECT_EQ(r.shownReward(), c.shownWhileGrinding);
        EXPECT_EQ(savedData.mulch, 1000);  // nothing is paid before the last piece
        r.complete(nullptr);
        EXPECT_EQ(savedData.mulch, 1000 + c.credited);
        EXPECT_EQ(savedAt, std::vector<int64_t>{1000 + c.credited});
    }
    GrinderRules r = rules();
    r.increase(1.25);  // a raise asked for without a piece
    EXPECT_DOUBLE_EQ(r.reward(), 2.5);
    EXPECT_EQ(r.processedPieces(), 0);
}

TEST_F(GrinderRulesTest, AWinAtTheLargestBalanceKeepsItThroughTheNextLaunch) {
    // A balance past the largest a load accepts would fall back to the new
    // player's 0 at the next launch; the credit stops at it instead.
    for (const int64_t start : {kMaxMulch - 3, kMaxMulch}) {
        SCOPED_TRACE(start);
        savedData.mulch = start;
        GrinderRules r([] { saveUserData(); });
        r.grind(5);
        r.complete(nullptr);
        EXPECT_EQ(savedData.mulch, kMaxMulch);
        EXPECT_EQ(savedOnDisk().mulch, kMaxMulch);
    }
}

TEST_F(GrinderRulesTest, CompletionPaysSavesAndFiresTheHookOnceInThatOrder) {
    std::vector<int64_t> hookSaw;
    std::vector<size_t> savesBeforeHook;
    PowerEvents events;
    events.levelEnd = [&] {
        hookSaw.push_back(savedData.mulch);
        savesBeforeHook.push_back(savedAt.size());
    };
    auto power = Power::create(99, std::nullopt, events);
    GrinderRules r = rules();
    r.grind(40);
    r.grind(7.5);
    EXPECT_FALSE(r.countDown());  // nothing counts over before completion
    r.complete(power.get());
    r.complete(power.get());
    EXPECT_TRUE(r.isComplete());
    EXPECT_EQ(savedData.mulch, 1000 + 95);
    EXPECT_EQ(savedAt, std::vector<int64_t>{1095});
    EXPECT_EQ(hookSaw, std::vector<int64_t>{1095});  // the hook sees the reward paid ...
    EXPECT_EQ(savesBeforeHook, std::vector<size_t>{1});  // ... and saved

    // The hat's bonus grows the reward and is not paid by the rules: the
    // hook that asks for it pays it.
    r.addBonus(r.reward() * 0.1);
    EXPECT_DOUBLE_EQ(r.reward(), 115);
    EXPECT_EQ(savedData.mulch, 1095);
}

TEST_F(GrinderRulesTest, OnlyTheTopHatsHookDoesAnything) {
    // Every hat of the catalogue, No Hat's missing power among them.
    for (const HatRecord& hat : hatDB.hats) {
        SCOPED_TRACE(hat.id);
        h.clearLines();
        savedData.mulch = 1000;
        GrinderRules r = rules();
        r.grind(5);
        r.complete(hat.power.get());
        EXPECT_EQ(linesWith("TopHat: You get a mulch bonus!"), hat.id == hatIds::topHat ? 1 : 0);
        EXPECT_EQ(savedData.mulch, 1010);  // no grinder on screen: no bonus either
    }
}

TEST_F(GrinderRulesTest, TheCountOverKeepsBothReadoutsAddingUpToTheBalance) {
    GrinderRules r = rules();
    for (double v : {1.5, 1.5, 1.5, 0.25}) r.grind(v);  // 9.5, paid as 9
    r.complete(nullptr);
    ASSERT_EQ(savedData.mulch, 1009);
    EXPECT_EQ(r.shownReward(), 10);  // to the nearest from here on
    std::vector<double> shown;
    do {
        shown.push_back(r.shownReward());
        EXPECT_EQ(r.shownReward() + static_cast<double>(r.shownTotal()), 1009);
    } while (r.countDown());
    EXPECT_EQ(shown, (std::vector<double>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(r.reward(), 0);
    EXPECT_EQ(r.shownTotal(), 1009);
    EXPECT_FALSE(r.countDown());
    EXPECT_EQ(savedData.mulch, 1009);  // counting never pays again
}

} // namespace
} // namespace game::testing
