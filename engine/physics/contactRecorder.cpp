/*
 * Turns Box2D's callbacks during a step into contact reports, and limits the bounces and
 * time-of-impact work that contacts cause. A report holds both objects by strong reference and
 * both bodies by id, so it stays usable after a body goes; World::dispatch delivers it once the
 * step is over.
 */
#include "engine/physics/contactRecorder.h"

#include <algorithm>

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
    ObjectPtr objectA = a->object().weak_from_this().lock();
    ObjectPtr objectB = b->object().weak_from_this().lock();
    if (!objectA || !objectB) return;
    pending.push_back(PendingContact{phase, a->id(), b->id(), std::move(objectA), std::move(objectB)});
}

void ContactRecorder::PreSolve(b2Contact* contact, const b2Manifold*) {
    // A value set by SetRestitution stays on the contact, so a cap from an earlier solve would
    // otherwise carry over into this one.
    contact->ResetRestitution();
    const float restitution = contact->GetRestitution();
    if (restitution <= 1 || contact->GetManifold()->pointCount == 0) return;
    b2WorldManifold m;
    contact->GetWorldManifold(&m);
    const b2Body* a = contact->GetFixtureA()->GetBody();
    const b2Body* b = contact->GetFixtureB()->GetBody();
    const b2Vec2 p = m.points[0];
    const float approach = -b2Dot(b->GetLinearVelocityFromWorldPoint(p) - a->GetLinearVelocityFromWorldPoint(p), m.normal);
    // With the cap at 60 m/s, restitution 1.5 and an approach of 50 would give 75, so it drops to
    // 1.2; at 80 the quotient is 0.75 and 1 is used. Sides moving apart give a negative product,
    // so the division is not reached.
    if (restitution * approach > kSpeedCap) contact->SetRestitution(std::max(1.0f, kSpeedCap / approach));
}

void ContactRecorder::PostSolve(b2Contact* contact, const b2ContactImpulse*) {
    b2Body* bodyA = contact->GetFixtureA()->GetBody();
    b2Body* bodyB = contact->GetFixtureB()->GetBody();
    auto* a = reinterpret_cast<Body*>(bodyA->GetUserData().pointer);
    auto* b = reinterpret_cast<Body*>(bodyB->GetUserData().pointer);
    if ((a && a->isPlaced()) || (b && b->isPlaced())) contact->SetEnabled(false);
    if (a) leaveOutIfSlow(*a);
    if (b) leaveOutIfSlow(*b);
}

void ContactRecorder::leaveOutIfSlow(Body& body) {
    if (!body.placed_ || body.sweepCheckedStep_ == step_) return;
    body.sweepCheckedStep_ = step_;
    b2Body& b = *body.b2_;
    // A turning body can swing a corner further than its position shows, so the distance test
    // below would not hold for it.
    if (!b.IsFixedRotation()) return;
    // The object still stands where the body started the step.
    const double scale = body.world().pointsPerMetre();
    const b2Vec2 moved = b.GetPosition() - b2Vec2(float(body.object().x() / scale), float(body.object().y() / scale));
    if (moved.Length() >= body.sweepFreeStride_) return;
    for (b2ContactEdge* e = b.GetContactList(); e; e = e->next)
        if (e->other->GetType() == b2_staticBody && !e->contact->IsTouching()) e->contact->SetEnabled(false);
}

void ContactRecorder::SayGoodbye(b2Joint* joint) {
    if (auto* handle = reinterpret_cast<Joint*>(joint->GetUserData().pointer)) handle->detach();
}

} // namespace eng::physics
