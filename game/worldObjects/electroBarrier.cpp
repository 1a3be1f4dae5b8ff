/*
 * Runs a barrier that blinks on and off by the game clock. Creation leaves it visible with a body;
 * after that, update compares the clock with the last switching, and toggleBarrier changes
 * visibility, body and hum together. Visibility is the only record of the state, so it must not
 * change without the body. The body maker and the impact sound are free functions that the coil
 * calls too.
 */
#include "game/worldObjects/electroBarrier.h"

#include "game/art/imageSheets.h"
#include "game/core/audio.h"
#include "game/core/gameClock.h"
#include "game/core/globals.h"
#include "game/core/soundTable.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.hazards.lightning";
constexpr double kPanMs = 150;
constexpr double kTurnForH = 90;
constexpr double kDensity = 2;
constexpr double kFriction = 0.5;
}  // namespace

void addElectroBody(LevelState& level, eng::DisplayObject& image) {
    // The box is the unturned image; the body takes the image's rotation.
    addStaticBody(level, image, worldShape(shownBox(image), kDensity, kFriction, 0));
}

void playElectroImpact(const eng::physics::CollisionEvent& event) {
    // Contacts that end, and those with no partner or an unnamed one, make no sound.
    if (event.phase != eng::physics::CollisionPhase::Began || !event.other || event.other->name.empty()) return;
    playOnFreeChannel(randomSound(sfx.hazards.electroBarrierImpact));
}

std::shared_ptr<ElectroBarrier> ElectroBarrier::create(LevelState& level, double x, double y,
                                                       const std::optional<std::string>& orientation,
                                                       std::optional<double> rate) {
    auto barrier = std::make_shared<ElectroBarrier>(level);
    barrier->sheet_ = art::buildImageSheet(kAtlas);
    auto sprite = eng::display::newSprite(level.worldGroup, barrier->sheet_, {sequence("panning", 1, 4, kPanMs, 0)});
    barrier->name = "electroBarrierController";
    sprite->name = "electroBarrier";
    // The first switch is due at clock time `rate`, not `rate` after creation: made at 5000 with a
    // rate of 2000, the barrier goes off at its first update.
    barrier->lastToggle = 0;
    barrier->rate = rate.value_or(kDefaultBarrierRate);
    // Turned before giveBody runs, because the body takes the image's rotation; displayObject must
    // be set by then as well.
    if (orientation && *orientation == "h") sprite->setRotation(kTurnForH);
    sprite->setPosition(x, y);
    barrier->displayObject = sprite;
    barrier->giveBody();
    listen(barrier, sprite);
    setStaticFlag(*sprite, true);
    sprite->play();
    return barrier;
}

void ElectroBarrier::giveBody() { addElectroBody(level_, *displayObject); }

void ElectroBarrier::update() {
    if (gameClock.time() > lastToggle + rate) toggleBarrier();
}

void ElectroBarrier::toggleBarrier() {
    // Counts from now, not from the moment that was due: a switch at 2010 with a rate of 2000 puts
    // the next one just after 4010.
    lastToggle = gameClock.time();
    if (displayObject->isVisible()) {
        displayObject->setVisible(false);
        eng::physics::removeBody(*displayObject);
        stopChannel(audioChannels.electro);
    } else {
        displayObject->setVisible(true);
        giveBody();
        wakeBodiesTouching(*displayObject);
        // All barriers share the hum: the last to switch on restarts it.
        eng::audio::PlayOptions hum;
        hum.channel = audioChannels.electro;
        hum.loops = -1;
        // Without a mixer the barrier still switches, only silently.
        if (eng::audio::currentMixer()) {
            stopChannel(audioChannels.electro);
            playSound(sfx.hazards.electroBarrier, false, hum);
        }
    }
}

void ElectroBarrier::handleCollision(const eng::physics::CollisionEvent& event) { playElectroImpact(event); }

ActorKind electroBarrierKind() {
    ActorKind kind;
    kind.type = "electroBarrier";
    kind.keys = {actorKeys::x, actorKeys::y, actorKeys::orientation, actorKeys::rate};
    // The spark's frame lies left to right unless "h" turns it upright.
    kind.lying = Footprint{18, 36};
    // The names follow the orientation letter, not the shape: "v" is the unturned image, 36 wide
    // and 18 high, and the quarter turn for "h" makes it 18 by 36.
    kind.standing = Footprint{36, 18};
    kind.defaultOrientation = "v";
    kind.create = inCurrentLevel([](LevelState& level, const ActorRecord& r) -> WorldActorPtr {
        return ElectroBarrier::create(level, recordX(r), recordY(r), r.orientation, r.rate);
    });
    return kind;
}

}  // namespace game::worldObjects
