/*
 * Builds a spawner's two images and static bodies, releases zombies from it on the game clock, and
 * breaks it apart. Contacts on either image reach handleCollision, which passes a new blow to
 * takeDamage; at zero hit points becomeBroken swaps in the broken parts and raises isBreaking. The
 * next update sees that flag and calls applyBrokenPhysics, after which isBroken blocks further
 * releases. Release and death share currentZombies: release raises it, and ZombieBase::die lowers
 * it through the zombie's weak spawner pointer.
 */
#include "game/enemies/spawner.h"

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/physics/body.h"
#include "engine/physics/world.h"
#include "game/core/audio.h"
#include "game/core/collisionFilters.h"
#include "game/core/gameClock.h"
#include "game/core/globals.h"
#include "game/core/soundTable.h"
#include "game/enemies/zombieBase.h"
#include "game/level/brain.h"
#include "game/level/levelEnding.h"
#include "game/level/levelScene.h"

namespace game {

using namespace spawnerActor;

namespace {

// One box, as large as the image's width() and height() at the time of the call. The whole spawner
// and its broken parts share density and bounce, so callers choose only body type, friction and
// filter.
eng::physics::BodyDef boxBody(const eng::DisplayObject& image, eng::physics::BodyType type, double friction,
                              const eng::physics::CollisionFilter& filter) {
    eng::physics::BodyDef def;
    def.type = type;
    eng::physics::ShapeDef shape;
    shape.geometry = eng::physics::Box{image.width(), image.height()};
    shape.density = kDensity;
    shape.friction = friction;
    shape.bounce = kBounce;
    shape.filter = filter;
    def.shapes.push_back(shape);
    return def;
}

} // namespace

Spawner::~Spawner() = default;

std::shared_ptr<Spawner> Spawner::create(double x, double y, std::optional<std::vector<std::string>> sequence,
                                         std::optional<double> rate, std::optional<int> max,
                                         std::optional<int> totalMaxArg, bool flippedArg, bool indestructibleArg,
                                         bool autoAggroArg) {
    // The constructor is private, so make_shared cannot reach it. The instance must be owned by a
    // shared_ptr before listenTo runs, because that calls shared_from_this.
    auto s = std::shared_ptr<Spawner>(new Spawner());
    s->name = "spawnerController";
    s->spawnSequence = sequence.value_or(std::vector<std::string>{});
    s->spawnInterval = rate.value_or(kDefaultRate);
    s->maxZombies = max.value_or(kDefaultMax);
    s->totalMax = totalMaxArg.value_or(kDefaultTotalMax);
    s->flipped = flippedArg;
    s->indestructible = indestructibleArg;
    s->autoAggro = autoAggroArg;
    s->canHaveStar = !indestructibleArg;

    LevelState* level = playLevel();
    eng::GroupPtr world = level ? level->worldGroup : nullptr;
    s->sheet_ = zombieSheet(kSheet);
    s->gutsSheet_ = zombieSheet(kGutsSheet);

    eng::ObjectPtr image;
    if (s->indestructible) {
        image = eng::display::newSheetImage(world, s->sheet_, frameOf(s->sheet_, "spawner_sturdy"));
    } else {
        // Three consecutive frames from "spawner_dmg01" on, one per stage of damage; takeDamage
        // picks among them. A sturdy spawner gets a plain image instead, so the cast to Sprite
        // there yields null for it.
        auto sprite = eng::display::newSprite(
            world, s->sheet_, {game::sequence("damage", frameOf(s->sheet_, "spawner_dmg01"), 3)});
        sprite->setFrame(1);  // shown by frame, never played
        image = sprite;
    }
    image->setPosition(x, y);
    image->name = "spawner";
    setStaticFlag(*image, true);

    eng::ObjectPtr goo = eng::display::newSheetImage(world, s->sheet_, frameOf(s->sheet_, "spawner_goo"));
    // With x = 100 the goo of a sturdy spawner lies at 86, or at 114 when flipped, and 4 points
    // further down in y.
    if (s->indestructible)
        goo->setPosition(s->flipped ? x + kSturdyGooOffsetX : x - kSturdyGooOffsetX, y + kSturdyGooOffsetY);
    else
        goo->setPosition(x, y);
    setStaticFlag(*goo, true);
    if (s->flipped) {
        image->setXScale(-1);
        goo->setXScale(-1);
    }
    s->displayObject = image;
    s->backgroundObject = goo;

    if (level && level->physics) {
        for (const eng::ObjectPtr& o : {image, goo})
            level->physics->addBody(*o, boxBody(*o, eng::physics::BodyType::Static, kFriction, worldCollisionFilter));
    }
    s->listenTo(image);
    s->listenTo(goo);

    // Made hidden and fully transparent now; becomeBroken shows and animates it.
    s->explosion = eng::display::newImageRect(world, kSplatImage, kSplatWidth, kSplatHeight);
    s->explosion->setPosition(x, y);
    s->explosion->setScale(kBurstScale, kBurstScale);
    s->explosion->setVisible(false);
    s->explosion->setAlpha(0);
    // The goo goes to the bottom of the world group, the spawner on top, and the burst above the
    // spawner it will cover.
    if (world) {
        world->insert(0, goo);
        world->insert(image);
        world->insert(s->explosion);
    }

    // Kept last, because becomeBroken replaces the images and uses the burst made above. It also
    // protects release, which takes a remainder by the sequence's size and so needs at least one
    // entry. A sturdy spawner with an empty sequence breaks here too, since only takeDamage looks
    // at indestructible.
    if (s->spawnSequence.empty()) s->becomeBroken();
    return s;
}

// The spawner owns the image, so the listener holds the spawner weakly; a strong reference would
// form a cycle that keeps both alive.
void Spawner::listenTo(const eng::ObjectPtr& object) {
    std::weak_ptr<Spawner> self = shared_from_this();
    eng::physics::setCollisionListener(*object, [self](const eng::physics::CollisionEvent& e) {
        if (auto s = self.lock()) s->handleCollision(e);
    });
    listening_ = true;
}

// Clearing listening_ as well makes handleCollision ignore an event that still arrives after the
// listeners are gone.
void Spawner::removeCollision() {
    for (const eng::ObjectPtr& o : {displayObject, backgroundObject})
        if (o) eng::physics::clearCollisionListener(*o);
    listening_ = false;
}

void Spawner::handleCollision(const eng::physics::CollisionEvent& e) {
    if (!listening_ || !e.other || e.other->name != "playerBrain") return;
    // A blow lasts while the brain touches the spawner step after step: the
    // goo under a breakable spawner is the spawner's own box with a body of
    // its own, so every blow begins a contact with both in the same step, and
    // a fast brain may part and touch again in the next step. Only a contact
    // that begins after a whole step without one is a new blow.
    const uint64_t step = eng::rt().frameCount();
    // If the last contact event came in step 12, one in step 13 belongs to the same blow and one
    // in step 14 starts a new one. The stamp below moves on every brain event, end events and slow
    // touches included, so a hostile contact in the step after a harmless one costs nothing.
    const bool sameBlow = lastBrainContactStep_ && step <= *lastBrainContactStep_ + 1;
    lastBrainContactStep_ = step;
    if (e.phase != eng::physics::CollisionPhase::Began || sameBlow || !brain || !brain->hostile) return;
    takeDamage(1);
}

void Spawner::update() {
    // 1. The second step of breaking.
    if (isBreaking) {
        // This branch runs once: applyBrokenPhysics clears isBreaking, so a hidden star is
        // discovered a single time, before the parts get their bodies.
        if (hasStar)
            if (LevelState* level = playLevel()) discoverStar(*level, *this);
        applyBrokenPhysics();
        return;
    }
    // 2. Exhausted for good.
    if (totalMax > 0 && spawnedTotal >= totalMax) return;
    // 3. One release at most per frame.
    if (!isBroken && currentZombies < maxZombies && gameClock.time() > lastSpawnTime + spawnInterval) release();
}

// Needs a non-empty spawnSequence. The time and the turn are used up before the kind is looked up,
// so an unknown kind costs a full interval and is logged once per turn, not every frame.
void Spawner::release() {
    lastSpawnTime = gameClock.time();
    // Steps through 1 to size and wraps: with three kinds, 0 gives 1, then 2, 3 and 1 again. The
    // index below is therefore one less.
    spawnNext = spawnNext % spawnSequence.size() + 1;
    const std::string& kindName = spawnSequence[spawnNext - 1];
    auto kind = zombieKinds().find(kindName);
    if (kind == zombieKinds().end() || !kind->second.create) {
        // Nothing is made, so nothing is counted: the counts stay true.
        eng::print("spawner: no zombie kind '" + eng::loggedValue(kindName) + "', nothing released");
        return;
    }
    ZombieRecord record;
    record.type = kindName;
    // A spawner at x = 200 releases at 150, or at 250 when flipped.
    record.x = displayObject->x() + (flipped ? kReleaseOffsetX : -kReleaseOffsetX);
    record.y = displayObject->y();
    record.autoAggro = autoAggro;  // the scared kind takes no such value
    ZombiePtr zombie = kind->second.create(record, 0);
    // A kind that makes nothing leaves the counts as they were, so no place under maxZombies is
    // lost and zombiesAlive does not wait for a zombie that isn't there.
    if (!zombie) return;
    zombies.push_back(zombie);
    spawnedTotal += 1;
    currentZombies += 1;
    // The link through which die() gives back the zombie's place. It is weak, so a zombie does not
    // keep its spawner alive.
    if (auto z = std::dynamic_pointer_cast<ZombieBase>(zombie)) z->spawner = weak_from_this();
    zombiesAlive += 1;
}

// Called from ZombieBase::die, whose isDead guard keeps it to one call per zombie. spawnedTotal is
// not lowered, so the dead still count towards totalMax.
void Spawner::decreaseCurrentZombies(int n) { currentZombies -= n; }

void Spawner::takeDamage(int n) {
    // isBreaking counts as well as isBroken: further blows may land between becomeBroken and the
    // next update.
    if (indestructible || isBreaking || isBroken) return;
    showSmoke();
    if (hp > 0) {
        hp -= n;
        // With 3 hit points and blows of 1, hp 2 shows frame 2 and hp 1 shows frame 3. At hp 0 the
        // result 4 is clamped to 3, just before the spawner breaks.
        if (auto sprite = std::dynamic_pointer_cast<eng::Sprite>(displayObject))
            sprite->setFrame(static_cast<int>(calc::clamp(4 - hp, 1, 3)));
    }
    if (hp <= 0) becomeBroken();
}

// The end callback holds the puff by shared pointer and takes it off the display once the tween
// has finished.
void Spawner::showSmoke() {
    LevelState* level = playLevel();
    if (!level || !displayObject) return;
    auto puff = eng::display::newImageRect(level->foregroundGroup, kSmokeImage, kSmokeWidth, kSmokeHeight);
    puff->setPosition(displayObject->x(), displayObject->y());
    puff->setScale(kSmokeScale, kSmokeScale);
    puff->setAlpha(kSmokeAlpha);
    level->tween(puff, {{eng::Property::XScale, kSmokeEndXScale}, {eng::Property::YScale, kSmokeEndYScale},
                        {eng::Property::Alpha, 0}},
                 ease(kSmokeMs, 0, "linear", [puff] { puff->removeSelf(); }));
}

void Spawner::becomeBroken() {
    // Keeps the guts, sound and debris to one set per spawner, whichever caller gets here first.
    if (isBreaking || isBroken) return;
    LevelState* level = playLevel();
    // Read before the images are removed; the parts, the guts and their scatter are all placed
    // from this point.
    const double px = displayObject ? displayObject->x() : 0;
    const double py = displayObject ? displayObject->y() : 0;
    eng::print("spawner: died");

    removeCollision();
    if (displayObject) displayObject->removeSelf();
    if (backgroundObject) backgroundObject->removeSelf();
    eng::GroupPtr background = level ? level->backgroundGroup : nullptr;
    eng::ImagePtr second = eng::display::newSheetImage(background, sheet_, frameOf(sheet_, "spawner_part02"));
    eng::ImagePtr first = eng::display::newSheetImage(background, sheet_, frameOf(sheet_, "spawner_part01"));
    // For a spawner at x = 400 the first part lies at 400 and the second at 325. Flipped, both are
    // mirrored and change places: the first at 325, the second at 400.
    if (flipped) {
        first->setXScale(-1);
        second->setXScale(-1);
        first->setPosition(px - kPartSpacing, py);
        second->setPosition(px, py);
    } else {
        first->setPosition(px, py);
        second->setPosition(px - kPartSpacing, py);
    }
    // From here on the two fields name the broken parts, which is how applyBrokenPhysics finds
    // them in the next update.
    displayObject = first;
    backgroundObject = second;

    if (explosion && level) {
        explosion->setVisible(true);
        level->tween(explosion, {{eng::Property::XScale, kBurstEndScale}, {eng::Property::YScale, kBurstEndScale},
                                 {eng::Property::Alpha, 1}},
                     ease(kBurstGrowMs, 0, "outExpo"));
        // The fade starts 300 ms in and ends at 600 ms, together with the growth. Its callback
        // then starts the parts' own fade, which waits 5000 ms and takes 2000, so they are gone
        // about 7.6 seconds after the break.
        level->tween(explosion, {{eng::Property::Alpha, 0}},
                     ease(kBurstFadeMs, kBurstFadeDelayMs, "linear", [level, first, second] {
                         for (const eng::ImagePtr& part : {first, second})
                             level->tween(part, {{eng::Property::Alpha, 0}},
                                          ease(kPartFadeMs, kPartFadeDelayMs));
                     }));
    }

    auto& random = eng::rt().random();
    // Five guts pieces worth 1 each and the two parts worth 2 each make the total of 9.
    for (int i = 0; i < kGutsPieces; ++i) {
        auto guts = eng::display::newSheetImage(background, gutsSheet_, random.range(1, 8));
        const int dx = random.range(-kGutsScatterX, kGutsScatterX);
        const int dy = random.range(-kGutsScatterY, kGutsScatterY);
        guts->setPosition(px + dx, py + dy);
        debris.push_back(DebrisPiece{guts, 1});
    }
    // Hands over to update, which makes the bodies in the next frame, outside any collision event.
    isBreaking = true;
    isBroken = false;
    playSound(randomSound(sfx.breaking.metal));
    // The parts go on top of the guts, the second beneath the first.
    if (background) {
        background->insert(second);
        background->insert(first);
    }
    debris.push_back(DebrisPiece{second, kPartMulch});
    debris.push_back(DebrisPiece{first, kPartMulch});
}

// Both parts are pushed by the brain's velocity times kPartPushFactor: a speed of 400 gives an
// impulse of 12. The impulse lands at the first part's centre for both, so the second, 75 points
// away, can also start to turn.
void Spawner::applyBrokenPhysics() {
    LevelState* level = playLevel();
    eng::Point v;
    if (brain && brain->body()) v = brain->body()->linearVelocity();
    const double px = displayObject ? displayObject->x() : 0;
    const double py = displayObject ? displayObject->y() : 0;
    for (const eng::ObjectPtr& part : {displayObject, backgroundObject}) {
        if (!part) continue;
        // Done before the physics check, so the parts stop counting as static even when there is
        // no world to give them bodies.
        setStaticFlag(*part, false);
        if (!level || !level->physics) continue;
        eng::physics::BodyDef def = boxBody(*part, eng::physics::BodyType::Dynamic, kPartFriction, debrisCollisionFilter);
        def.linearDamping = kPartDamping;
        def.angularDamping = kPartDamping;
        if (eng::physics::Body* b = level->physics->addBody(*part, def))
            b->applyLinearImpulse(v.x * kPartPushFactor, v.y * kPartPushFactor, px, py);
    }
    // Changed together and last, whether or not bodies were made; otherwise update would repeat
    // the breaking step every frame.
    isBreaking = false;
    isBroken = true;
}

// An absent position becomes 0 and absent switches become false here. The sequence, rate and
// limits pass through as optionals, so their defaults are applied in one place, Spawner::create.
ActorKind spawnerKind() {
    ActorKind kind;
    kind.type = "spawner";
    kind.keys = {actorKeys::x,        actorKeys::y,       actorKeys::sequence, actorKeys::rate,     actorKeys::max,
                 actorKeys::totalMax, actorKeys::flipped, actorKeys::indestructible, actorKeys::autoAggro};
    kind.create = [](const ActorRecord& r) -> WorldActorPtr {
        return Spawner::create(r.x.value_or(0), r.y.value_or(0), r.sequence, r.rate, r.max, r.totalMax,
                               r.flipped.value_or(false), r.indestructible.value_or(false), r.autoAggro.value_or(false));
    };
    return kind;
}

} // namespace game
