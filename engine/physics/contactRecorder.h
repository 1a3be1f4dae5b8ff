#pragma once
// Internal: collects Box2D's contact reports during a step, for delivery
// after it, and hears of joints that Box2D destroys with their bodies.

#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "engine/physics/physicsTypes.h"

namespace eng::physics {

class Body;

/// One step of the world: a frame of 1/30 s.
inline constexpr float kStepSeconds = 1.0f / 30.0f;
/// The fastest a body may leave a step: Box2D's cap on how far it moves in one
/// (metres a second).
inline constexpr float kSpeedCap = b2_maxTranslation / kStepSeconds;

/// One contact report of a step: both sides, by body serial and object.
struct PendingContact {
    CollisionPhase phase;
    uint64_t idA, idB;
    ObjectPtr objectA, objectB;
};

class ContactRecorder final : public b2ContactListener, public b2DestructionListener {
public:
    void BeginContact(b2Contact* contact) override { record(contact, CollisionPhase::Began); }
    void EndContact(b2Contact* contact) override { record(contact, CollisionPhase::Ended); }
    /// Before each solve of a touching contact, also in the sub-steps of the
    /// time-of-impact pass: a springy contact (restitution above 1) gives
    /// back at most the speed cap of a step (b2_maxTranslation over the step's
    /// time). Box2D holds the cap in its main solve only; in a sub-step, a
    /// body rattling in a slot beside something springy would gain half its
    /// speed again at every bounce.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    /// After the step's solve, which has just handled it: a touching contact
    /// of a placed body (see BodyDef::placed) is left out of the
    /// time-of-impact pass that follows, which would otherwise stop at each
    /// such contact pressed a hair deeper and rescan every contact of the
    /// world. Box2D enables it again when it next updates it, next step.
    /// A placed body that does not turn and moved less than its
    /// sweepFreeStride in the solve (its island is solved by now) has its
    /// contacts with static bodies left out too: the ordinary step pushes it
    /// back out of a wall it ends in, and it cannot reach the far side.
    void PostSolve(b2Contact* contact, const b2ContactImpulse*) override;
    /// Call before each step.
    void beginStep() { ++step_; }
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}

    std::vector<PendingContact> pending;
    /// Set while the module destroys bodies itself: Box2D then reports the
    /// end of their contacts, which by our rule is not delivered.
    bool muted = false;

private:
    void record(b2Contact* contact, CollisionPhase phase);
    /// Leaves a slow placed body's contacts with static bodies out of the pass.
    void leaveOutIfSlow(Body& body);

    uint64_t step_ = 0;
};

} // namespace eng::physics
