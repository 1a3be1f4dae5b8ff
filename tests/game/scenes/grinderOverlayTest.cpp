// The meat grinder on screen: the win recorded on entry, ground pieces
// becoming the readouts and the credit (hat bonus included), the crank and
// the Auto Grinder on real Box2D, and Next. The rules alone are in
// grinderRulesTest.cpp.

#include <cmath>
#include <fstream>

#include "engine/physics/body.h"
#include "engine/scene/sceneManager.h"
#include "game/catalogues/hatDB.h"
#include "game/level/levelEnding.h"
#include "game/scenes/meatGrinder.h"
#include "tests/game/scenes/overlaysFixture.h"

namespace game::testing {
namespace {

class GrinderTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        registerMeatGrinder();
        savedData.mulch = 1000;
    }
    MeatGrinder& grind(nlohmann::json params) {
        showOverlay(kMeatGrinderScene, std::move(params));
        auto g = std::dynamic_pointer_cast<MeatGrinder>(eng::rt().scenes().getScene(kMeatGrinderScene));
        EXPECT_NE(g, nullptr);
        return *g;
    }
    /// A debris piece with a body in the level's world, as the actors make them.
    void addPiece(LevelState& level, double mulch) {
        auto obj = eng::display::newRect(level.worldGroup, 100, 100, 8, 8);
        eng::physics::BodyDef def;
        level.physics->addBody(*obj, def);
        debris.push_back({obj, mulch});
    }
    /// Steps until the grinder is complete or the frames run out.
    void autoGrind(MeatGrinder& g, int maxFrames = 300) {
        const eng::Rect b = g.autoGrinderButton->contentBounds();
        h.touch(eng::TouchPhase::Began, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
        for (int i = 0; i < maxFrames && !g.isComplete(); ++i) h.step();
        h.touch(eng::TouchPhase::Ended, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    nlohmann::json savedFile() const {
        std::ifstream in(h.documentsDir() + "/eggBasket.json");
        return nlohmann::json::parse(in, nullptr, false);
    }
};

TEST_F(GrinderTest, GroundPiecesAddTwiceTheirValueAndTheRewardIsCreditedOnceRoundedDown) {
    savedData.level(1, 2)->unlocked = true;
    LevelState& level = open(1, 2);
    for (double v : {1.5, 1.5, 1.5, 0.25}) addPiece(level, v);
    *savedData.bonusSlot(bonusIds::autoGrinder) = 1;
    MeatGrinder& g = grind({{"world", 1}, {"level", 2}, {"score", 4}});
    for (const DebrisPiece& p : debris) {
        EXPECT_EQ(eng::physics::bodyOf(*p.displayObject), nullptr);  // lined up without its body
        EXPECT_EQ(p.displayObject->parent(), g.debrisGroup());
    }
    EXPECT_FALSE(g.nextEnabled());
    tapOn(g.nextButton);  // greyed and deaf until every piece is ground
    EXPECT_TRUE(openings("dummyScene").empty());

    rec().clearEvents();
    autoGrind(g);
    ASSERT_TRUE(g.isComplete());
    EXPECT_EQ(g.processedDebris(), 4);
    EXPECT_EQ(startsOn(audioChannels.background, "meatgrinder_01"), 1);  // held: one endless loop
    EXPECT_EQ(startsOn(audioChannels.foreground, "coins_Preloop"), 1);
    EXPECT_EQ(savedData.mulch, 1000 + 9);  // 2 x 4.75 = 9.5, credited as 9
    EXPECT_EQ(savedFile()["mulch"], 1009);
    for (const DebrisPiece& p : debris) EXPECT_FALSE(p.displayObject->isVisible());

    // The readouts count over: the reward down to 0, the total up to the
    // balance, the two always adding up to it (9.5 left shows as "+10").
    for (int i = 0; i < 20; ++i) {
        const int reward = std::stoi(g.scoreLabel->text().substr(1));
        std::string total = g.scoreTotalReadout->text();
        std::erase(total, ',');
        EXPECT_EQ(reward + std::stoi(total), 1009) << g.scoreLabel->text() << " " << g.scoreTotalReadout->text();
        h.step();
    }
    EXPECT_EQ(g.getMulchReward(), 0);
    EXPECT_EQ(g.scoreLabel->text(), "+0");
    EXPECT_EQ(g.scoreTotalReadout->text(), "1,009");
    EXPECT_EQ(savedData.mulch, 1009);  // counting never pays again

    // Next leads through the relay to the next level's grid.
    rec().clearEvents();
    h.step(10);
    tapOn(g.nextButton);
    EXPECT_EQ(startsOn(audioChannels.ui, "pause_pop"), 1);
    EXPECT_TRUE(h.logged("called meatGrinder.gotoLevelSelect (1)"));
    ASSERT_EQ(openings("dummyScene").size(), 1u);
    EXPECT_EQ(openings("dummyScene")[0].params,
              (nlohmann::json{{"destination", "levelSelectMenu"}, {"world", 1}, {"showLoading", true}}));
}

TEST_F(GrinderTest, FancyTopHatBonusIsCreditedOnce) {
    savedData.hatEquipped = hatIds::topHat;
    LevelState& level = open(1, 2);
    ASSERT_NE(brain->layton, nullptr);
    ASSERT_EQ(brain->layton->id, hatIds::topHat);
    addPiece(level, 40);
    addPiece(level, 7.5);  // 2 x 47.5 = 95
    *savedData.bonusSlot(bonusIds::autoGrinder) = 1;
    MeatGrinder& g = grind({{"world", 1}, {"level", 2}, {"score", 2}});
    autoGrind(g);
    ASSERT_TRUE(g.isComplete());
    EXPECT_TRUE(h.logged("TopHat: You get a mulch bonus!"));
    EXPECT_EQ(savedData.mulch, 1000 + 115);
    h.step(150);
    EXPECT_EQ(savedData.mulch, 1115);
    EXPECT_EQ(savedFile()["mulch"], 1115);
    EXPECT_EQ(g.scoreTotalReadout->text(), "1,115");
}

TEST_F(GrinderTest, APieceMadeAfterCompletionIsNeitherShownAsRewardNorLeftUnpaid) {
    LevelState& level = open(1, 2);
    addPiece(level, 3);
    *savedData.bonusSlot(bonusIds::autoGrinder) = 1;
    MeatGrinder& g = grind({{"world", 1}, {"level", 2}, {"score", 1}});
    autoGrind(g);
    ASSERT_TRUE(g.isComplete());
    ASSERT_EQ(savedData.mulch, 1006);

    const auto reward = [&] { return std::stoi(g.scoreLabel->text().substr(1)); };
    const auto total = [&] {
        std::string t = g.scoreTotalReadout->text();
        std::erase(t, ',');
        return std::stoi(t);
    };
    int lastReward = reward(), lastTotal = total();
    addPiece(level, 5);  // a late break beneath the finished grinder
    // Only the count-over moves the readouts now: the reward down, the total
    // up to the balance, adding up to it all the while.
    for (int i = 0; i < 30; ++i) {
        h.step();
        EXPECT_LE(reward(), lastReward);
        EXPECT_GE(total(), lastTotal);
        EXPECT_EQ(reward() + total(), savedData.mulch);
        lastReward = reward();
        lastTotal = total();
    }
    EXPECT_EQ(g.scoreLabel->text(), "+0");
    EXPECT_EQ(g.scoreTotalReadout->text(), "1,006");
    EXPECT_EQ(savedData.mulch, 1006);
    EXPECT_EQ(g.processedDebris(), 1);
    EXPECT_NE(debris.back().displayObject->parent(), g.debrisGroup());  // never lined up
}

TEST_F(GrinderTest, NoDebrisCompletesInTheFirstFrame) {
    savedData.hatEquipped = hatIds::topHat;
    open(1, 2);
    MeatGrinder& g = grind({{"world", 1}, {"level", 2}, {"score", 0}});
    h.step();
    EXPECT_TRUE(g.isComplete());
    EXPECT_TRUE(g.nextEnabled());
    EXPECT_EQ(savedData.mulch, 1000);
    EXPECT_TRUE(h.logged("TopHat: You get a mulch bonus!"));  // the hook fires all the same
}

TEST_F(GrinderTest, CrankingByHandEitherWayLowersTheColumnAndGrindsAPieceAddedLate) {
    LevelState& level = open(1, 2);
    for (int i = 0; i < 20; ++i) addPiece(level, 1);
    MeatGrinder& g = grind({{"world", 1}, {"level", 2}, {"score", 20}});
    EXPECT_FALSE(g.hasAutoGrinder());
    h.step();
    const eng::Point bolt = g.bolt->localToContent(0, 0);
    const double r = std::hypot(g.handle->x() - g.bolt->x(), g.handle->y() - g.bolt->y());
    const double start = std::atan2(g.handle->y() - g.bolt->y(), g.handle->x() - g.bolt->x());
    std::vector<double> ys;
    for (const DebrisPiece& p : debris) ys.push_back(p.displayObject->y());
    const auto sunkOnly = [&] {
        for (size_t i = 0; i < ys.size(); ++i) {
            EXPECT_GE(debris[i].displayObject->y(), ys[i] - 1e-9);
            ys[i] = debris[i].displayObject->y();
        }
    };

    rec().clearEvents();
    h.touch(eng::TouchPhase::Began, bolt.x + r * std::cos(start), bolt.y + r * std::sin(start));
    EXPECT_EQ(startsOn(audioChannels.background, "meatgrinder_01"), 1);
    // A half turn one way, then back.
    for (int dir : {1, -1})
        for (int i = 1; i <= 12; ++i) {
            const double a = start + dir * (dir > 0 ? i : 12 - i) * M_PI / 12;
            h.touch(eng::TouchPhase::Moved, bolt.x + r * std::cos(a), bolt.y + r * std::sin(a));
            sunkOnly();
        }
    const double afterBoth = g.progress();
    EXPECT_GT(afterBoth, 250);  // both directions count: about two half turns
    EXPECT_GT(g.processedDebris(), 0);
    EXPECT_FALSE(g.isComplete());
    h.touch(eng::TouchPhase::Ended, bolt.x + r * std::cos(start), bolt.y + r * std::sin(start));

    // A piece made now joins the column; turning on grinds everything.
    addPiece(level, 2);
    h.step();
    EXPECT_TRUE(h.logged("v.alignedForGrinder IS NOT SET"));
    EXPECT_EQ(eng::physics::bodyOf(*debris.back().displayObject), nullptr);
    h.touch(eng::TouchPhase::Began, g.handle->x(), g.handle->y());
    for (int turn = 0; turn < 10 && !g.isComplete(); ++turn)
        for (int i = 1; i <= 24 && !g.isComplete(); ++i) {
            const double a = start + i * M_PI / 12;
            h.touch(eng::TouchPhase::Moved, bolt.x + r * std::cos(a), bolt.y + r * std::sin(a));
        }
    EXPECT_TRUE(g.isComplete());
    EXPECT_EQ(savedData.mulch, 1000 + 44);
}

TEST_F(GrinderTest, SoundsStopWhenIdleOrReleasedAndTheHintReturns) {
    LevelState& level = open(1, 2);
    for (int i = 0; i < 40; ++i) addPiece(level, 1);
    *savedData.bonusSlot(bonusIds::autoGrinder) = 1;
    MeatGrinder& g = grind({{"world", 1}, {"level", 2}, {"score", 40}});
    // The hint fades in after 5 s without a touch.
    h.stepMillis(4900);
    EXPECT_EQ(g.hint->alpha(), 0);
    h.stepMillis(500);
    EXPECT_GT(g.hint->alpha(), 0);

    const eng::Rect b = g.autoGrinderButton->contentBounds();
    const double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    h.touch(eng::TouchPhase::Began, cx, cy);
    EXPECT_EQ(g.hint->alpha(), 0);
    EXPECT_TRUE(g.crankJoint()->motorEnabled());
    h.step(10);
    EXPECT_TRUE(mixer.isChannelPlaying(audioChannels.background));
    EXPECT_TRUE(mixer.isChannelPlaying(audioChannels.foreground));
    // Dragging off the button by more than its width lets go.
    h.touch(eng::TouchPhase::Moved, cx + 2 * (b.xMax - b.xMin), cy);
    EXPECT_FALSE(g.crankJoint()->motorEnabled());
    EXPECT_FALSE(mixer.isChannelActive(audioChannels.background));
    EXPECT_FALSE(mixer.isChannelActive(audioChannels.foreground));
    const double held = g.progress();
    h.step(5);
    EXPECT_EQ(g.progress(), held);
    EXPECT_FALSE(g.isComplete());
}

TEST_F(GrinderTest, TheHandCrankKeepsItsTouchOverTheAutoGrinderButton) {
    LevelState& level = open(1, 2);
    for (int i = 0; i < 40; ++i) addPiece(level, 1);
    *savedData.bonusSlot(bonusIds::autoGrinder) = 1;
    MeatGrinder& g = grind({{"world", 1}, {"level", 2}, {"score", 40}});
    h.step();
    const eng::Rect b = g.autoGrinderButton->contentBounds();
    const eng::Point button{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    const eng::Point from{g.handle->x(), g.handle->y()};

    h.touch(eng::TouchPhase::Began, from.x, from.y);
    // A drag that ends on the button, then wanders over it: the crank turns all the way.
    for (int i = 1; i <= 6; ++i)
        h.touch(eng::TouchPhase::Moved, from.x + (button.x - from.x) * i / 6, from.y + (button.y - from.y) * i / 6);
    const double onArrival = g.progress();
    for (const auto& [dx, dy] : std::vector<std::pair<double, double>>{{-6, -6}, {6, -6}, {6, 6}, {-6, 6}, {0, 0}}) {
        h.touch(eng::TouchPhase::Moved, button.x + dx, button.y + dy);
        h.step(2);
    }
    EXPECT_GT(g.progress(), onArrival);
    EXPECT_FALSE(g.crankJoint()->motorEnabled());  // the Auto Grinder never took it
    EXPECT_TRUE(mixer.isChannelActive(audioChannels.background));

    // Lifted over the button: the crank lets go, the loop stops, the hint returns.
    h.touch(eng::TouchPhase::Ended, button.x, button.y);
    EXPECT_FALSE(mixer.isChannelActive(audioChannels.background));
    EXPECT_EQ(eng::rt().input().focus(), nullptr);
    const double released = g.progress();
    h.stepMillis(5400);
    EXPECT_GT(g.hint->alpha(), 0);
    EXPECT_EQ(g.progress(), released);

    // The button still answers a touch of its own.
    h.touch(eng::TouchPhase::Began, button.x, button.y);
    EXPECT_TRUE(g.crankJoint()->motorEnabled());
    h.touch(eng::TouchPhase::Ended, button.x, button.y);
    EXPECT_FALSE(g.crankJoint()->motorEnabled());
}

TEST_F(GrinderTest, AWonLevelOpensTheGrinderWithItsNumbersAndStars) {
    LevelState& level = open(1, 2);
    addPiece(level, 1);
    starsDiscovered = 2;
    zombiesAlive = 0;
    rec().clearEvents();
    endLevel(level);
    h.stepMillis(1400);
    EXPECT_EQ(overlay(), "");
    h.stepMillis(300);
    ASSERT_EQ(overlay(), kMeatGrinderScene);
    auto g = std::dynamic_pointer_cast<MeatGrinder>(eng::rt().scenes().getScene(kMeatGrinderScene));
    EXPECT_EQ(savedData.nextLevel, (LevelRef{1, 3}));
    EXPECT_EQ(savedData.level(1, 2)->score, 2);
    EXPECT_EQ(savedFile()["nextLevel"]["level"], 3);  // saved on entry
    h.stepMillis(1500);
    EXPECT_TRUE(g->stars[0].shown);
    EXPECT_TRUE(g->stars[1].shown);
    EXPECT_FALSE(g->stars[2].shown);
    EXPECT_EQ(startsOn(audioChannels.snow, "star_0"), 2);
}

} // namespace
} // namespace game::testing
