#pragma once
// The normal zombie (kind "normal"): wanders, sees the brain at 150, chases
// it, lunges when it is 75 to 100 away, latches on and bites for 5 every
// 800 ms; a fast brain kills it at a touch, and it falls apart into three
// pieces. The reference kind: the others state only where they differ.

#include <optional>

#include "game/enemies/zombieBase.h"
#include "game/level/actorContracts.h"

namespace game {

namespace normalZombie {
/// Speed before halving (the kind halves its own).
inline constexpr double kDefaultSpeed = 1.875;
inline constexpr double kSpeedFactor = 0.5;
inline constexpr double kSightRadius = 150;
inline constexpr double kMunchInterval = 800;
inline constexpr double kMunchDamage = 5;
inline constexpr double kJumpRadius = 100;
inline constexpr double kJumpInterval = 2000;
/// A lunge that meets something stops short with this stun.
inline constexpr double kJumpBumpStunMs = 200;
/// Body: a 19 by 35 box, density 1, friction 0, bounce 0.1, damping 3.
inline constexpr double kHalfWidth = 9.5, kHalfHeight = 17.5;
inline constexpr double kDensity = 1, kFriction = 0, kBounce = 0.1, kLinearDamping = 3;
inline constexpr ZombieMaterial kMaterial{kDensity, kFriction, kBounce, kLinearDamping};
/// A rebuilt body keeps the old one's velocity.
inline constexpr bool kCarriesVelocity = true;
inline constexpr double kShadowOffsetY = 22.5;
/// The jump swish: size, where it shows below the zombie, its fade.
inline constexpr double kSwishWidth = 35, kSwishHeight = 13, kSwishOffsetY = 35;
inline constexpr double kSwishFadeMs = 500, kSwishEndXScale = 1.5, kSwishEndYScale = 0.7;
/// Sequence times.
inline constexpr double kWalkMs = 500, kMunchMs = 500;
inline constexpr int kDebrisPieces = 3;
/// The head among the pieces is shown at three quarters.
inline constexpr double kHeadScale = 0.75;
inline constexpr const char* kSheet = "art.zombies.normal";
inline constexpr const char* kGutsSheet = "art.zombies.guts";
/// Baked at the size and alpha it is shown at (see kShadowWidthFactor).
inline constexpr const char* kShadowImage = "art/zombies/shadow_normal.png";
inline constexpr const char* kSwishImage = "art/particles/part_jump.png";
} // namespace normalZombie

class NormalZombie : public ZombieBase {
public:
    /// A new normal zombie at (x, y). Missing values take the defaults above;
    /// `depth` 0 puts its images on top of the world group.
    static std::shared_ptr<NormalZombie> create(double x, double y, int depth = 0,
                                                std::optional<double> speed = std::nullopt,
                                                std::optional<double> munchInterval = std::nullopt,
                                                std::optional<double> munchDamage = std::nullopt,
                                                bool autoAggro = false);
    /// Fills `sfx.zombies.normal` where empty; repeated calls load nothing.
    static void loadSounds();
    static void unloadSounds();

    /// The jump effect, hidden until a jump.
    eng::ImagePtr jumpSwish;

    void setCollision(const eng::physics::CollisionFilter& filter) override;
    void setCollisionLatched() override;
    /// Stunned for ms of game time; drops any latch.
    void stun(double ms) override;
    void latch(Brain& brain);
    /// stun(1500).
    void unlatch() override;
    void jumpTo(calc::Vec2 point) override;
    void createDebris() override;
    void handleCollision(const eng::physics::CollisionEvent& e) override;

    void playSightSound() override;
    bool canJump() const override { return true; }
    void playJumpSound() override;

protected:
    int debrisCount() const override { return normalZombie::kDebrisPieces; }
    void playDeathSound() override;
};

/// The "normal" kind as the loader and the spawners know it.
ZombieKind normalZombieKind();

} // namespace game
