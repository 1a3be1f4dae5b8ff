// Floor zones: the ice sheet's and the toxic spill's body swaps (velocity
// kept, body restored), the spill's damage beat and sizzle, its bubbles, and
// the rule that no zone swaps while the brain is marked on either kind.
#include <cmath>

#include "game/worldObjects/iceSheet.h"
#include "game/worldObjects/toxicSpill.h"
#include "world_fixture.h"

namespace game::testing {
namespace {

using namespace game::worldObjects;

class FloorZoneTest : public WorldTest {
protected:
    template <class T>
    std::shared_ptr<T> zone(const char* type, double x, double y, double w, double hgt) {
        ActorRecord r = at(type, x, y);
        r.w = w;
        r.h = hgt;
        return spawn<T>(r);
    }
    /// Steps until `done` or `limit` frames.
    template <class F>
    int stepUntil(F done, int limit = 120) {
        int n = 0;
        while (!done() && n < limit) {
            h.step();
            ++n;
        }
        return n;
    }
    double friction() const { return brain->body()->b2()->GetFixtureList()->GetFriction(); }
    void expectNormalBody() const {
        eng::physics::Body* b = brain->body();
        ASSERT_NE(b, nullptr);
        EXPECT_NEAR(friction(), brain->physBody.friction, 1e-6);
        EXPECT_NEAR(b->linearDamping(), 3, 1e-6);
        EXPECT_NEAR(b->angularDamping(), 3, 1e-6);
        EXPECT_TRUE(b->isBullet());
    }
};

TEST_F(FloorZoneTest, SwapsKeepTheBrainsMotionAndRevertsRestoreItsBody) {
    arena();
    struct Case { const char* type; double linear, angular; bool* mark; };
    const Case cases[] = {{"iceSheet", 1, 1, &brain->isOnIce}, {"toxicSpill", 2.5, 1, &brain->isOnToxicSpill}};
    double y = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        zone<FloorZone>(c.type, 1000, y, 200, 200);
        brain->displayObject->setPosition(850, y);
        brain->body()->setLinearVelocity(900, 60);
        stepUntil([&] { return *c.mark; });
        ASSERT_TRUE(*c.mark);
        // Rebuilt in the frame's update with the zone's body, then one step
        // of its damping on the kept velocity: same direction, unbroken.
        ASSERT_TRUE(brain->savedVelocity);
        eng::physics::Body* b = brain->body();
        EXPECT_NEAR(friction(), 0, 1e-9);
        EXPECT_NEAR(b->linearDamping(), c.linear, 1e-6);
        EXPECT_NEAR(b->angularDamping(), c.angular, 1e-6);
        EXPECT_TRUE(b->isBullet());
        const eng::Point v = b->linearVelocity();
        const double keep = 1 / (1 + c.linear / 30);
        EXPECT_NEAR(v.x, brain->savedVelocity->x * keep, 0.05);
        EXPECT_NEAR(v.y, brain->savedVelocity->y * keep, 0.05);
        EXPECT_GT(brain->savedVelocity->x, 700);

        // Slides out of the far side; the revert carries the motion on.
        stepUntil([&] { return !*c.mark && std::abs(brain->body()->linearDamping() - 3) < 1e-6; }, 200);
        EXPECT_FALSE(*c.mark);
        expectNormalBody();
        EXPECT_GT(brain->displayObject->x(), 1100);
        EXPECT_GT(brain->body()->linearVelocity().x, 0);
        y += 600;
    }
}

TEST_F(FloorZoneTest, SpillBurnsOnItsBeatWithASizzleAndStopsAtOnceWhenLeft) {
    LevelState& level = arena();
    auto spill = zone<ToxicSpill>("toxicSpill", 1000, 1000, 300, 300);
    brain->displayObject->setPosition(1000, 1000);
    brain->body()->setLinearVelocity(0, 0);
    stepUntil([&] { return brain->isOnToxicSpill; });
    ASSERT_TRUE(brain->isOnToxicSpill);

    std::vector<double> ticks;
    double hp = brain->hp;
    const double until = gameClock.time() + 2600;
    while (gameClock.time() < until) {
        h.step();
        if (brain->hp < hp) {
            EXPECT_DOUBLE_EQ(hp - brain->hp, 5);
            ticks.push_back(gameClock.time());
            hp = brain->hp;
        }
        if (ticks.size() == 2) {
            // A pause holds the beat: the clock stands.
            pauseLevel(level, false);
            h.step(60);
            EXPECT_DOUBLE_EQ(brain->hp, hp);
            resumeLevel(level);
            ticks.push_back(-1);
        }
    }
    std::erase(ticks, -1.0);
    ASSERT_GE(ticks.size(), 4u);
    EXPECT_GT(ticks[0], 500);
    for (size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_GT(ticks[i] - ticks[i - 1], 500);
        EXPECT_LE(ticks[i] - ticks[i - 1], 500 + 1000.0 / 30 + 1e-6);
    }
    EXPECT_EQ(starts(audioChannels.toxic, "Toxic_Sizzle"), static_cast<int>(ticks.size()));

    // Leaving: the burning and the sizzle end in the contact report; the
    // body comes back at the next update.
    brain->displayObject->setPosition(1400, 1000);
    h.step();
    EXPECT_FALSE(brain->isOnToxicSpill);
    EXPECT_TRUE(spill->readyToRevertPhysics);
    EXPECT_FALSE(rec().active(audioChannels.toxic));
    EXPECT_NEAR(friction(), 0, 1e-9);
    h.step();
    expectNormalBody();
    hp = brain->hp;
    h.stepMillis(1500);
    EXPECT_DOUBLE_EQ(brain->hp, hp);
}

TEST_F(FloorZoneTest, NoSwapWhileMarkedOnTheOtherKind) {
    arena();
    zone<IceSheet>("iceSheet", 1000, 1000, 600, 600);
    zone<ToxicSpill>("toxicSpill", 1000, 1000, 100, 100);
    brain->displayObject->setPosition(1200, 1000);
    brain->body()->setLinearVelocity(0, 0);
    stepUntil([&] { return brain->isOnIce; });
    ASSERT_TRUE(brain->isOnIce);
    const double hp = brain->hp;

    // Into the spill while on ice: no swap, no burning.
    brain->displayObject->setPosition(1000, 1000);
    h.step(40);
    EXPECT_FALSE(brain->isOnToxicSpill);
    EXPECT_DOUBLE_EQ(brain->hp, hp);
    EXPECT_NEAR(friction(), 0, 1e-9);

    // Out of the spill, still on the ice: the spill's revert restores the
    // normal body, and the ice, still marked, does not swap again.
    brain->displayObject->setPosition(1200, 1000);
    h.step(5);
    EXPECT_TRUE(brain->isOnIce);
    expectNormalBody();
}

TEST_F(FloorZoneTest, OutOfOneOfTwoOverlappingZonesTheBrainIsOnNeitherUntilItEntersAgain) {
    arena();
    struct Case { const char* type; bool* mark; };
    const Case cases[] = {{"iceSheet", &brain->isOnIce}, {"toxicSpill", &brain->isOnToxicSpill}};
    double y = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        zone<FloorZone>(c.type, 1000, y, 200, 200);
        zone<FloorZone>(c.type, 1150, y, 200, 200);
        brain->displayObject->setPosition(950, y);
        brain->body()->setLinearVelocity(0, 0);
        stepUntil([&] { return *c.mark; });
        ASSERT_TRUE(*c.mark);
        brain->displayObject->setPosition(1075, y);  // over both
        h.step(10);
        // Off the first: its revert's new body, already over the second,
        // is no new entry there.
        brain->displayObject->setPosition(1200, y);
        const double hp = brain->hp;
        h.stepMillis(1500);
        EXPECT_FALSE(*c.mark);
        expectNormalBody();
        EXPECT_DOUBLE_EQ(brain->hp, hp);
        // Out and back in: on it again.
        brain->displayObject->setPosition(1400, y);
        h.step(3);
        brain->displayObject->setPosition(1200, y);
        stepUntil([&] { return *c.mark; });
        EXPECT_TRUE(*c.mark);
        y += 600;
    }
}

