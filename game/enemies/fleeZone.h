#pragma once
// A flee zone (world actor "fleeZone"): an invisible circle that scared
// zombies run to. No display object, no body; only the AI step reads it, by
// its name "fleeZone", its centre `x`, `y` and its `radius` (world units).

#include <memory>
#include <optional>

#include "game/level/actorContracts.h"

namespace game {

class FleeZone : public WorldActor {
public:
    static constexpr double kDefaultRadius = 50;

    /// Centre (x, y) as loaded (halved); the radius is used as it stands.
    static std::shared_ptr<FleeZone> create(double x, double y, std::optional<double> radius = std::nullopt);

    /// Nothing happens in a flee zone's frame.
    void update() override {}
};

/// The "fleeZone" kind as the loader knows it: no body, never drawn.
ActorKind fleeZoneKind();

} // namespace game
