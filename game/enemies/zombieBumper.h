#pragma once
// The bumper zombie (kind "bumper"): fat and heavy. A fast brain's first
// blow only knocks it back and stuns it (immune 200 ms, then stunned 3000 ms
// once the contact ends); a blow while stunned kills it. Every contact with
// the brain while it is free shoves the two apart. Latched on, it bites for
// 10 and weakens the brain's sling by 0.5. It never jumps and falls apart
// into five pieces.

#include <optional>

#include "game/enemies/zombieBase.h"
#include "game/level/actorContracts.h"

namespace game {

namespace bumperZombie {
inline constexpr double kDefaultSpeed = 0.9375;  ///< not halved
inline constexpr double kSightRadius = 150;
inline constexpr double kMunchInterval = 800;
inline constexpr double kMunchDamage = 10;
/// The stun that follows an impact, once the contact ends.
inline constexpr double kStunDuration = 3000;
inline constexpr double kImpactImmunityMs = 200;
/// A latch takes this much of the brain's slingPower, given back when it ends.
inline constexpr double kSlingSlowdown = 0.5;
/// The shove: power as a share of the brain's speed; the lock after it (a
/// platform timer, not paused).
inline constexpr double kShoveShare = 0.5;
inline constexpr double kShoveLockMs = 200;
/// Body: circle r 25, density 5, friction 0, bounce 1.5, damping 6.
inline constexpr double kRadius = 25, kDensity = 5, kFriction = 0, kBounce = 1.5, kLinearDamping = 6;
inline constexpr ZombieMaterial kMaterial{kDensity, kFriction, kBounce, kLinearDamping};
/// A rebuilt body keeps the old one's velocity.
inline constexpr bool kCarriesVelocity = true;
inline constexpr double kShadowOffsetY = 27.5;
inline constexpr double kWalkMs = 500, kMunchMs = 300, kStunnedMs = 900;
inline constexpr int kDebrisPieces = 5;
/// The limb frames of its debris.
inline constexpr std::array<const char*, 3> kLimbs{"fat_arm", "fat_head", "fat_leg"};
inline constexpr const char* kSheet = "art.zombies.bumper";
inline constexpr const char* kGutsSheet = "art.zombies.guts";
/// Baked at the size and alpha it is shown at (see kShadowWidthFactor).
inline constexpr const char* kShadowImage = "art/zombies/shadow_bumper.png";
} // namespace bumperZombie

class BumperZombie : public ZombieBase {
public:
    static std::shared_ptr<BumperZombie> create(double x, double y, int depth = 0,
                                                std::optional<double> speed = std::nullopt,
                                                std::optional<double> munchInterval = std::nullopt,
                                                std::optional<double> munchDamage = std::nullopt,
                                                bool autoAggro = false);
    static void loadSounds();
    static void unloadSounds();

    double stunDuration = bumperZombie::kStunDuration;
    /// Hit by a fast brain; turned into the stun when the contact ends.
    bool impacted = false;
    /// The shove lock: on for 200 ms after a shove, or until the brain leaves.
    bool bouncedPlayer = false;
    /// The share of the brain's slingPower this zombie holds: 0.5 while
    /// latched on, else 0.
    double slowedBrain = 0;

    void setCollision(const eng::physics::CollisionFilter& filter) override;
    void setCollisionLatched() override;
    void stun(double ms = 0) override;
    void latch(Brain& brain);
    /// Lets go (stunned 1500 ms).
    void unlatch() override;
    /// The sling share comes back the moment the latch ends, however it
    /// ends: the slow-down lasts exactly while the zombie hangs on.
    void latchEnded() override;
    void bumperImpact();
    void createDebris() override;
    void handleCollision(const eng::physics::CollisionEvent& e) override;

    void playSightSound() override;
    double xScaleFacingRight() const override { return 1; }

protected:
    int debrisCount() const override { return bumperZombie::kDebrisPieces; }
    void playDeathSound() override;
    /// Pushes brain and zombie apart by half the brain's speed; locks for 200 ms.
    void shove();
    /// A latched bumper lets go first: its sling share comes back.
    void beforeDeath() override;
};

/// The "bumper" kind as the loader and the spawners know it.
ZombieKind bumperZombieKind();

} // namespace game
