#include "game/worldObjects/saw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/console.h"
#include "game/art/imageSheets.h"
#include "game/core/audio.h"
#include "game/core/calc.h"
#include "game/core/globals.h"
#include "game/core/soundTable.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.hazards.saw";
constexpr double kSpinMs = 100;
constexpr double kSpeedScale = 0.5;
constexpr double kDensity = 1;
constexpr double kFriction = 0.1;
constexpr double kBounce = 0.5;
constexpr double kPushSize = 50;
/// The slot runs this far off the centre line, towards the mounted side.
constexpr double kGrooveShift = 25;
/// Width of the slot across the track.
constexpr double kGrooveWidth = 5;
constexpr double kGrooveOutline = 3;
constexpr float kGrooveOutlineAlpha = 92.0f / 255.0f;

/// The blade in its own unturned frame: the straight edge at x = 28.75 is the
/// mounted side, the point is at x = -25.
const std::vector<eng::Point>& bladeOutline() {
    static const std::vector<eng::Point> points{{28.75, -55.5}, {28.75, 55.5}, {0, 45},
                                                {-25, 15},      {-25, -15},    {0, -45}};
    return points;
}

/// Start and length of the slot along one axis: half a blade past each node,
/// or a thin strip where the nodes do not differ on that axis.
std::pair<double, double> grooveSpan(double a, double b, double extent) {
    if (a != b) return {std::min(a, b) - extent / 2, std::abs(b - a) + extent};
    return {a - kGrooveWidth, kGrooveWidth};
}
}  // namespace

std::shared_ptr<Saw> Saw::create(LevelState& level, double rotation, const std::vector<RecordPoint>& path,
                                 std::optional<double> speed, std::optional<double> damage) {
    if (path.empty()) {
        eng::print("saw: record without a path, skipped");
        return nullptr;
    }
    auto saw = std::make_shared<Saw>(level);
    saw->sheet_ = art::buildImageSheet(kAtlas);
    auto blade = eng::display::newSprite(level.worldGroup, saw->sheet_, {sequence("spinning", 1, 3, kSpinMs, 0)});
    blade->setPosition(path.front().x, path.front().y);
    addStaticBody(level, *blade, worldShape(eng::physics::Polygon{bladeOutline()}, kDensity, kFriction, kBounce));
    blade->setRotation(rotation);  // turns the body with it

    saw->name = "sawController";
    blade->name = "saw";
    saw->path = path;
    // A blade that does not move forwards never reaches its next node (or
    // runs off for good), so such a speed is no speed: the default instead.
    saw->speed = (speed && *speed > 0 ? *speed : kDefaultSawSpeed) * kSpeedScale;
    saw->damage = damage.value_or(kDefaultSawDamage);
    // Not a fixed obstacle: riders stay on when the brain meets a blade.
    blade->data = DisplayTags{false, saw->damage};
    saw->displayObject = blade;

    if (path.size() == 1) {
        saw->currentNode = 0;
        saw->stationary = true;
    } else {
        saw->currentNode = 1;
        saw->stationary = false;
        for (size_t i = 0; i + 1 < path.size(); ++i) saw->makeGroove(path[i], path[i + 1], rotation);
    }

    blade->play();
    // Every saw restarts the one hum on the saw channel.
    eng::audio::PlayOptions hum;
    hum.channel = audioChannels.saw;
    hum.loops = -1;
    if (eng::audio::currentMixer()) playSound(sfx.hazards.saw, false, hum);

    listen(saw, blade);
    return saw;
}

void Saw::makeGroove(const RecordPoint& a, const RecordPoint& b, double rotation) {
    // The blade's extent along each axis once turned.
    const double w = displayObject->width(), h = displayObject->height();
    const double rad = rotation * std::numbers::pi / 180.0;
    const double extentX = std::abs(w * std::cos(rad)) + std::abs(h * std::sin(rad));
    const double extentY = std::abs(w * std::sin(rad)) + std::abs(h * std::cos(rad));
    auto [left, width] = grooveSpan(a.x, b.x, extentX);
    auto [top, height] = grooveSpan(a.y, b.y, extentY);
    // Towards the mounted side.
    if (rotation >= 270) top -= kGrooveShift;
    else if (rotation >= 180) left -= kGrooveShift;
    else if (rotation >= 90) top += kGrooveShift;
    else left += kGrooveShift;

    auto groove = eng::display::newRect(level_.lowestGroup, left + width / 2, top + height / 2, width, height);
    groove->setFillColor(0, 0, 0, 1);
    groove->setStrokeWidth(kGrooveOutline);
    groove->setStrokeColor(0, 0, 0, kGrooveOutlineAlpha);
    grooves.push_back(groove);
}

void Saw::update() {
    if (stationary || !displayObject || path.empty()) return;
    const RecordPoint& target = path[currentNode];
    const double px = displayObject->x(), py = displayObject->y();
    const double d = calc::getDistance(px, py, target.x, target.y);
    // Always a full step, so the blade overshoots a node by less than one.
    if (d != 0) {
        displayObject->setPosition(px + (target.x - px) / d * speed, py + (target.y - py) / d * speed);
        wakeBodiesTouching(*displayObject);
    }
    if (d < speed) currentNode = (currentNode + 1) % path.size();
}

void Saw::handleCollision(const eng::physics::CollisionEvent& event) {
    if (event.phase != eng::physics::CollisionPhase::Began || !event.other || !displayObject) return;
    eng::DisplayObject& other = *event.other;
    if (!other.name.empty()) playOnFreeChannel(sfx.hazards.sawImpact);
    if (other.name == "toxicSpill" || other.name == "iceSheet") return;
    if (eng::physics::Body* body = eng::physics::bodyOf(other)) {
        const calc::Vec2 push = calc::getPushVector(displayObject->x(), displayObject->y(), other.x(), other.y(), kPushSize);
        body->applyLinearImpulse(push.x, push.y);
    }
}

ActorKind sawKind() {
    ActorKind kind;
    kind.type = "saw";
    // Its body and place follow from its rotation and path (the level tools' sawBox).
    kind.keys = {actorKeys::rotation, actorKeys::path, actorKeys::speed, actorKeys::damage};
    kind.create = inCurrentLevel([](LevelState& level, const ActorRecord& r) -> WorldActorPtr {
        return Saw::create(level, r.rotation.value_or(0), r.path.value_or(std::vector<RecordPoint>{}), r.speed, r.damage);
    });
    return kind;
}

}  // namespace game::worldObjects
