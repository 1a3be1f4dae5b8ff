/*
 * Turns Box2D's callbacks, made while the world is locked, into a queue that can be handled once
 * the step is over. Bodies and joints are found through the user data pointers stored in their
 * Box2D counterparts.
 */
#include "engine/physics/contactRecorder.h"

#include "engine/physics/body.h"
#include "engine/physics/joints.h"
#include "engine/physics/world.h"

namespace eng::physics {

void ContactRecorder::record(b2Contact* contact, CollisionPhase phase) {
    if (muted) return;
    auto* a = reinterpret_cast<Body*>(contact->GetFixtureA()->GetBody()->GetUserData().pointer);
    auto* b = reinterpret_cast<Body*>(contact->GetFixtureB()->GetBody()->GetUserData().pointer);
    // The ground body of touch joints has no shape, so a null side is a body
    // already on its way out.
    if (!a || !b) return;
    // Yields null for an object already being destroyed, whose report is then dropped.
    ObjectPtr objectA = a->object().weak_from_this().lock();
    ObjectPtr objectB = b->object().weak_from_this().lock();
    if (!objectA || !objectB) return;
    // Keeps serials and owning object pointers, not Body pointers, since a body may be removed
    // before its report is delivered.
    pending.push_back(PendingContact{phase, a->id(), b->id(), std::move(objectA), std::move(objectB)});
}

void ContactRecorder::PostSolve(b2Contact* contact, const b2ContactImpulse*) {
    b2Body* bodyA = contact->GetFixtureA()->GetBody();
    b2Body* bodyB = contact->GetFixtureB()->GetBody();
    const auto* a = reinterpret_cast<const Body*>(bodyA->GetUserData().pointer);
    const auto* b = reinterpret_cast<const Body*>(bodyB->GetUserData().pointer);
    if ((a && a->isPlaced()) || (b && b->isPlaced())) contact->SetEnabled(false);
}

void ContactRecorder::SayGoodbye(b2Joint* joint) {
    if (auto* handle = reinterpret_cast<Joint*>(joint->GetUserData().pointer)) handle->detach();
}

} // namespace eng::physics
