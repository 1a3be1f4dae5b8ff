#pragma once
// A dancing figure of the credits level ("creditsZombie" in the record): a
// static sensor the brain passes through. Its first touch by the brain, at
// any speed, knocks it over once: a star if it holds one, its name plate
// shown, and one figure fewer standing. The last to fall ends the credits
// level (the thank-you overlay opens kCreditsThanksDelayMs later).

#include <memory>

#include "engine/display/factories.h"
#include "engine/physics/physicsTypes.h"
#include "game/level/actorContracts.h"

namespace game {

/// Figure `id` is frame id + kCreditsFigureFrameOffset of the credits atlas;
/// its name plate is frame id.
inline constexpr int kCreditsFigureFrameOffset = 14;
/// One squash of the dance: the wait before it, and each half.
inline constexpr double kDanceWaitMs = 100, kDanceHalfMs = 300;
inline constexpr double kFigureSplatFadeMs = 1500;  ///< the fallen figure's splat

class CreditsZombie : public WorldActor, public std::enable_shared_from_this<CreditsZombie> {
public:
    /// Stands figure `id` with its centre at (x, y), already halved; mirrored
    /// when `flipped`; holding a star when `givesStar`.
    static std::shared_ptr<CreditsZombie> create(double x, double y, int id, bool flipped, bool givesStar);

    /// Starts the dance on the first frame.
    void update() override;
    /// Every phase of every contact: logged; the brain knocks it over.
    void handleCollision(const eng::physics::CollisionEvent& event);
    /// Falls, once.
    void die();
    /// The endless squash loop, one stage a call.
    void dance();
    void removeCollision() override;

    int id = 0;
    /// -1 when mirrored, else 1: the dance scales around it.
    double baseScale = 1;
    bool isDancing = false;
    int danceStage = 2;
    bool dead = false;
    eng::ImagePtr shadow, splat, nameLabel;
};

/// Enters "creditsZombie" and "creditsLabel" into the loader's actor kinds.
void registerCreditsKinds();
/// The "creditsZombie" kind as the loader knows it.
ActorKind creditsZombieKind();

} // namespace game
