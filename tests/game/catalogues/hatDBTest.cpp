// The hat catalogue's records: the data the Lab, the notifications, the brain
// and the Random Hat bonus read.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/catalogues/hatDB.h"

namespace game {
namespace {

// The catalogue is a global that other tests in the program may alter, so it is built again before
// each test here.
class HatDBTest : public ::testing::Test {
protected:
    void SetUp() override { hatDB.initialize(); }
};

// One expected row of the catalogue, written out by hand so that a change to a name, a price or a
// sale flag has to be made in both places.
struct Listing {
    int id;
    const char* name;
    int price;
    bool buyable;
};

// Names, prices and whether the Lab sells each hat.
const Listing kListings[] = {
    {1, "Party Hat", 0, false},      {2, "Ninja Mask", 0, false},     {3, "Bacon Toupee", 0, false},
    {4, "Coffee Cup", 5400, true},   {5, "Football Helmet", 3000, true}, {6, "Fancy Top Hat", 20150, true},
    {7, "Thimble", 36300, true},     {8, "Traffic Cone", 5400, true}, {9, "Vampire", 65000, true},
    {10, "Toady Hat", 0, false},     {11, "Sombrero", 6480, true},    {12, "Space Helmet", 0, false},
    {13, "Wizard Hat", 9330, true},  {14, "8-Bit Hat", 13337, true},  {15, "Cowboy Hat", 6480, true},
    {16, "Pool Float", 0, false},    {17, "Chef Hat", 0, false},      {18, "Big Burger", 7770, true},
    {19, "Horse Armor", 0, false},   {20, "Devil Horns", 6660, true}, {21, "Rocket Pack", 0, false},
    {22, "Halo", 7770, true},        {23, "3D Glasses", 1000, true},  {24, "Cute Bow", 1200, true},
    {25, "Bandage", 1200, true},     {26, "Ladybug", 9330, true},     {27, "Beanie", 0, false},
    {28, "Miner Helmet", 2080, true}, {29, "Pirate Hat", 2500, true}, {30, "Flower Pot", 1000, true},
    {31, "Rice Hat", 6480, true},    {32, "Jack-o-lantern", 5400, true}, {33, "Witch Hat", 9330, true},
    {34, "Crown", 127500, true},     {35, "Robot Head", 10110, true}, {36, "Microwave", 0, false},
    {37, "No Hat", 1, false},        {38, "Cat Ears", 1400, true},
};

// The size is asserted first, then each listed id is looked up, so a missing record stops the test
// before it is dereferenced.
TEST_F(HatDBTest, ThirtyEightRecordsWithTheirIdsNamesAndPrices) {
    ASSERT_EQ(hatDB.size(), 38);
    int sold = 0;
    for (const Listing& l : kListings) {
        const HatRecord* r = hatDB.get(l.id);
        ASSERT_NE(r, nullptr) << l.id;
        EXPECT_EQ(r->id, l.id);
        EXPECT_EQ(r->name, l.name) << l.id;
        EXPECT_EQ(r->price, l.price) << l.id;
        EXPECT_EQ(r->buyable, l.buyable) << l.id;
        EXPECT_FALSE(r->desc.empty()) << l.id;
        // A hat at price 0 is never sold.
        if (r->price == 0) {
            // The rule runs one way only: No Hat has price 1 and is not sold either, so a price
            // above 0 does not mean that the Lab offers the hat.
            EXPECT_FALSE(r->buyable) << l.id;
        }
        // Adds 1 for a hat on sale and 0 otherwise. Twelve of the 38 are not sold, which leaves
        // the 26 expected below.
        sold += r->buyable;
    }
    EXPECT_EQ(sold, 26);
    // Ids start at 1, so 0 and 39 are the nearest values outside the range; both must give null
    // rather than a neighbouring record.
    EXPECT_EQ(hatDB.get(0), nullptr);
    EXPECT_EQ(hatDB.get(39), nullptr);
    // The core's lookup must return the very record the catalogue holds, not a copy of it.
    EXPECT_EQ(findHat(6), hatDB.get(6));
}

// Id and frame agree up to 36. No Hat has no picture and takes 0, which is no valid frame number,
// so Cat Ears, id 38, moves down to frame 37. Code must therefore read the sprite field and not
// use the id as a frame.
TEST_F(HatDBTest, FramesFollowTheAtlasOrder) {
    for (int id = 1; id <= 36; ++id) EXPECT_EQ(hatDB.get(id)->sprite, id);
    EXPECT_EQ(hatDB.get(hatIds::noHat)->sprite, 0);
    EXPECT_EQ(hatDB.get(hatIds::catEars)->sprite, 37);
}

// Checks the sprite numbers against the atlas itself, so a bake that reorders the frames fails
// here even though the catalogue is unchanged.
TEST_F(HatDBTest, FramesMatchTheBakedHatsAtlasByName) {
    std::ifstream f(std::string(CRANIDOO_TEST_ASSETS) + "/art/hats/hats.json");
    ASSERT_TRUE(f) << "hats atlas not baked in this build";
    const nlohmann::json atlas = nlohmann::json::parse(f);
    // Frame names are "hat_<id>_<name>": the id says whose frame it is.
    int named = 0;
    for (const auto& [name, frame] : atlas.at("frameIndex").items()) {
        // Skips the four characters of "hat_"; stoi then stops at the next underscore, so
        // "hat_38_CatEars" gives 38.
        const int id = std::stoi(name.substr(4));
        ASSERT_NE(hatDB.get(id), nullptr) << name;
        EXPECT_EQ(hatDB.get(id)->sprite, frame.get<int>()) << name;
        ++named;
    }
    // Every hat but No Hat has a frame. Without this count, an atlas with names left out would
    // pass the loop unnoticed.
    EXPECT_EQ(named, 37);
}

// The texts are compared character by character: two spaces before "Unlock" for hats 2 and 17, one
// for hat 16 and none for hat 27. Tidying the spacing in the catalogue breaks this test.
TEST_F(HatDBTest, DescriptionsKeepTheirExactSpacing) {
    EXPECT_EQ(hatDB.get(2)->desc, "Zombies have trouble seeing you.  Unlock by beating Level 12 World 1.");
    EXPECT_EQ(hatDB.get(17)->desc,
              "Zombies make more mulch, but you are a lot more fragile!  Unlock by beating Level 12 World 2.");
    EXPECT_EQ(hatDB.get(16)->desc, "Very bouncy. Unlock by beating Level 6 World 2.");
    EXPECT_EQ(hatDB.get(27)->desc, "The original beanie.Unlock by beating Level 6 World 1.");
    EXPECT_EQ(hatDB.get(35)->desc, "01111010 01101111 01101101 01100010 01101001 01100101");
    EXPECT_EQ(hatDB.get(5)->desc, "More Bulk. More Health");
}

TEST_F(HatDBTest, PlacementValues) {
    struct Placement {
        int id;
        double rot, tx, ty, bx, by, scale, brot;
    };
    const Placement rows[] = {
        {1, 0, -4, -5, 0, -2, 0, 0},        {7, 0, -7, -5, -10, -15, 1.8, 0},  {12, 0, 0, 1, -2, -8, -0.05, 0},
        {13, -45, -5, 5, 0, -8, 0, 0},      {16, 180, 0, -4, 0, -15, 0, 0},    {20, 0, 0, -1, -2, -43, 0, 0},
        {29, 0, 1, -3, 0, -2, 0.15, 5},     {33, -90, -5, 11, 0, -8, 0, 0},    {34, 0, -2, -1, -5, -10, 0.5, -5},
        {36, -90, -2, 8, -15, -20, 0.3, 0}, {37, 0, 0, 0, 0, 0, 0, 0},         {38, 0, 0, -7, 0, 0, 0, 0},
    };
    for (const Placement& p : rows) {
        // Dereferenced without a check, so each id in the rows must exist in the catalogue.
        const HatRecord& r = *hatDB.get(p.id);
        EXPECT_EQ(r.thumbRotation, p.rot) << p.id;
        EXPECT_EQ(r.thumbOffset.x, p.tx) << p.id;
        EXPECT_EQ(r.thumbOffset.y, p.ty) << p.id;
        EXPECT_EQ(r.brainOffset.x, p.bx) << p.id;
        EXPECT_EQ(r.brainOffset.y, p.by) << p.id;
        // Exact comparison of doubles works because the stored values are plain literals such as
        // -0.05; a value reached by arithmetic could differ in its last bit.
        EXPECT_EQ(r.brainOffset.scale, p.scale) << p.id;
        EXPECT_EQ(r.brainOffset.rotation, p.brot) << p.id;
    }
}

TEST_F(HatDBTest, PowersCarryTheirDeclarations) {
    // Every hat has a power but No Hat.
    for (const HatRecord& r : hatDB.hats) {
        if (r.id == hatIds::noHat)
            EXPECT_EQ(r.power, nullptr);
        else
            ASSERT_NE(r.power, nullptr) << r.id;
    }
    // A hat may be in both sets: the Chef Hat, 17, changes stats and also acts on a zombie's
    // death.
    const std::set<int> statHats{2, 3, 4, 5, 7, 12, 14, 16, 17, 18, 21};
    const std::set<int> deathHooks{1, 9, 11, 13, 15, 17};
    for (const HatRecord& r : hatDB.hats) {
        // Comparing two truth values checks both directions: a listed hat must have the
        // declaration, and an unlisted one must not.
        EXPECT_EQ(r.powerParams.stats.has_value(), statHats.count(r.id) == 1) << r.id;
        EXPECT_EQ(static_cast<bool>(r.powerParams.events.zombieDeath), deathHooks.count(r.id) == 1) << r.id;
        EXPECT_EQ(static_cast<bool>(r.powerParams.events.levelEnd), r.id == hatIds::topHat) << r.id;
        EXPECT_EQ(static_cast<bool>(r.powerParams.recurring), r.id == hatIds::vampire) << r.id;
        if (r.power) {
            EXPECT_EQ(r.power->id, r.id);
        }
    }
    // The stats are optional one by one: the Space Helmet sets friction to 0 but leaves bounce
    // unset, and the two must stay distinguishable.
    const PowerStats& space = *hatDB.get(12)->powerParams.stats;
    EXPECT_EQ(space.friction, 0.0);  // a zero is a value, not an absence
    EXPECT_EQ(space.density, 2.0);
    EXPECT_EQ(space.lindamp, 1.0);
    EXPECT_EQ(space.angdamp, 1.0);
    EXPECT_FALSE(space.bounce.has_value());
    EXPECT_EQ(hatDB.get(18)->powerParams.stats->size, 1.2);  // the Lab's preview reads it
    // Read from the built power, while the size above comes from the hat's declared parameters;
    // the two are separate objects and each must carry its values.
    EXPECT_EQ(hatDB.get(18)->power->stats.slingPower, 1.2);
}

// SetUp has already built the catalogue, so this is a second build. It must replace the records:
// appending would give 76.
TEST_F(HatDBTest, InitializingAgainBuildsTheSameCatalogue) {
    hatDB.initialize();
    EXPECT_EQ(hatDB.size(), 38);
    EXPECT_EQ(hatDB.get(38)->name, "Cat Ears");
}

} // namespace
} // namespace game
