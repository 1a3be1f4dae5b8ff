// The core and the level find hats and bonuses only through the lookups the
// catalogues set when they are built.

#include <gtest/gtest.h>

#include "game/catalogues/bonusDB.h"
#include "game/catalogues/catalogues.h"
#include "game/catalogues/hatDB.h"
#include "game/core/catalogueLookup.h"
#include "game/core/globals.h"
#include "game/core/progression.h"

namespace game {
namespace {

TEST(CatalogueLookup, BuildingTheCataloguesPointsTheCoreAtThem) {
    setHatLookup(nullptr);
    setBonusNameLookup(nullptr);
    EXPECT_EQ(findHat(hatIds::topHat), nullptr);
    EXPECT_EQ(hatName(hatIds::topHat), "hat 6");
    EXPECT_EQ(findBonusName(bonusIds::coldSnap), nullptr);

    initializeCatalogues();
    EXPECT_EQ(findHat(hatIds::topHat), hatDB.get(hatIds::topHat));
    EXPECT_EQ(hatName(hatIds::topHat), "Fancy Top Hat");
    ASSERT_NE(findBonusName(bonusIds::coldSnap), nullptr);
    EXPECT_EQ(*findBonusName(bonusIds::coldSnap), "Cold Snap");
    for (int id : {0, HatDB::kHatCount + 1}) EXPECT_EQ(findHat(id), nullptr) << id;
    for (int id : {0, SaveRecord::kBonuses + 1}) EXPECT_EQ(findBonusName(id), nullptr) << id;
}

} // namespace
} // namespace game
