#pragma once
// The bumper post: a solid octagon with a bounce of 1.5, more than the
// brain's own 1, so whatever hits it leaves faster than it came. It pulses
// at every hit; only the brain makes it sound.

#include "engine/time/tweens.h"
#include "game/worldObjects/worldObject.h"

namespace game::worldObjects {

class Bumper : public WorldObject {
public:
    static std::shared_ptr<Bumper> create(LevelState& level, double x, double y);
    using WorldObject::WorldObject;
    void update() override {}
    /// Pulses at the start of any contact while the level runs.
    void handleCollision(const eng::physics::CollisionEvent& event) override;
    /// Animates the target's scale back to 1 (the pulse's second half).
    void resetScale(const eng::ObjectPtr& target);

private:
    /// The pulse under way; a new hit replaces it.
    eng::TweenHandle pulse_;
};

/// The `bumper` kind as the loader and the level tools know it.
ActorKind bumperKind();

}  // namespace game::worldObjects
