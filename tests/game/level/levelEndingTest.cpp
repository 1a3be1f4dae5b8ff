// Effects and endings asked for while a level runs: found stars, the splash of
// a hit, the credits level's thank-you, and the clock a level loads under.
#include <cmath>

#include "engine/audio/recordingBackend.h"
#include "game/core/audio.h"
#include "game/core/progression.h"
#include "game/core/soundTable.h"
#include "game/level/levelEnding.h"
#include "levelFixture.h"

namespace game::testing {
namespace {

// Opens a fixture level, asks for an effect or an ending, and steps the harness clock to check
// what appears and when. Flying stars are children added to the ui group, while splatters go into
// the world group. Star, thank-you and splatter timings are checked after steps of simulated time,
// several of them just before and just after the expected moment. The sound entries loaded by a
// test are shared state, so they are emptied before the common teardown. The last test reads the
// game clock from inside an actor's create function, which runs while the level loads.
class LevelEndingTest : public LevelTest {
protected:
    void TearDown() override {
        sfx.menu.meatGrinder.stars.clear();  // the mixer goes with the test
        LevelTest::TearDown();
    }
    /// A prop holding a star at a world position.
    static FakeCrate crateAt(double x, double y) {
        // Needs an open level, because the rectangle goes into that level's world group. The group
        // holds the rectangle on its own account, so the crate can be returned by value.
        FakeCrate c;
        c.displayObject = eng::display::newRect(currentLevel()->worldGroup, x, y, 20, 20);
        return c;
    }
};

TEST_F(LevelEndingTest, QuickStarsFlyToTheirOwnSlotsWithTheirOwnSounds) {
    LevelState& level = open(1, 2);
    loadSounds("menu.meatGrinder.stars");
    // The cast is unchecked and relies on the harness running the recording backend. Clearing
    // comes after loading, so the starts read below belong to the stars alone.
    auto& rec = static_cast<eng::audio::RecordingBackend&>(mixer.backend());
    rec.clearEvents();
    const int before = level.uiGroup->numChildren();
    // Four stars within a frame: the slots are 1, 2, 3 and 3 again.
    FakeCrate crates[] = {crateAt(100, 100), crateAt(200, 100), crateAt(300, 100), crateAt(400, 100)};
    // No frame is stepped between the calls, so all four flights overlap and each must get its
    // slot from the count at its own call.
    for (FakeCrate& c : crates) discoverStar(level, c);
    EXPECT_EQ(starsDiscovered, 4);
    ASSERT_EQ(level.uiGroup->numChildren(), before + 4);
    // Each starts where its crate shows on the screen.
    const eng::ObjectPtr first = level.uiGroup->child(before);
    // The crate's position is in world units and the ui group's in screen units; the camera offset
    // turns one into the other.
    EXPECT_DOUBLE_EQ(first->x(), 100 + camera.x);
    EXPECT_DOUBLE_EQ(first->y(), 100 + camera.y);
    EXPECT_DOUBLE_EQ(first->xScale(), 0.5);
    // Grow 200 ms, wait 300 ms, fly 500 ms.
    h.stepMillis(1050);
    // Indexes from zero: the fourth star would be index 3, past the last slot, so it shares index
    // 2 with the third.
    const int slots[] = {0, 1, 2, 2};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const eng::ObjectPtr star = level.uiGroup->child(before + i);
        EXPECT_NEAR(star->x(), level.ui->stars.slot[slots[i]]->x(), 1e-9);
        EXPECT_NEAR(star->y(), level.ui->stars.slot[slots[i]]->y(), 1e-9);
        // On arrival the flying star is transparent, and the display's own star, checked at the
        // end, is what remains to be seen.
        EXPECT_DOUBLE_EQ(star->alpha(), 0);
    }
    // The star sounds 1, 2, 3, 3 on the snow channel, each cutting the last.
    std::vector<std::string> played;
    for (const auto& e : rec.eventsOf(eng::audio::RecordingBackend::Kind::Start)) {
        EXPECT_EQ(e.channel, audioChannels.snow);
        // The last 11 characters are exactly a name such as star_01.mp3, which leaves the folder
        // out of the comparison.
        played.push_back(e.path.substr(e.path.size() - 11));
    }
    EXPECT_EQ(played, (std::vector<std::string>{"star_01.mp3", "star_02.mp3", "star_03.mp3", "star_03.mp3"}));
    for (const auto& star : level.ui->stars.star) EXPECT_DOUBLE_EQ(star->alpha(), 1);
}

TEST_F(LevelEndingTest, AStarOnARemovedPropIsCountedAndShownInItsSlot) {
    LevelState& level = open(1, 2);
    FakeCrate gone = crateAt(100, 100);
    // With the display object gone there is no starting point for a flight, so the star skips it
    // and its slot fills after a delay, between 650 and 750 ms.
    gone.displayObject->removeSelf();
    const int before = level.uiGroup->numChildren();
    discoverStar(level, gone);
    EXPECT_TRUE(h.logged("discoverStar: ONE OF THE THINGS WAS NIL"));
    EXPECT_EQ(level.uiGroup->numChildren(), before);  // nothing flies
    h.stepMillis(650);
    EXPECT_DOUBLE_EQ(level.ui->stars.star[0]->alpha(), 0);
    h.stepMillis(100);
    EXPECT_DOUBLE_EQ(level.ui->stars.star[0]->alpha(), 1);
}

TEST_F(LevelEndingTest, SplattersByKind) {
    LevelState& level = open(1, 2);
    struct Case { const char* kind; double size; bool turned; };
    const Case cases[] = {{"saw", 200, true}, {"electric", 200, true}, {"normal", 150, true}, {"", 150, true},
                          {"toxic", 39, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Rotation and offset vary from one splatter to the next, so twenty are drawn to make a
        // value outside the range likely to show.
        for (int i = 0; i < 20; ++i) {
            eng::ImagePtr pic = spawnSplatter(level, 100, 200, c.kind);
            EXPECT_EQ(level.worldGroup->child(level.worldGroup->numChildren() - 1), pic);  // on top
            EXPECT_DOUBLE_EQ(pic->width(), c.size);
            EXPECT_DOUBLE_EQ(pic->xScale(), 0.5);
            const double r = pic->rotation();
            if (c.turned) {
                // Turned kinds get a whole number of degrees and stay on the hit point; the toxic
                // one keeps rotation 0 and is shifted by up to 20 units on each axis instead.
                EXPECT_EQ(r, std::floor(r));
                EXPECT_TRUE(r >= 0 && r <= 360);
                EXPECT_DOUBLE_EQ(pic->x(), 100);
            } else {
                EXPECT_DOUBLE_EQ(r, 0);
                EXPECT_LE(std::fabs(pic->x() - 100), 20);
                EXPECT_LE(std::fabs(pic->y() - 200), 20);
            }
            h.stepMillis(310);
            EXPECT_TRUE(pic->removed());
        }
    }
}

TEST_F(LevelEndingTest, CreditsThanksOpens750MsAfterTheLastFigureAndAwardsHat36) {
    // Hat 36 is left out of the starting set, so finding it afterwards proves that the ending
    // awarded it.
    savedData.hatsOwned = {1, 19};
    LevelState& level = open(1, 0, true);
    endCreditsLevel(level);
    h.stepMillis(700);
    EXPECT_EQ(find("creditsThanks"), nullptr);
    // 700 + 60 = 760 ms, just past the 750 ms delay.
    h.stepMillis(60);
    ASSERT_NE(find("creditsThanks"), nullptr);
    EXPECT_TRUE(gameClock.isPaused());
    EXPECT_FALSE(level.ui->pause.button->isVisible());
    EXPECT_NE(std::find(savedData.hatsOwned.begin(), savedData.hatsOwned.end(), 36), savedData.hatsOwned.end());
    EXPECT_EQ(find("meatGrinder"), nullptr);
}

TEST_F(LevelEndingTest, ALevelLoadsUnderAFreshGameClock) {
    // The previous screen ran its own clock for a while.
    gameClock.init();
    h.stepMillis(5000);
    // Starts at -1, so a create function that never ran fails the test instead of passing as time
    // 0.
    double stamped = -1;
    actorKinds()["crate"].create = [&stamped](const ActorRecord&) {
        stamped = gameClock.time();
        return std::make_shared<FakeCrate>();
    };
    open(1, 2);
    EXPECT_DOUBLE_EQ(stamped, 0);
}

} // namespace
} // namespace game::testing
