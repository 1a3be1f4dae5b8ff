// The notification overlay: every message type, its buttons and what they
// change, the splash notices and their 3000 ms auto-close.

#include "engine/scene/sceneManager.h"
#include "game/catalogues/hatDB.h"
#include "game/core/gameClock.h"
#include "game/level/pausing.h"
#include "game/scenes/notification.h"
#include "tests/game/freshGlobals.h"
#include "tests/game/scenes/overlaysFixture.h"

namespace game::testing {
namespace {

// Runs the real notification scene on the headless runtime of the level fixture. show() opens one
// notice from JSON params, then a test taps its buttons or steps the clock and reads the result
// from the scene's fields, the log, the recorded sound starts and the shared savedData and
// recentlyUnlocked. Purchases go to a hook that writes them into the fixture. Closing is animated,
// so a test steps about 300 ms after a tap before it expects the overlay gone or opens another.
class NotificationTest : public OverlayTest {
protected:
    // The base set-up must come first: it prepares the runtime and the filler save, and the real
    // scene is then registered on top of what it put there.
    void SetUp() override {
        OverlayTest::SetUp();
        registerNotification();
        purchases.clear();
        // The hook reads both locks at the moment it is called. Reading them after the tap could
        // not tell whether the unlock came before the charge.
        confirmPurchaseHook() = [this](const nlohmann::json& item) {
            // Charged only after the unlock: the level is open when we are asked.
            purchases.push_back({item, savedData.level(1, 2)->unlocked, savedData.level(2, 1)->unlocked});
        };
    }
    // The hook captured this fixture, so it is emptied before the fixture goes; a later call would
    // otherwise reach a destroyed object.
    void TearDown() override {
        confirmPurchaseHook() = nullptr;
        OverlayTest::TearDown();
    }
    // Opens a notice without transition and steps one frame. The returned reference is good only
    // while the scene is built, so tests read it before the closing animation ends.
    Notification& show(nlohmann::json params) {
        showOverlay(kNotificationScene, std::move(params));
        auto n = std::dynamic_pointer_cast<Notification>(eng::rt().scenes().getScene(kNotificationScene));
        EXPECT_NE(n, nullptr);
        h.step();
        // Sounds of the opening are dropped, so that startsOn counts only what the test itself
        // causes.
        rec().clearEvents();
        return *n;
    }
    struct Purchase {
        nlohmann::json item;
        // World 2 counts as open here when its first level, 2-1, is unlocked.
        bool level12Open, world2Open;
    };
    std::vector<Purchase> purchases;
};

TEST_F(NotificationTest, HordeNoticeShowsTheDigitsOfValidSizesAndClosesAtOnceOnOthers) {
    struct Case {
        int size;
        // Frame names from left to right; an empty list marks a size that must be refused.
        std::vector<std::string> digits;
    };
    // Having digits is not enough to be valid: 75 could be written with two, yet it is refused
    // just as 0 is.
    const std::vector<Case> cases = {
        {50, {"HordeMode_5", "HordeMode_0"}},
        {100, {"HordeMode_1", "HordeMode_0", "HordeMode_0"}},
        {150, {"HordeMode_1", "HordeMode_5", "HordeMode_0"}},
        {200, {"HordeMode_2", "HordeMode_0", "HordeMode_0"}},
        {500, {"HordeMode_5", "HordeMode_0", "HordeMode_0"}},
        {75, {}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The log outlives a case, so it is emptied lest the message for 75 also satisfy the check
        // for 0.
        h.clearLines();
        Notification& n = show({{"messageType", "horde"}, {"hordeSize", c.size}});
        ASSERT_EQ(n.digits.size(), c.digits.size());
        if (c.digits.empty()) {
            EXPECT_TRUE(h.logged("notification: invalid horde size"));
            EXPECT_EQ(n.splash, nullptr);
            EXPECT_EQ(n.view()->numChildren(), 0);  // nothing left on the screen
            // A refused notice closes without a tap; 300 ms covers its closing.
            h.stepMillis(300);
            EXPECT_EQ(overlay(), "");
            continue;
        }
        const auto sheet = loadLevelSheet("art.menu.horde");
        // The gap between the first two digits is the measure for the rest, so a row of three must
        // be evenly spaced whatever gap it uses.
        const double step = n.digits[1]->x() - n.digits[0]->x();
        for (size_t i = 0; i < c.digits.size(); ++i) {
            EXPECT_EQ(n.digitFrames[i], sheet->frameIndex(c.digits[i]));
            if (i > 0) {
                EXPECT_NEAR(n.digits[i]->x() - n.digits[i - 1]->x(), step, 1e-6);
            }
            const eng::Rect b = n.digits[i]->contentBounds();  // three digits fit the screen too
            EXPECT_TRUE(b.xMin >= 0 && b.xMax <= screenW) << "digit " << i << ": " << b.xMin << " to " << b.xMax;
        }
        // Two fit as they are, each starting where the last ends.
        if (c.digits.size() == 2) {
            EXPECT_NEAR(step, n.digits[0]->width(), 1e-6);
        }
        // The middle is taken between the outer edges of the row, not between the digits'
        // positions, so it holds for two digits and for three.
        const double mid = (n.digits.front()->contentBounds().xMin + n.digits.back()->contentBounds().xMax) / 2;
        EXPECT_NEAR(mid, halfW, 1e-6);
        // A tap on the splash closes it long before the 3000 ms.
        tapOn(n.splash);
        h.stepMillis(300);
        EXPECT_EQ(overlay(), "");
        EXPECT_TRUE(h.logged("notification destroyed"));
    }
}

// Follows one, two and four icons through placing, growing and closing by the timer alone, with no
// tap.
TEST_F(NotificationTest, BonusIconsStandSymmetricallyAndTheSplashClosesAfter3000ms) {
    Notification& one = show({{"messageType", "bonusUsed"}, {"bonusIDs", {3}}});
    ASSERT_EQ(one.icons.size(), 1u);
    EXPECT_DOUBLE_EQ(one.icons[0]->x(), halfW);
    // 3500 ms covers the 3000 ms timer and the 200 ms zoom, with some to spare.
    h.stepMillis(3500);
    EXPECT_EQ(overlay(), "");

    // Two stand 192 apart; four, which would stand off the screen so, share
    // its width evenly, grown no wider than their share.
    Notification& two = show({{"messageType", "bonusUsed"}, {"bonusIDs", {2, 3}}});
    ASSERT_EQ(two.icons.size(), 2u);
    EXPECT_DOUBLE_EQ(two.icons[0]->x(), halfW - 96);
    EXPECT_DOUBLE_EQ(two.icons[1]->x(), halfW + 96);
    h.stepMillis(3500);
    Notification& four = show({{"messageType", "bonusUsed"}, {"bonusIDs", {2, 3, 4, 5}}});
    ASSERT_EQ(four.icons.size(), 4u);
    // At 192 apart the outer two would stand 288 from the centre. With shares of 80 the centres
    // are at -120, -40, 40 and 120 from it.
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(four.icons[i]->x(), halfW - 120 + 80 * i);
    EXPECT_EQ(four.icons[0]->alpha(), 0);
    h.stepMillis(2000);  // all grown
    for (int i = 0; i < 4; ++i) {
        const eng::Rect b = four.icons[i]->contentBounds();
        EXPECT_TRUE(b.xMin >= 0 && b.xMax <= screenW) << "icon " << i << ": " << b.xMin << " to " << b.xMax;
        if (i > 0) {
            // Neighbours may touch but not overlap; the tiny allowance is for rounding.
            EXPECT_LE(four.icons[i - 1]->contentBounds().xMax, b.xMin + 1e-9);
        }
    }
    EXPECT_EQ(four.icons[0]->alpha(), 1);  // faded in 200 ms after 200 ms
    h.stepMillis(900);                     // 2900 ms: still showing
    EXPECT_EQ(overlay(), kNotificationScene);
    // 2900 + 150 = 3050 ms, just past the timer but still inside the zoom, so the overlay is gone
    // only after the next 250 ms.
    h.stepMillis(150);                     // the timer fires; the zoom takes 200 ms
    EXPECT_TRUE(h.logged("closing notification"));
    h.stepMillis(250);
    EXPECT_EQ(overlay(), "");
    EXPECT_EQ(startsOn(audioChannels.ui, "pause_pop"), 0);  // splash notices have no button
}

TEST_F(NotificationTest, RateQuestionYesSetsTheFlagEvenWhenNoPopupShowsAndNoLeavesIt) {
    savedData.hasRatedApp = false;
    Notification& n = show({{"messageType", "rateOurApp"}});
    EXPECT_EQ(n.text->text(), "Would you please rate Cranidoo? For SCIENCE!");
    ASSERT_NE(n.noButton, nullptr);
    EXPECT_LT(n.yesButton->x(), halfW);
    // The two buttons stand equally far from the centre, Yes on the left.
    EXPECT_NEAR(n.noButton->x() - halfW, halfW - n.yesButton->x(), 1e-9);
    tapOn(n.yesButton);
    EXPECT_EQ(savedData.hasRatedApp, std::optional<bool>(true));
    // Read back from the file, since a flag changed only in memory would be lost at the next
    // launch.
    EXPECT_EQ(savedOnDisk().hasRatedApp, std::optional<bool>(true));  // not asked again next launch
    EXPECT_TRUE(h.logged("did not show app rate prompt"));  // headless: the platform declines
    EXPECT_EQ(startsOn(audioChannels.ui, "pause_pop"), 1);
    tapOn(n.noButton);  // answered once: the other button is deaf now
    EXPECT_FALSE(h.logged("canceling notification"));
    h.stepMillis(300);

    // Set back to false, so that the No answer can be seen to leave it alone.
    savedData.hasRatedApp = false;
    Notification& again = show({{"messageType", "rateOurApp"}});
    tapOn(again.noButton);
    EXPECT_TRUE(h.logged("canceling notification"));
    EXPECT_EQ(savedData.hasRatedApp, std::optional<bool>(false));
    h.stepMillis(300);
    EXPECT_EQ(overlay(), "");
}

TEST_F(NotificationTest, UnlockedHatClosesByItsButtonAndLeavesTheRecentList) {
    // Two hats are listed, so the test can tell removing the shown one from clearing the whole
    // list.
    recentlyUnlocked.hats = {hatIds::wizardHat, hatIds::chefHat};
    Notification& n = show({{"messageType", "unlockedHat"}, {"unlockedHat", hatIds::wizardHat}});
    EXPECT_EQ(n.text->text(), "You have unlocked the Wizard Hat!");
    EXPECT_EQ(n.noButton, nullptr);
    h.stepMillis(2500);  // the present opens; no timer closes a panel
    EXPECT_EQ(n.present->frame(), 2);
    EXPECT_EQ(n.hat->alpha(), 1);
    EXPECT_EQ(overlay(), kNotificationScene);
    tapOn(n.yesButton);
    EXPECT_EQ(startsOn(audioChannels.ui, "pause_pop"), 1);
    EXPECT_EQ(recentlyUnlocked.hats, std::vector<int>{hatIds::chefHat});
    h.stepMillis(300);
    EXPECT_EQ(overlay(), "");

    // A bought hat was never in the list: simply not found.
    show({{"messageType", "unlockedHat"}, {"unlockedHat", hatIds::topHat}});
    tapOn(std::dynamic_pointer_cast<Notification>(eng::rt().scenes().getScene(kNotificationScene))->yesButton);
    EXPECT_EQ(recentlyUnlocked.hats, std::vector<int>{hatIds::chefHat});
}

// Asks for a level twice, No and then Yes, and for a world once. The item is handed to the
// purchase hook unchanged.
TEST_F(NotificationTest, UnlockQuestionsUnlockOnYesBeforeCharging) {
    const nlohmann::json key = {{"bonus", 7}};
    Notification& level = show({{"messageType", "unlockLevel"}, {"selectedItem", key}});
    // The params name no level; the notice itself arrives at 1-2.
    EXPECT_EQ(level.text->text(), "Would you like to unlock level 1-2?");
    tapOn(level.noButton);
    EXPECT_FALSE(savedData.level(1, 2)->unlocked);
    EXPECT_TRUE(purchases.empty());
    h.stepMillis(300);

    Notification& yes = show({{"messageType", "unlockLevel"}, {"selectedItem", key}});
    tapOn(yes.yesButton);
    // Still one after the earlier No, so only the Yes was charged.
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].item, key);
    EXPECT_TRUE(purchases[0].level12Open);
    EXPECT_EQ(recentlyUnlocked.levels.back(), (LevelRef{1, 2}));
    h.stepMillis(300);

