/*
 * Runs a Box2D world in step with the display objects: bodies are built from an object's place and
 * size, and after each step their new place is written back to it. The object's link owns the
 * Body, while bodies_ and Box2D's user data hold plain pointers that destroyBody clears. A runtime
 * hook calls step() while the world is running; it solves, destroys bodies that had to wait,
 * writes transforms back and then delivers the recorded contacts. Contacts are delivered last
 * because a listener may remove bodies, stop the world or destroy it.
 */
#include "engine/physics/world.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <box2d/box2d.h>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/physics/contactRecorder.h"
#include "engine/physics/objectLink.h"

namespace eng::physics {

namespace {
// Box2D's recommended iteration counts; the benchmark holds the cost.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr double kDegreesPerRadian = 180.0 / M_PI;
constexpr double kDefaultPointsPerMetre = 30;
// Polygons whose area (in square metres) is below this are slivers that
// Box2D cannot turn into a shape.
constexpr double kMinPolygonArea = 1e-7;

// Shared by all worlds and counted up for every body, so a rebuilt body gets a new id and contact
// reports for the old one find nothing in bodies_.
uint64_t nextBodyId = 1;

b2BodyType toB2(BodyType type) {
    switch (type) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    default: return b2_dynamicBody;
    }
}

std::string describe(const DisplayObject& object) {
    return object.name.empty() ? std::string("an unnamed object") : "\"" + object.name + "\"";
}

// Shoelace formula: the sign follows the winding, so callers take the absolute value. A unit
// square sums to 2 and gives 1 or -1.
double signedArea(const std::vector<b2Vec2>& p) {
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const b2Vec2& a = p[i];
        const b2Vec2& b = p[(i + 1) % p.size()];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return twice / 2;
}
} // namespace

World::World(WorldSettings settings)
    : scale_(settings.pointsPerMetre > 0 ? settings.pointsPerMetre : kDefaultPointsPerMetre) {
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    if (!(settings.pointsPerMetre > 0)) {
        print("physics: a scale of " + std::to_string(settings.pointsPerMetre) +
              " points per metre is not usable; using 30");
    }
    b2_ = std::make_unique<b2World>(b2Vec2(float(settings.gravityX), float(settings.gravityY)));
    recorder_ = std::make_unique<ContactRecorder>();
    b2_->SetContactListener(recorder_.get());
    b2_->SetDestructionListener(recorder_.get());
    if (hasRuntime()) {
        runtime_ = &rt();
        // The hook captures this, so the destructor has to remove it while the runtime still
        // exists.
        hookId_ = runtime_->addStepHook(StepPhase::Physics, [this] {
            if (state_ == State::Running) step();
        });
    }
}

World::~World() {
    *alive_ = false;
    removeAllBodies();
    // Joints still listed are detached before b2_ goes, so no handle keeps a pointer to a freed
    // joint. The loop runs over a copy because unregisterJoint erases from joints_.
    for (Joint* joint : std::vector<Joint*>(joints_)) joint->detach();
    // A runtime destroyed before us took its hooks with it.
    if (runtime_ && hasRuntime() && &rt() == runtime_) runtime_->removeStepHook(hookId_);
    b2_.reset();
}

void World::start() { state_ = State::Running; }

// A stopped world stays stopped; pausing affects a running one alone.
void World::pause() {
    if (state_ == State::Running) state_ = State::Paused;
}

// Clears the reports not yet handed out. If a listener calls this during dispatch, the rest of
// that batch is dropped too, since its ids are no longer in bodies_.
void World::stop() {
    state_ = State::Stopped;
    removeAllBodies();
    recorder_->pending.clear();
}

void World::setGravity(double gx, double gy) { b2_->SetGravity(b2Vec2(float(gx), float(gy))); }

Point World::gravity() const {
    const b2Vec2 g = b2_->GetGravity();
    return {g.x, g.y};
}

// --- bodies -------------------------------------------------------------------

