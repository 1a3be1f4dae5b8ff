#pragma once
// Internal: what the physics module hangs on a display object.
//
// The link outlives the bodies it carries so that the object's collision
// listener survives a body being removed and rebuilt. The display object owns
// the link; destroying it (removeSelf, setBodyLink) destroys the body.

#include <memory>

#include "engine/display/bodyLink.h"
#include "engine/physics/body.h"

namespace eng::physics {

class ObjectLink final : public BodyLink {
public:
    ~ObjectLink() override;

    void onTransformSet(DisplayObject& object) override;

    /// The object's link, made if it has none. Null only if the object holds
    /// some other module's link (which never happens in this engine).
    static ObjectLink* ensure(DisplayObject& object);
    /// The object's link if it has one of ours.
    static ObjectLink* of(const DisplayObject& object);

    Body* body() const { return body_.get(); }
    /// Takes over a new body (the previous one is destroyed first).
    void setBody(std::unique_ptr<Body> body);
    /// Destroys the body, keeping the listener.
    void dropBody();

    /// Shared so that a listener that removes its own object (and so this
    /// link) while it runs is not destroyed under its own feet.
    std::shared_ptr<CollisionListener> listener;

private:
    std::unique_ptr<Body> body_;
};

} // namespace eng::physics
