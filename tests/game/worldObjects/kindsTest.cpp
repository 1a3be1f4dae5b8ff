// Every kind through the level loader: names, flags, orientations, the lamp
// post's light; and the ending silencing every actor.
#include <map>

#include "game/worldObjects/breakableProp.h"
#include "game/worldObjects/lampPost.h"
#include "worldFixture.h"

namespace game::testing {
namespace {

// Inherits everything from the fixture, so each test starts with the kinds registered and sounds
// loaded, and ends with the level left and audio shut down.
class KindsTest : public WorldTest {};

TEST_F(KindsTest, TheLoaderMakesEveryKindByItsRecordType) {
    LevelState& level = open(2, 2);
    // The saw without a path and the unknown type are skipped.
    ASSERT_EQ(worldActors.size(), 24u);
    // Keyed by display name, so two actors sharing a name would leave one entry. With 24 actors
    // and 24 distinct names looked up below, finding each one also proves there are no duplicates
    // and no extra kinds.
    std::map<std::string, const WorldActor*> byName;
    for (const WorldActorPtr& a : worldActors) byName[a->displayObject->name] = a.get();

    // The star column is canHaveStar, the right to hide a star; which actors really got one is
    // hasStar, counted further down.
    struct Case { const char* display; const char* controller; bool isStatic; bool star; };
    const Case cases[] = {
        {"beaker", "beakerController", true, true}, {"chemBarrel", "chemBarrelController", false, true},
        {"crate", "crateController", true, true}, {"forklift", "forkliftController", true, true},
        {"iceCreamCone", "iceCreamConeController", true, true},
        {"iceCreamGallons", "iceCreamGallonsController", true, true}, {"iceCube", "iceCubeController", true, true},
        {"snowZombie", "snowZombieController", true, true}, {"testTube", "testTubeController", true, true},
        {"trafficCone", "trafficConeController", false, true}, {"trashcan", "trashcanController", false, true},
        {"woodBarricade", "woodBarricadeController", true, true}, {"woodPlanks", "woodPlanksController", true, true},
        {"concreteBarricade", "concreteBarricadeController", true, false},
        {"iceBarricade", "iceBarricadeController", true, false}, {"logBarricade", "logBarricadeController", true, false},
        {"railing", "railingController", true, false}, {"lampPost", "lampPostController", true, false},
        {"bumper", "bumperController", true, false}, {"saw", "sawController", false, false},
        {"electroBarrier", "electroBarrierController", true, false}, {"electroCoil", "electroCoilController", true, false},
        {"iceSheet", "iceSheetController", true, false}, {"toxicSpill", "toxicSpillController", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        // Has to abort the test before the lookup below: operator[] would insert a null pointer
        // for a missing name, and the next line would dereference it.
        ASSERT_TRUE(byName.count(c.display));
        const WorldActor& a = *byName[c.display];
        EXPECT_EQ(a.name, c.controller);
        ASSERT_NE(tagsOf(*a.displayObject), nullptr);
        EXPECT_EQ(tagsOf(*a.displayObject)->isStatic, c.isStatic);
        EXPECT_EQ(a.canHaveStar, c.star);
        EXPECT_NE(eng::physics::bodyOf(*a.displayObject), nullptr);
    }
    // Three of the thirteen props hold the level's stars.
    int stars = 0;
    // A bool adds 0 or 1, so the sum is the number of star holders.
    for (const WorldActorPtr& a : worldActors) stars += a->hasStar;
    EXPECT_EQ(stars, 3);

    // Positions are halved by the loader; orientations pick the frames.
    EXPECT_DOUBLE_EQ(byName["crate"]->displayObject->x(), 400);
    // These pairs are compared exactly, unlike the EXPECT_DOUBLE_EQ checks around them, which
    // allow a few units of rounding.
    const auto size = [&](const char* n) { return std::pair{byName[n]->displayObject->width(), byName[n]->displayObject->height()}; };
    EXPECT_EQ(size("concreteBarricade"), (std::pair{61.0, 29.0}));  // no orientation: "h"
    EXPECT_EQ(size("iceBarricade"), (std::pair{57.0, 89.0}));
    EXPECT_EQ(size("logBarricade"), (std::pair{57.0, 89.0}));      // any value but "h"
    EXPECT_EQ(size("railing"), (std::pair{68.0, 30.0}));
    // Upright planks are drawn at 0.75, their box made after the scaling.
    EXPECT_DOUBLE_EQ(byName["woodPlanks"]->displayObject->xScale(), 0.75);
    // An ice cube's orientation is ignored; a flipped beaker is mirrored.
    EXPECT_DOUBLE_EQ(byName["iceCube"]->displayObject->xScale(), 1);
    EXPECT_DOUBLE_EQ(byName["beaker"]->displayObject->xScale(), -1);
    (void)level;
}

TEST_F(KindsTest, LampPostLightLiesAtItsFootBeneathThePlayfield) {
    LevelState& level = arena();
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        ActorRecord r = at("lampPost", 600, 600);
        r.flipped = flipped;
        auto post = spawn<worldObjects::LampPost>(r);
        // spawn returns null both when the factory makes nothing and when the actor is not a
        // LampPost, so this stops before the dereference.
        ASSERT_TRUE(post);
        const auto& light = *post->light;
        EXPECT_EQ(light.parent(), level.backgroundGroup);
        EXPECT_EQ(eng::physics::bodyOf(light), nullptr);
        // The light sits a quarter of its width to one side: 80 units wide, it would be centred at
        // 580 unflipped and at 620 flipped.
        EXPECT_DOUBLE_EQ(light.x(), 600 + (flipped ? 1 : -1) * light.width() / 4);
        // The post is centred at y 600 and y grows downwards, so half its height further down is
        // the foot.
        EXPECT_DOUBLE_EQ(light.y(), 600 + post->displayObject->height() / 2);
        EXPECT_DOUBLE_EQ(light.xScale(), flipped ? -1 : 1);
        EXPECT_DOUBLE_EQ(post->displayObject->xScale(), flipped ? -1 : 1);
    }
}

TEST_F(KindsTest, BrainHittingFixedSceneryShakesRidersOff) {
    LevelState& level = arena();
    auto rider = std::make_shared<FakeZombie>();
    rider->latchedOn = true;
    // The rider stands at (0, 0), far from the railing, so it can only be shaken off through the
    // brain's hit, not by touching anything itself.
    rider->displayObject = eng::display::newCircle(level.worldGroup, 0, 0, 5);
    zombies.push_back(rider);
    auto railing = spawn(at("railing", 800, 800));
    // 34 is half of the railing's 68 width. Taking 2 off the gap puts the brain's right edge at
    // 768, two units inside the railing's left edge at 766, so they are in contact from the first
    // step.
    sendBrain(800, 800, 34 + kBrainRadius - 2, 200);
    h.step(2);
    EXPECT_EQ(rider->unlatched, 1);
    EXPECT_DOUBLE_EQ(rider->immunity, 200);
    // The railing must survive the hit with its body in place, unlike a breakable prop.
    EXPECT_NE(eng::physics::bodyOf(*railing->displayObject), nullptr);
}

TEST_F(KindsTest, AfterTheEndingNoActorReacts) {
    arena();
    auto crate = spawn<worldObjects::BreakableProp>(at("crate", 800, 800));
    auto bumper = spawn(at("bumper", 1200, 800));
    // Stands in for the ending by calling removeCollision directly. Both actors must be spawned
    // before this loop, since it reaches only what is in worldActors by now.
    for (const WorldActorPtr& a : worldActors) a->removeCollision();
    sendBrain(800, 800, 20 + kBrainRadius, 300);
    h.step(3);
    EXPECT_FALSE(crate->isBreaking || crate->isBroken);
    sendBrain(1200, 800, 37.25 + kBrainRadius, 300);
    h.step(3);
    // An untouched scale is the sign that the bumper did not react to the brain.
    EXPECT_DOUBLE_EQ(bumper->displayObject->xScale(), 1);
}

}  // namespace
}  // namespace game::testing