TEST_F(FloorZoneTest, ABrainThatGrazesAZoneForOneStepIsOffItOnceItsBodyIsRebuilt) {
    // Flung up and to the right past the zone's top-left corner, 27 points
    // off it: the brain (radius 29) overlaps it at the end of one step only.
    // Its began arrives after it has left, and the rebuilt body lies outside.
    for (const char* type : {"iceSheet", "toxicSpill"}) {
        SCOPED_TRACE(type);
        leave();
        arena();
        const bool* mark = std::string(type) == "iceSheet" ? &brain->isOnIce : &brain->isOnToxicSpill;
        zone<FloorZone>(type, 1000, 1100, 200, 200);  // top-left corner (900, 1000)
        const double off = 27 / std::sqrt(2.0), perAxis = 1200 / std::sqrt(2.0);
        const double firstStep = perAxis / (1 + kBrainLinearDamping / 30) / 30;
        brain->displayObject->setPosition(900 - off - firstStep, 1000 - off + firstStep);
        brain->body()->setLinearVelocity(perAxis, -perAxis);
        const double hp = brain->hp;
        rec().clearEvents();
        h.step(60);
        EXPECT_TRUE(brain->savedVelocity);  // the zone did see the graze
        EXPECT_FALSE(*mark);
        expectNormalBody();
        EXPECT_DOUBLE_EQ(brain->hp, hp);
        EXPECT_EQ(starts(audioChannels.toxic, "Toxic_Sizzle"), 0);
    }
}

