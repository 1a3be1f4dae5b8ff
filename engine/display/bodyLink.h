#pragma once
// The seam between a display object and a physics body.

namespace eng {

class DisplayObject;

/// Implemented by the physics module and owned by the display object. The
/// object tells it when game code moves or turns the object, so the body can
/// follow; destroying the link (on removeSelf or replacement) must destroy the
/// body. Warning: the link may be destroyed from a collision callback if game
/// code removes an object there; implementations must defer the body's
/// destruction until the world is unlocked.
class BodyLink {
public:
    virtual ~BodyLink() = default;
    /// Called after setX/setY/setPosition/setRotation by game code (not by
    /// the physics module's own syncing, which uses setTransformFromBody).
    virtual void onTransformSet(DisplayObject& object) = 0;
};

} // namespace eng