namespace {

/// Builds the Box2D shape of one ShapeDef; false (logged) when it is unusable.
bool addShape(World& world, b2Body& body, const DisplayObject& object, const ShapeDef& def) {
    b2FixtureDef fixture;
    fixture.density = float(def.density);
    fixture.friction = float(def.friction);
    fixture.restitution = float(def.bounce);
    fixture.isSensor = def.sensor;
    fixture.filter.categoryBits = def.filter.categoryBits;
    fixture.filter.maskBits = def.filter.maskBits;

    const std::string who = describe(object);
    if (const auto* circle = std::get_if<Circle>(&def.geometry)) {
        if (!(circle->radius > 0)) {
            print("physics: circle of radius " + std::to_string(circle->radius) + " on " + who + " skipped");
            return false;
        }
        b2CircleShape shape;
        shape.m_radius = float(world.toMetres(circle->radius));
        fixture.shape = &shape;
        body.CreateFixture(&fixture);
        return true;
    }

    if (const auto* box = std::get_if<Box>(&def.geometry)) {
        double w = box->width, h = box->height, cx = 0, cy = 0;
        if (w == 0 && h == 0) {
            // The shown box: the local bounds (anchor included) under the scale.
            const Rect local = object.localBounds();
            // Size takes the absolute scale, but the centre keeps its sign so that a flipped
            // object's box lands on the mirrored side. Bounds of 0 to 40 at scale -2 give a width
            // of 80 centred on -40.
            w = local.width() * std::fabs(object.xScale());
            h = local.height() * std::fabs(object.yScale());
            cx = (local.xMin + local.xMax) / 2 * object.xScale();
            cy = (local.yMin + local.yMax) / 2 * object.yScale();
        }
        // A box with just one side of 0, such as 50 by 0, does not count as the shown box and is
        // refused here.
        if (!(w > 0 && h > 0)) {
            std::ostringstream line;
            line << "physics: box of " << w << " by " << h << " on " << who << " skipped";
            print(line.str());
            return false;
        }
        b2PolygonShape shape;
        // SetAsBox takes half sizes: 60 points at 30 points per metre is 2 m wide and is passed as
        // 1.
        shape.SetAsBox(float(world.toMetres(w / 2)), float(world.toMetres(h / 2)),
                       b2Vec2(float(world.toMetres(cx)), float(world.toMetres(cy))), 0);
        fixture.shape = &shape;
        body.CreateFixture(&fixture);
        return true;
    }

    const auto& polygon = std::get<Polygon>(def.geometry);
    const size_t n = polygon.points.size();
    if (n < 3 || n > b2_maxPolygonVertices) {
        print("physics: polygon on " + who + " skipped (" + std::to_string(n) + " points; 3 to 8 allowed)");
        return false;
    }
    std::vector<b2Vec2> points;
    for (const Point& p : polygon.points) points.emplace_back(float(world.toMetres(p.x)), float(world.toMetres(p.y)));
    const double area = std::fabs(signedArea(points));
    b2PolygonShape shape;
    // Slivers are kept away from Set, which expects points that span a real area.
    bool usable = area > kMinPolygonArea;
    if (usable) {
        shape.Set(points.data(), int32(n));
        // Box2D takes the convex hull: a concave or crossed outline shows as
        // a hull larger than the outline itself.
        std::vector<b2Vec2> hull(shape.m_vertices, shape.m_vertices + shape.m_count);
        // The tolerance is relative, a thousandth of the area, to absorb rounding. A 2 by 2 square
        // with one side dented in to its centre has area 3 but a hull of 4, so it is refused.
        usable = shape.m_count >= 3 && std::fabs(std::fabs(signedArea(hull)) - area) <= area * 1e-3;
    }
    if (!usable) {
        print("physics: polygon on " + who + " skipped (not convex, or no area)");
        return false;
    }
    fixture.shape = &shape;
    body.CreateFixture(&fixture);
    return true;
}

} // namespace

