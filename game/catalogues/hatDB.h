#pragma once
// The hat catalogue: the 38 hats the brain can wear, indexed by hat id 1 to 38.
//
// Built once at start-up by initialize() (initializeCatalogues, a class binder
// that loadClasses runs) and only read afterwards: by the brain when it puts a
// hat on, by the Lab and the notifications, and through the worn hat's power
// by the AI step, the frame loop and the meat grinder. Records and powers live
// until the program ends, so a `const HatRecord*` handed out by get() stays
// valid (initialize() is not meant to run twice while anyone holds one).

#include <vector>

#include "game/core/catalogueLookup.h"
#include "game/core/hatRecord.h"

namespace game {

/// Hat ids the game refers to by number.
namespace hatIds {
inline constexpr int partyHat = 1, coffeeCup = 4, topHat = 6, thimble = 7, vampire = 9, wizardHat = 13,
                     chefHat = 17, horseArmor = 19, rocket = 21, cuteBow = 24, microwave = 36, noHat = 37,
                     catEars = 38;
}

class HatDB {
public:
    /// Number of hats; ids run from 1 to this with no gaps.
    static constexpr int kHatCount = 38;

    /// Builds the 38 records and the powers of the 37 hats that have one, and
    /// points findHat (game/core/catalogueLookup.h) at them.
    void initialize();
    /// The record of id 1..size(), or null (also before initialize()).
    const HatRecord* get(int id) const;
    int size() const { return static_cast<int>(hats.size()); }

    /// In id order: hats[0] is id 1.
    std::vector<HatRecord> hats;
};

extern HatDB hatDB;

} // namespace game
