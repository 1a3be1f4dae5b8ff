#pragma once
// How the core and the level reach the hat and bonus catalogues, which sit
// above them (game/catalogues): building a catalogue (hatDB.initialize(),
// bonusDB.initialize()) points its lookup here. Until then, and for an
// unknown id, a lookup finds nothing.

#include <string>

namespace game {

struct HatRecord;

using HatLookup = const HatRecord* (*)(int id);
using BonusNameLookup = const std::string* (*)(int id);

/// The record of a hat id, or null.
const HatRecord* findHat(int id);
/// The name of a bonus id, or null.
const std::string* findBonusName(int id);

/// Set by the catalogues when they are built; null takes a lookup away.
void setHatLookup(HatLookup lookup);
void setBonusNameLookup(BonusNameLookup lookup);

} // namespace game
