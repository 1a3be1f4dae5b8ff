#pragma once
// The scared zombie (kind "scared"): sees the brain at 200 and runs from it
// at 3.75 a frame, to the point opposite the brain or, inside a flee zone, to
// the zone's centre; it calms down once the brain is over 200 away. It never
// latches, bites, jumps or punches and nothing stuns it; a fast brain kills
// it at a touch, and it falls apart into four pieces.

#include <optional>

#include "game/enemies/zombieBase.h"
#include "game/level/actorContracts.h"

namespace game {

namespace scaredZombie {
inline constexpr double kDefaultSpeed = 3.75;  ///< not halved
inline constexpr double kSightRadius = 200;
/// Body: a box of the running frame's size (45 by 55), density 2, friction
/// 0, bounce 0.8, damping 6; velocity not carried over.
inline constexpr double kBodyWidth = 45, kBodyHeight = 55;
inline constexpr double kDensity = 2, kFriction = 0, kBounce = 0.8, kLinearDamping = 6;
inline constexpr ZombieMaterial kMaterial{kDensity, kFriction, kBounce, kLinearDamping};
inline constexpr bool kCarriesVelocity = false;
inline constexpr double kRunMs = 500, kFearMs = 1000;
inline constexpr int kDebrisPieces = 4;
/// The limb frames of its debris.
inline constexpr std::array<const char*, 3> kLimbs{"runner_arm", "runner_head", "runner_leg"};
inline constexpr const char* kSheet = "art.zombies.runner";
inline constexpr const char* kGutsSheet = "art.zombies.guts";
/// Baked at the size and alpha it is shown at (see kShadowWidthFactor).
inline constexpr const char* kShadowImage = "art/zombies/shadow_runner.png";
} // namespace scaredZombie

class ScaredZombie : public ZombieBase {
public:
    static std::shared_ptr<ScaredZombie> create(double x, double y, int depth = 0,
                                                std::optional<double> speed = std::nullopt);
    static void loadSounds();
    static void unloadSounds();

    /// Whether the latest flight step found the zombie inside a flee zone
    /// (cleared when the flight ends), so a refuge never keeps it from
    /// fleeing again.
    bool foundFleeZone = false;

    void setCollision(const eng::physics::CollisionFilter& filter) override;
    void createDebris() override;
    void handleCollision(const eng::physics::CollisionEvent& e) override;

    void playSightSound() override;
    /// The nearest flee zone holding it, else the point opposite the brain.
    calc::Vec2 chaseGoal(const Brain& target, calc::Vec2 brainPosition) override;
    void onGoalReached() override;
    /// Calms down once the brain is farther than its sight radius (measured
    /// from where it stands, without the brain's sight factor).
    void afterChaseStep(Brain& target, calc::Vec2 goal, double goalDistance) override;

protected:
    int debrisCount() const override { return scaredZombie::kDebrisPieces; }
    void playDeathSound() override;
};

/// The "scared" kind as the loader and the spawners know it.
ZombieKind scaredZombieKind();

} // namespace game
