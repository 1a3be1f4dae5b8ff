/*
 * Builds a flee zone as plain data, with the default radius when the record gives none.
 */
#include "game/enemies/fleeZone.h"

namespace game {

std::shared_ptr<FleeZone> FleeZone::create(double x, double y, std::optional<double> radius) {
    auto zone = std::make_shared<FleeZone>();
    zone->name = "fleeZone";
    zone->x = x;
    zone->y = y;
    zone->radius = radius.value_or(kDefaultRadius);
    return zone;
}

} // namespace game