    const nlohmann::json worldKey = {{"bonus", 8}};
    Notification& world = show({{"messageType", "unlockWorld"}, {"selectedItem", worldKey}});
    EXPECT_EQ(world.text->text(), "Would you like to unlock world 2?");
    tapOn(world.yesButton);
    ASSERT_EQ(purchases.size(), 2u);
    EXPECT_TRUE(purchases[1].world2Open);
    EXPECT_TRUE(savedData.level(2, 1)->unlocked);
}

TEST_F(NotificationTest, NothingLeftToUnlockShowsTheErrorWithOneButtonThatOnlyCloses) {
    // Opens all 48 levels, so that neither question has a target left.
    for (int w = 1; w <= 4; ++w)
        for (int l = 1; l <= 12; ++l) savedData.level(w, l)->unlocked = true;
    for (const char* type : {"unlockLevel", "unlockWorld"}) {
        SCOPED_TRACE(type);
        Notification& n = show({{"messageType", type}, {"selectedItem", {{"bonus", 7}}}});
        EXPECT_EQ(n.text->text(), std::string(type) == "unlockLevel" ? "All levels are already unlocked!"
                                                                   : "All worlds are already unlocked!");
        EXPECT_TRUE(h.logged("ignoring rest of notification construction, error was detected"));
        EXPECT_EQ(n.noButton, nullptr);
        // A lone button stands in the middle instead of left of it.
        EXPECT_DOUBLE_EQ(n.yesButton->x(), halfW);
        tapOn(n.yesButton);
        h.stepMillis(300);
        EXPECT_EQ(overlay(), "");
    }
    // Checked after both types: the remaining button is the Yes button, but here it must not buy.
    EXPECT_TRUE(purchases.empty());

    // An unknown type is shown as a panel with placeholder text and one button, not refused like a
    // bad horde size.
    Notification& odd = show({{"messageType", "somethingElse"}});
    EXPECT_EQ(odd.text->text(), "...");
    EXPECT_EQ(odd.noButton, nullptr);
}

TEST_F(NotificationTest, AHordeLevelShowsItsNoticeThenTheBonusNoticeAndThenPlays) {
    *savedData.bonusSlot(kLifelineId) = 1;
    open(1, 6);
    // Looks the scene up at each call, because the second notice is a different object under the
    // same name.
    auto note = [] { return std::dynamic_pointer_cast<Notification>(eng::rt().scenes().getScene(kNotificationScene)); };
    ASSERT_EQ(overlay(), kNotificationScene);
    // Holding this pointer keeps the first notice's memory in use, so the second cannot get the
    // same address and the comparison below is sound.
    const auto horde = note();
    EXPECT_EQ(horde->digits.size(), 2u);
    EXPECT_TRUE(gameClock.isPaused());

    // The horde notice closes by itself; the bonus notice is a showing of its own.
    h.stepMillis(kNotificationAutoCloseMs + 300);
    ASSERT_EQ(overlay(), kNotificationScene);
    const auto bonus = note();
    ASSERT_NE(bonus, horde);
    EXPECT_TRUE(bonus->digits.empty());
    ASSERT_EQ(bonus->icons.size(), 1u);
    // The clock must stay stopped from one notice to the next, or the level would run unseen
    // behind them.
    EXPECT_TRUE(gameClock.isPaused());

    // A tap closes it and the level runs.
    h.stepMillis(300);
    tapOn(bonus->splash);
    h.stepMillis(300);
    EXPECT_EQ(overlay(), "");
    EXPECT_FALSE(eng::rt().scenes().isBuilt(kNotificationScene));
    EXPECT_FALSE(gameClock.isPaused());
    // Being unpaused is not proof enough; one step must also move the game time on.
    const double t = gameClock.time();
    h.step();
    EXPECT_GT(gameClock.time(), t);
    EXPECT_EQ(savedData.bonusCount(kLifelineId), 1);  // announced, not spent
}

} // namespace
} // namespace game::testing
