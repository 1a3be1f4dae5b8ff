#pragma once
// The tenderizer zombie (kind "tenderizer"): big and fast, punches instead of
// biting. Within 87.5 of the brain it swings: 300 ms later the brain, if
// still in reach, takes 30 and is knocked away; the swing lasts 900 ms and
// the zombie stands meanwhile. From 300 ms to the end of the swing it cannot
// be knocked back; otherwise a fast brain rams it (knock-back, immune 200 ms,
// stunned 1000 ms), and a blow while stunned kills it. Eight pieces.
//
// The swing runs on three platform timers, paused and resumed with the
// zombie's animation (so with the level's pause).

#include <optional>

#include "engine/time/timers.h"
#include "game/enemies/zombieBase.h"
#include "game/level/actorContracts.h"

namespace game {

namespace tenderizerZombie {
inline constexpr double kDefaultSpeed = 2.8125;  ///< not halved
inline constexpr double kSightRadius = 150;
inline constexpr double kPunchDamage = 30;
inline constexpr double kPunchRadius = 87.5;
/// Knock-back of a landed punch (on the brain) and of a ram (on the zombie).
inline constexpr double kPunchPush = 100;
inline constexpr double kRamPush = 100;
/// The swing: the hit and the hostile window at 300 ms, the end at 900 ms.
inline constexpr double kPunchHitMs = 300, kHostileMs = 300, kPunchEndMs = 900;
inline constexpr double kStunDuration = 1000;
inline constexpr double kRamImmunityMs = 200;
/// Body: a 36 by 63 box, density 2, friction 0, bounce 0.1, damping 6;
/// a rebuilt body starts at rest.
inline constexpr double kHalfWidth = 18, kHalfHeight = 31.5;
inline constexpr double kDensity = 2, kFriction = 0, kBounce = 0.1, kLinearDamping = 6;
inline constexpr ZombieMaterial kMaterial{kDensity, kFriction, kBounce, kLinearDamping};
inline constexpr bool kCarriesVelocity = false;
inline constexpr double kWalkMs = 500, kStunnedMs = 900, kPunchMs = 900;
/// The punch: its frames "tenderizer_punch0001" to "tenderizer_punch0006"
/// forward, then back through 4, 2 and 1.
inline constexpr int kPunchSteps[] = {1, 2, 3, 4, 5, 6, 4, 2, 1};
inline constexpr int kDebrisPieces = 8;
/// The limb frames of its debris.
inline constexpr std::array<const char*, 3> kLimbs{"tenderizer_arm", "tenderizer_head", "tenderizer_stash"};
/// Debris push: the brain's velocity times 0.03 + 0.01 k, k from -1 to 1.
inline constexpr double kDebrisPushStep = 0.01;
inline constexpr const char* kSheet = "art.zombies.tenderizer";
inline constexpr const char* kGutsSheet = "art.zombies.guts";
/// Baked at the size and alpha it is shown at (see kShadowWidthFactor).
inline constexpr const char* kShadowImage = "art/zombies/shadow_tenderizer.png";
} // namespace tenderizerZombie

class TenderizerZombie : public ZombieBase {
public:
    static std::shared_ptr<TenderizerZombie> create(double x, double y, int depth = 0,
                                                    std::optional<double> speed = std::nullopt,
                                                    std::optional<double> punchDamage = std::nullopt,
                                                    bool autoAggro = false);
    static void loadSounds();
    static void unloadSounds();

    double punchDamage = tenderizerZombie::kPunchDamage;
    double punchRadius = tenderizerZombie::kPunchRadius;
    /// From the start of a swing until finishPunch.
    bool isPunching = false;
    /// From 300 ms into a swing until finishPunch: rams do nothing.
    bool isHostile = false;
    /// Pending timers of a swing; each clears its own when it fires.
    eng::TimerHandle beginPunchTimer, hostileTimer, finishPunchTimer;
    double stunDuration = tenderizerZombie::kStunDuration;

    /// Starts a swing at the brain (the AI step's call).
    void startPunch(Brain& target);
    /// The hit: in reach, damage and knock-back. False when dying or dead or
    /// out of reach.
    bool punch(Brain& target);
    void finishPunch();

    void pauseAnimation() override;
    void resumeAnimation() override;
    void setCollision(const eng::physics::CollisionFilter& filter) override;
    void stun(double ms = 0) override;
    void createDebris() override;
    void handleCollision(const eng::physics::CollisionEvent& e) override;

    void playSightSound() override;
    bool holdsStill() const override { return isPunching; }
    /// A swing starts within reach of the goal unless one is under way.
    void afterChaseStep(Brain& target, calc::Vec2 goal, double goalDistance) override;
    void onStunOver() override;

protected:
    int debrisCount() const override { return tenderizerZombie::kDebrisPieces; }
    void playDeathSound() override;
};

/// The "tenderizer" kind as the loader and the spawners know it.
ZombieKind tenderizerZombieKind();

} // namespace game
