/*
 * Builds solid, unmoving scenery from a recipe: an image chosen by orientation, a static body over
 * it and a collision listener. sceneryKind wraps that construction in a factory that reads
 * position and orientation from a record.
 */
#include "game/worldObjects/staticScenery.h"

#include "game/art/imageSheets.h"

namespace game::worldObjects {

// The image needs its final scale before this call, because shownBox measures it here. No listener
// is attached; `create` does that itself once the actor holds the image.
void makeSolidScenery(LevelState& level, eng::DisplayObject& image, const std::string& displayName) {
    image.name = displayName;
    addStaticBody(level, image, worldShape(shownBox(image), kSceneryDensity, kSceneryFriction, 0));
    setStaticFlag(image, true);
}

std::shared_ptr<StaticScenery> StaticScenery::create(LevelState& level, const SceneryRecipe& recipe, double x, double y,
                                                     const std::optional<std::string>& orientation) {
    auto actor = std::make_shared<StaticScenery>(level);
    actor->name = recipe.displayName + "Controller";
    actor->sheet_ = art::buildImageSheet(recipe.atlas);
    const bool horizontal = !orientation || *orientation == "h";
    auto image = eng::display::newSheetImage(level.worldGroup, actor->sheet_,
                                             frameOf(actor->sheet_, horizontal ? recipe.horizontalFrame : recipe.verticalFrame));
    image->setPosition(x, y);
    makeSolidScenery(level, *image, recipe.displayName);
    actor->displayObject = image;
    listen(actor, image);
    return actor;
}

ActorKind sceneryKind(const SceneryRecipe& (*recipe)(), Footprint horizontalFrame, Footprint verticalFrame) {
    ActorKind kind;
    // The recipe is read here for the type, while the factory below keeps the function pointer and
    // fetches the recipe again at each creation.
    kind.type = recipe().displayName;
    kind.keys = {actorKeys::x, actorKeys::y, actorKeys::orientation};
    kind.lying = horizontalFrame;
    kind.standing = verticalFrame;
    kind.placement = Placement::Line;
    kind.create = inCurrentLevel([recipe](LevelState& level, const ActorRecord& r) -> WorldActorPtr {
        return StaticScenery::create(level, recipe(), recordX(r), recordY(r), r.orientation);
    });
    return kind;
}

}  // namespace game::worldObjects
