// The level grid: locks and stars from the save record, the announcing of
// unlocks, the rate prompt rule, and the ways into a level.

#include "furniture_fixture.h"

#include "game/core/progression.h"
#include "game/scenes/levelSelectMenu.h"
#include "game/scenes/notification.h"

namespace game::testing {
namespace {

// Prepares savedData and recentlyUnlocked, brings up the level grid and checks what it made of
// them. The record has to be set first, because locks, stars and tap listeners are read as soon as
// the grid is up. Tests of what is built use loadScene and look at once, while those of notices,
// prompts and taps use enter and then step the clock. A test that loads the grid again removes the
// old one in between, so that the new parameters meet a new grid.
class LevelSelectTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        registerLevelSelectMenu();
    }
    // Looks the scene up on each call, so after a removal and a reload it gives the new grid. The
    // cast is unchecked and the result is dereferenced, so the grid must be built; do not keep the
    // reference past a removal.
    LevelSelectMenu& grid() {
        return *std::static_pointer_cast<LevelSelectMenu>(scenes().getScene(kLevelSelectScene));
    }
    void enter(int world) { go(kLevelSelectScene, {{"world", world}}); }
};

TEST_F(LevelSelectTest, LocksStarsAndTapsFollowTheSaveRecord) {
    // The first four fields are input and the last three are what the grid must show. A null
    // `stars` asks for no star image, and a name asks for one to be there.
    struct Case { int level; bool unlocked; int score; bool recent; bool lock; const char* stars; bool taps; };
    const Case cases[] = {
        {2, false, -1, false, true, nullptr, false},   // locked
        {3, true, -1, true, true, nullptr, true},      // open but recently unlocked: lock, and it answers taps
        {4, true, -1, false, false, nullptr, true},    // open, never beaten: nothing under it
        {5, true, 0, false, false, "LS_Star_0", true}, // beaten without a star
        {6, true, 3, false, false, "LS_Star_3", true},
    };
    // All cases sit on one grid, so the whole record is written before the single load.
    for (const auto& c : cases) {
        *savedData.level(2, c.level) = {c.unlocked, c.score, {}};
        if (c.recent) recentlyUnlocked.levels.push_back({2, c.level});
    }
    scenes().loadScene(kLevelSelectScene, {{"world", 2}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const auto& lb = grid().level(c.level);
        // Lock and taps are checked apart, because level 3 has both: it is open, but its lock
        // waits to be announced.
        EXPECT_EQ(lb.lock != nullptr, c.lock);
        EXPECT_EQ(lb.wasRecentlyUnlocked, c.recent);
        EXPECT_EQ(lb.button->hasTapListener(), c.taps);
        if (c.stars) {
            ASSERT_NE(lb.stars, nullptr);
        } else {
            EXPECT_EQ(lb.stars, nullptr);
        }
    }
}

TEST_F(LevelSelectTest, WorldFromParametersIsClampedAndAMissingOneLogged) {
    scenes().loadScene(kLevelSelectScene, {{"world", 5}});  // the grinder's world after 4-12
    EXPECT_EQ(grid().world(), 4);
    // Without the removal the second load could meet the grid already built for world 4.
    scenes().removeScene(kLevelSelectScene);
    scenes().loadScene(kLevelSelectScene, nlohmann::json::object());
    // A missing world falls back to 1, and the log line tells this case from a real request for
    // world 1.
    EXPECT_EQ(grid().world(), 1);
    EXPECT_TRUE(h.logged("levelSelectMenu: event.params.world WAS NOT VALID"));
}

TEST_F(LevelSelectTest, BrainIconOnlyInTheWorldOfTheNextLevel) {
    // World 2, level 5: the icon shows on grid 2 above that button, and on grid 1 it exists but is
    // hidden.
    savedData.nextLevel = {2, 5};
    scenes().loadScene(kLevelSelectScene, {{"world", 2}});
    EXPECT_TRUE(grid().brainIcon()->isVisible());
    EXPECT_DOUBLE_EQ(grid().brainIcon()->x(), grid().level(5).button->x());
    scenes().removeScene(kLevelSelectScene);
    scenes().loadScene(kLevelSelectScene, {{"world", 1}});
    EXPECT_FALSE(grid().brainIcon()->isVisible());
}

TEST_F(LevelSelectTest, HatNoticesComeFirstThenTheNewLocksFlyAwayWithTheUnlockSound) {
    // Opens the level and also lists it as recent, which is why both levels still carry a lock
    // when the grid is built.
    unlockLevel(1, 2);
    unlockLevel(1, 3);
    recentlyUnlocked.hats = {16, 17};
    enter(1);
    auto notes = openedAs("notification");
    // One notice at a time: hat 17 waits until the notice for 16 has closed.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].params, (nlohmann::json{{"messageType", "unlockedHat"}, {"unlockedHat", 16}}));
    EXPECT_TRUE(grid().level(2).wasRecentlyUnlocked);  // locks wait for the hats

    // The list must shrink before the overlay closes, because the next notice is chosen from what
    // is left: {16, 17} becomes {17}.
    recentlyUnlocked.hats.erase(recentlyUnlocked.hats.begin());  // what closing the notice does
    closeOverlay();
    h.step();
    ASSERT_EQ(openedAs("notification").size(), 2u);
    EXPECT_EQ(openedAs("notification")[1].params["unlockedHat"], 17);

    recentlyUnlocked.hats.clear();
    // Sounds up to this point are dropped, so those counted below come from the announcing pass.
    rec->clearEvents();
    closeOverlay();  // the announcing pass runs in this frame
    // Zero for the sound times: the first lock sounds 400 ms later and the second 200 ms after
    // that. The tolerance of 34 ms is about two frames at 60 a second.
    const double passAt = h.runtime().clock().millis();
    EXPECT_TRUE(recentlyUnlocked.levels.empty());
    EXPECT_FALSE(grid().level(2).wasRecentlyUnlocked);
    h.stepMillis(1200);
    const auto unlocks = started("Menu_Level_Unlock_03");
    ASSERT_EQ(unlocks.size(), 2u);
    EXPECT_NEAR(unlocks[0].timeMs - passAt, 400, 34);
    EXPECT_NEAR(unlocks[1].timeMs - passAt, 600, 34);
    EXPECT_EQ(unlocks[0].channel, audioChannels.ui);
    EXPECT_DOUBLE_EQ(grid().level(2).lock->alpha(), 0);
    EXPECT_DOUBLE_EQ(grid().level(3).lock->rotation(), 45);
    EXPECT_FALSE(grid().level(2).lock->removed());  // stays in place, invisible
}

TEST_F(LevelSelectTest, RatePromptOnlyAfterFortyEightHoursAndWhileTheAnswerIsExactlyNo) {
    // `rated` has three states, and only a stored false lets the prompt open; true and no answer
    // both keep it away.
    struct Case { double now; std::optional<bool> rated; bool opens; };
    const Case cases[] = {
        {1000 + 172801, false, true},
        {1000 + 172800, false, false},  // exactly 48 hours is not more
        {1000 + 172801, true, false},
        {1000 + 172801, std::nullopt, false},
    };
    for (const auto& c : cases) {
        opened().clear();
        savedData.lastRatePrompt = 1000;
        savedData.hasRatedApp = c.rated;
        // The last prompt was at 1000, so the first case is 172801 seconds later, one more than 48
        // × 3600 = 172800.
        h.runtime().clock().setWallSeconds(c.now);
        enter(1);
        const auto notes = openedAs("notification");
        ASSERT_EQ(notes.size(), c.opens ? 1u : 0u) << c.now;
        if (c.opens) {
            EXPECT_EQ(notes[0].params["messageType"], "rateOurApp");
            // Showing the prompt moves the time forward, so the 48 hours start again from here.
            EXPECT_EQ(savedData.lastRatePrompt, static_cast<int64_t>(c.now));
            closeOverlay();
        }
        // Leaves the grid and drops every scene, so the next case enters a newly built one.
        go("dummyScene");
        scenes().removeAll();
    }
}

TEST_F(LevelSelectTest, AHatNoticeDueWithTheRatePromptShowsFirstAndThePromptAfterIt) {
    // The real overlay is needed here, since its button both takes the hat off the list and closes
    // the notice.
    registerNotification();
    recentlyUnlocked.hats = {16};
    savedData.lastRatePrompt = 1000;
    savedData.hasRatedApp = false;
    h.runtime().clock().setWallSeconds(1000 + 172801);
    enter(1);
    // Fetched anew at each use, because the rate prompt is a later showing than the hat notice.
    const auto note = [&] {
        return std::dynamic_pointer_cast<Notification>(scenes().getScene(kNotificationScene));
    };
    ASSERT_EQ(scenes().overlayName(), kNotificationScene);
    ASSERT_NE(note()->hat, nullptr);  // the hat notice, not pushed away
    h.stepMillis(300);

    tapOn(*note()->yesButton);  // its one button
    h.stepMillis(300);
    ASSERT_EQ(scenes().overlayName(), kNotificationScene);
    EXPECT_EQ(note()->text->text(), "Would you please rate Cranidoo? For SCIENCE!");
    // 173801, the present wall time: the delayed prompt records when it was shown, just as an
    // immediate one does.
    EXPECT_EQ(savedData.lastRatePrompt, 1000 + 172801);

    // Answered: asked once, not again when it closes.
    h.stepMillis(300);
    tapOn(*note()->noButton);
    h.stepMillis(300);
    EXPECT_EQ(scenes().overlayName(), "");
}

TEST_F(LevelSelectTest, BackDoesNothingOnceALevelIsChosen) {
    standIn("worldSelectMenu");
    *savedData.level(2, 2) = {true, -1, {}};
    enter(2);
    tapOn(*grid().level(2).button);
    tapOn(*grid().backButton());  // within the 200 ms before the level starts
    // Covers the 200 ms wait and the 300 ms fade, so a Back that had been accepted would show by
    // now.
    h.stepMillis(600);
    EXPECT_TRUE(openedAs("worldSelectMenu").empty());
    ASSERT_EQ(openedAs("level").size(), 1u);
    EXPECT_EQ(scenes().currentSceneName(), "level");
}

TEST_F(LevelSelectTest, TapOnAnOpenLevelStartsItOnceWithAFadeOf300) {
    *savedData.level(2, 1) = {true, -1, {}};
    *savedData.level(2, 2) = {true, -1, {}};
    enter(2);
    tapOn(*grid().level(2).button);
    const double tappedAt = h.runtime().clock().millis();
    EXPECT_TRUE(grid().spinner()->isVisible());
    // The listeners go from the other buttons too, so a second level cannot be chosen during the
    // wait.
    EXPECT_FALSE(grid().level(1).button->hasTapListener());  // further taps do nothing
    tapOn(*grid().level(1).button);
    // The level is asked for at 200 ms and the fade runs until 500. At 250 the grid is therefore
    // still current, and at 550 the level is.
    h.stepMillis(250);
    const auto levels = openedAs("level");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].params, (nlohmann::json{{"world", 2}, {"level", 2}}));
    EXPECT_NEAR(levels[0].atMillis - tappedAt, 200, 34);
    const auto touch = started("Menu_Level_Touch_03");
    ASSERT_EQ(touch.size(), 1u);
    EXPECT_EQ(touch[0].channel, audioChannels.ui);
    EXPECT_EQ(scenes().currentSceneName(), kLevelSelectScene);  // the 300 ms fade runs
    h.stepMillis(300);
    EXPECT_EQ(scenes().currentSceneName(), "level");
}

