#pragma once
// The electric barrier (world 4): a short segment of animated lightning that
// switches on and off every `rate` ms of game clock. While on it is solid and
// the brain's handler takes electric damage from it by its display name;
// while off it is hidden and has no body, so nothing can touch it. It starts
// on and silent; the hum plays on the electro channel from its first switch
// back on. It switches only in `update`, so a pause keeps it as it is.

#include "game/worldObjects/worldObject.h"

namespace game::worldObjects {

inline constexpr double kDefaultBarrierRate = 2000;

class ElectroBarrier : public WorldObject {
public:
    /// `orientation` "h" turns the segment 90 degrees (a column of them is a
    /// vertical fence); anything else, or none, keeps it lying across.
    static std::shared_ptr<ElectroBarrier> create(LevelState& level, double x, double y,
                                                  const std::optional<std::string>& orientation,
                                                  std::optional<double> rate);
    using WorldObject::WorldObject;

    /// Switches once the game clock is strictly past lastToggle + rate.
    void update() override;
    /// One of the impact sounds, at the start of a contact with anything named.
    void handleCollision(const eng::physics::CollisionEvent& event) override;
    void toggleBarrier();

    /// Game-clock milliseconds between two switchings.
    double rate = kDefaultBarrierRate;
    /// Game-clock time of the last switching.
    double lastToggle = 0;

private:
    void giveBody();
    eng::SheetPtr sheet_;
};

/// Shared by the barrier and the coil: static, density 2, friction 0.5,
/// bounce 0, a box over the image turned with it, world filter.
void addElectroBody(LevelState& level, eng::DisplayObject& image);
/// The impact sound both kinds play at the start of a contact.
void playElectroImpact(const eng::physics::CollisionEvent& event);

/// The `electroBarrier` kind as the loader and the level tools know it.
ActorKind electroBarrierKind();

}  // namespace game::worldObjects
