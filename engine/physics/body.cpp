/*
 * Wraps a Box2D body in the engine's units: positions and linear velocities are scaled between
 * points and metres, and angles between degrees and radians, while masses, forces and impulses
 * pass through unscaled. Data normally flows from these setters into Box2D; followObject goes from
 * the display object to the body instead. Neither axis is flipped.
 */
#include "engine/physics/body.h"

#include <cmath>

#include <box2d/box2d.h>

#include "engine/physics/world.h"

namespace eng::physics {

namespace {
// About 57.3: multiply to get degrees, divide to get radians.
constexpr double kDegreesPerRadian = 180.0 / M_PI;

// At 30 points per metre, x = 60 becomes 2 m. Both positions and velocities go through here, as
// the scale is the same.
b2Vec2 metres(const World& world, double x, double y) {
    return b2Vec2(float(x / world.pointsPerMetre()), float(y / world.pointsPerMetre()));
}
} // namespace

// The world does the actual destruction, so it must still exist when a body dies.
Body::~Body() { world_->destroyBody(*this); }

BodyType Body::type() const {
    switch (b2_->GetType()) {
    case b2_staticBody: return BodyType::Static;
    case b2_kinematicBody: return BodyType::Kinematic;
    default: return BodyType::Dynamic;
    }
}

Point Body::linearVelocity() const {
    const b2Vec2 v = b2_->GetLinearVelocity();
    return {world_->toPoints(v.x), world_->toPoints(v.y)};
}

void Body::setLinearVelocity(double vx, double vy) { b2_->SetLinearVelocity(metres(*world_, vx, vy)); }

double Body::angularVelocity() const { return b2_->GetAngularVelocity() * kDegreesPerRadian; }

void Body::setAngularVelocity(double degreesPerSecond) {
    b2_->SetAngularVelocity(float(degreesPerSecond / kDegreesPerRadian));
}

void Body::applyLinearImpulse(double ix, double iy) {
    // The final true wakes a sleeping body, which would otherwise ignore the impulse; the force
    // calls do the same.
    b2_->ApplyLinearImpulseToCenter(b2Vec2(float(ix), float(iy)), true);
}

void Body::applyLinearImpulse(double ix, double iy, double px, double py) {
    // Only the point of application is scaled. The impulse is already in Box2D's units.
    b2_->ApplyLinearImpulse(b2Vec2(float(ix), float(iy)), metres(*world_, px, py), true);
}

void Body::applyForce(double fx, double fy) { b2_->ApplyForceToCenter(b2Vec2(float(fx), float(fy)), true); }

void Body::applyForce(double fx, double fy, double px, double py) {
    b2_->ApplyForce(b2Vec2(float(fx), float(fy)), metres(*world_, px, py), true);
}

double Body::mass() const { return b2_->GetMass(); }
bool Body::isBullet() const { return b2_->IsBullet(); }
void Body::setBullet(bool on) { b2_->SetBullet(on); }
bool Body::isFixedRotation() const { return b2_->IsFixedRotation(); }
void Body::setFixedRotation(bool on) { b2_->SetFixedRotation(on); }
double Body::linearDamping() const { return b2_->GetLinearDamping(); }
void Body::setLinearDamping(double perSecond) { b2_->SetLinearDamping(float(perSecond)); }
double Body::angularDamping() const { return b2_->GetAngularDamping(); }
void Body::setAngularDamping(double perSecond) { b2_->SetAngularDamping(float(perSecond)); }
bool Body::isAwake() const { return b2_->IsAwake(); }

bool overlapping(const DisplayObject& a, const DisplayObject& b) {
    const Body* bodyA = bodyOf(a);
    const Body* bodyB = bodyOf(b);
    // Bodies of different worlds have unrelated coordinates, so comparing them would mean nothing.
    if (!bodyA || !bodyB || bodyA == bodyB || &bodyA->world() != &bodyB->world()) return false;
    const b2Transform& xfA = bodyA->b2()->GetTransform();
    const b2Transform& xfB = bodyB->b2()->GetTransform();
    // Tries each pair of fixtures and, within it, each pair of child shapes, stopping at the first
    // overlap. A chain shape has one child per edge, so testing child 0 alone would miss most of
    // it.
    for (const b2Fixture* fa = bodyA->b2()->GetFixtureList(); fa; fa = fa->GetNext())
        for (const b2Fixture* fb = bodyB->b2()->GetFixtureList(); fb; fb = fb->GetNext())
            for (int32 i = 0; i < fa->GetShape()->GetChildCount(); ++i)
                for (int32 j = 0; j < fb->GetShape()->GetChildCount(); ++j)
                    if (b2TestOverlap(fa->GetShape(), i, fb->GetShape(), j, xfA, xfB)) return true;
    return false;
}

void Body::followObject() {
    // Box2D refuses moves while it steps; nothing of ours moves objects then.
    if (world_->b2().IsLocked()) return;
    // Places the body without changing its velocity. A rotation of 90 degrees is passed as about
    // 1.571 radians.
    b2_->SetTransform(metres(*world_, object_->x(), object_->y()),
                      float(object_->rotation() / kDegreesPerRadian));
    // SetTransform does not wake a body. A sleeping one moved off its support would otherwise hang
    // in the air.
    if (b2_->GetType() != b2_staticBody) b2_->SetAwake(true);
}

} // namespace eng::physics
