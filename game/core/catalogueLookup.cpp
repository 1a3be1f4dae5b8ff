/*
 * Keeps one replaceable function pointer per catalogue and forwards each search to it, so callers
 * must be ready for null at any time.
 */
#include "game/core/catalogueLookup.h"

namespace game {

namespace {
HatLookup hatLookup = nullptr;
BonusNameLookup bonusNameLookup = nullptr;
} // namespace

const HatRecord* findHat(int id) { return hatLookup ? hatLookup(id) : nullptr; }

const std::string* findBonusName(int id) { return bonusNameLookup ? bonusNameLookup(id) : nullptr; }

void setHatLookup(HatLookup lookup) { hatLookup = lookup; }

void setBonusNameLookup(BonusNameLookup lookup) { bonusNameLookup = lookup; }

} // namespace game