Body* World::addBody(DisplayObject& object, const BodyDef& def) {
    if (object.removed()) {
        print("physics: " + describe(object) + " is removed and takes no body");
        return nullptr;
    }
    ObjectLink* link = ObjectLink::ensure(object);
    if (!link) {
        print("physics: " + describe(object) + " carries a foreign body link");
        return nullptr;
    }
    // The old body goes before the new one is tried, so any failure below leaves the object
    // without a body.
    link->dropBody();

    b2BodyDef bodyDef;
    bodyDef.type = toB2(def.type);
    bodyDef.position = b2Vec2(float(toMetres(object.x())), float(toMetres(object.y())));
    bodyDef.angle = float(object.rotation() / kDegreesPerRadian);
    bodyDef.fixedRotation = def.fixedRotation;
    bodyDef.bullet = def.bullet;
    bodyDef.linearDamping = float(def.linearDamping);
    bodyDef.angularDamping = float(def.angularDamping);
    b2Body* b2body = b2_->CreateBody(&bodyDef);
    if (!b2body) {
        print("physics: no body can be made while the world steps");
        return nullptr;
    }

    const std::vector<ShapeDef> fallback{ShapeDef{}};
    const std::vector<ShapeDef>& shapes = def.shapes.empty() ? fallback : def.shapes;
    int made = 0;
    // An unusable shape is skipped without failing the body, as long as at least one other shape
    // can be made.
    for (const ShapeDef& shape : shapes) made += addShape(*this, *b2body, object, shape) ? 1 : 0;
    if (made == 0) {
        destroyB2Body(b2body);
        print("physics: " + describe(object) + " got no body: none of its shapes is usable");
        return nullptr;
    }

    std::unique_ptr<Body> body(new Body(*this, object, b2body, nextBodyId++));
    // The recorder and writeBack get from a Box2D body to its Body through this pointer; null
    // means there is none to report or move.
    b2body->GetUserData().pointer = reinterpret_cast<uintptr_t>(body.get());
    bodies_[body->id()] = body.get();
    body->placed_ = def.placed;
    if (def.placed) {
        float narrowest = INFINITY;
        for (const b2Fixture* f = b2body->GetFixtureList(); f; f = f->GetNext()) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, b2Transform(b2Vec2_zero, b2Rot(0)), 0);
            const b2Vec2 size = box.upperBound - box.lowerBound;
            narrowest = std::min({narrowest, size.x, size.y});
        }
        // A quarter of the thinnest side of any shape, measured unrotated: a box of 2 by 0.8 m
        // gives about 0.2 m. ContactRecorder::leaveOutIfSlow compares the step's movement with it.
        body->sweepFreeStride_ = narrowest / 4;
    }
    Body* raw = body.get();
    link->setBody(std::move(body));
    return raw;
}

Body* World::replaceBody(DisplayObject& object, const BodyDef& def, KeepVelocity keep) {
    Point velocity;
    bool had = false;
    // The velocity has to be read now, because addBody destroys the old body. Spin is not carried
    // over.
    if (Body* old = bodyOf(object)) {
        velocity = old->linearVelocity();
        had = true;
    }
    Body* body = addBody(object, def);
    if (body && had && keep == KeepVelocity::Yes) body->setLinearVelocity(velocity.x, velocity.y);
    return body;
}

void World::destroyBody(Body& body) {
    bodies_.erase(body.id());
    b2Body* b2body = body.b2();
    // Box2D's body may outlive the Body until the step ends, so callbacks and writeBack must find
    // null here rather than a dangling pointer.
    b2body->GetUserData().pointer = 0;
    // Box2D cannot destroy a body while it is stepping; step() does it right after the solve.
    if (b2_->IsLocked()) {
        doomed_.push_back(b2body);
    } else {
        destroyB2Body(b2body);
    }
}

void World::destroyB2Body(b2Body* body) {
    // DestroyBody reports ended contacts before it returns, so muting just around the call is
    // enough. Joint goodbyes ignore the flag and still detach their handles.
    recorder_->muted = true;
    b2_->DestroyBody(body);
    recorder_->muted = false;
}

void World::removeAllBodies() {
    // Collected first because destroyBody erases from bodies_, which would upset a loop running
    // over the map itself.
    std::vector<Body*> all;
    all.reserve(bodies_.size());
    for (const auto& [id, body] : bodies_) all.push_back(body);
    for (Body* body : all) {
        if (ObjectLink* link = ObjectLink::of(body->object())) link->dropBody();
    }
}

// Made on first use and kept with the world. It is static, has no user data and is not in bodies_,
// so removeAllBodies leaves it in place.
b2Body* World::groundBody() {
    if (!ground_) {
        b2BodyDef def;
        ground_ = b2_->CreateBody(&def);
    }
    return ground_;
}

// --- joints -------------------------------------------------------------------

void World::unregisterJoint(Joint& joint) {
    joints_.erase(std::remove(joints_.begin(), joints_.end(), &joint), joints_.end());
}

