/*
 * Builds the section titles of the credits level and the record kind whose factory creates them,
 * all drawing on one shared atlas.
 */
#include "game/scenes/creditsLabel.h"

#include "engine/core/console.h"
#include "engine/display/factories.h"
#include "game/core/globals.h"
#include "game/level/levelScene.h"

namespace game {

eng::SheetPtr creditsSheet() {
    // A weak pointer does not keep the atlas alive: while some actor holds it, callers get the
    // same sheet, and once the last holder is gone the next call loads it again.
    static std::weak_ptr<eng::ImageSheet> shared;
    eng::SheetPtr sheet = shared.lock();
    if (!sheet) {
        sheet = loadLevelSheet("art.credits.credits");
        shared = sheet;
    }
    return sheet;
}

std::shared_ptr<CreditsLabel> CreditsLabel::create(double x, double y, int id) {
    LevelState* level = currentLevel();
    if (!level) return nullptr;
    auto label = std::make_shared<CreditsLabel>();
    label->name = "creditsLabelController";
    // Title 1 is frame 10 and title 5 is frame 14.
    auto image = eng::display::newSheetImage(level->worldGroup, creditsSheet(), id + kCreditsTitleFrameOffset);
    image->setPosition(x, y);
    image->setAlpha(kCreditsLabelAlpha);
    image->name = "creditsLabel";
    label->displayObject = image;
    eng::print("credits label at " + formatNumber(x) + ", " + formatNumber(y));
    return label;
}

ActorKind creditsLabelKind() {
    ActorKind kind;
    kind.type = "creditsLabel";
    kind.keys = {actorKeys::x, actorKeys::y, actorKeys::id};
    kind.create = [](const ActorRecord& r) -> WorldActorPtr {
        // A record without a position lands at (0, 0), and one without an id shows title 1.
        return CreditsLabel::create(r.x.value_or(0), r.y.value_or(0), r.id.value_or(1));
    };
    return kind;
}

} // namespace game
