/*
 * Creates the credits figures, which dance until the brain touches them and then give way to a
 * splat and a name plate. create builds the images, the sensor and the collision listener; update
 * starts the dance, which then keeps itself going through tween completions. A hit runs from
 * handleCollision to die, which lowers the shared creditsZombiesLeft and ends the credits level
 * when it reaches zero.
 */
#include "game/scenes/creditsZombie.h"

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/physics/body.h"
#include "game/core/collisionFilters.h"
#include "game/core/globals.h"
#include "game/level/levelEnding.h"
#include "game/level/levelScene.h"
#include "game/scenes/creditsLabel.h"

namespace game {

namespace {
constexpr double kShadowSize = 50, kShadowWidthShare = 1.2, kShadowFlatten = 0.3;
constexpr double kShadowAlpha = 128.0 / 255.0;
constexpr double kSplatW = 172, kSplatH = 197;
constexpr double kPlateTilt = 10;
constexpr double kSquashX = 1.3, kSquashY = 0.8;
constexpr double kFriction = 0.5, kBounce = 0;
} // namespace

std::shared_ptr<CreditsZombie> CreditsZombie::create(double x, double y, int id, bool flipped, bool givesStar) {
    LevelState* level = currentLevel();
    // Without a current level there are no groups to draw into, so the caller gets null.
    if (!level) return nullptr;
    auto z = std::make_shared<CreditsZombie>();
    z->id = id;
    z->name = "creditsZombieController" + std::to_string(id + kCreditsFigureFrameOffset);
    eng::SheetPtr sheet = creditsSheet();

    // 1. Centred on (x, y), held at its feet, about which the dance squashes it.
    auto figure = eng::display::newSheetImage(level->worldGroup, sheet, id + kCreditsFigureFrameOffset);
    const double w = figure->width(), h = figure->height();
    figure->setAnchor(0.5, 1);
    // The anchor is at the feet, so half the height is added to keep the image centred on y. With
    // y 200 and height 80, the feet are at 240 and the top at 160.
    figure->setPosition(x, y + h / 2);
    figure->name = "creditsZombie" + std::to_string(id + kCreditsFigureFrameOffset);
    if (flipped) {
        // The dance multiplies its X scales by this, which keeps a mirrored figure mirrored.
        z->baseScale = -1;
        figure->setXScale(-1);
    }
    z->displayObject = figure;

    // 2. A static sensor over the figure, whatever its mirroring.
    if (level->physics) {
        eng::physics::BodyDef def;
        def.type = eng::physics::BodyType::Static;
        eng::physics::ShapeDef s;
        // Corners are relative to the anchor at the feet, so the box rises from 0 to -h.
        s.geometry = eng::physics::Polygon{{{-w / 2, -h}, {w / 2, -h}, {w / 2, 0}, {-w / 2, 0}}};
        s.friction = kFriction;
        s.bounce = kBounce;
        // A sensor reports the contact without pushing back, so the brain flies on through the
        // figure.
        s.sensor = true;
        s.filter = worldCollisionFilter;
        def.shapes.push_back(s);
        level->physics->addBody(*figure, def);
    }
    // The listener is attached to the figure, which the zombie owns. A strong pointer in it could
    // keep the zombie alive through its own figure.
    std::weak_ptr<CreditsZombie> weak = z;
    eng::physics::setCollisionListener(*figure, [weak](const eng::physics::CollisionEvent& e) {
        if (auto self = weak.lock()) self->handleCollision(e);
    });

    // 3. Flags.
    z->hasStar = givesStar;
    setStaticFlag(*figure, false);

    // 4-6. Shadow at the feet, the splat and the tilted name plate, hidden.
    z->shadow = eng::display::newImageRect(level->backgroundGroup, "art/zombies/shadow.png", kShadowSize, kShadowSize);
    z->shadow->setFillColor(0, 0, 0, static_cast<float>(kShadowAlpha));
    // A figure 100 wide gives 1.2 * 100 / 50 = 2.4, a shadow 120 wide; the Y scale is 0.72, so it
    // is 36 high.
    const double sx = kShadowWidthShare * w / kShadowSize;
    z->shadow->setScale(sx, kShadowFlatten * sx);
    z->shadow->setPosition(figure->x(), figure->y());
    z->splat = eng::display::newImageRect(level->worldGroup, "art/particles/part_splat.png", kSplatW, kSplatH);
    z->splat->setVisible(false);
    z->splat->setAlpha(0);
    // The plate uses the bare id as its frame, while the figure's frame is the id plus the offset.
    z->nameLabel = eng::display::newSheetImage(level->worldGroup, sheet, id);
    z->nameLabel->setPosition(x, y);
    z->nameLabel->setRotation(eng::rt().random().range(-static_cast<int>(kPlateTilt), static_cast<int>(kPlateTilt)));
    z->nameLabel->setVisible(false);

    // 7. Plate, figure, splat on top of the world; the shadow on the floor.
    level->worldGroup->insert(z->nameLabel);
    level->worldGroup->insert(figure);
    level->worldGroup->insert(z->splat);
    level->backgroundGroup->insert(z->shadow);
    return z;
}

void CreditsZombie::update() {
    // If dance returns early, isDancing stays false and the next update tries again.
    if (!isDancing) dance();
}

// Plays one half of the loop and passes itself on as the tween's completion. Stage 2 squashes and
// sets stage 1; the other branch returns to rest and sets stage 2. The chain stops once the figure
// is removed, the level is gone or the zombie no longer exists.
void CreditsZombie::dance() {
    LevelState* level = currentLevel();
    const eng::ObjectPtr& obj = displayObject;
    if (!level || !obj || obj->removed()) return;
    isDancing = true;
    std::weak_ptr<CreditsZombie> weak = weak_from_this();
    const auto next = [weak] {
        if (auto self = weak.lock()) self->dance();
    };
    if (danceStage == 2) {
        obj->setScale(baseScale, 1);
        danceStage = 1;
        // For a mirrored figure the X target is -1.3, so it widens without turning round.
        level->tween(obj, {{eng::Property::XScale, kSquashX * baseScale}, {eng::Property::YScale, kSquashY}},
                     ease(kDanceHalfMs, kDanceWaitMs, "inQuad", next));
    } else {
        danceStage = 2;
        level->tween(obj, {{eng::Property::XScale, baseScale}, {eng::Property::YScale, 1}},
                     ease(kDanceHalfMs, 0, "inQuad", next));
    }
}

void CreditsZombie::handleCollision(const eng::physics::CollisionEvent& event) {
    // A contact without another object yields an empty name, which matches nothing below.
    const std::string other = event.other ? event.other->name : std::string();
    eng::print("credits zombie collided with " + other);
    if (other == "playerBrain") die();
}

void CreditsZombie::die() {
    // Repeated contacts must not count twice: a second pass would lower the counter again and
    // could award the star again.
    if (dead) return;
    LevelState* level = currentLevel();
    if (!level) return;
    // Handled before the count, so the star is registered before the last figure can end the
    // level.
    if (hasStar) discoverStar(*level, *this);
    eng::print("credits zombie DIED! D:");
    creditsZombiesLeft -= 1;
    if (creditsZombiesLeft == 0) endCreditsLevel(*level);
    dead = true;
    displayObject->setVisible(false);
    shadow->setVisible(false);
    nameLabel->setVisible(true);
    // The figure's position is its feet, so the splat is centred there. Opacity and scale are set
    // to full first because the splat was created transparent and the tween starts from the
    // current values.
    splat->setPosition(displayObject->x(), displayObject->y());
    splat->setVisible(true);
    splat->setAlpha(1);
    splat->setScale(1, 1);
    level->tween(splat, {{eng::Property::Alpha, 0}, {eng::Property::XScale, 1.5}, {eng::Property::YScale, 0.7}},
                 ease(kFigureSplatFadeMs, 0, "outExpo"));
}

// After this, contacts no longer reach handleCollision, so the brain cannot set off die through
// them.
void CreditsZombie::removeCollision() {
    if (displayObject) eng::physics::clearCollisionListener(*displayObject);
}

ActorKind creditsZombieKind() {
    ActorKind kind;
    kind.type = "creditsZombie";
    kind.keys = {actorKeys::x, actorKeys::y, actorKeys::id, actorKeys::flipped, actorKeys::givesStar};
    kind.create = [](const ActorRecord& r) -> WorldActorPtr {
        // Missing fields fall back to position (0, 0), figure 1, not mirrored and no star.
        return CreditsZombie::create(r.x.value_or(0), r.y.value_or(0), r.id.value_or(1), r.flipped.value_or(false),
                                     r.givesStar.value_or(false));
    };
    return kind;
}

void registerCreditsKinds() {
    declareActorKind(creditsLabelKind());
    declareActorKind(creditsZombieKind());
}

} // namespace game
