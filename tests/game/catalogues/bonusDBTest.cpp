// The bonus catalogue: eight records whose ids, icon frames and save-record
// slots agree, and the Lab's price order over them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/catalogues/bonusDB.h"
#include "game/core/calc.h"

namespace game {
namespace {

// The catalogue is one global object that other tests can build too, so this test builds it itself
// before reading.
TEST(BonusDB, RecordsByIdAndTheLabOrder) {
    bonusDB.initialize();
    bonusDB.initialize();  // a second call rebuilds, never appends
    ASSERT_EQ(bonusDB.size(), 8);
    // Ids run from 1 to 8, and the ids on either side give null.
    EXPECT_EQ(bonusDB.get(0), nullptr);
    EXPECT_EQ(bonusDB.get(9), nullptr);

    struct Case { int id; const char* name; int price; double ox, oy; };
    const Case cases[] = {
        {1, "Auto Grinder", 10000, 1, 0}, {2, "Brain Surgery", 1500, 1, -2}, {3, "Cold Snap", 2000, 0, -1},
        {4, "Vitamin", 750, 1, 0},        {5, "Lifeline", 2500, 0, -1},      {6, "Random Hat", 6666, 1, 0},
        {7, "Skeleton Key", 5000, 1, 0},  {8, "World Unlock", 20000, 2, -1},
    };
    for (const Case& c : cases) {
        const BonusRecord* b = bonusDB.get(c.id);
        ASSERT_NE(b, nullptr) << c.id;
        EXPECT_EQ(b->id, c.id);
        // The icon frame is the id itself, so a bonus put in the middle would need its picture at
        // the same place.
        EXPECT_EQ(b->sprite, c.id);
        EXPECT_EQ(b->name, c.name);
        EXPECT_EQ(b->price, c.price) << c.name;
        EXPECT_EQ(b->thumbRotation, 0) << c.name;
        EXPECT_EQ(b->thumbOffset.x, c.ox) << c.name;
        EXPECT_EQ(b->thumbOffset.y, c.oy) << c.name;
        EXPECT_FALSE(b->desc.empty()) << c.name;
    }

    struct Row { int priceValue; std::string name; };
    std::vector<Row> rows;
    for (const BonusRecord& b : bonusDB.bonuses) rows.push_back({b.price, b.name});
    // std::sort does not keep the order of equal elements. The expected list is still certain
    // because the eight prices all differ, from 750 up to 20000; two equal prices would leave
    // their order open.
    std::sort(rows.begin(), rows.end(), calc::sortPrice<Row>);
    std::vector<std::string> order;
    for (const Row& r : rows) order.push_back(r.name);
    EXPECT_EQ(order, (std::vector<std::string>{"Vitamin", "Brain Surgery", "Cold Snap", "Lifeline", "Skeleton Key",
                                               "Random Hat", "Auto Grinder", "World Unlock"}));
}

} // namespace
} // namespace game