TEST_F(FloorZoneTest, SpillsBubbleOnTheirOwnBeatOnlyWhileTheBrainIsOffThem) {
    LevelState& level = arena();
    zone<ToxicSpill>("toxicSpill", 1500, 1500, 100, 100);
    h.stepMillis(30500);
    const int bubbles = starts(audioChannels.toxic, "Toxic_Bubble");
    EXPECT_GE(bubbles, 1);
    EXPECT_LE(bubbles, 10);
    EXPECT_EQ(startsAnywhere("Toxic_Bubble"), bubbles);  // channel 3 only

    // Paused, nothing rolls.
    pauseLevel(level, false);
    rec().clearEvents();
    h.stepMillis(30000);
    EXPECT_EQ(startsAnywhere("Toxic_Bubble"), 0);
    resumeLevel(level);

    // On the spill, none either.
    brain->displayObject->setPosition(1500, 1500);
    brain->body()->setLinearVelocity(0, 0);
    stepUntil([&] { return brain->isOnToxicSpill; });
    rec().clearEvents();
    h.stepMillis(15000);
    EXPECT_EQ(startsAnywhere("Toxic_Bubble"), 0);
}

TEST_F(FloorZoneTest, ZonesLeaveZombiesAndDebrisAlone) {
    LevelState& level = arena();
    zone<IceSheet>("iceSheet", 1000, 1000, 300, 300);
    auto other = eng::display::newCircle(level.worldGroup, 900, 1000, 10);
    other->name = "zombie";
    eng::physics::BodyDef def;
    eng::physics::ShapeDef s;
    s.geometry = eng::physics::Circle{10};
    s.filter = enemyCollisionFilter;
    def.shapes.push_back(s);
    level.physics->addBody(*other, def)->setLinearVelocity(100, 0);
    h.step(10);
    EXPECT_FALSE(brain->isOnIce);
    EXPECT_FALSE(brain->savedVelocity);
}

}  // namespace
}  // namespace game::testing

