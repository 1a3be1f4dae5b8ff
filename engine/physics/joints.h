#pragma once
// Joints between bodies: the touch joint (a body follows a target point) and
// the pivot joint (two bodies turn about a shared point, with a motor).
//
// A joint lives while its handle is held and its bodies and world exist.
// Dropping the handle removes the joint; removing either body, or stopping
// or destroying the world, removes it too, after which the handle is dead:
// alive() is false, setters do nothing and readers return 0.

#include "engine/physics/physicsTypes.h"

class b2Joint;

namespace eng::physics {

class World;

class Joint {
public:
    virtual ~Joint();
    Joint(const Joint&) = delete;
    Joint& operator=(const Joint&) = delete;

    bool alive() const { return joint_ != nullptr; }
    /// Removes the joint now; safe to call twice, and from listeners.
    void remove();

    /// For the world: the Box2D joint is going (with a body, or with the
    /// world); the handle lets go of it without destroying it.
    void detach();
    b2Joint* b2() const { return joint_; }

protected:
    Joint(World& world, b2Joint* joint);
    World* world_;
    b2Joint* joint_;
};

/// A touch joint pulls a point of a body towards a target with a spring.
struct TouchJointDef {
    double anchorX = 0, anchorY = 0;  ///< where the body is held, content points; also the first target
    double maxForce = 1000;           ///< newtons: the most the joint pulls with
    double frequency = 5;             ///< Hz: stiffness of the pull
    double dampingRatio = 0.7;        ///< 0 springs about, 1 settles without overshoot
};

class TouchJoint final : public Joint {
public:
    /// Moves the target (content points); wakes the body.
    void setTarget(double x, double y);
    Point target() const;
    void setMaxForce(double newtons);
    double maxForce() const;

private:
    friend class World;
    TouchJoint(World& world, b2Joint* joint) : Joint(world, joint) {}
};

/// A pivot joint pins two bodies together at one point, about which they
/// turn freely, with an optional motor and no angle limit.
struct PivotJointDef {
    bool motorEnabled = false;
    double motorSpeed = 0;       ///< degrees per second, clockwise
    double maxMotorTorque = 0;   ///< N·m the motor may use
    /// Accepted for completeness of the game's settings: Box2D's pivot
    /// (revolute) joint has no spring, so these two change nothing.
    double frequency = 0;
    double dampingRatio = 0;
};

class PivotJoint final : public Joint {
public:
    /// Turn of the second body relative to the first since the joint was
    /// made, in degrees clockwise. It accumulates: two full turns read 720.
    double angle() const;
    /// Degrees per second, clockwise.
    double speed() const;
    void enableMotor(bool on);
    bool motorEnabled() const;
    void setMotorSpeed(double degreesPerSecond);
    double motorSpeed() const;
    void setMaxMotorTorque(double newtonMetres);
    double maxMotorTorque() const;

private:
    friend class World;
    PivotJoint(World& world, b2Joint* joint) : Joint(world, joint) {}
};

} // namespace eng::physics
