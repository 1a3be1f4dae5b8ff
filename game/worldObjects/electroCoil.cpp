/*
 * Places a solid coil that never switches off, with an animated cap at one end. The orientation
 * picks the coil's frame and the flip picks the cap's end; the body and the impact sound come from
 * the functions shared with the barrier. The cap is a separate sprite in another group, with no
 * body or listener given to it here, so moving the coil later would not move the cap.
 */
#include "game/worldObjects/electroCoil.h"

#include "game/art/imageSheets.h"
#include "game/worldObjects/electroBarrier.h"

namespace game::worldObjects {

namespace {
constexpr const char* kCoilAtlas = "art.hazards.electroBarrier";
constexpr const char* kCapAtlas = "art.hazards.electroCap";
constexpr double kSparkMs = 1000;
constexpr double kFlipTurn = 180;
/// The upright coil's cap sits this far right of and below its end.
constexpr double kUprightCapDx = 3;
constexpr double kUprightCapDy = 10;
}  // namespace

std::shared_ptr<ElectroCoil> ElectroCoil::create(LevelState& level, double x, double y,
                                                 const std::optional<std::string>& orientation, bool flipped) {
    auto coil = std::make_shared<ElectroCoil>(level);
    coil->coilSheet_ = art::buildImageSheet(kCoilAtlas);
    coil->capSheet_ = art::buildImageSheet(kCapAtlas);
    const bool lying = orientation && *orientation == "h";

    auto image = eng::display::newSheetImage(level.worldGroup, coil->coilSheet_,
                                             frameOf(coil->coilSheet_, lying ? "electroBarrier_h" : "electroBarrier_v"));
    coil->name = "electroCoilController";
    image->name = "electroCoil";
    image->setPosition(x, y);
    addElectroBody(level, *image);

    coil->cap = eng::display::newSprite(level.foregroundGroup, coil->capSheet_, {sequence("spark", 1, 4, kSparkMs, 0)});
    coil->cap->play();
    const double w = image->width(), h = image->height();
    // The ends lie half the image away from its centre. Lying, 64 wide at x = 100, the cap goes to
    // 68, or to 132 when flipped; upright, 59 high at y = 100, it goes to 80.5 or 139.5, as the
    // offset of 10 is added either way.
    if (lying) coil->cap->setPosition(flipped ? x + w / 2 : x - w / 2, y);
    else coil->cap->setPosition(x + kUprightCapDx, (flipped ? y + h / 2 : y - h / 2) + kUprightCapDy);
    if (flipped) image->setRotation(kFlipTurn);

    coil->displayObject = image;
    listen(coil, image);
    setStaticFlag(*image, true);
    return coil;
}

void ElectroCoil::handleCollision(const eng::physics::CollisionEvent& event) { playElectroImpact(event); }

ActorKind electroCoilKind() {
    ActorKind kind;
    kind.type = "electroCoil";
    kind.keys = {actorKeys::x, actorKeys::y, actorKeys::orientation, actorKeys::flipped};
    // The coil's frames; the levels stand every coil up.
    kind.lying = Footprint{64, 38};
    kind.standing = Footprint{37, 59};
    kind.defaultOrientation = "v";
    kind.create = inCurrentLevel([](LevelState& level, const ActorRecord& r) -> WorldActorPtr {
        // A record without `flipped` gives an unflipped coil; one without an orientation gives the
        // upright one.
        return ElectroCoil::create(level, recordX(r), recordY(r), r.orientation, r.flipped.value_or(false));
    });
    return kind;
}

}  // namespace game::worldObjects
