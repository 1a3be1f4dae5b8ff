/*
 * Each handle and its Box2D joint point at each other, and either side may go first. remove starts
 * from the handle and destroys the joint; detach only cuts the tie, for when Box2D is destroying
 * the joint itself. Both leave joint_ null, which every accessor tests before use.
 */
#include "engine/physics/joints.h"

#include <cmath>

#include <box2d/box2d.h>

#include "engine/physics/world.h"

namespace eng::physics {

namespace {
constexpr double kDegreesPerRadian = 180.0 / M_PI;
}

Joint::Joint(World& world, b2Joint* joint) : world_(&world), joint_(joint) {
    // This back pointer is how ContactRecorder::SayGoodbye finds the handle when a body takes the
    // joint with it.
    joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    world_->registerJoint(*this);
}

Joint::~Joint() { remove(); }

void Joint::remove() {
    if (!joint_) return;
    // Copied first because detach clears both fields, and the joint still has to be destroyed
    // through its world.
    World* world = world_;
    b2Joint* joint = joint_;
    detach();
    world->b2().DestroyJoint(joint);
}

void Joint::detach() {
    // Must come before world_ is cleared. A second call finds both pointers null and does nothing.
    if (world_) world_->unregisterJoint(*this);
    if (joint_) joint_->GetUserData().pointer = 0;
    joint_ = nullptr;
    world_ = nullptr;
}

// --- touch joint --------------------------------------------------------------

void TouchJoint::setTarget(double x, double y) {
    if (!joint_) return;
    // The cast is unchecked: a TouchJoint must be built around a b2MouseJoint, as a PivotJoint
    // must be around a b2RevoluteJoint.
    static_cast<b2MouseJoint*>(joint_)->SetTarget(
        b2Vec2(float(world_->toMetres(x)), float(world_->toMetres(y))));
}

Point TouchJoint::target() const {
    if (!joint_) return {};
    const b2Vec2 t = static_cast<b2MouseJoint*>(joint_)->GetTarget();
    return {world_->toPoints(t.x), world_->toPoints(t.y)};
}

void TouchJoint::setMaxForce(double newtons) {
    if (joint_) static_cast<b2MouseJoint*>(joint_)->SetMaxForce(float(newtons));
}

double TouchJoint::maxForce() const {
    return joint_ ? static_cast<b2MouseJoint*>(joint_)->GetMaxForce() : 0.0;
}

// --- pivot joint --------------------------------------------------------------

double PivotJoint::angle() const {
    // Not wrapped to one turn: 4 pi radians read as 720.
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kDegreesPerRadian : 0.0;
}

double PivotJoint::speed() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointSpeed() * kDegreesPerRadian : 0.0;
}

void PivotJoint::enableMotor(bool on) {
    if (joint_) static_cast<b2RevoluteJoint*>(joint_)->EnableMotor(on);
}

bool PivotJoint::motorEnabled() const {
    return joint_ && static_cast<b2RevoluteJoint*>(joint_)->IsMotorEnabled();
}

void PivotJoint::setMotorSpeed(double degreesPerSecond) {
    // 90 degrees per second is passed as about 1.571 radians per second.
    if (joint_) static_cast<b2RevoluteJoint*>(joint_)->SetMotorSpeed(float(degreesPerSecond / kDegreesPerRadian));
}

double PivotJoint::motorSpeed() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetMotorSpeed() * kDegreesPerRadian : 0.0;
}

void PivotJoint::setMaxMotorTorque(double newtonMetres) {
    if (joint_) static_cast<b2RevoluteJoint*>(joint_)->SetMaxMotorTorque(float(newtonMetres));
}

double PivotJoint::maxMotorTorque() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetMaxMotorTorque() : 0.0;
}

} // namespace eng::physics
