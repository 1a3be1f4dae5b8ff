// Breakable props: breaking speeds, the two-step break (no body made in the
// contact report), debris counts and mulch, stars, sounds and mirroring.
#include <cmath>

#include "game/level/levelEnding.h"
#include "game/worldObjects/breakableProp.h"
#include "worldFixture.h"

namespace game::testing {
namespace {

using worldObjects::BreakableProp;

class BreakablePropTest : public WorldTest {
protected:
    /// Sends the brain into the prop from its left, overlapping it by 2 points.
    void hit(const BreakableProp& prop, double speed) {
        const auto& o = *prop.displayObject;
        const double halfWidth = prop.recipe().circleBody ? 20 : o.width() * std::abs(o.xScale()) / 2;
        sendBrain(o.x(), o.y(), kBrainRadius + halfWidth - 2, speed);
    }
};

struct BreakCase {
    const char* type;
    double breakSpeed;  ///< 0: any touch
    bool leavesBase;    ///< a base piece in debris at once
    size_t pieces;      ///< entries a break adds to debris
    double mulch;
};

TEST_F(BreakablePropTest, EachKindBreaksOnlyAboveItsSpeedIntoItsPieces) {
    LevelState& level = arena();
    const BreakCase cases[] = {
        {"beaker", 400, true, 4, 4},       {"chemBarrel", 400, true, 1, 3},    {"crate", 0, true, 4, 6},
        {"forklift", 500, true, 3, 3},     {"iceCreamCone", 400, false, 9, 5.25},
        {"iceCreamGallon", 100, false, 8, 3}, {"iceCube", 500, false, 11, 7.25}, {"snowZombie", 500, false, 11, 5},
        {"testTube", 500, true, 5, 5},     {"trafficCone", 0, true, 1, 2},     {"trashCan", 0, true, 4, 8},
        {"woodBarricade", 400, true, 3, 3}, {"woodPlanks", 500, false, 5, 5},
    };
    int spot = 0;
    for (const BreakCase& c : cases) {
        // At exactly the limit a prop stays whole; a point above, it breaks.
        std::vector<double> speeds{c.breakSpeed + 1};
        if (c.breakSpeed > 0) speeds.insert(speeds.begin(), c.breakSpeed);
        else speeds.insert(speeds.begin(), 30);  // the slightest touch
        for (double speed : speeds) {
            const bool breaks = c.breakSpeed == 0 || speed > c.breakSpeed;
            SCOPED_TRACE(std::string(c.type) + " at " + std::to_string(speed));
            const double x = 300 + (spot % 4) * 600, y = 250 + (spot / 4) * 400;
            ++spot;
            auto prop = spawn<BreakableProp>(at(c.type, x, y));
            ASSERT_TRUE(prop);
            EXPECT_TRUE(prop->canHaveStar);
            eng::ObjectPtr intact = prop->displayObject;
            const size_t before = debris.size();
            const int bodies = level.physics->bodyCount();

            hit(*prop, speed);
            h.step();
            if (!breaks) {
                EXPECT_FALSE(prop->isBreaking);
                EXPECT_FALSE(intact->removed());
                EXPECT_EQ(debris.size(), before);
                h.step();
                EXPECT_FALSE(prop->isBroken);
                continue;
            }
            // The contact report only swapped images: no body was made.
            ASSERT_TRUE(prop->isBreaking);
            EXPECT_FALSE(prop->isBroken);
            EXPECT_TRUE(intact->removed());
            EXPECT_EQ(eng::physics::bodyOf(*prop->displayObject), nullptr);
            EXPECT_EQ(level.physics->bodyCount(), bodies - 1);
            EXPECT_EQ(debris.size(), before + (c.leavesBase ? 1 : 0));

            // The next frame makes every piece's body.
            h.step();
            EXPECT_FALSE(prop->isBreaking);
            EXPECT_TRUE(prop->isBroken);
            ASSERT_EQ(debris.size(), before + c.pieces);
            EXPECT_DOUBLE_EQ(mulchOf(before), c.mulch);
            for (size_t i = before; i < debris.size(); ++i) {
                const auto& piece = *debris[i].displayObject;
                b2Fixture* f = fixtureOf(piece);
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(f->GetFilterData().categoryBits, 16);
                EXPECT_EQ(f->GetFilterData().maskBits, 1);
                EXPECT_EQ(f->GetBody()->GetType(), b2_dynamicBody);
                ASSERT_NE(tagsOf(piece), nullptr);
                EXPECT_FALSE(tagsOf(piece)->isStatic);
                EXPECT_TRUE(piece.name.empty());  // saws push pieces silently
            }
            // A broken prop breaks no more.
            hit(*prop, 900);
            h.step(2);
            EXPECT_EQ(debris.size(), before + c.pieces);
        }
    }
}

TEST_F(BreakablePropTest, OnlyTheBrainBreaksAProp) {
    LevelState& level = arena();
    auto crate = spawn<BreakableProp>(at("crate", 600, 600));
    // A zombie rams it.
    auto zombie = eng::display::newCircle(level.worldGroup, 600 - 40, 600, 10);
    zombie->name = "zombie";
    eng::physics::BodyDef def;
    eng::physics::ShapeDef s;
    s.geometry = eng::physics::Circle{10};
    s.filter = enemyCollisionFilter;
    def.shapes.push_back(s);
    level.physics->addBody(*zombie, def)->setLinearVelocity(900, 0);
    h.step(5);
    EXPECT_FALSE(crate->isBreaking || crate->isBroken);
    // Debris of a trash can broken beside it is thrown against it.
    auto trash = spawn<BreakableProp>(at("trashCan", 500, 600));
    sendBrain(500, 600, -47, -800);
    h.step(30);
    EXPECT_TRUE(trash->isBroken);
    EXPECT_FALSE(crate->isBreaking || crate->isBroken);
}

TEST_F(BreakablePropTest, StarIsFoundTheFrameAfterTheHitWhereThePropStood) {
    LevelState& level = arena();
    for (const char* type : {"crate", "iceCreamGallon"}) {
        SCOPED_TRACE(type);
        const int found = starsDiscovered;
        auto prop = spawn<BreakableProp>(at(type, 800, 800 + found * 300));
        prop->hasStar = true;
        const double x = prop->displayObject->x(), y = prop->displayObject->y();
        hit(*prop, 600);
        h.step();
        const Camera seen = camera;  // the camera moves after the actors' updates
        ASSERT_TRUE(prop->isBreaking);
        EXPECT_EQ(starsDiscovered, found);
        h.clearLines();
        h.step();
        EXPECT_EQ(starsDiscovered, found + 1);
        EXPECT_TRUE(h.logged("discovered star"));
        EXPECT_FALSE(h.logged("ONE OF THE THINGS WAS NIL"));
        // The star starts from the prop's place, on screen.
        auto star = level.uiGroup->child(level.uiGroup->numChildren() - 1);
        EXPECT_NEAR(star->x(), x + seen.x, 1e-9);
        EXPECT_NEAR(star->y(), y + seen.y, 1e-9);
    }
}

TEST_F(BreakablePropTest, CrateIsHeldInTheBreakingStateThroughAPause) {
    LevelState& level = arena();
    auto crate = spawn<BreakableProp>(at("crate", 600, 600));
    crate->hasStar = true;
    hit(*crate, 300);
    h.step();
    ASSERT_TRUE(crate->isBreaking);
    pauseLevel(level, false);
    h.step(20);
    EXPECT_TRUE(crate->isBreaking);
    EXPECT_EQ(starsDiscovered, 0);
    resumeLevel(level);
    h.step();
    EXPECT_TRUE(crate->isBroken);
    EXPECT_EQ(starsDiscovered, 1);
}

TEST_F(BreakablePropTest, BreakingSoundsPlayOnTheirChannels) {
    arena();
    struct Case { const char* type; const char* sound; bool ownChannel; };
    const Case cases[] = {{"crate", "Wood_0", true}, {"trashCan", "Metal_Trash_0", false}, {"beaker", "Glass_0", false},
                          {"trafficCone", "Wood_01", false}, {"iceCreamGallon", "Snow_Poof", false}};
    double y = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        rec().clearEvents();
        auto prop = spawn<BreakableProp>(at(c.type, 600, y));
        y += 300;
        hit(*prop, 700);
        h.step();
        int channel = 0;
        EXPECT_EQ(startsAnywhere(c.sound, &channel), 1);
        if (c.ownChannel) EXPECT_EQ(channel, audioChannels.foreground);
        else EXPECT_GT(channel, kReservedChannels);
    }
    // The cone plays snow and wood together (once the free channels are free again).
    h.stepMillis(5000);
    rec().clearEvents();
    auto cone = spawn<BreakableProp>(at("iceCreamCone", 1200, 300));
    hit(*cone, 700);
    h.step();
    EXPECT_EQ(startsAnywhere("Snow_Poof"), 1);
    EXPECT_EQ(startsAnywhere("Wood_0"), 1);
}

TEST_F(BreakablePropTest, FlippedPropsMirrorTheirExtraPiecesOnly) {
    arena();
    ActorRecord r = at("beaker", 600, 600);
    r.flipped = true;
    auto beaker = spawn<BreakableProp>(r);
    EXPECT_DOUBLE_EQ(beaker->displayObject->xScale(), -1);
    const size_t before = debris.size();
    hit(*beaker, 500);
    h.step(2);
    ASSERT_EQ(debris.size(), before + 4);
    EXPECT_DOUBLE_EQ(debris[before].displayObject->xScale(), 1);  // the base piece
    for (size_t i = before + 1; i < debris.size(); ++i) EXPECT_DOUBLE_EQ(debris[i].displayObject->xScale(), -1);

    // A flipped snow figure mirrors its parts; its snow keeps its random size.
    r = at("snowZombie", 1200, 600);
    r.flipped = true;
    auto figure = spawn<BreakableProp>(r);
    const size_t start = debris.size();
    hit(*figure, 600);
    h.step(2);
    ASSERT_EQ(debris.size(), start + 11);
    for (size_t i = start; i < start + 3; ++i) EXPECT_DOUBLE_EQ(debris[i].displayObject->xScale(), -1);
    for (size_t i = start + 3; i < debris.size(); ++i) {
        const auto& snow = *debris[i].displayObject;
        EXPECT_GE(snow.xScale(), 0.5);
        EXPECT_LE(snow.xScale(), 1.5);
        EXPECT_DOUBLE_EQ(snow.xScale(), snow.yScale());
    }
}

TEST_F(BreakablePropTest, PiecesAreThrownAgainstTheReboundingBrain) {
    arena();
    auto crate = spawn<BreakableProp>(at("crate", 600, 600));
    const size_t before = debris.size();
    // The pieces' push is -0.02 of the velocity sampled in the frame after
    // the hit, when the brain already bounces back: they fly on to the right.
    hit(*crate, 800);
    h.step(2);
    ASSERT_EQ(debris.size(), before + 4);
    for (size_t i = before; i < debris.size(); ++i) {
        eng::physics::Body* b = eng::physics::bodyOf(*debris[i].displayObject);
        ASSERT_NE(b, nullptr);
        EXPECT_GT(b->linearVelocity().x, 0);
    }
}

}  // namespace
}  // namespace game::testing
