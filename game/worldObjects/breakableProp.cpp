/*
 * Turns a PropRecipe into a live prop and plays out its break. propKind wraps a recipe for the
 * loader, and the kind's create call ends in BreakableProp::create, which makes image, body and
 * listener. A hit runs becomeBroken, which replaces displayObject and raises isBreaking; the next
 * update runs applyBrokenPhysics, which clears that flag and builds the pieces through
 * createDebris, giveBody and push. displayObject links the two steps, since the extra pieces start
 * from its position.
 */
#include "game/worldObjects/breakableProp.h"

#include "engine/core/runtime.h"
#include "engine/display/group.h"
#include "game/art/imageSheets.h"
#include "game/core/audio.h"
#include "game/core/collisionFilters.h"
#include "game/core/globals.h"
#include "game/core/soundTable.h"
#include "game/level/brain.h"
#include "game/level/levelEnding.h"

namespace game::worldObjects {

namespace {
// Shared by the body in create and the footprint in propKind, which have to agree.
constexpr double kIntactCircleRadius = 20;
constexpr double kPieceFriction = 0.3;
// For extra pieces only; a base piece takes its density from the recipe, while the friction above
// goes for both.
constexpr double kPieceDensity = 1;

// Maps the random draw linearly onto the factor range: a draw of 0.5 gives 0.8 + 0.5 * 0.7 = 1.15.
double randomFactor() {
    return kImpulseFactorMin + eng::rt().random().real() * (kImpulseFactorMax - kImpulseFactorMin);
}

// A null result means there is nothing to play, as with an empty wood list, and playBreakSounds
// skips it.
SoundPtr pick(BreakSound which) {
    switch (which) {
    case BreakSound::RandomGlass: return randomSound(sfx.breaking.glass);
    case BreakSound::RandomMetal: return randomSound(sfx.breaking.metal);
    case BreakSound::RandomWood: return randomSound(sfx.breaking.wood);
    case BreakSound::FirstWood: return sfx.breaking.wood.empty() ? nullptr : sfx.breaking.wood.front();
    case BreakSound::Snow: return sfx.breaking.snow;
    }
    return nullptr;
}
}  // namespace

std::shared_ptr<BreakableProp> BreakableProp::create(LevelState& level, const PropRecipe& recipe, double x, double y,
                                                     const std::optional<std::string>& orientation, bool flipped) {
    // The prop keeps a reference to the recipe, not a copy, so the recipe must outlive it.
    auto prop = std::make_shared<BreakableProp>(level, recipe);
    prop->name = recipe.controllerName;
    prop->canHaveStar = true;

    eng::ObjectPtr image;
    // A loose image leaves sheet_ unset, yet base pieces and framed runs are cut from sheet_. Such
    // a recipe therefore goes with snow pieces and no base frame.
    if (!recipe.looseImage.empty()) {
        image = eng::display::newImageRect(level.worldGroup, recipe.looseImage, recipe.looseWidth, recipe.looseHeight);
    } else {
        prop->sheet_ = art::buildImageSheet(recipe.atlas);
        const bool vertical = !recipe.verticalFrame.empty() && orientation && *orientation != "h";
        image = eng::display::newSheetImage(level.worldGroup, prop->sheet_,
                                            frameOf(prop->sheet_, vertical ? recipe.verticalFrame : recipe.frame));
        if (vertical) image->setScale(recipe.verticalScale, recipe.verticalScale);
    }
    if (recipe.takesFlipped && flipped) {
        prop->flipped = true;
        // Negates the present scale instead of setting -1, so a vertical scale applied above
        // survives: 0.8 becomes -0.8.
        image->setXScale(-image->xScale());
    }
    image->setPosition(x, y);
    image->name = recipe.displayName;

    // The body is made after any scaling, so a box covers the image as shown.
    if (level.physics) {
        eng::physics::BodyDef def;
        def.type = recipe.dynamic ? eng::physics::BodyType::Dynamic : eng::physics::BodyType::Static;
        def.fixedRotation = recipe.fixedRotation;
        def.linearDamping = recipe.linearDamping;
        if (recipe.circleBody)
            def.shapes.push_back(worldShape(eng::physics::Circle{kIntactCircleRadius}, recipe.density, recipe.friction, 0));
        else
            def.shapes.push_back(worldShape(shownBox(*image), recipe.density, recipe.friction, 0));
        level.physics->addBody(*image, def);
    }
    setStaticFlag(*image, recipe.isStatic);
    prop->displayObject = image;
    listen(prop, image);
    return prop;
}

// Calls the recipe function here for keys and footprint, and the create lambda calls it again for
// each prop. The function must therefore return the same long-lived recipe every time.
ActorKind propKind(const std::string& type, const PropRecipe& (*recipe)(), Footprint frame, Footprint verticalFrame) {
    const PropRecipe& r = recipe();
    ActorKind kind;
    kind.type = type;
    kind.keys = {actorKeys::x, actorKeys::y};
    if (!r.verticalFrame.empty()) kind.keys.push_back(actorKeys::orientation);
    if (r.takesFlipped) kind.keys.push_back(actorKeys::flipped);
    // The circle is tested first, so a circle kind gets 2 * 20 = 40 points each way even if it
    // also has a loose image.
    if (r.circleBody) frame = {2 * kIntactCircleRadius, 2 * kIntactCircleRadius};
    else if (!r.looseImage.empty()) frame = {r.looseWidth, r.looseHeight};
    kind.lying = kind.standing = frame;
    // Only an oriented kind with a box stands differently from how it lies: a vertical frame of 20
    // by 100 at scale 0.8 stands 16 by 80.
    if (!r.verticalFrame.empty() && !r.circleBody)
        kind.standing = Footprint{verticalFrame.w * r.verticalScale, verticalFrame.h * r.verticalScale};
    kind.breaks = true;
    kind.placement = Placement::Cluster;
    kind.create = inCurrentLevel([recipe](LevelState& level, const ActorRecord& rec) -> WorldActorPtr {
        return BreakableProp::create(level, recipe(), recordX(rec), recordY(rec), rec.orientation,
                                     rec.flipped.value_or(false));
    });
    return kind;
}

// Two flags make the break happen once: isBreaking guards from the contact to the next update,
// isBroken from then on. Where a break speed is set, a missing brain counts as too slow. With a
// speed of 400, a hostility of 400 leaves the prop whole and 401 breaks it.
void BreakableProp::handleCollision(const eng::physics::CollisionEvent& event) {
    if (event.phase != eng::physics::CollisionPhase::Began || isBreaking || isBroken || !isBrain(event)) return;
    // Only the brain breaks props, and strictly faster than the kind's speed.
    if (recipe_.breakSpeed && !(brain && brain->hostility > *recipe_.breakSpeed)) return;
    becomeBroken();
}

void BreakableProp::becomeBroken() {
    // Read before the image is removed, because the base or bare position, the smoke and later the
    // pieces are all placed from this spot.
    const double px = displayObject->x();
    const double py = displayObject->y();
    // The intact image takes its body and listener with it.
    removeCollision();
    displayObject->removeSelf();

    eng::ObjectPtr base;
    if (!recipe_.baseFrame.empty()) {
        base = eng::display::newSheetImage(layerGroup(recipe_.baseLayer), sheet_, frameOf(sheet_, recipe_.baseFrame));
        base->setPosition(px, py);
        displayObject = base;
    } else {
        // A bare position, so a star found on this prop shows where it stood.
        oldX = px;
        oldY = py;
        // This group is put in no layer and draws nothing. It only keeps displayObject valid, so
        // that createDebris can still read a position from it.
        auto record = std::make_shared<eng::Group>();
        record->setPosition(px, py);
        displayObject = record;
    }
    isBreaking = true;
    isBroken = false;

    playBreakSounds();
    if (base) {
        putInLayer(base, recipe_.baseLayer);
        // Tests whether a value is present, not its size: a baseMulch of 0 still makes the base a
        // debris piece.
        if (recipe_.baseMulch) debris.push_back(DebrisPiece{base, *recipe_.baseMulch});
    }
    if (recipe_.smoke) smokePuff(px, py);
}

// Does its work in a single frame, since applyBrokenPhysics clears isBreaking; in other frames it
// returns at once.
void BreakableProp::update() {
    if (!isBreaking) return;
    // The star flies from where the prop stood, before anything moves.
    if (hasStar) discoverStar(level_, *this);
    applyBrokenPhysics();
}

void BreakableProp::applyBrokenPhysics() {
    // Without a base frame displayObject is just the position holder, which must not be given a
    // body or a push.
    if (!recipe_.baseFrame.empty() && displayObject) {
        giveBody(*displayObject, false, recipe_.baseShape, recipe_.baseDensity, recipe_.baseFixedRotation,
                 kBasePieceLinearDamping, kBasePieceAngularDamping);
        setStaticFlag(*displayObject, false);
        push(*displayObject, recipe_.baseImpulse);
    }
    isBreaking = false;
    isBroken = true;

    eng::Random& random = eng::rt().random();
    for (const PieceRun& run : recipe_.pieces) {
        for (int i = 0; i < run.count; ++i) {
            // Stays empty for a run without frames, which createDebris reads as a request for
            // snow.
            std::string frame;
            // The draw counts from 1 and is lowered by one to index the list: with three frames,
            // 1, 2 and 3 become 0, 1 and 2.
            if (!run.frames.empty())
                frame = run.frames[static_cast<size_t>(random.range(1, static_cast<int>(run.frames.size())) - 1)];
            createDebris(run, frame);
        }
    }
}

eng::ObjectPtr BreakableProp::createDebris(const PieceRun& run, const std::string& frame) {
    const bool snow = frame.empty();
    const eng::GroupPtr group = layerGroup(recipe_.pieceLayer);
    eng::ObjectPtr piece = snow ? eng::display::newImageRect(group, kSnowImage, kSnowSize, kSnowSize)
                                : eng::display::newSheetImage(group, sheet_, frameOf(sheet_, frame));
    // Every piece starts where the base piece (or the prop) stands.
    piece->setPosition(displayObject->x(), displayObject->y());
    if (snow && run.randomSnowScale) {
        // One factor serves both axes, so the flake keeps its proportions. A draw of 0.25 gives
        // 0.5 + 0.25 * 1 = 0.75.
        const double s = kSnowScaleMin + eng::rt().random().real() * (kSnowScaleMax - kSnowScaleMin);
        piece->setScale(s, s);
    }
    if (flipped && run.mirrorWhenFlipped) piece->setXScale(-1);

    giveBody(*piece, snow, recipe_.pieceShape, kPieceDensity, recipe_.pieceFixedRotation, recipe_.pieceLinearDamping,
             recipe_.pieceAngularDamping);
    setStaticFlag(*piece, false);
    // Has to follow giveBody, as the impulse acts on the body made there.
    push(*piece, run.impulse);
    putInLayer(piece, recipe_.pieceLayer);
    // Extra pieces join the debris whatever their value, unlike a base piece, which needs a
    // baseMulch.
    debris.push_back(DebrisPiece{piece, run.mulchValue});
    return piece;
}

eng::GroupPtr BreakableProp::layerGroup(PieceLayer layer) const {
    return layer == PieceLayer::Background ? level_.backgroundGroup : level_.worldGroup;
}

// Sets the depth inside the group that layerGroup chose as parent. The insert index is one less
// than the layer's number, so World3 goes to index 2.
void BreakableProp::putInLayer(const eng::ObjectPtr& piece, PieceLayer layer) const {
    // Depths counted from 1 at the bottom, as the level's layers are told.
    switch (layer) {
    case PieceLayer::Background: level_.backgroundGroup->insert(piece); break;
    case PieceLayer::World2: level_.worldGroup->insert(1, piece); break;
    case PieceLayer::World3: level_.worldGroup->insert(2, piece); break;
    case PieceLayer::World5: level_.worldGroup->insert(4, piece); break;
    }
}

void BreakableProp::giveBody(eng::DisplayObject& piece, bool snow, PieceShape shape, double density,
                             bool fixedRotation, double linearDamping, double angularDamping) const {
    // Without physics the piece stays a plain image, and push checks for a body before it acts.
    if (!level_.physics) return;
    eng::physics::ShapeDef s;
    switch (shape) {
    case PieceShape::Circle20: s.geometry = eng::physics::Circle{20}; break;
    case PieceShape::Circle10: s.geometry = eng::physics::Circle{10}; break;
    case PieceShape::ImageBox: {
        // A flake drawn at scale 1.5 is shown 31.5 points wide, but its box stays 21.
        s.geometry = snow ? eng::physics::Box{kSnowSize, kSnowSize} : shownBox(piece);
        break;
    }
    }
    s.density = density;
    s.friction = kPieceFriction;
    s.bounce = 0;
    s.filter = debrisCollisionFilter;
    eng::physics::BodyDef def;
    def.type = eng::physics::BodyType::Dynamic;
    def.shapes.push_back(s);
    def.fixedRotation = fixedRotation;
    def.linearDamping = linearDamping;
    def.angularDamping = angularDamping;
    level_.physics->addBody(piece, def);
}

// Works out the impulse first and then where it is applied. The random source ignores factor, and
// the velocity sources ignore range.
void BreakableProp::push(eng::DisplayObject& piece, const ImpulseRule& rule) const {
    eng::physics::Body* body = eng::physics::bodyOf(piece);
    if (!body) return;
    eng::Random& random = eng::rt().random();
    double ix = 0, iy = 0;
    if (rule.source == ImpulseRule::Source::Random) {
        ix = random.range(-rule.range, rule.range);
        iy = random.range(-rule.range, rule.range);
    } else {
        // Stays zero when there is no brain, or when the Body source finds no body on it; the
        // impulse is then zero too.
        eng::Point v{0, 0};
        if (brain && rule.source == ImpulseRule::Source::Sampled) {
            v = {brain->velocity.x, brain->velocity.y};
        } else if (brain) {
            if (eng::physics::Body* b = brain->body()) v = b->linearVelocity();
        }
        ix = rule.factor * v.x;
        iy = rule.factor * v.y;
        if (rule.randomFactor) {
            // Separate draws per axis change the direction of the push as well as its strength:
            // (10, 10) may become (9, 14).
            ix *= randomFactor();
            iy *= randomFactor();
        }
    }
    if (rule.offset) {
        // An impulse applied off the centre also sets the piece spinning, unless its rotation is
        // fixed.
        const double px = piece.x() + random.range(-kImpulseOffset, kImpulseOffset);
        const double py = piece.y() + random.range(-kImpulseOffset, kImpulseOffset);
        body->applyLinearImpulse(ix, iy, px, py);
    } else {
        body->applyLinearImpulse(ix, iy);
    }
}

void BreakableProp::playBreakSounds() const {
    if (!eng::audio::currentMixer()) return;
    for (BreakSound which : recipe_.sounds) {
        SoundPtr sound = pick(which);
        if (!sound) continue;
        // On a channel of its own, each sound cuts off the one before it, so in a longer list the
        // last one wins. On free channels the sounds can overlap.
        if (recipe_.soundChannel > 0) {
            eng::audio::PlayOptions o;
            o.channel = recipe_.soundChannel;
            playSound(sound, false, o);  // stops the channel first
        } else {
            playOnFreeChannel(sound);
        }
    }
}

// The puff grows from 52.8 by 51.2 points to 85.8 by 76.8 while it fades out. The closing callback
// holds the image and removes it, so no invisible puffs pile up in the foreground group.
void BreakableProp::smokePuff(double px, double py) const {
    auto puff = eng::display::newImageRect(level_.foregroundGroup, kSmokeImage, kSmokeWidth, kSmokeHeight);
    puff->setPosition(px, py);
    puff->setScale(kSmokeStartScale, kSmokeStartScale);
    puff->setAlpha(kSmokeStartAlpha);
    level_.tween(puff, {{eng::Property::XScale, kSmokeEndXScale}, {eng::Property::YScale, kSmokeEndYScale}, {eng::Property::Alpha, 0}},
                 ease(kSmokeMs, 0, "linear", [puff] { puff->removeSelf(); }));
}

}  // namespace game::worldObjects
