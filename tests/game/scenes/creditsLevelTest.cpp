// The credits level on its real record: titles and figures, figures knocked
// over by the brain at any speed, the three stars, the end when the last one
// falls, and the closing overlay's timing.

#include "engine/physics/body.h"
#include "engine/scene/sceneManager.h"
#include "game/core/gameClock.h"
#include "game/level/brain.h"
#include "game/level/levelLoader.h"
#include "game/level/pausing.h"
#include "game/scenes/creditsLabel.h"
#include "game/scenes/creditsThanks.h"
#include "game/scenes/creditsZombie.h"
#include "tests/game/freshGlobals.h"
#include "tests/game/scenes/overlaysFixture.h"

namespace game::testing {
namespace {

// The tests play the credits level from the real layout folder, with the credits kinds and the
// closing overlay registered. Figures fall either through physics, with touchWithBrain(), or by a
// direct die(), and each first fall takes one off creditsZombiesLeft. When that reaches 0 the
// level ends, the thanks overlay opens a little later, and closing it leads to worldSelectMenu.
// The level must stay paused from the overlay's opening until the carousel takes over.
class CreditsTest : public OverlayTest {
protected:
    // The base set-up runs first, so the folder chosen here is the one in force when a test opens
    // the level.
    void SetUp() override {
        OverlayTest::SetUp();
        levelLayoutFolder() = std::string(CRANIDOO_SOURCE_DIR) + "/game/layouts";
        registerCreditsKinds();
        registerCreditsThanks();
    }
    LevelState& credits() {
        LevelState& s = open(1, 0, true);
        h.step();
        return s;
    }
    // Picks the figures out by type, in the order of worldActors. Tests take the first one as a
    // figure without a star and assert that it has none.
    std::vector<std::shared_ptr<CreditsZombie>> figures() const {
        std::vector<std::shared_ptr<CreditsZombie>> out;
        for (const WorldActorPtr& a : worldActors)
            if (auto z = std::dynamic_pointer_cast<CreditsZombie>(a)) out.push_back(z);
        return out;
    }
    /// Puts the resting brain on the figure and lets physics report it.
    void touchWithBrain(const CreditsZombie& z) {
        const auto& fig = *z.displayObject;
        brain->displayObject->setPosition(fig.x(), fig.y() - fig.height() / 2);
        // With the speed at zero, the contact cannot depend on how fast the brain arrives.
        if (auto* b = eng::physics::bodyOf(*brain->displayObject)) b->setLinearVelocity(0, 0);
        h.step(2);
    }
};

TEST_F(CreditsTest, RecordPlacesElevenFiguresAndFiveTitles) {
    credits();
    EXPECT_EQ(worldInfo->name, "levelCredits");
    EXPECT_EQ(worldInfo->worldNum, 1);
    EXPECT_EQ(worldInfo->levelNum, 0);
    // The figures are counted apart from the zombies. A level with zombiesAlive at 0 must
    // therefore stay open here while creditsZombiesLeft is above 0.
    EXPECT_EQ(zombiesAlive, 0);
    EXPECT_EQ(creditsZombiesLeft, 11);
    auto figs = figures();
    ASSERT_EQ(figs.size(), 11u);
    int labels = 0;
    for (const WorldActorPtr& a : worldActors)
        if (std::dynamic_pointer_cast<CreditsLabel>(a)) {
            ++labels;
            EXPECT_EQ(a->name, "creditsLabelController");
            EXPECT_EQ(a->displayObject->name, "creditsLabel");
            EXPECT_DOUBLE_EQ(a->displayObject->alpha(), 0.8);
        }
    EXPECT_EQ(labels, 5);
    EXPECT_TRUE(h.logged("credits label at 160, 1075"));
    // The three uppermost figures hold the stars; none is placed at random.
    std::vector<std::shared_ptr<CreditsZombie>> byHeight = figs;
    // Smaller y is higher up, so the first three after sorting are the uppermost. The sort works
    // on a copy and leaves figs in its own order.
    std::sort(byHeight.begin(), byHeight.end(),
              [](const auto& a, const auto& b) { return a->displayObject->y() < b->displayObject->y(); });
    for (size_t i = 0; i < byHeight.size(); ++i) EXPECT_EQ(byHeight[i]->hasStar, i < 3) << i;
    for (const WorldActorPtr& a : worldActors)
        if (!std::dynamic_pointer_cast<CreditsZombie>(a)) {
            EXPECT_FALSE(a->hasStar);
        }
    // Person 5 stands twice, with one figure and one name.
    int fives = 0;
    // The two figures share their names as well, so a search by name could not tell them apart;
    // they are counted by id.
    for (const auto& z : figs)
        if (z->id == 5) {
            ++fives;
            EXPECT_EQ(z->displayObject->name, "creditsZombie19");
            EXPECT_EQ(z->name, "creditsZombieController19");
        }
    EXPECT_EQ(fives, 2);
}

TEST_F(CreditsTest, TheRestingBrainKnocksAFigureOverOnceAndPassesThrough) {
    credits();
    auto figs = figures();
    auto plain = figs[0];
    // A figure with a star would raise starsDiscovered, which has to stay 0 below.
    ASSERT_FALSE(plain->hasStar);
    touchWithBrain(*plain);
    EXPECT_TRUE(h.logged("credits zombie collided with playerBrain"));
    EXPECT_TRUE(h.logged("credits zombie DIED! D:"));
    EXPECT_EQ(creditsZombiesLeft, 10);
    EXPECT_EQ(starsDiscovered, 0);
    EXPECT_TRUE(plain->dead);
    EXPECT_FALSE(plain->displayObject->isVisible());
    EXPECT_FALSE(plain->shadow->isVisible());
    // Only the body and its shadow vanish; the name stays readable after the fall.
    EXPECT_TRUE(plain->nameLabel->isVisible());
    EXPECT_TRUE(plain->splat->isVisible());
    // By now the splat has finished growing to 1.5 and fading out, so both end values can be
    // checked.
    h.stepMillis(1600);
    EXPECT_NEAR(plain->splat->alpha(), 0, 1e-6);
    EXPECT_NEAR(plain->splat->xScale(), 1.5, 1e-6);

    // Away and back: it keeps its sensor, logs the contact and stays fallen.
    brain->displayObject->setPosition(160, 1250);
    // The brain has to be away for some frames so that the old contact ends and coming back starts
    // a new one.
    h.step(2);
    // The first fall logged the same lines, and they would spoil both checks below.
    h.clearLines();
    touchWithBrain(*plain);
    EXPECT_TRUE(h.logged("credits zombie collided with playerBrain"));
    EXPECT_FALSE(h.logged("credits zombie DIED! D:"));
    // A second contact must not count again, or the level would end with figures still standing.
    EXPECT_EQ(creditsZombiesLeft, 10);
}

TEST_F(CreditsTest, FiguresDanceAndGoOnDancingWhilePaused) {
    LevelState& level = credits();
    auto z = figures()[0];
    EXPECT_TRUE(z->isDancing);
    // The extremes are gathered over a whole bob, so the test need not know in which frame the
    // peak falls.
    double widest = 0, flattest = 1;
    for (int i = 0; i < 21; ++i) {  // one 700 ms bob
        h.step();
        widest = std::max(widest, z->displayObject->xScale());
        flattest = std::min(flattest, z->displayObject->yScale());
    }
    EXPECT_GT(widest, 1.25);
    EXPECT_LT(flattest, 0.85);
    pauseLevel(level, false);
    // Started afresh, so the peak from before the pause cannot satisfy the last check.
    widest = 0;
    for (int i = 0; i < 21; ++i) {
        h.step();
        widest = std::max(widest, z->displayObject->xScale());
    }
    EXPECT_GT(widest, 1.25);
}

TEST_F(CreditsTest, TheLastFigureEndsTheLevelAndTheThanksLeadToTheCarousel) {
    LevelState& level = credits();
    auto figs = figures();
    for (const auto& z : figs)
        if (z->hasStar) touchWithBrain(*z);
    EXPECT_EQ(starsDiscovered, 3);
    auto last = figs.front();
    ASSERT_FALSE(last->hasStar);
    // Ten figures get die(), three of which the brain has already knocked over. Those do not count
    // twice: 11 - 3 - 7 = 1.
    for (const auto& z : figs)
        if (z != last) z->die();
    EXPECT_EQ(creditsZombiesLeft, 1);
    // Longer than the wait before the thanks appear, so a single standing figure is shown to hold
    // the level open.
    h.stepMillis(1000);
    EXPECT_EQ(overlay(), "");

    touchWithBrain(*last);
    EXPECT_EQ(creditsZombiesLeft, 0);
    // The overlay is due between 700 and 800 ms after the last fall.
    h.stepMillis(700);
    EXPECT_EQ(overlay(), "");
    h.stepMillis(100);
    ASSERT_EQ(overlay(), kCreditsThanksScene);
    EXPECT_TRUE(gameClock.isPaused());
    EXPECT_TRUE(levelEnded);
    // The hat is granted and saved by the time the overlay shows, not when the player closes it.
    EXPECT_TRUE(isHatOwned(hatIds::microwave));
    EXPECT_EQ(recentlyUnlocked.hats, std::vector<int>{hatIds::microwave});
    const std::vector<int> kept = savedOnDisk().hatsOwned;  // closing the game now keeps it
    EXPECT_NE(std::find(kept.begin(), kept.end(), hatIds::microwave), kept.end());

    // Touches in the first second do nothing.
    h.stepMillis(300);
    h.tap(halfW, halfH);
    EXPECT_EQ(overlay(), kCreditsThanksScene);
    // Together with the 300 ms before, this passes the first second, so the next touch counts.
    h.stepMillis(800);
    const int uiBefore = level.uiGroup->numChildren();
    h.touch(eng::TouchPhase::Began, halfW, halfH);
    EXPECT_EQ(level.uiGroup->numChildren(), uiBefore + 1);  // the cover over the frozen level
    // The touch only begins the closing. The carousel opens once the overlay has faded, within the
    // next 250 ms.
    EXPECT_TRUE(openings("worldSelectMenu").empty());
    h.stepMillis(250);
    EXPECT_EQ(overlay(), "");
    ASSERT_EQ(openings("worldSelectMenu").size(), 1u);
    EXPECT_EQ(openings("worldSelectMenu")[0].params, nlohmann::json::object());
}

TEST_F(CreditsTest, ThanksCloseThemselvesAfterTenSecondsAndTheHatIsGrantedOnce) {
    unlockHat(hatIds::microwave);
    // Unlocking may itself list the hat as new, so the list is emptied to show only what the level
    // adds.
    recentlyUnlocked.hats.clear();
    credits();
    for (const auto& z : figures()) z->die();
    h.stepMillis(800);
    ASSERT_EQ(overlay(), kCreditsThanksScene);
    EXPECT_TRUE(recentlyUnlocked.hats.empty());  // nothing new to announce
    auto thanks = std::dynamic_pointer_cast<CreditsThanks>(eng::rt().scenes().getScene(kCreditsThanksScene));
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(thanks->thanks->text(), "Thank you for playing!");
    h.stepMillis(400);
    EXPECT_NEAR(thanks->heart->alpha(), 1, 1e-6);
    h.stepMillis(2000);
    EXPECT_NEAR(thanks->heart->alpha(), 0, 1e-6);
    // 400 + 2000 + 7000 = 9400 ms, still short of ten seconds; the next 900 make 10300 and pass
    // them.
    h.stepMillis(7000);
    EXPECT_EQ(overlay(), kCreditsThanksScene);
    h.stepMillis(900);
    EXPECT_EQ(overlay(), "");
    h.stepMillis(100);
    EXPECT_EQ(openings("worldSelectMenu").size(), 1u);
}

TEST_F(CreditsTest, TheFinishedLevelStaysFrozenUnderTheCoverWhileTheThanksFadeAway) {
    savedData.hatEquipped = hatIds::vampire;  // drains health every frame the level runs
    LevelState& level = credits();
    for (const auto& z : figures()) z->die();
    h.stepMillis(800);
    ASSERT_EQ(overlay(), kCreditsThanksScene);
    brain->hp = 1;  // one frame of drain from a loss
    const double clock = gameClock.time();
    auto* body = eng::physics::bodyOf(*brain->displayObject);
    ASSERT_NE(body, nullptr);
    // A moving body gives away any physics step: at this speed y would change in a single frame.
    body->setLinearVelocity(0, -100);
    const eng::Point at{brain->displayObject->x(), brain->displayObject->y()};

    // Waits out the first second, in which the overlay ignores touches.
    h.stepMillis(1200);
    h.touch(eng::TouchPhase::Began, halfW, halfH);
    // The overlay's fade, then the carousel's, with the level still beneath.
    for (int frame = 0; frame < 25; ++frame) {
        h.step();
        EXPECT_TRUE(gameClock.isPaused());
    }
    ASSERT_EQ(openings("worldSelectMenu").size(), 1u);
    EXPECT_EQ(overlay(), "");
    // The overlay's closing must not resume the level as closing the pause menu does, or the drain
    // would kill the brain and log a loss after the win.
    EXPECT_FALSE(h.logged("resuming level"));
    EXPECT_FALSE(h.logged("bad ending! D:"));
    EXPECT_DOUBLE_EQ(brain->hp, 1);
    EXPECT_DOUBLE_EQ(gameClock.time(), clock);
    EXPECT_DOUBLE_EQ(brain->displayObject->y(), at.y);  // physics stays paused
    EXPECT_FALSE(level.ui->pause.button->isVisible());
}

} // namespace
} // namespace game::testing
