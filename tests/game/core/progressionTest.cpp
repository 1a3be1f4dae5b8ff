// Progression: unlocks and their announcements, the next locked level and
// world, wins with hats, and the rate prompt's timing and save.

#include <filesystem>

#include "engine/scene/sceneManager.h"
#include "game/core/progression.h"
#include "tests/game/core/coreFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using ProgressionTest = testing::CoreTest;

// Drives the progression functions against the global savedData and recentlyUnlocked, which the
// fixture resets before each test. Results are read from those globals, from the captured log, and
// from whether a save file has appeared in the documents folder. That last check separates the
// calls that save from those that change memory alone. The helper here opens the 4 worlds of 12
// levels that the game plays, for the case where nothing is left to unlock.
void unlockAll() {
    for (int w = 1; w <= 4; ++w)
        for (int l = 1; l <= 12; ++l) savedData.level(w, l)->unlocked = true;
}

TEST_F(ProgressionTest, UnlockLevelAnnouncesOnceAndIgnoresLevelsOutsideTheGame) {
    unlockLevel(1, 2);
    unlockLevel(1, 2);  // already open: no second announcement
    EXPECT_TRUE(savedData.level(1, 2)->unlocked);
    EXPECT_EQ(linesWith("unlocking level ").size(), 1u);
    EXPECT_TRUE(h.logged("unlocking level 1-2"));
    EXPECT_TRUE(didRecentlyUnlockLevel(1, 2));
    ASSERT_EQ(recentlyUnlocked.levels.size(), 1u);

    struct Case { int world, level; };
    // One past the last world, one past the last level, the credits level 0, world 0 and
    // negatives: each must leave the announcement list at the single entry made above.
    for (const Case c : {Case{5, 1}, Case{4, 13}, Case{1, 0}, Case{0, 1}, Case{-3, -3}}) {
        unlockLevel(c.world, c.level);
        EXPECT_EQ(recentlyUnlocked.levels.size(), 1u) << c.world << "-" << c.level;
    }
    // The record has room for world 5 although the game stops at 4, so the unlock must be refused
    // by the game's range and not by a missing entry.
    EXPECT_FALSE(savedData.level(5, 1)->unlocked);
    EXPECT_FALSE(beatLevelWithHat(1, 0, 1));  // the credits level has no entry
    EXPECT_FALSE(fs::exists(docs(kSaveFileName)));  // nothing here saves
}

TEST_F(ProgressionTest, UnlockLevelHasTheLevelGridRebuilt) {
    struct Grid : eng::Scene {};
    h.runtime().scenes().registerScene("levelSelectMenu", [] { return std::make_shared<Grid>(); });
    h.runtime().scenes().registerScene("other", [] { return std::make_shared<Grid>(); });
    h.runtime().scenes().gotoScene("levelSelectMenu", {});
    // Leaving for another scene keeps the grid built in the background. The assertion below
    // confirms that, since otherwise the final check would pass without unlockLevel doing
    // anything.
    h.runtime().scenes().gotoScene("other", {});
    ASSERT_TRUE(h.runtime().scenes().isBuilt("levelSelectMenu"));
    unlockLevel(2, 1);
    EXPECT_FALSE(h.runtime().scenes().isBuilt("levelSelectMenu"));
}

TEST_F(ProgressionTest, UnlockHatOnlyForHatsNotOwned) {
    unlockHat(19);  // owned from the start
    EXPECT_TRUE(recentlyUnlocked.hats.empty());
    unlockHat(27);
    unlockHat(2);
    unlockHat(27);
    // New hats go to the end in the order unlocked, after the starting 1 and 19. The second unlock
    // of 27 adds nothing to either list and logs nothing.
    EXPECT_EQ(savedData.hatsOwned, (std::vector<int>{1, 19, 27, 2}));
    EXPECT_EQ(recentlyUnlocked.hats, (std::vector<int>{27, 2}));
    EXPECT_EQ(linesWith("unlocking ").size(), 2u);
    EXPECT_TRUE(isHatOwned(2));
    EXPECT_FALSE(isHatOwned(3));
    EXPECT_TRUE(isHatEquipped(1));
}

TEST_F(ProgressionTest, RecentlyUnlockedRemovalKeepsTheOthersInOrder) {
    // With 7 listed twice, one call removes the first 7 alone and closes the gap, giving 5, 9, 7.
    recentlyUnlocked.hats = {5, 7, 9, 7};
    EXPECT_TRUE(removeFromRecentlyUnlockedHats(7));
    EXPECT_EQ(recentlyUnlocked.hats, (std::vector<int>{5, 9, 7}));
    EXPECT_FALSE(removeFromRecentlyUnlockedHats(24));
    EXPECT_TRUE(h.logged("couldn't find hat 24 in recently unlocked!"));

    recentlyUnlocked.levels = {{1, 2}, {2, 1}};
    EXPECT_TRUE(removeFromRecentlyUnlockedLevels(2, 1));
    EXPECT_TRUE(h.logged("removed level 2-1 from recently unlocked"));
    EXPECT_FALSE(removeFromRecentlyUnlockedLevels(2, 1));
    EXPECT_TRUE(h.logged("couldn't find level 2-1 in recently unlocked!"));
    EXPECT_EQ(recentlyUnlocked.levels, (std::vector<LevelRef>{{1, 2}}));
}

