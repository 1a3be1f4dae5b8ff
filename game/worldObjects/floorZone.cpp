/*
 * Makes a floor area that changes the brain's physics as it comes and goes. After build has laid
 * the rectangle and tiles, handleCollision turns contact reports into brainEntered and brainLeft,
 * the kind marks work as pending, and its update hands that to carryOutPending, which rebuilds the
 * body. Each rebuild ends by checking the zones in worldActors, which can mark new work.
 */
#include "game/worldObjects/floorZone.h"

#include <cmath>

#include "game/core/brain.h"
#include "game/core/globals.h"

namespace game::worldObjects {

void FloorZone::build(const std::shared_ptr<FloorZone>& zone, const ZoneLook& look, double x, double y, double w,
                      double h) {
    LevelState& level = zone->level_;
    auto rect = eng::display::newRect(level.backgroundGroup, x, y, w, h);
    rect->setFillColor(look.fill);
    if (level.physics) {
        eng::physics::BodyDef def;
        def.type = eng::physics::BodyType::Dynamic;  // never moved: a sensor is never pushed
        eng::physics::ShapeDef sensor;
        sensor.geometry = eng::physics::Box{w, h};
        sensor.sensor = true;
        def.shapes.push_back(sensor);
        level.physics->addBody(*rect, def);
    }

    // The tiles, from the zone's top-left corner, clipped to its rectangle.
    zone->tileGroup = eng::display::newGroup(level.backgroundGroup);
    // Rounds up so that the tiles cover the whole zone: a width of 60 with tiles of 25 gives 3
    // columns, 75 wide, and the clip rectangle cuts off the last 15.
    const int cols = static_cast<int>(std::ceil(w / look.tileSize));
    const int rows = static_cast<int>(std::ceil(h / look.tileSize));
    for (int i = 1; i <= cols; ++i)
        for (int j = 1; j <= rows; ++j) {
            auto tile = eng::display::newImageRect(zone->tileGroup, look.tileImage, look.tileSize, look.tileSize);
            tile->setAnchor(0, 0);
            // The zone's x and y are its centre, while a tile is placed by its top-left corner: at
            // x 100 and width 60 the columns start at 70, 95 and 120.
            tile->setPosition(x - w / 2 + (i - 1) * look.tileSize, y - h / 2 + (j - 1) * look.tileSize);
            zone->tiles.push_back(tile);
        }
    zone->tileGroup->setClipRect(eng::Rect{x - w / 2, y - h / 2, x + w / 2, y + h / 2});

    zone->name = look.controllerName;
    rect->name = look.displayName;
    setStaticFlag(*rect, true);
    zone->displayObject = rect;
    listen(zone, rect);
}

void FloorZone::handleCollision(const eng::physics::CollisionEvent& event) {
    if (!isBrain(event) || !brain) return;
    const bool began = event.phase == eng::physics::CollisionPhase::Began;
    // Drops reports that change nothing, such as a second beginning when a rebuilt body touches a
    // zone that is still open.
    if (began == brainInside_) return;
    brainInside_ = began;
    if (began) brainEntered();
    else brainLeft();
}

void FloorZone::recheckZonesAfterRebuild(const eng::DisplayObject& brainObject) {
    for (const auto& actor : worldActors) {
        auto zone = std::dynamic_pointer_cast<FloorZone>(actor);
        if (!zone || !zone->brainInside_ || !zone->displayObject) continue;
        if (eng::physics::overlapping(*zone->displayObject, brainObject)) continue;
        // Cleared before the call, so a late ended report for the same contact is ignored by
        // handleCollision.
        zone->brainInside_ = false;
        zone->brainLeft();
    }
}

// The caller must have made sure that the brain exists. onThisKind refers to the brain's own flag,
// so setting it here is what other zones see.
void FloorZone::carryOutPending(bool& onThisKind, double linearDamping, double angularDamping) {
    if (readyToApplyPhysics) {
        readyToApplyPhysics = false;
        onThisKind = true;
        rebuildBrainBody(kZoneFriction, linearDamping, angularDamping);
    }
    // Not an else: the rebuild above may find that the brain no longer overlaps this zone and call
    // brainLeft, and the revert that marks is then carried out in the same update.
    if (readyToRevertPhysics) {
        readyToRevertPhysics = false;
        onThisKind = false;
        rebuildBrainBody(brain->physBody.friction, kRevertLinearDamping, kRevertAngularDamping);
    }
}

void FloorZone::rebuildBrainBody(double friction, double linearDamping, double angularDamping) {
    if (!brain || !brain->displayObject || !level_.physics) return;
    eng::Point v{0, 0};
    // Read before removeBody, since the velocity goes with the old body; a brain without a body
    // starts again from rest.
    if (eng::physics::Body* old = brain->body()) v = old->linearVelocity();
    brain->savedVelocity = v;
    eng::physics::removeBody(*brain->displayObject);

    // Shape, density, bounce and filter come from the recipe, so swaps never pile up on each
    // other; only friction and the dampings are the caller's.
    const PhysBody& recipe = brain->physBody;
    eng::physics::BodyDef def;
    def.type = recipe.bodyType == "static" ? eng::physics::BodyType::Static : eng::physics::BodyType::Dynamic;
    eng::physics::ShapeDef shape;
    shape.geometry = eng::physics::Circle{recipe.radius};
    shape.density = recipe.density;
    shape.friction = friction;
    shape.bounce = recipe.bounce;
    shape.filter = recipe.filter;
    def.shapes.push_back(shape);
    def.bullet = true;
    def.linearDamping = linearDamping;
    def.angularDamping = angularDamping;
    if (eng::physics::Body* body = level_.physics->addBody(*brain->displayObject, def))
        body->setLinearVelocity(brain->savedVelocity->x, brain->savedVelocity->y);
    recheckZonesAfterRebuild(*brain->displayObject);
}

}  // namespace game::worldObjects
