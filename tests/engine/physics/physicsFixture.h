#pragma once
// Shared set-up of the physics tests: a headless runtime and handy makers.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "engine/display/factories.h"
#include "engine/physics/physics.h"
#include "engine/testing/harness.h"

namespace eng::physics::test {

/// The level's numbers: no gravity, 25 points per metre.
inline WorldSettings levelSettings() { return {0, 0, 25}; }
/// The grinder's: a light pull down, 500 points per metre.
inline WorldSettings grinderSettings() { return {0, 0.98, 500}; }

inline ShapeDef circle(double radius, CollisionFilter filter = {}, bool sensor = false) {
    ShapeDef s;
    s.geometry = Circle{radius};
    s.filter = filter;
    s.sensor = sensor;
    return s;
}

inline BodyDef dynamicCircle(double radius, CollisionFilter filter = {}) {
    BodyDef def;
    def.shapes = {circle(radius, filter)};
    return def;
}

/// One listener's record of what it was told.
struct Heard {
    CollisionPhase phase;
    std::string other;
};

/// Records every event an object's listener gets, by the other's name.
inline std::shared_ptr<std::vector<Heard>> listen(DisplayObject& object) {
    auto heard = std::make_shared<std::vector<Heard>>();
    setCollisionListener(object, [heard](const CollisionEvent& e) { heard->push_back({e.phase, e.other->name}); });
    return heard;
}

inline int count(const std::vector<Heard>& heard, CollisionPhase phase, const std::string& other) {
    int n = 0;
    for (const Heard& h : heard) n += (h.phase == phase && h.other == other) ? 1 : 0;
    return n;
}

class PhysicsTest : public ::testing::Test {
protected:
    testing::Harness harness{7};

    RectPtr rect(const std::string& name, double x, double y, double w, double h) {
        RectPtr r = display::newRect(nullptr, x, y, w, h);
        r->name = name;
        return r;
    }
    CirclePtr ball(const std::string& name, double x, double y, double radius) {
        CirclePtr c = display::newCircle(nullptr, x, y, radius);
        c->name = name;
        return c;
    }
};

} // namespace eng::physics::test
