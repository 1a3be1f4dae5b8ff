/*
 * Builds a lamp post from two images of one sheet: the solid post in the world group and its light
 * in the background group. Only the post becomes the display object and gets the listener; the
 * light is held beside it and placed once, from the post's position.
 */
#include "game/worldObjects/lampPost.h"

#include "game/art/imageSheets.h"
#include "game/worldObjects/staticScenery.h"

namespace game::worldObjects {

namespace {
constexpr const char* kAtlas = "art.objects.lampPost";
constexpr const char* kPostFrame = "lampPost";
constexpr const char* kLightFrame = "lampPost_base";
constexpr const char* kDisplayName = "lampPost";
/// The light is shifted sideways by this share of its own width.
constexpr double kLightShift = 0.25;
}  // namespace

std::shared_ptr<LampPost> LampPost::create(LevelState& level, double x, double y, bool flipped) {
    auto actor = std::make_shared<LampPost>(level);
    actor->name = "lampPostController";
    actor->sheet_ = art::buildImageSheet(kAtlas);

    auto post = eng::display::newSheetImage(level.worldGroup, actor->sheet_, frameOf(actor->sheet_, kPostFrame));
    post->setPosition(x, y);
    makeSolidScenery(level, *post, kDisplayName);
    actor->displayObject = post;
    listen(actor, post);

    // The light's centre lies on the post's bottom edge.
    actor->light = eng::display::newSheetImage(level.backgroundGroup, actor->sheet_, frameOf(actor->sheet_, kLightFrame));
    const double shift = actor->light->width() * kLightShift;
    // The light goes to the left, or to the right when flipped. With a post 103 high at y = 200
    // its centre lies at 251.5, and a light 80 wide would be shifted by 20.
    actor->light->setPosition(flipped ? x + shift : x - shift, y + post->height() / 2);
    // Mirrors both images in place, after the shift was worked out from the light's unscaled
    // width.
    if (flipped) {
        actor->light->setXScale(-1);
        post->setXScale(-1);
    }
    return actor;
}

ActorKind lampPostKind() {
    ActorKind kind;
    kind.type = "lampPost";
    kind.keys = {actorKeys::x, actorKeys::y, actorKeys::flipped};
    kind.lying = kind.standing = Footprint{40, 103};  // the post's frame; the light has no body
    kind.placement = Placement::Cluster;
    kind.create = inCurrentLevel([](LevelState& level, const ActorRecord& r) -> WorldActorPtr {
        return LampPost::create(level, recordX(r), recordY(r), r.flipped.value_or(false));
    });
    return kind;
}

}  // namespace game::worldObjects
