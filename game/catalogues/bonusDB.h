#pragma once
// The eight bonuses the Lab sells. Records only: each id's effect is carried
// out where it applies (brain creation, level start, revive, grinder, Lab).

#include <string>
#include <vector>

namespace game {

/// One bonus. Ids have fixed meanings: 1 Auto Grinder, 2 Brain Surgery,
/// 3 Cold Snap, 4 Vitamin, 5 Lifeline, 6 Random Hat, 7 Skeleton Key,
/// 8 World Unlock.
struct BonusRecord {
    struct Offset {
        double x = 0;
        double y = 0;
    };
    std::string name;
    int id = 0;
    int sprite = 0;         ///< frame of "art/bonuses/bonuses.png"; equals the id
    std::string desc;
    int price = 0;          ///< mulch
    double thumbRotation = 0;
    Offset thumbOffset;     ///< shift of the Lab row's thumbnail
};

/// Bonus ids by name, for the places that test for one.
namespace bonusIds {
inline constexpr int autoGrinder = 1, brainSurgery = 2, coldSnap = 3, vitamin = 4, lifeline = 5,
                     randomHat = 6, skeletonKey = 7, worldUnlock = 8;
}

class BonusDB {
public:
    /// Builds the eight records and points findBonusName
    /// (game/core/catalogueLookup.h) at them; called once at launch.
    void initialize();
    /// The record of id 1..size(), or null.
    const BonusRecord* get(int id) const;
    int size() const { return static_cast<int>(bonuses.size()); }

    /// In id order: bonuses[0] is id 1.
    std::vector<BonusRecord> bonuses;
};

extern BonusDB bonusDB;

} // namespace game
