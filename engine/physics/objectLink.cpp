/*
 * Ties a display object to its body and listener through the object's single link slot. Placing
 * the object reaches the body through onTransformSet, and the free functions look the link up on
 * each call.
 */
#include "engine/physics/objectLink.h"

namespace eng::physics {

ObjectLink::~ObjectLink() { body_.reset(); }

void ObjectLink::onTransformSet(DisplayObject&) {
    if (body_) body_->followObject();
}

ObjectLink* ObjectLink::of(const DisplayObject& object) {
    // Gives null both for an empty slot and for a link of another type.
    return dynamic_cast<ObjectLink*>(object.bodyLink());
}

ObjectLink* ObjectLink::ensure(DisplayObject& object) {
    if (ObjectLink* link = of(object)) return link;
    // The slot holds a foreign link, which must not be replaced.
    if (object.bodyLink()) return nullptr;
    auto link = std::make_unique<ObjectLink>();
    ObjectLink* raw = link.get();
    object.setBodyLink(std::move(link));
    return raw;
}

void ObjectLink::setBody(std::unique_ptr<Body> body) {
    // Destroyed first, so that nothing run by the old body's destructor finds the new one through
    // bodyOf.
    body_.reset();
    body_ = std::move(body);
}

void ObjectLink::dropBody() { body_.reset(); }

// --- the public free functions of body.h ----------------------------------------

Body* bodyOf(const DisplayObject& object) {
    ObjectLink* link = ObjectLink::of(object);
    return link ? link->body() : nullptr;
}

bool removeBody(DisplayObject& object) {
    ObjectLink* link = ObjectLink::of(object);
    if (!link || !link->body()) return false;
    link->dropBody();
    return true;
}

void setCollisionListener(DisplayObject& object, CollisionListener listener) {
    // A removed object is listener-free for good.
    if (object.removed()) return;
    ObjectLink* link = ObjectLink::ensure(object);
    if (!link) return;
    // An empty function is stored as null. Each call makes a new shared object, leaving a listener
    // that is running untouched.
    link->listener = listener ? std::make_shared<CollisionListener>(std::move(listener)) : nullptr;
}

void clearCollisionListener(DisplayObject& object) {
    if (ObjectLink* link = ObjectLink::of(object)) link->listener.reset();
}

} // namespace eng::physics
