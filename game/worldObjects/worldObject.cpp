/*
 * Supplies what world actors share: static bodies and their shapes, listener removal, a test for
 * the brain, sound, and factories bound to the current level. Shapes made by worldShape go into
 * addStaticBody, which attaches them to a display object.
 */
#include "game/worldObjects/worldObject.h"

#include <cmath>

#include <box2d/box2d.h>

#include "game/core/audio.h"
#include "game/core/collisionFilters.h"

namespace game::worldObjects {

// Dropping the reference makes a second call harmless.
void WorldObject::removeCollision() {
    if (listened_) eng::physics::clearCollisionListener(*listened_);
    listened_.reset();
}

int frameOf(const eng::SheetPtr& sheet, const std::string& name) { return sheet ? sheet->frameIndex(name) : 0; }

// Returns null when the level has no physics; the object then stays a picture without a body.
eng::physics::Body* addStaticBody(LevelState& level, eng::DisplayObject& object, eng::physics::ShapeDef shape) {
    if (!level.physics) return nullptr;
    eng::physics::BodyDef def;
    def.type = eng::physics::BodyType::Static;
    def.shapes.push_back(std::move(shape));
    return level.physics->addBody(object, def);
}

eng::physics::Box shownBox(const eng::DisplayObject& object) {
    return eng::physics::Box{object.width() * std::abs(object.xScale()), object.height() * std::abs(object.yScale())};
}

eng::physics::ShapeDef worldShape(decltype(eng::physics::ShapeDef::geometry) geometry, double density, double friction,
                                  double bounce) {
    eng::physics::ShapeDef s;
    s.geometry = std::move(geometry);
    s.density = density;
    s.friction = friction;
    s.bounce = bounce;
    s.filter = worldCollisionFilter;
    return s;
}

bool isBrain(const eng::physics::CollisionEvent& event) { return event.other && event.other->name == "playerBrain"; }

// Moving a static body by position does not wake sleepers in Box2D, and a sleeping body gets no
// new contact with it. The search goes by bounding boxes, so bodies that are near but not touching
// may wake too.
void wakeBodiesTouching(const eng::DisplayObject& object) {
    eng::physics::Body* body = eng::physics::bodyOf(object);
    if (!body) return;
    struct Waker : b2QueryCallback {
        const b2Body* self = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            b2Body* other = f->GetBody();
            if (other != self && other->GetType() != b2_staticBody && !other->IsAwake()) other->SetAwake(true);
            // True continues the query; false would end it at the first fixture found.
            return true;
        }
    } waker;
    waker.self = body->b2();
    for (const b2Fixture* f = body->b2()->GetFixtureList(); f; f = f->GetNext())
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) body->world().b2().QueryAABB(&waker, f->GetAABB(i));
}

void playOnFreeChannel(const SoundPtr& sound) {
    if (sound && eng::audio::currentMixer()) playSound(sound);
}

// The level is looked up when a record is created, not when the kind is declared, so one kind
// serves whichever level is current. Without a level the result is null.
ActorCreateFn inCurrentLevel(MakeInLevel make) {
    return [make = std::move(make)](const ActorRecord& record) -> WorldActorPtr {
        LevelState* level = currentLevel();
        return level ? make(*level, record) : nullptr;
    };
}

}  // namespace game::worldObjects
