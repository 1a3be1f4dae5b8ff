#pragma once
// A physics body carried by a display object.
//
// A body belongs to its display object (through the object's BodyLink) and
// to one world. It dies when the object is removed (removeSelf), when the
// object is given another body, when `removeBody` is called, or when its
// world is stopped or destroyed. Keep a Body* only while you know it lives;
// otherwise ask `bodyOf(object)` again (it is cheap). After its world is
// gone a Body no longer exists at all: the object's bodyOf() is null.

#include <cstdint>

#include "engine/core/liveCount.h"
#include "engine/physics/physicsTypes.h"

class b2Body;

namespace eng::physics {

class World;
class ObjectLink;

class Body {
public:
    ~Body();
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    World& world() const { return *world_; }
    /// The display object carrying this body.
    DisplayObject& object() const { return *object_; }
    BodyType type() const;

    // --- motion ------------------------------------------------------------
    /// Points per second.
    Point linearVelocity() const;
    void setLinearVelocity(double vx, double vy);
    /// Degrees per second, clockwise on screen.
    double angularVelocity() const;
    void setAngularVelocity(double degreesPerSecond);
    /// Impulse in kg·m/s at the centre of mass: changes velocity, not spin.
    void applyLinearImpulse(double ix, double iy);
    /// Impulse in kg·m/s at a point given in the world's content points;
    /// off the centre it also turns the body.
    void applyLinearImpulse(double ix, double iy, double px, double py);
    /// Force in newtons at the centre of mass, for the next step only.
    void applyForce(double fx, double fy);
    /// Force in newtons at a point in content points, for the next step only.
    void applyForce(double fx, double fy, double px, double py);

    // --- properties ----------------------------------------------------------
    /// Kilograms: density times area in square metres at the world's scale.
    double mass() const;
    bool isBullet() const;
    void setBullet(bool on);
    /// Moved by placing, not by velocity: its resting contacts skip the
    /// time-of-impact pass, and so do its approaches to fixed bodies in a
    /// step it moved too little to pass anything (BodyDef::placed).
    bool isPlaced() const { return placed_; }
    bool isFixedRotation() const;
    void setFixedRotation(bool on);
    double linearDamping() const;
    void setLinearDamping(double perSecond);
    double angularDamping() const;
    void setAngularDamping(double perSecond);
    /// Whether the body takes part in the simulation now (sleeping bodies wake
    /// on contact, on being moved and on impulses).
    bool isAwake() const;

    /// Serial number within the whole program; never reused.
    uint64_t id() const { return id_; }

    /// For the world and joints of this module.
    b2Body* b2() const { return b2_; }

    /// Bodies alive in the program, in every world.
    static long liveCount() { return LiveCount<Body>::live(); }

private:
    friend class World;
    friend class ObjectLink;
    friend class ContactRecorder;
    Body(World& world, DisplayObject& object, b2Body* b2, uint64_t id)
        : world_(&world), object_(&object), b2_(b2), id_(id) {}
    /// The object was moved by game code: put the body where it now is.
    void followObject();

    World* world_;
    DisplayObject* object_;
    b2Body* b2_;
    uint64_t id_;
    bool placed_ = false;
    /// A placed body that moved less than this in a step (metres; a quarter
    /// of its narrowest shape) cannot pass through anything in it.
    float sweepFreeStride_ = 0;
    /// The contact recorder's step in which it last looked at this body.
    uint64_t sweepCheckedStep_ = 0;
    LiveCount<Body> live_;
};

/// The body an object carries now, or null.
Body* bodyOf(const DisplayObject& object);

/// Whether the shapes of the two objects' bodies overlap where they stand
/// now, by the test Box2D's next step uses to decide that a contact touches
/// (sensors included; collision filters are not consulted). False when
/// either object has no body, both are the same, or their bodies live in
/// different worlds. Lets game code that
/// rebuilt a body, and so lost the ended reports of the old one, learn what
/// the new body really touches.
bool overlapping(const DisplayObject& a, const DisplayObject& b);

/// Removes the object's body, if any; true when there was one. No "ended"
/// event is delivered for the contacts it had (see world.h). Safe inside a
/// collision listener.
bool removeBody(DisplayObject& object);

/// Sets the object's collision listener. It belongs to the object, not to
/// the body: it may be set before the object has a body, and it survives the
/// body's removal and replacement (as when a body is rebuilt with another
/// filter). It goes when the object is removed or `clearCollisionListener`.
void setCollisionListener(DisplayObject& object, CollisionListener listener);
void clearCollisionListener(DisplayObject& object);

} // namespace eng::physics
