#pragma once
// Value types of the physics module: how a body is described, and what a
// collision event carries.
//
// Units, everywhere in this module: lengths and positions in content points
// (the display objects' own x and y), velocities in points per second, angles
// in degrees clockwise on screen (y points down), angular velocities in
// degrees per second; mass in kilograms, impulses in kg·m/s, forces in
// newtons, torques in N·m, gravity in m/s². A world converts points to
// Box2D's metres with its own scale (points per metre), so mass comes from
// density times area in square metres at that scale.

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/display/displayObject.h"

namespace eng::physics {

/// How a body moves. Static bodies never move by themselves; kinematic ones
/// move only by the velocity they are given; dynamic ones are pushed.
enum class BodyType { Static, Dynamic, Kinematic };

/// Which bodies meet. Two shapes meet (collide, or report contact when one of
/// them is a sensor) only when each one's mask holds the other's category.
/// The defaults ({1, 65535}) are what a shape given no filter carries.
struct CollisionFilter {
    uint16_t categoryBits = 1;   ///< the one bit naming this shape's category
    uint16_t maskBits = 0xFFFF;  ///< the categories this shape meets

    /// The meeting rule itself (Box2D applies the same one).
    bool meets(const CollisionFilter& other) const {
        return (maskBits & other.categoryBits) != 0 && (other.maskBits & categoryBits) != 0;
    }
};

/// A circle centred on the body's origin (the object's reference point).
struct Circle {
    double radius = 0;
};

/// A rectangle. With a size it is centred on the body's origin; with a size
/// of 0 by 0 it covers the object's shown box (its size times its scale, at
/// its anchor) as it is when the body is made.
struct Box {
    double width = 0;
    double height = 0;
};

/// A convex polygon of 3 to 8 points around the body's origin, in either
/// winding. A concave, degenerate or over-long list is refused (logged).
struct Polygon {
    std::vector<Point> points;
};

/// One shape of a body with its material. A body may carry several.
struct ShapeDef {
    std::variant<Box, Circle, Polygon> geometry = Box{};
    double density = 1;     ///< kg per square metre at the world's scale
    double friction = 0.3;  ///< 0 = ice
    double bounce = 0.2;    ///< restitution, 0..1 (above 1 gains energy)
    bool sensor = false;    ///< reports contacts, never pushes or is pushed
    CollisionFilter filter;
};

/// Everything a new body needs. No shapes means one default ShapeDef: a box
/// the object's shown size, density 1, friction 0.3, bounce 0.2.
struct BodyDef {
    BodyType type = BodyType::Dynamic;
    std::vector<ShapeDef> shapes;
    bool fixedRotation = false;   ///< never turns, whatever hits it
    bool bullet = false;          ///< continuous collision against other moving bodies
    /// Moved by placing its object every frame (setPosition) rather than by
    /// its velocity: once it touches something, the step alone keeps the two
    /// apart, without the time-of-impact pass (see world.h). Bodies still
    /// sweep against it before they touch it, and it against static bodies
    /// in a step it moves far enough to pass something.
    bool placed = false;
    double linearDamping = 0;     ///< per second; slows sliding
    double angularDamping = 0;    ///< per second; slows spinning
};

/// Whether a contact between two shapes starts or ends.
enum class CollisionPhase { Began, Ended };

/// What a body's collision listener receives, after the world's step.
/// `object` is the listener's own display object, `other` the one it met;
/// both stay valid memory even if either was removed meanwhile.
struct CollisionEvent {
    CollisionPhase phase = CollisionPhase::Began;
    ObjectPtr object;
    ObjectPtr other;
};

using CollisionListener = std::function<void(const CollisionEvent&)>;

} // namespace eng::physics