TEST_F(ProgressionTest, NextLockedLevelAndWorld) {
    auto lvl = nextLockedLevel();
    ASSERT_TRUE(lvl);
    EXPECT_EQ(lvl->worldNum, 1);
    EXPECT_EQ(lvl->levelNum, 2);
    EXPECT_EQ(nextLockedWorld(), std::optional<int>(2));

    for (int l = 1; l <= 12; ++l) savedData.level(1, l)->unlocked = true;
    savedData.level(2, 1)->unlocked = true;
    // World 3 now has its first level open and the rest locked. That is enough for it to count as
    // an open world, so the next locked world is 4, while the next locked level is still 2-2.
    savedData.level(3, 1)->unlocked = true;
    lvl = nextLockedLevel();
    EXPECT_EQ(lvl->worldNum, 2);
    EXPECT_EQ(lvl->levelNum, 2);
    EXPECT_EQ(nextLockedWorld(), std::optional<int>(4));

    unlockAll();
    // Worlds 5 and 6 of the record remain locked, but the search must not offer them.
    EXPECT_FALSE(nextLockedLevel());
    EXPECT_FALSE(nextLockedWorld());
    EXPECT_TRUE(h.logged("no locked levels to use a key on!"));
    EXPECT_TRUE(h.logged("no locked worlds to use a key on!"));
}

TEST_F(ProgressionTest, BeatLevelWithHatListsEachHatOnce) {
    // Emptied first, so that the expected list below holds just the hats added here.
    savedData.level(2, 3)->beatWithHats.clear();
    EXPECT_TRUE(beatLevelWithHat(2, 3, 4));
    EXPECT_FALSE(beatLevelWithHat(2, 3, 4));
    EXPECT_TRUE(beatLevelWithHat(2, 3, 19));
    EXPECT_EQ(savedData.level(2, 3)->beatWithHats, (std::vector<int>{4, 19}));
    EXPECT_EQ(linesWith("beat level 2-3 with hat ").size(), 2u);
    EXPECT_EQ(numBonusesOwned(3), 0);
    *savedData.bonusSlot(3) = 2;
    EXPECT_EQ(numBonusesOwned(3), 2);
    EXPECT_EQ(numBonusesOwned(0), 0);
}

TEST_F(ProgressionTest, RatePromptAfterFortyEightHoursUntilRated) {
    // rated has three states: true, false and empty. Only an explicit false lets the prompt show.
    // Times are in seconds, so 48 hours is 48 * 3600 = 172800, and the wait must be exceeded, not
    // just reached.
    struct Case { int64_t last; double now; std::optional<bool> rated; bool shows; };
    const std::vector<Case> cases = {
        {1000, 1000 + 172800, false, false},      // exactly 48 hours: not yet
        {1000, 1000 + 172801, false, true},
        {1000, 1000 + 100, false, false},
        {1000, 1000 + 999999, true, false},        // said yes
        {1000, 1000 + 999999, std::nullopt, false}, // never answered in an old record
    };
    for (const auto& c : cases) {
        savedData.lastRatePrompt = c.last;
        savedData.hasRatedApp = c.rated;
        EXPECT_EQ(shouldShowRatePrompt(c.now), c.shows) << c.last << " " << c.now;
    }
}

TEST_F(ProgressionTest, ShowRatePromptStampsSavesAndOpensTheNotification) {
    // The scene object belongs to the scene manager, so create copies its parameters through a
    // shared pointer that the test also holds. The factory swaps in that pointer before create
    // runs.
    struct Note : eng::Scene {
        void create(eng::SceneEvent& e) override { *params = e.params; }
        std::shared_ptr<nlohmann::json> params = std::make_shared<nlohmann::json>();
    };
    auto seen = std::make_shared<nlohmann::json>();
    h.runtime().scenes().registerScene("notification", [seen] {
        auto n = std::make_shared<Note>();
        n->params = seen;
        return n;
    });
    // The fraction is dropped when the stamp is stored: 2000000.75 becomes 2000000, not 2000001.
    h.runtime().clock().setWallSeconds(2000000.75);
    savedData.levelsSinceRatePrompt = 4;
    EXPECT_TRUE(showRatePrompt());
    EXPECT_EQ(savedData.lastRatePrompt, 2000000);
    EXPECT_EQ(savedData.levelsSinceRatePrompt, 0);
    EXPECT_TRUE(fs::exists(docs(kSaveFileName)));
    h.step(10);
    EXPECT_EQ(h.runtime().scenes().overlayName(), "notification");
    EXPECT_EQ((*seen)["messageType"], "rateOurApp");
}

TEST_F(ProgressionTest, NoRatePromptStampsInMemoryOnly) {
    savedData.noRatePrompt = true;
    h.runtime().clock().setWallSeconds(5000);
    EXPECT_FALSE(showRatePrompt());
    // The stamp moves even though no prompt opens, so the 48 hours start again in memory. Nothing
    // is written, so the new stamp reaches the disk only with some later save.
    EXPECT_EQ(savedData.lastRatePrompt, 5000);
    EXPECT_FALSE(fs::exists(docs(kSaveFileName)));
    EXPECT_EQ(h.runtime().scenes().overlayName(), "");
}

} // namespace
} // namespace game
