#pragma once
// The ice sheet (world 3, and two levels of world 4): while the brain is on
// it, it has no grip and less damping, so it slides further and spins more.

#include "game/worldObjects/floorZone.h"

namespace game::worldObjects {

inline constexpr double kIceLinearDamping = 1;
inline constexpr double kIceAngularDamping = 1;

class IceSheet : public FloorZone {
public:
    /// The zone w by h centred on (x, y).
    static std::shared_ptr<IceSheet> create(LevelState& level, double x, double y, double w, double h);
    using FloorZone::FloorZone;

    /// Carries out what is pending; a swap only while the brain is on no zone.
    void update() override;

protected:
    /// A swap pending when the brain's contact begins, a revert when it ends.
    void brainEntered() override;
    void brainLeft() override;
};

/// The `iceSheet` kind as the loader and the level tools know it.
ActorKind iceSheetKind();

}  // namespace game::worldObjects
