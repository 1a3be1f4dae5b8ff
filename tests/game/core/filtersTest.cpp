// The collision filters' meeting table.

#include <gtest/gtest.h>

#include "game/core/collisionFilters.h"

namespace game {
namespace {

TEST(CollisionFilters, MeetingTable) {
    const CollisionFilter* f[] = {&worldCollisionFilter, &brainCollisionFilter, &enemyCollisionFilter,
                                  &enemyCollisionFilterLatched, &debrisCollisionFilter};
    const char* names[] = {"world", "brain", "free zombie", "latched zombie", "debris"};
    // Rows and columns: world, brain, free zombie, latched zombie, debris.
    const bool meets[5][5] = {
        {true, true, true, true, true},
        {true, false, true, false, false},  // the brain never meets itself
        {true, true, true, true, false},
        {true, false, true, true, false},
        {true, false, false, false, false},
    };
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 5; ++b)
            EXPECT_EQ(f[a]->meets(*f[b]), meets[a][b]) << names[a] << " / " << names[b];
}

TEST(CollisionFilters, BitsAndTheUnfilteredBody) {
    EXPECT_EQ(brainCollisionFilter.categoryBits, 2);
    EXPECT_EQ(brainCollisionFilter.maskBits, 13);
    EXPECT_EQ(enemyCollisionFilter.maskBits, 15);
    EXPECT_EQ(debrisCollisionFilter.categoryBits, 16);
    // A sensor given no filter (ice, toxic spill) reports everything.
    const CollisionFilter none;
    for (const auto* f : {&brainCollisionFilter, &enemyCollisionFilter, &debrisCollisionFilter})
        EXPECT_TRUE(none.meets(*f));
}

} // namespace
} // namespace game