TEST_F(LevelSelectTest, LevelOneOfWorldOneGoesThroughTheRelaysIntroMovie) {
    // Music has to be running first, or its absence after the tap would prove nothing.
    playMusic(musicTracks::track01);
    h.step();
    ASSERT_TRUE(mixer->isChannelActive(audioChannels.music));
    enter(1);
    tapOn(*grid().level(1).button);
    // Read straight after the tap: this way in does not wait the 200 ms of an ordinary level, and
    // the spinner stays hidden.
    const auto relay = openedAs("dummyScene");
    ASSERT_EQ(relay.size(), 1u);
    EXPECT_EQ(relay[0].params, (nlohmann::json{{"destination", "introMovie"}, {"showLoading", true}}));
    EXPECT_FALSE(mixer->isChannelActive(audioChannels.music));
    EXPECT_TRUE(openedAs("level").empty());
    EXPECT_FALSE(grid().spinner()->isVisible());
}

TEST_F(LevelSelectTest, BackGoesToTheCarouselAndTheGridsTickIsItsOwn) {
    standIn("worldSelectMenu");
    enter(3);
    // Taken out of the grid because its position is read again after the grid has been left.
    const auto flake = grid().snowflakes().front().image;
    const double y0 = flake->y();
    h.step();
    EXPECT_NE(flake->y(), y0);  // the grid's tick runs while it is entered
    tapOn(*grid().backButton());
    // Set at once by the tap, while the change of scene takes some time yet.
    EXPECT_TRUE(grid().leaving());
    h.stepMillis(300);
    EXPECT_EQ(scenes().currentSceneName(), "worldSelectMenu");
    const double y1 = flake->y();
    h.step(3);
    EXPECT_EQ(flake->y(), y1);  // and stops when it is left
}

} // namespace
} // namespace game::testing
