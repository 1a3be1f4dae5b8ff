// Power: what putting a hat on does to the level's fresh brain.

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <memory>

#include "engine/physics/body.h"
#include "engine/physics/world.h"
#include "engine/testing/harness.h"
#include "game/catalogues/hatDB.h"
#include "game/core/globals.h"
#include "game/level/brain.h"
#include "game/level/levelScene.h"

namespace game {
namespace {

/// A level visit reduced to what the brain needs: its groups and a paused
/// physics world, as while a level loads.
class PowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedData = SaveRecord{};
        hatDB.initialize();
    }
    void TearDown() override {
        brain.reset();
        level.reset();
        savedData = SaveRecord{};
    }

    /// A fresh attempt wearing `hatId`, as the loader makes it.
    Brain& wear(int hatId) {
        brain.reset();
        level.reset();
        level = std::make_unique<LevelState>();
        eng::physics::WorldSettings ws;
        ws.gravityY = 0;
        ws.pointsPerMetre = kLevelPointsPerMetre;
        level->physics = std::make_unique<eng::physics::World>(ws);
        level->physics->start();
        level->physics->pause();
        brain = Brain::create(*level, 160, 240);
        brain->stackParts();
        savedData.hatEquipped = hatId;
        brain->setAccessory(hatId);
        return *brain;
    }

    eng::testing::Harness h;
    std::unique_ptr<LevelState> level;
};

struct Figures {
    int hat;
    int bonus;  ///< owned bonus id, 0 for none
    double radius, scale, hp, sling, sight;
    double bounce, density, friction, linDamp, angDamp;  ///< Box2D keeps these as floats
};

// The brain after the hat is on. hpMax always equals hp at this point.
const Figures kFigures[] = {
    {37, 0, 29, 0.85, 300, 1, 1, 1, 1.5, 0.1, 2, 3},       // No Hat: nothing applied
    {8, 0, 29, 0.85, 300, 1, 1, 1, 1.5, 0.1, 2, 3},        // cosmetic
    {2, 0, 29, 0.85, 300, 1, 0.75, 1, 1.5, 0.1, 2, 3},     // Ninja Mask
    {3, 0, 29, 0.85, 300, 1, 1.8, 1, 1.5, 0.1, 2, 3},      // Bacon Toupee
    {4, 0, 29, 0.85, 300, 1.8, 1, 1, 1.5, 0.1, 2, 3},      // Coffee Cup
    {5, 0, 29, 0.85, 350, 1, 1, 1, 1.5, 0.1, 2, 3},        // Football Helmet
    {5, 2, 29, 0.85, 450, 1, 1, 1, 1.5, 0.1, 2, 3},        //   with Brain Surgery
    {7, 0, 14.5, 0.425, 300, 1, 1, 1, 1.5, 0.1, 2, 3},     // Thimble
    {12, 0, 29, 0.85, 300, 1, 1, 1, 2, 0, 1, 1},           // Space Helmet: a friction of 0 is applied
    {14, 0, 29, 0.85, 300, 1, 1, 1.8, 2, 0.1, 2, 3},       // 8-Bit Hat
    {16, 0, 29, 0.85, 300, 1, 1, 2.2, 1.5, 0.1, 2, 3},     // Pool Float
    {17, 0, 29, 0.85, 200, 1, 1, 1, 1.5, 0.1, 2, 3},       // Chef Hat
    {17, 2, 29, 0.85, 300, 1, 1, 1, 1.5, 0.1, 2, 3},       //   with Brain Surgery
    {17, 4, 29, 0.85, 250, 1, 1, 1, 1.5, 0.1, 2, 3},       //   with Vitamin
    {18, 0, 34.8, 1.02, 300, 1.2, 1, 1, 1.5, 0.1, 2, 3},   // Big Burger
    {21, 0, 29, 0.85, 300, 5, 1, 1, 1.5, 0.1, 2, 3},       // Rocket Pack
};

