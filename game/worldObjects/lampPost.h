#pragma once
// The lamp post (world 1): a solid post, and its light drawn on the floor at
// the post's foot beneath the playfield, which has no body.

#include "game/worldObjects/worldObject.h"

namespace game::worldObjects {

class LampPost : public WorldObject {
public:
    /// The post at (x, y) and its light; `flipped` mirrors both and moves the
    /// light to the right of the post instead of the left.
    static std::shared_ptr<LampPost> create(LevelState& level, double x, double y, bool flipped);
    using WorldObject::WorldObject;
    void update() override {}

    /// The pool of light under the post.
    eng::ImagePtr light;

private:
    eng::SheetPtr sheet_;
};

/// The `lampPost` kind as the loader and the level tools know it.
ActorKind lampPostKind();

}  // namespace game::worldObjects
