/*
 * Builds a fixed post that bounces bodies off and swells briefly when hit. create makes the image,
 * static body and listener; handleCollision starts the growing tween, and its end calls resetScale
 * to shrink the post again.
 */
#include "game/worldObjects/bumper.h"

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "game/core/globals.h"
#include "game/core/soundTable.h"

namespace game::worldObjects {

namespace {
constexpr const char* kImage = "art/hazards/bumper.png";
constexpr double kWidth = 79, kHeight = 66;
constexpr double kDensity = 1;
constexpr double kFriction = 0.3;
// A bounce above 1 returns more speed than came in: a head-on hit at 100 can leave at 150.
constexpr double kBounce = 1.5;
constexpr double kPulseScale = 1.2;
constexpr double kPulseMs = 50;
constexpr double kResetMs = 100;

/// The post's outline around its centre, in this order.
const std::vector<eng::Point>& octagon() {
    static const std::vector<eng::Point> points{{-16.25, -37.5}, {16.25, -37.5}, {37.5, -16.25}, {37.25, 16.25},
                                                {16.25, 37.25},  {-16.25, 37.25}, {-37.25, 16.25}, {-37.25, -16.25}};
    return points;
}
}  // namespace

std::shared_ptr<Bumper> Bumper::create(LevelState& level, double x, double y) {
    auto actor = std::make_shared<Bumper>(level);
    actor->name = "bumperController";
    auto image = eng::display::newImageRect(level.worldGroup, kImage, kWidth, kHeight);
    image->setPosition(x, y);
    image->name = "bumper";
    addStaticBody(level, *image, worldShape(eng::physics::Polygon{octagon()}, kDensity, kFriction, kBounce));
    setStaticFlag(*image, true);
    actor->displayObject = image;
    listen(actor, image);
    return actor;
}

// Any body that starts a contact sets off the pulse, but only the brain's hit is heard. Once the
// level has ended, hits do nothing here.
void Bumper::handleCollision(const eng::physics::CollisionEvent& event) {
    if (event.phase != eng::physics::CollisionPhase::Began || levelEnded || !displayObject) return;
    // A hit during a pulse starts it afresh from scale 1.
    if (pulse_) eng::rt().tweens().cancel(pulse_);
    displayObject->setScale(1, 1);
    eng::ObjectPtr post = displayObject;
    // Held weakly, so a running tween does not keep the bumper alive; if it is gone, the shrinking
    // step is skipped.
    std::weak_ptr<Bumper> self = std::static_pointer_cast<Bumper>(shared_from_this());
    pulse_ = level_.tween(post, {{eng::Property::XScale, kPulseScale}, {eng::Property::YScale, kPulseScale}},
                          ease(kPulseMs, 0, "linear", [self, post] {
                              if (auto b = self.lock()) b->resetScale(post);
                          }));
    if (isBrain(event)) playOnFreeChannel(sfx.hazards.bumper);
}

// Keeps the shrinking tween in pulse_ too, so a hit during these 100 ms can cancel it. An
// undisturbed pulse lasts 50 + 100 = 150 ms.
void Bumper::resetScale(const eng::ObjectPtr& target) {
    eng::print("resetting bumper scale");
    pulse_ = level_.tween(target, {{eng::Property::XScale, 1}, {eng::Property::YScale, 1}}, ease(kResetMs));
}

ActorKind bumperKind() {
    ActorKind kind;
    kind.type = "bumper";
    kind.keys = {actorKeys::x, actorKeys::y};
    // The outline spans 74.75 points each way, taken as 75.
    kind.lying = kind.standing = Footprint{75, 75};  // the octagon's box
    kind.placement = Placement::Cluster;
    kind.create = inCurrentLevel(
        [](LevelState& level, const ActorRecord& r) -> WorldActorPtr { return Bumper::create(level, recordX(r), recordY(r)); });
    return kind;
}

}  // namespace game::worldObjects