std::shared_ptr<TouchJoint> World::newTouchJoint(DisplayObject& object, const TouchJointDef& def) {
    Body* body = bodyOf(object);
    if (!body || &body->world() != this) {
        print("physics: touch joint on " + describe(object) + " refused: it has no body in this world");
        return nullptr;
    }
    b2MouseJointDef jointDef;
    jointDef.bodyA = groundBody();
    jointDef.bodyB = body->b2();
    jointDef.target = b2Vec2(float(toMetres(def.anchorX)), float(toMetres(def.anchorY)));
    jointDef.maxForce = float(def.maxForce);
    // Turns frequency and damping ratio into spring constants for the body's mass, the ground
    // having none. For 1 kg at 5 Hz and 0.7 that is about 987 N/m and 44 N·s/m.
    b2LinearStiffness(jointDef.stiffness, jointDef.damping, float(def.frequency), float(def.dampingRatio),
                      jointDef.bodyA, jointDef.bodyB);
    // Creating a joint does not wake a sleeping body, which would then ignore the pull.
    body->b2()->SetAwake(true);
    return std::shared_ptr<TouchJoint>(new TouchJoint(*this, b2_->CreateJoint(&jointDef)));
}

std::shared_ptr<PivotJoint> World::newPivotJoint(DisplayObject& a, DisplayObject& b, double anchorX,
                                                 double anchorY, const PivotJointDef& def) {
    Body* bodyA = bodyOf(a);
    Body* bodyB = bodyOf(b);
    if (!bodyA || !bodyB || &bodyA->world() != this || &bodyB->world() != this || bodyA == bodyB) {
        print("physics: pivot joint between " + describe(a) + " and " + describe(b) +
              " refused: both need their own body in this world");
        return nullptr;
    }
    b2RevoluteJointDef jointDef;
    // Takes the bodies' current poses as the reference, so the joint's angle starts at 0 however
    // they are turned.
    jointDef.Initialize(bodyA->b2(), bodyB->b2(), b2Vec2(float(toMetres(anchorX)), float(toMetres(anchorY))));
    jointDef.enableMotor = def.motorEnabled;
    jointDef.motorSpeed = float(def.motorSpeed / kDegreesPerRadian);
    jointDef.maxMotorTorque = float(def.maxMotorTorque);
    return std::shared_ptr<PivotJoint>(new PivotJoint(*this, b2_->CreateJoint(&jointDef)));
}

// --- the step -----------------------------------------------------------------

void World::step() {
    recorder_->beginStep();
    b2_->Step(kStepSeconds, kVelocityIterations, kPositionIterations);
    for (b2Body* body : doomed_) destroyB2Body(body);
    doomed_.clear();
    // Runs before dispatch so that listeners see the objects where this step left them.
    writeBack();
    dispatch();
}

void World::writeBack() {
    for (b2Body* b = b2_->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_staticBody) continue;
        auto* body = reinterpret_cast<Body*>(b->GetUserData().pointer);
        if (!body) continue;
        const b2Vec2 p = b->GetPosition();
        body->object().setTransformFromBody(toPoints(p.x), toPoints(p.y), b->GetAngle() * kDegreesPerRadian);
    }
}

void World::dispatch() {
    if (recorder_->pending.empty()) return;
    std::vector<PendingContact> events;
    // Swapping leaves the batch in a local, so a listener that calls stop(), which clears pending,
    // does not disturb the loop.
    events.swap(recorder_->pending);
    // Listeners may destroy this world; `alive` outlives it.
    const std::shared_ptr<bool> alive = alive_;
    auto deliver = [this](uint64_t id, const ObjectPtr& self, const ObjectPtr& other, CollisionPhase phase) {
        // Looked up afresh for each delivery, since an earlier listener may have removed this
        // body.
        const auto found = bodies_.find(id);
        if (found == bodies_.end()) return;
        ObjectLink* link = ObjectLink::of(found->second->object());
        if (!link || !link->listener) return;
        const std::shared_ptr<CollisionListener> listener = link->listener;
        (*listener)(CollisionEvent{phase, self, other});
    };
    for (const PendingContact& e : events) {
        deliver(e.idA, e.objectA, e.objectB, e.phase);
        // Tested after each delivery, because the next one reads bodies_ through this.
        if (!*alive) return;
        deliver(e.idB, e.objectB, e.objectA, e.phase);
        if (!*alive) return;
    }
}

} // namespace eng::physics