TEST_F(PowerTest, HatsAgainstTheBrainsFigures) {
    for (const Figures& f : kFigures) {
        SCOPED_TRACE("hat " + std::to_string(f.hat) + " bonus " + std::to_string(f.bonus));
        savedData = SaveRecord{};
        if (f.bonus) *savedData.bonusSlot(f.bonus) = 1;
        Brain& b = wear(f.hat);

        EXPECT_DOUBLE_EQ(b.physBody.radius, f.radius);
        EXPECT_DOUBLE_EQ(b.sizeMod, f.radius / 29);
        EXPECT_DOUBLE_EQ(b.displayObject->xScale(), f.scale);
        EXPECT_DOUBLE_EQ(b.displayObject->yScale(), f.scale);
        EXPECT_DOUBLE_EQ(b.hp, f.hp);
        EXPECT_DOUBLE_EQ(b.hpMax, f.hp);
        EXPECT_DOUBLE_EQ(b.slingPower, f.sling);
        EXPECT_DOUBLE_EQ(std::max(b.slingPower * kFlingFactor, kMinFlingFactor), 1.5 * f.sling);
        EXPECT_DOUBLE_EQ(b.zombieSightRadiusMod, f.sight);
        EXPECT_FALSE(b.movementControlLimited);  // the Rocket Pack's false changes nothing

        eng::physics::Body* body = b.body();
        ASSERT_NE(body, nullptr);
        EXPECT_FLOAT_EQ(float(body->linearDamping()), float(f.linDamp));
        EXPECT_FLOAT_EQ(float(body->angularDamping()), float(f.angDamp));
        // The rebuilt body keeps continuous collision and the brain's filter.
        EXPECT_TRUE(body->isBullet());
        const b2Fixture* fixture = body->b2()->GetFixtureList();
        ASSERT_NE(fixture, nullptr);
        EXPECT_EQ(fixture->GetNext(), nullptr);
        EXPECT_FLOAT_EQ(fixture->GetDensity(), float(f.density));
        EXPECT_FLOAT_EQ(fixture->GetFriction(), float(f.friction));
        EXPECT_FLOAT_EQ(fixture->GetRestitution(), float(f.bounce));
        EXPECT_NEAR(fixture->GetShape()->m_radius * kLevelPointsPerMetre, f.radius, 1e-4);
        EXPECT_EQ(fixture->GetFilterData().categoryBits, 2);
        EXPECT_EQ(fixture->GetFilterData().maskBits, 13);
        EXPECT_EQ(body->type(), eng::physics::BodyType::Dynamic);
    }
}

TEST_F(PowerTest, InitializeLogsAndStatsNeverAccumulate) {
    h.runtime().console().clear();
    // The one Thimble power is applied to every attempt's fresh brain.
    wear(hatIds::thimble);
    wear(hatIds::thimble);
    Brain& b = wear(hatIds::thimble);
    EXPECT_DOUBLE_EQ(b.physBody.radius, 14.5);
    EXPECT_DOUBLE_EQ(b.displayObject->xScale(), 0.425);
    EXPECT_TRUE(h.logged("Power successfully initialized"));
    EXPECT_TRUE(h.logged("equipped hat #7 (Thimble)"));

    h.clearLines();
    wear(hatIds::noHat);
    EXPECT_FALSE(h.logged("Power successfully initialized"));
    EXPECT_DOUBLE_EQ(brain->physBody.radius, 29);
}

TEST_F(PowerTest, StatsThatLeaveTheBodyAloneDoNotRebuildIt) {
    Brain& b = wear(hatIds::noHat);
    const uint64_t before = b.body()->id();
    for (int hat : {2, 3, 4, 5, 17, 21}) {
        ASSERT_TRUE(hatDB.get(hat)->power);
        EXPECT_FALSE(hatDB.get(hat)->power->changesBody()) << hat;
        b.applyPower(*hatDB.get(hat)->power);
        EXPECT_EQ(b.body()->id(), before) << hat;
    }
    // A size on its own rebuilds it with the new radius.
    b.applyPower(*hatDB.get(hatIds::thimble)->power);
    EXPECT_NE(b.body()->id(), before);
}

TEST_F(PowerTest, RebuildKeepsTheDampingsTheHatDoesNotSet) {
    Brain& b = wear(hatIds::noHat);
    b.body()->setLinearDamping(4);
    b.body()->setAngularDamping(5);
    b.applyPower(*hatDB.get(16)->power);  // Pool Float: bounce only
    EXPECT_FLOAT_EQ(float(b.body()->linearDamping()), 4);
    EXPECT_FLOAT_EQ(float(b.body()->angularDamping()), 5);
    EXPECT_TRUE(b.body()->isBullet());
}

TEST_F(PowerTest, MissingHooksDoNothing) {
    auto p = Power::create(99);
    ASSERT_TRUE(p->events.zombieDeath && p->events.levelEnd && p->events.brainCollision && p->recurring);
    p->events.levelEnd();
    p->recurring();
    Brain& b = wear(hatIds::noHat);
    EXPECT_TRUE(b.applyPower(*p));
    EXPECT_DOUBLE_EQ(b.hp, 300);
}

} // namespace
} // namespace game
