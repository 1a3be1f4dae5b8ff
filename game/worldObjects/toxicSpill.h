#pragma once
// The toxic spill (world 4): no grip, more damping, and 5 damage every
// 500 ms of game clock with a sizzle while the brain is on it. While the
// brain is on no spill, each spill rolls for a bubble every 3000 ms.
//
// The damage reads the brain's mark, not this spill's own contact: while the
// brain is on any spill, every spill of the level burns it on its own beat.

#include "game/worldObjects/floorZone.h"

namespace game::worldObjects {

inline constexpr double kToxicLinearDamping = 2.5;
inline constexpr double kToxicAngularDamping = 1;
inline constexpr double kToxicDamage = 5;
inline constexpr double kToxicDamageInterval = 500;
inline constexpr double kBubbleInterval = 3000;

class ToxicSpill : public FloorZone {
public:
    static std::shared_ptr<ToxicSpill> create(LevelState& level, double x, double y, double w, double h);
    using FloorZone::FloorZone;

    /// Damage, then pending work, then the bubble roll.
    void update() override;

    double toxicDamage = kToxicDamage;
    double damageInterval = kToxicDamageInterval;
    /// Game-clock milliseconds.
    double lastDamageTime = 0;
    double lastBubbleTime = 0;

protected:
    /// A swap pending when the brain's contact begins; when it ends, the
    /// burning stops at once and a revert is pending.
    void brainEntered() override;
    void brainLeft() override;
};

/// The `toxicSpill` kind as the loader and the level tools know it.
ActorKind toxicSpillKind();

}  // namespace game::worldObjects
