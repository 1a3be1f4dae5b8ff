#pragma once
// The electric coil (world 4): a solid post at the end of a fence, always
// live, with a sparking cap above the playfield. The brain's handler takes
// electric damage from it by its display name.

#include "game/worldObjects/worldObject.h"

namespace game::worldObjects {

class ElectroCoil : public WorldObject {
public:
    /// `orientation` "h" picks the lying coil image, anything else the
    /// upright one; `flipped` turns the coil 180 degrees and moves the cap to
    /// the other end.
    static std::shared_ptr<ElectroCoil> create(LevelState& level, double x, double y,
                                               const std::optional<std::string>& orientation, bool flipped);
    using WorldObject::WorldObject;
    void update() override {}
    void handleCollision(const eng::physics::CollisionEvent& event) override;

    /// The spark sprite.
    eng::SpritePtr cap;

private:
    eng::SheetPtr coilSheet_, capSheet_;
};

/// The `electroCoil` kind as the loader and the level tools know it.
ActorKind electroCoilKind();

}  // namespace game::worldObjects
