#include "game/worldObjects/worldObject.h"

#include <cmath>

#include "game/core/audio.h"
#include "game/core/collisionFilters.h"

namespace game::worldObjects {

void WorldObject::removeCollision() {
    if (listened_) eng::physics::clearCollisionListener(*listened_);
    listened_.reset();
}

int frameOf(const eng::SheetPtr& sheet, const std::string& name) { return sheet ? sheet->frameIndex(name) : 0; }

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

void playOnFreeChannel(const SoundPtr& sound) {
    if (sound && eng::audio::currentMixer()) playSound(sound);
}

}  // namespace game::worldObjects
