#pragma once
// A spawner (world actor "spawner"): releases the zombie kinds of its
// sequence, in turn, one every `rate` ms of game-clock time while fewer than
// `max` of its own are alive, until it has released `totalMax` (0: no end).
// Each release adds one to zombiesAlive, so released zombies must die too
// before the level is won.
//
// A breakable spawner has 3 hit points (one per blow of the fast brain),
// shows its damage, may hide a star and breaks into seven debris pieces
// worth 9; once broken it releases nothing more. A sturdy (indestructible)
// one takes no damage. Breaking is two steps: the collision handler swaps
// the images (becomeBroken); the next update gives the parts their bodies.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/factories.h"
#include "engine/physics/physicsTypes.h"
#include "game/level/actorContracts.h"

namespace game {

namespace spawnerActor {
inline constexpr double kDefaultRate = 3000;
inline constexpr int kDefaultMax = 3;
inline constexpr int kDefaultTotalMax = 0;
inline constexpr int kHitPoints = 3;
/// Zombies appear this far left of the centre (right when flipped).
inline constexpr double kReleaseOffsetX = 50;
/// The goo under a sturdy spawner sits off its centre by this much.
inline constexpr double kSturdyGooOffsetX = 14, kSturdyGooOffsetY = 4;
/// Bodies of the whole spawner (static) and of its broken parts (debris).
inline constexpr double kDensity = 2, kFriction = 0.5, kBounce = 0.3;
inline constexpr double kPartFriction = 1, kPartDamping = 3;
inline constexpr double kPartPushFactor = 0.03;
/// The broken parts: the second lies this far left of the first.
inline constexpr double kPartSpacing = 75;
inline constexpr double kPartMulch = 2;
/// The burst: scale at rest and grown; its timings; the parts' fade.
inline constexpr double kBurstScale = 2, kBurstEndScale = 3;
inline constexpr double kBurstGrowMs = 600, kBurstFadeDelayMs = 300, kBurstFadeMs = 300;
inline constexpr double kPartFadeDelayMs = 5000, kPartFadeMs = 2000;
/// Guts thrown out: count, scatter (whole points either way).
inline constexpr int kGutsPieces = 5;
inline constexpr int kGutsScatterX = 20, kGutsScatterY = 15;
/// The smoke puff at each blow.
inline constexpr double kSmokeWidth = 66, kSmokeHeight = 64, kSmokeScale = 0.8, kSmokeAlpha = 0.75;
inline constexpr double kSmokeEndXScale = 1.3, kSmokeEndYScale = 1.2, kSmokeMs = 300;
inline constexpr const char* kSheet = "art.hazards.spawner";
inline constexpr const char* kGutsSheet = "art.zombies.guts";
inline constexpr const char* kSmokeImage = "art/particles/part_smoke.png";
} // namespace spawnerActor

class Spawner : public WorldActor, public std::enable_shared_from_this<Spawner> {
public:
    /// Builds the images, bodies and listeners; with no (or an empty)
    /// sequence it breaks at once.
    static std::shared_ptr<Spawner> create(double x, double y, std::optional<std::vector<std::string>> sequence,
                                           std::optional<double> rate = std::nullopt,
                                           std::optional<int> max = std::nullopt,
                                           std::optional<int> totalMax = std::nullopt, bool flipped = false,
                                           bool indestructible = false, bool autoAggro = false);
    ~Spawner() override;

    /// The goo behind the spawner; after breaking, the second broken part.
    eng::ObjectPtr backgroundObject;
    /// The burst shown when it breaks.
    eng::ImagePtr explosion;
    int hp = spawnerActor::kHitPoints;
    std::vector<std::string> spawnSequence;
    /// Position (1-based) in the sequence of the last kind released; 0 before.
    size_t spawnNext = 0;
    double spawnInterval = spawnerActor::kDefaultRate;
    double lastSpawnTime = 0;
    int maxZombies = spawnerActor::kDefaultMax;
    /// Its released zombies alive now.
    int currentZombies = 0;
    int totalMax = spawnerActor::kDefaultTotalMax;
    int spawnedTotal = 0;
    bool flipped = false;
    bool indestructible = false;
    bool autoAggro = false;

    /// Releases zombies; carries out the second step of breaking.
    void update() override;
    void removeCollision() override;
    /// A hostile brain's blow costs one hit point, whether it touches the
    /// spawner, the goo or both.
    void handleCollision(const eng::physics::CollisionEvent& e);
    void takeDamage(int n);
    /// Step one of breaking (safe inside a collision event); runs once.
    void becomeBroken();
    /// Step two: the parts get their debris bodies.
    void applyBrokenPhysics();
    void decreaseCurrentZombies(int n);

private:
    Spawner() = default;
    void release();
    void listenTo(const eng::ObjectPtr& object);
    void showSmoke();

    eng::SheetPtr sheet_, gutsSheet_;
    bool listening_ = false;
    /// The frame of the brain's last contact event with either body, so that
    /// a contact that goes on from the step before is not a blow of its own.
    std::optional<uint64_t> lastBrainContactStep_;
};

/// The "spawner" kind as the loader and the level tools know it. Its body
/// follows from its keys (the level tools' spawnerBox).
ActorKind spawnerKind();

} // namespace game
