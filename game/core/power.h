#pragma once
// Power: how a hat changes the brain and reacts to the game. A hat declares
// stat changes and hooks; the level's fresh brain takes the stats on
// (Brain::applyPower, game/level) and the Power takes the calls the AI step
// (zombieDeath), the frame loop (recurring) and the meat grinder (levelEnd)
// make. The catalogue that makes one per hat lives in game/catalogues.
//
// An instance is made once per hat at start-up and never changed, so no
// effect carries over from one level to the next.

#include <functional>
#include <memory>
#include <optional>

namespace game {

class Zombie;

/// The stats a hat may set; an absent stat leaves the brain's value alone.
/// A zero is a value (a friction of 0 is applied).
struct PowerStats {
    std::optional<double> aggroRange = std::nullopt;      ///< zombies' sight factor
    std::optional<double> slingPower = std::nullopt;
    std::optional<bool> movementControl = std::nullopt;   ///< only true changes anything
    std::optional<double> health = std::nullopt;          ///< added to hp and hpMax; may be negative
    std::optional<double> size = std::nullopt;            ///< radius 29 x size, display scale 0.85 x size
    std::optional<double> density = std::nullopt;
    std::optional<double> friction = std::nullopt;
    std::optional<double> bounce = std::nullopt;
    std::optional<double> lindamp = std::nullopt;
    std::optional<double> angdamp = std::nullopt;
};

/// The hooks a hat may define. create() fills every missing one with a hook
/// that does nothing, so callers never test them.
struct PowerEvents {
    std::function<void(Zombie& zombie)> zombieDeath;
    std::function<void()> levelEnd;
    /// Never fired; kept so a hat record maps across whole.
    std::function<void()> brainCollision;
};

class Power {
public:
    /// A power for hat `id`; missing hooks become nothing().
    static std::shared_ptr<Power> create(int id, std::optional<PowerStats> stats = std::nullopt,
                                         PowerEvents events = {}, std::function<void()> recurring = {});

    /// Whether applying the power rebuilds the brain's body (size, or any
    /// material or damping).
    bool changesBody() const;

    /// The hook every missing hook stands for.
    static void nothing() {}

    int id = 0;
    PowerStats stats;
    PowerEvents events;
    /// Runs once per frame while the level runs.
    std::function<void()> recurring;
};

} // namespace game
