/*
 * Builds flee zones from level records: the kind's create hook turns a missing x or y into 0 and
 * passes an absent radius on, for FleeZone::create to replace with kDefaultRadius.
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

ActorKind fleeZoneKind() {
    ActorKind kind;
    kind.type = "fleeZone";
    kind.keys = {actorKeys::x, actorKeys::y, actorKeys::radius};
    kind.create = [](const ActorRecord& r) -> WorldActorPtr { return FleeZone::create(r.x.value_or(0), r.y.value_or(0), r.radius); };
    return kind;
}

} // namespace game
