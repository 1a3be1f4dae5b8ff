// Hazards and the bumper post: the saw's track, groove, hum and push; the
// electric barrier's blink on the game clock; the bumper's bounce and pulse.
#include <cmath>

#include "game/worldObjects/bumper.h"
#include "game/worldObjects/electroBarrier.h"
#include "game/worldObjects/electroCoil.h"
#include "game/worldObjects/saw.h"
#include "game/worldObjects/toxicSpill.h"
#include "worldFixture.h"

namespace game::testing {
namespace {

using namespace game::worldObjects;

class HazardTest : public WorldTest {
protected:
    static ActorRecord sawRecord(double rotation, std::vector<RecordPoint> path) {
        ActorRecord r;
        r.type = "saw";
        r.rotation = rotation;
        r.path = std::move(path);
        return r;
    }
    double speedOfBrain() const {
        const eng::Point v = brain->body()->linearVelocity();
        return std::hypot(v.x, v.y);
    }
};

TEST_F(HazardTest, SawRunsToAndFroAtItsSpeedOverItsGroove) {
    LevelState& level = arena();
    auto saw = spawn<Saw>(sawRecord(90, {{1000, 1000}, {1101, 1000}}));
    ASSERT_TRUE(saw);
    EXPECT_EQ(saw->displayObject->name, "saw");
    EXPECT_DOUBLE_EQ(saw->speed, 2);  // 4 per frame authored, halved
    ASSERT_NE(tagsOf(*saw->displayObject), nullptr);
    EXPECT_DOUBLE_EQ(tagsOf(*saw->displayObject)->damage, 20);
    EXPECT_FALSE(tagsOf(*saw->displayObject)->isStatic);
    EXPECT_DOUBLE_EQ(saw->displayObject->rotation(), 90);

    // One groove, half a turned blade (90 wide) past each node, 25 below
    // the track on the mounted side.
    ASSERT_EQ(saw->grooves.size(), 1u);
    const auto& g = *saw->grooves[0];
    EXPECT_DOUBLE_EQ(g.width(), 101 + 90);
    EXPECT_DOUBLE_EQ(g.height(), 5);
    EXPECT_NEAR(g.x(), 1050.5, 1e-9);
    EXPECT_NEAR(g.y(), 1000 - 5 + 25 + 2.5, 1e-9);
    EXPECT_EQ(g.parent(), level.lowestGroup);

    h.step(10);
    EXPECT_NEAR(saw->displayObject->x(), 1020, 1e-9);
    EXPECT_NEAR(eng::physics::bodyOf(*saw->displayObject)->b2()->GetPosition().x * 25, 1020, 1e-3);
    // It never stops: past node 2 by less than a step, then back.
    double furthest = 0;
    for (int i = 0; i < 120; ++i) {
        h.step();
        furthest = std::max(furthest, saw->displayObject->x());
    }
    EXPECT_GT(furthest, 1101);
    EXPECT_LT(furthest, 1103);
    const double x = saw->displayObject->x();
    h.step();
    EXPECT_NEAR(std::abs(saw->displayObject->x() - x), 2, 1e-9);
}

TEST_F(HazardTest, StandingSawHasNoGrooveYetHumsAndHurtsTheBrain) {
    arena();
    auto saw = spawn<Saw>(sawRecord(0, {{800, 800}}));
    ASSERT_TRUE(saw);
    EXPECT_TRUE(saw->stationary);
    EXPECT_TRUE(saw->grooves.empty());
    EXPECT_TRUE(rec().active(audioChannels.saw));
    EXPECT_EQ(starts(audioChannels.saw, "BandSaw_01a"), 1);

    // The brain runs into the blade's point (x = -25 of the unturned blade),
    // once the level is older than the brain's 300 ms hit spacing.
    h.step(10);
    const double hp = brain->hp;
    sendBrain(800, 800, 25 + kBrainRadius - 2, 200);
    h.step(2);
    EXPECT_DOUBLE_EQ(brain->hp, hp - 20);
    EXPECT_TRUE(h.logged("brain hit saw for -20 hp"));
    EXPECT_LT(brain->body()->linearVelocity().x, 0);  // thrown back, and pushed
    EXPECT_EQ(startsAnywhere("BandSaw_Impact"), 1);
    h.step(30);
    EXPECT_DOUBLE_EQ(saw->displayObject->x(), 800);

    // A second saw restarts the one hum on channel 2.
    spawn<Saw>(sawRecord(180, {{1400, 800}}));
    EXPECT_EQ(starts(audioChannels.saw, "BandSaw_01a"), 2);
    EXPECT_EQ(startsAnywhere("BandSaw_01a"), 2);
}

TEST_F(HazardTest, SawPushesNamelessBodiesSilentlyAndLeavesZonesAlone) {
    LevelState& level = arena();
    auto piece = eng::display::newCircle(level.worldGroup, 1000 - 25 - 10 + 2, 1000, 10);
    eng::physics::BodyDef def;
    eng::physics::ShapeDef s;
    s.geometry = eng::physics::Circle{10};
    s.filter = debrisCollisionFilter;
    def.shapes.push_back(s);
    level.physics->addBody(*piece, def);
    spawn<Saw>(sawRecord(0, {{1000, 1000}}));
    h.step(2);
    EXPECT_LT(eng::physics::bodyOf(*piece)->linearVelocity().x, 0);
    EXPECT_EQ(startsAnywhere("BandSaw_Impact"), 0);

    // A spill under a saw: the impact sounds (the zone is named), no push.
    ActorRecord spill = at("toxicSpill", 1400, 1000);
    spill.w = 100;
    spill.h = 100;
    auto zone = spawn(spill);
    spawn<Saw>(sawRecord(0, {{1400, 1000}}));
    h.step(2);
    EXPECT_EQ(startsAnywhere("BandSaw_Impact"), 1);
    EXPECT_DOUBLE_EQ(eng::physics::bodyOf(*zone->displayObject)->linearVelocity().x, 0);
}

TEST_F(HazardTest, SawRecordWithoutPathIsSkipped) {
    arena();
    EXPECT_EQ(spawn<Saw>(sawRecord(90, {})), nullptr);
    EXPECT_TRUE(h.logged("saw: record without a path, skipped"));
}

TEST_F(HazardTest, BarrierBlinksOnTheGameClockAndStandsStillInAPause) {
    LevelState& level = arena();
    auto barrier = spawn<ElectroBarrier>(at("electroBarrier", 800, 800));
    ASSERT_TRUE(barrier);
    const double start = gameClock.time();
    auto on = [&] { return barrier->displayObject->isVisible() && eng::physics::bodyOf(*barrier->displayObject); };
    EXPECT_TRUE(on());
    EXPECT_FALSE(rec().active(audioChannels.electro));  // the first on-phase is silent

    // Off at the first frame past 2000 ms of game clock.
    while (on()) h.step();
    EXPECT_GT(barrier->lastToggle, 2000);
    EXPECT_LE(barrier->lastToggle, 2000 + 1000.0 / 30 + 1e-6);
    EXPECT_FALSE(barrier->displayObject->isVisible());
    EXPECT_EQ(eng::physics::bodyOf(*barrier->displayObject), nullptr);
    const double offAt = barrier->lastToggle;
    (void)start;

    // A long pause keeps it off; the clock stands.
    pauseLevel(level, false);
    h.step(200);
    EXPECT_FALSE(on());
    resumeLevel(level);

    // Back on one rate of game clock after it went off, humming on channel 10.
    int frames = 0;
    while (!on() && frames < 200) {
        h.step();
        ++frames;
    }
    EXPECT_TRUE(on());
    EXPECT_GT(barrier->lastToggle, offAt + 2000);
    EXPECT_LE(barrier->lastToggle, offAt + 2000 + 1000.0 / 30 + 1e-6);
    EXPECT_LE(frames, 61);
    EXPECT_TRUE(rec().active(audioChannels.electro));
    EXPECT_EQ(starts(audioChannels.electro, "Electro_Barrier_01"), 1);

    // Off again: the hum stops.
    while (on()) h.step();
    EXPECT_FALSE(rec().active(audioChannels.electro));
}

TEST_F(HazardTest, BarrierSwitchingOnOverTheBrainHurtsItAndPushesItOut) {
    arena();
    auto barrier = spawn<ElectroBarrier>(at("electroBarrier", 800, 800));
    while (barrier->displayObject->isVisible()) h.step();
    // The brain rests where the barrier stands.
    brain->displayObject->setPosition(800, 800 + 20);
    brain->body()->setLinearVelocity(0, 0);
    h.step(3);
    rec().clearEvents();
    const double hp = brain->hp;
    while (!barrier->displayObject->isVisible()) h.step();
    h.step(3);
    EXPECT_DOUBLE_EQ(brain->hp, hp - 10);
    EXPECT_TRUE(h.logged("brain hit electro barrier"));
    EXPECT_EQ(startsAnywhere("Electro_Barrier_Impact"), 1);
    EXPECT_GT(brain->displayObject->y(), 800 + 20);
}

TEST_F(HazardTest, NoActorAfterTheOneThatEndsTheLevelRunsThatFrame) {
    arena();
    // The spill comes first in the walk and kills the brain; the barrier after
    // it is due to switch back on in the same frame.
    ActorRecord r = at("toxicSpill", 1000, 1000);
    r.w = 300;
    r.h = 300;
    auto spill = spawn<ToxicSpill>(r);
    auto barrier = spawn<ElectroBarrier>(at("electroBarrier", 2000, 2000));
    ASSERT_TRUE(spill && barrier);
    brain->displayObject->setPosition(1000, 1000);
    brain->body()->setLinearVelocity(0, 0);
    for (int i = 0; i < 60 && !brain->isOnToxicSpill; ++i) h.step();
    ASSERT_TRUE(brain->isOnToxicSpill);
    barrier->toggleBarrier();  // off
    barrier->lastToggle = gameClock.time() - barrier->rate;
    spill->lastDamageTime = gameClock.time() - spill->damageInterval - 1;
    brain->hp = 1;
    rec().clearEvents();

    h.step();
    ASSERT_TRUE(levelEnded);
    EXPECT_TRUE(h.logged("bad ending! D:"));
    EXPECT_FALSE(barrier->displayObject->isVisible());  // not switched on over the ending
    EXPECT_FALSE(rec().active(audioChannels.electro));
    EXPECT_EQ(starts(audioChannels.electro, "Electro_Barrier_01"), 0);
    h.step(10);
    EXPECT_FALSE(rec().active(audioChannels.electro));
}

TEST_F(HazardTest, CoilCapSitsByOrientationAndFlip) {
    arena();
    struct Case { const char* orientation; bool flipped; double dx, dy; };  // in units of w/2, h/2 beside +3/+10
    ActorRecord r = at("electroCoil", 800, 800);
    auto upright = spawn<ElectroCoil>(r);
    const double h1 = upright->displayObject->height();
    EXPECT_DOUBLE_EQ(upright->cap->x(), 803);
    EXPECT_DOUBLE_EQ(upright->cap->y(), 800 - h1 / 2 + 10);
    EXPECT_TRUE(tagsOf(*upright->displayObject)->isStatic);

    r = at("electroCoil", 1200, 800);
    r.flipped = true;
    auto flipped = spawn<ElectroCoil>(r);
    EXPECT_DOUBLE_EQ(flipped->cap->y(), 800 + h1 / 2 + 10);
    EXPECT_DOUBLE_EQ(flipped->displayObject->rotation(), 180);
    EXPECT_DOUBLE_EQ(flipped->cap->rotation(), 0);

    r = at("electroCoil", 1600, 800);
    r.orientation = "h";
    auto lying = spawn<ElectroCoil>(r);
    EXPECT_DOUBLE_EQ(lying->cap->x(), 1600 - lying->displayObject->width() / 2);
    EXPECT_DOUBLE_EQ(lying->cap->y(), 800);
    EXPECT_GT(lying->displayObject->width(), lying->displayObject->height());
}

TEST_F(HazardTest, BumperThrowsTheBrainBackFasterAndPulses) {
    LevelState& level = arena();
    auto bumper = spawn<Bumper>(at("bumper", 800, 800));
    ASSERT_TRUE(bumper);
    EXPECT_TRUE(tagsOf(*bumper->displayObject)->isStatic);
    sendBrain(800, 800, 37.25 + kBrainRadius + 20, 600);
    double fastest = 0;
    bool left = false;
    for (int i = 0; i < 10; ++i) {
        h.step();
        const eng::Point v = brain->body()->linearVelocity();
        if (v.x < 0) {
            left = true;
            fastest = std::max(fastest, -v.x);
        }
    }
    EXPECT_TRUE(left);
    EXPECT_GT(fastest, 600);  // bounce 1.5, less the brain's damping
    EXPECT_EQ(startsAnywhere("Bumper_Bounce"), 1);
    EXPECT_TRUE(h.logged("resetting bumper scale"));
    h.stepMillis(200);
    EXPECT_NEAR(bumper->displayObject->xScale(), 1, 1e-9);

    // A nameless body makes it pulse without a sound.
    auto ball = eng::display::newCircle(level.worldGroup, 800, 800 - 37.5 - 15, 10);
    eng::physics::BodyDef def;
    eng::physics::ShapeDef s;
    s.geometry = eng::physics::Circle{10};
    s.filter = enemyCollisionFilter;
    def.shapes.push_back(s);
    level.physics->addBody(*ball, def)->setLinearVelocity(0, 300);
    h.step(2);
    EXPECT_GT(bumper->displayObject->xScale(), 1);
    EXPECT_EQ(startsAnywhere("Bumper_Bounce"), 1);
}

// In a slot a little wider than the brain, between a post and a barricade, each
// bounce off the post is half as fast again: the brain never leaves a step
// faster than the physics' own cap (2 metres a step, 1500 points a second at
// the level's 25 points a metre), nor ends one inside the post.
TEST_F(HazardTest, BrainRattlingBesideABumperKeepsToTheSpeedCap) {
    arena();
    ASSERT_TRUE(spawn<Bumper>(at("bumper", 800, 800)));
    ActorRecord wall = at("iceBarricade", 800, 800 - 37.5 - 63 - 20);
    wall.orientation = "h";
    ASSERT_TRUE(spawn(wall));
    brain->displayObject->setPosition(800, 800 - 37.5 - 31.5);
    brain->body()->setLinearVelocity(40, 400);
    double fastest = 0, closest = 1e9;
    for (int i = 0; i < 90; ++i) {
        h.step();
        const eng::Point v = brain->body()->linearVelocity();
        fastest = std::max(fastest, std::hypot(v.x, v.y));
        closest = std::min(closest, std::hypot(brain->displayObject->x() - 800, brain->displayObject->y() - 800));
    }
    EXPECT_GT(fastest, 1000);  // it did rattle
    EXPECT_LE(fastest, 1500.01);
    EXPECT_GE(closest, 37.25);
}

TEST_F(HazardTest, BumperHitDuringItsPulseStartsAfresh) {
    arena();
    auto bumper = spawn<Bumper>(at("bumper", 800, 800));
    eng::physics::CollisionEvent e;
    e.phase = eng::physics::CollisionPhase::Began;
    e.object = bumper->displayObject;
    e.other = brain->displayObject;
    bumper->handleCollision(e);
    h.step(1);
    const double mid = bumper->displayObject->xScale();
    EXPECT_GT(mid, 1);
    bumper->handleCollision(e);
    EXPECT_DOUBLE_EQ(bumper->displayObject->xScale(), 1);
    h.stepMillis(50);
    EXPECT_NEAR(bumper->displayObject->xScale(), 1.2, 0.05);
    h.stepMillis(150);
    EXPECT_NEAR(bumper->displayObject->xScale(), 1, 1e-9);
}

}  // namespace
}  // namespace game::testing
