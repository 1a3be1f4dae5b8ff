#pragma once
// A physics world: Box2D under content-point units, stepped by the frame.
//
// Several worlds may live at once (the level's and the grinder's). Each
// steps once per frame, by 1/30 s, in the runtime's Physics phase (after the
// per-frame listeners) while it is running. After each step:
//   1 every moving body's position and rotation are written back to its
//     display object (DisplayObject::setTransformFromBody);
//   2 the collision events of the step are delivered, in the order Box2D
//     found them; for each contact the first body's listener, then the
//     second's. Never inside the step.
// Moving or turning a display object (setX, setY, setPosition, setRotation)
// puts its body there at once, velocity kept.
//
// A body's position is its object's own x and y, in the parent group's
// space: keep the objects of one world in groups that share one space, and
// give joint anchors and touch targets in that space too. (The level's world
// group moves with the camera; its bodies live in the group's own space and
// never notice.)
//
// Which events fire (Box2D's own rules, made consistent):
// - One event per pair of shapes: a body of several shapes may get several.
// - A body made (or moved) overlapping another gets "began" at the next step.
// - Removing a body delivers no "ended", neither to it nor to the bodies it
//   touched; giving an object a new body is a removal and a creation, so a
//   rebuilt body overlapping a sensor gets a fresh "began" at the next step.
// - An event waiting for delivery is dropped for a listener whose body has
//   been removed (or replaced) by an earlier listener of the same dispatch;
//   it is still delivered when only the other body went (`other` is then a
//   removed object, still valid memory).
// - Sensor contacts are reported like any other (a sensor never pushes).
// - Stopping or destroying a world delivers nothing more.
//
// Listeners may remove bodies, add bodies, move objects, stop the world or
// destroy it: nothing touches a Box2D body after its destruction. Bodies made
// inside a listener take part from the next step.
//
// Continuous collision (Box2D's time-of-impact pass) rescans every contact
// of the world for each impact it finds, so it is kept where it does
// something: a body sweeps against walls and other fixed bodies, a bullet
// also against moving ones, but the resting contacts of a placed body
// (BodyDef::placed: the zombies the AI puts somewhere each frame, pressed
// into each other, the walls and the brain they ride) are left to the
// ordinary step. A placed body is still swept against before it touches,
// except against static bodies in a step it moved less than a quarter of its
// narrowest shape without turning: it cannot pass anything then, and the
// ordinary step pushes it back out of a wall it ends in.
//
// Limits of Box2D to keep in mind: a body moves at most 2 m per step, so
// 60 m/s (1500 points per second at 25 points per metre); and turns at most
// a quarter turn per step (2700 degrees per second).

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/liveCount.h"
#include "engine/physics/body.h"
#include "engine/physics/joints.h"
#include "engine/physics/physicsTypes.h"

class b2World;
class b2Body;

namespace eng { class Runtime; }

namespace eng::physics {

class ContactRecorder;

/// How a world is made.
struct WorldSettings {
    double gravityX = 0;          ///< m/s², positive to the right
    double gravityY = 9.8;        ///< m/s², positive down the screen
    double pointsPerMetre = 30;   ///< content points in one metre (the level uses 25)
};

/// Whether a new body takes over the old one's velocity.
enum class KeepVelocity { No, Yes };

class World {
public:
    /// Joins the current runtime's frame (which must outlive the world or be
    /// destroyed first, in which case the world simply stops being stepped).
    /// A new world is stopped: call start().
    explicit World(WorldSettings settings = {});
    /// Removes every body and joint (their objects stay, body-free).
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    enum class State { Stopped, Running, Paused };

    /// Steps every frame from the next Physics phase on.
    void start();
    /// No stepping; bodies, joints and pending events are kept.
    void pause();
    /// No stepping; every body and joint is removed and pending events
    /// dropped. start() runs the (now empty) world again.
    void stop();
    State state() const { return state_; }
    bool isRunning() const { return state_ == State::Running; }

    void setGravity(double gx, double gy);
    Point gravity() const;
    double pointsPerMetre() const { return scale_; }

    /// Gives the object a body in this world. An object that already has a
    /// body (in any world) loses it first, without "ended" events; velocity
    /// starts at 0. Returns null, with a console line, for a removed object
    /// or when no shape of the definition is valid (invalid shapes are
    /// skipped with a line each).
    Body* addBody(DisplayObject& object, const BodyDef& def);
    /// addBody, optionally carrying over the old body's linear velocity
    /// (how the game rebuilds a body with another filter or friction).
    Body* replaceBody(DisplayObject& object, const BodyDef& def, KeepVelocity keep);

    /// A touch joint pulling the object's body (see joints.h); null, with a
    /// console line, when the object has no body in this world.
    [[nodiscard]] std::shared_ptr<TouchJoint> newTouchJoint(DisplayObject& object, const TouchJointDef& def);
    /// A pivot joint binding two bodies of this world at a point in content
    /// points; null, with a console line, when either has no body here.
    [[nodiscard]] std::shared_ptr<PivotJoint> newPivotJoint(DisplayObject& a, DisplayObject& b,
                                                            double anchorX, double anchorY,
                                                            const PivotJointDef& def);

    /// One step of 1/30 s now, with its write-back and events, whatever the
    /// state (the frame calls it only while running). For tests and benches.
    void step();

    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    /// Worlds alive in the program.
    static long liveCount() { return LiveCount<World>::live(); }

    // --- for the module's own classes ----------------------------------------
    b2World& b2() { return *b2_; }
    double toMetres(double points) const { return points / scale_; }
    double toPoints(double metres) const { return metres * scale_; }
    /// A static body with no shape, the fixed end of touch joints.
    b2Body* groundBody();
    /// Called by ~Body.
    void destroyBody(Body& body);
    void registerJoint(Joint& joint) { joints_.push_back(&joint); }
    void unregisterJoint(Joint& joint);

private:
    void writeBack();
    void dispatch();
    void removeAllBodies();
    void destroyB2Body(b2Body* body);

    double scale_;
    State state_ = State::Stopped;
    std::unique_ptr<b2World> b2_;
    std::unique_ptr<ContactRecorder> recorder_;
    b2Body* ground_ = nullptr;
    std::unordered_map<uint64_t, Body*> bodies_;
    std::vector<Joint*> joints_;
    /// Bodies whose destruction was asked for while Box2D was stepping.
    std::vector<b2Body*> doomed_;
    /// Cleared when the world dies, so a dispatch in progress stops at once.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Runtime* runtime_ = nullptr;
    int hookId_ = 0;
    LiveCount<World> live_;
};

} // namespace eng::physics
