/*
 * Builds the sprite, splash, shadow and listener of a zombie and carries out its wandering,
 * latching, damage and death. Contacts and damage leave flags and times behind, such as dying,
 * immuneUntil and the two filter requests, for the AI step to act on later. A kind calls
 * buildCommon first, since the body, tint and sequence helpers all work on the sprite it makes. At
 * the end die calls gib, which asks the kind for debris, and the kind's pieces come back through
 * makeDebrisPiece.
 */
#include "game/enemies/zombieBase.h"

#include <cmath>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/physics/body.h"
#include "engine/physics/world.h"
#include "game/art/imageSheets.h"
#include "game/catalogues/hatDB.h"
#include "game/core/audio.h"
#include "game/core/collisionFilters.h"
#include "game/core/gameClock.h"
#include "game/core/globals.h"
#include "game/core/soundTable.h"
#include "game/enemies/spawner.h"
#include "game/level/brain.h"
#include "game/level/levelScene.h"

namespace game {

LevelState* playLevel() { return currentLevel(); }

eng::SheetPtr zombieSheet(const std::string& module) {
    eng::SheetPtr sheet = art::buildImageSheet(module);
    if (!sheet) eng::print("zombie: no image sheet for " + module);
    return sheet;
}

// Frame numbers start at 1, so 0 stands for "not found". A null sheet gives 1 without a log line
// here, as zombieSheet has already reported it.
int frameOf(const eng::SheetPtr& sheet, const std::string& name) {
    const int n = sheet ? sheet->frameIndex(name) : 0;
    if (n > 0) return n;
    if (sheet) eng::print("zombie: frame \"" + name + "\" not found");
    return 1;
}

// Corners run round the outline in order from (-halfWidth, -halfHeight): centredBox(10, 20) is 20
// wide and 40 high.
eng::physics::Polygon centredBox(double halfWidth, double halfHeight) {
    return eng::physics::Polygon{
        {{-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}}};
}

ZombieBase::~ZombieBase() = default;

// The cast does not tell whether the sprite is still on display, so the helpers below ask
// hasSprite first.
eng::SpritePtr ZombieBase::sprite() const { return std::dynamic_pointer_cast<eng::Sprite>(displayObject); }

bool ZombieBase::hasSprite() const { return displayObject && !displayObject->removed(); }

// die stores oldX and oldY just before it removes the sprite, so the answer stays at the place of
// death.
calc::Vec2 ZombieBase::position() const {
    if (hasSprite()) return {displayObject->x(), displayObject->y()};
    return {oldX, oldY};
}

void ZombieBase::buildCommon(const eng::SheetPtr& sheet, const eng::SheetPtr& guts,
                             std::vector<eng::SpriteSequence> sequences, double x, double y,
                             const std::string& objectName, const char* shadowImage) {
    kindSheet = sheet;
    gutsSheet = guts;
    LevelState* level = playLevel();
    eng::GroupPtr world = level ? level->worldGroup : nullptr;
    eng::GroupPtr background = level ? level->backgroundGroup : nullptr;

    eng::SpritePtr body = eng::display::newSprite(world, sheet, std::move(sequences));
    body->setPosition(x, y);
    body->name = objectName;
    setStaticFlag(*body, false);
    displayObject = body;
    // tint works through displayObject, so this has to follow the assignment above.
    if (isUsingColdSnap) tint(kColdSnapTintR, kColdSnapTintG, kColdSnapTintB, 1);

    splat = eng::display::newImageRect(world, kSplatImage, kSplatWidth, kSplatHeight);
    splat->setVisible(false);
    splat->setAlpha(0);

    // Whole points, as the image is baked: any other size would be resampled every frame.
    const double shadowWidth = body->width() * kShadowWidthFactor;
    // A sprite 50 points wide gets a shadow of 60 by 18. The height is taken from the unrounded
    // width, so rounding happens once per side.
    shadow = eng::display::newImageRect(background, shadowImage, std::round(shadowWidth),
                                        std::round(shadowWidth * kShadowFlattening));

    // The listener holds the zombie weakly: a zombie dropped with its level
    // is never called back.
    std::weak_ptr<ZombieBase> self = shared_from_this();
    eng::physics::setCollisionListener(*body, [self](const eng::physics::CollisionEvent& e) {
        if (auto z = self.lock()) z->handleCollision(e);
    });

    wanderBase = {x, y};
    uid = zombieUID++;
}

// Depths count from 1 and group indices from 0, so depth 3 inserts at index 2. Null images are
// skipped, and without a level nothing happens.
void ZombieBase::layer(int depth, std::initializer_list<eng::ObjectPtr> images) {
    LevelState* level = playLevel();
    if (!level || !level->worldGroup) return;
    for (const eng::ObjectPtr& image : images) {
        if (!image) continue;
        if (depth > 0)
            level->worldGroup->insert(depth - 1, image);
        else
            level->worldGroup->insert(image);
    }
}

// Replaces the body rather than changing it, so it must not run inside a collision event. The old
// velocity is read before removeBody, because the body is gone afterwards.
void ZombieBase::rebuildBody(const eng::physics::BodyDef& def, bool carryVelocity) {
    LevelState* level = playLevel();
    if (!hasSprite() || !level || !level->physics) return;
    if (eng::physics::Body* old = eng::physics::bodyOf(*displayObject)) {
        if (carryVelocity) savedVelocity = old->linearVelocity();
        eng::physics::removeBody(*displayObject);
    } else {
        hasPhysicsBody = true;
    }
    eng::physics::Body* b = level->physics->addBody(*displayObject, def);
    // If there was no old body, this may be a velocity kept from an earlier rebuild. With
    // carryVelocity false none is set on the new body.
    if (b && carryVelocity && savedVelocity) b->setLinearVelocity(savedVelocity->x, savedVelocity->y);
}

void ZombieBase::rebuildBody(const ZombieShape& geometry, const ZombieMaterial& material,
                             const eng::physics::CollisionFilter& filter, bool carryVelocity) {
    eng::physics::BodyDef def;
    def.type = eng::physics::BodyType::Dynamic;
    eng::physics::ShapeDef shape;
    shape.geometry = geometry;
    shape.density = material.density;
    shape.friction = material.friction;
    shape.bounce = material.bounce;
    shape.filter = filter;
    def.shapes.push_back(shape);
    def.fixedRotation = true;
    def.linearDamping = material.linearDamping;
    def.placed = true;  // the AI step puts it somewhere each frame
    rebuildBody(def, carryVelocity);
}

void ZombieBase::setCollisionNormal() { setCollision(enemyCollisionFilter); }

void ZombieBase::pauseAnimation() {
    if (auto s = hasSprite() ? sprite() : nullptr) s->pause();
}

void ZombieBase::resumeAnimation() {
    if (auto s = hasSprite() ? sprite() : nullptr) s->play();
}

void ZombieBase::tint(float r, float g, float b, float a) {
    if (hasSprite()) displayObject->setFillColor(r, g, b, a);
}

// For kind "normal" the suffix "_walking" selects "normal_walking", so the sequences handed to
// buildCommon must be named after the kind.
void ZombieBase::playSequence(const std::string& suffix) {
    auto s = hasSprite() ? sprite() : nullptr;
    if (!s) return;
    s->setSequence(kind + suffix);
    s->play();
}

void ZombieBase::replaySequence(const std::string& suffix) {
    auto s = hasSprite() ? sprite() : nullptr;
    if (!s) return;
    s->restartSequence(kind + suffix);
    s->play();
}

// With autoAggro nothing changes, and wanderCompleted keeps its value. Otherwise the wander ends,
// and the idle sequence is shown only if the zombie is not chasing.
void ZombieBase::endWanderOnContact() {
    if (wanderCompleted || autoAggro) return;
    wanderCompleted = true;
    // A chaser's open wander is one left from before it saw the brain: it
    // walks on, animated.
    if (!aggro) playSequence("_idle");
}

// A later call replaces the deadline, even with an earlier one: 500 ms set at 1000 lasts until
// 1500, but 200 ms set at 1100 shortens it to 1300.
void ZombieBase::setImmunity(double ms) {
    isImmune = true;
    immuneUntil = gameClock.time() + ms;
}

// The amount is ignored, so even 0 kills. Only the flag is set, because this may be called during
// a collision event, where die must not run.
void ZombieBase::takeDamage(double) { dying = true; }

void ZombieBase::wander() {
    auto& random = eng::rt().random();
    wanderCompleted = false;
    // Drawn separately: x first, then y.
    const int dx = random.range(-kWanderDistance, kWanderDistance);
    const int dy = random.range(-kWanderDistance, kWanderDistance);
    // Measured from the home point, not from where the zombie stands, so repeated wanders do not
    // carry it away. A base at (100, 100) gives goals from 75 to 125 on each axis.
    wanderDestination = {wanderBase.x + dx, wanderBase.y + dy};
    // The pause runs from the start of this wander, not from its arrival.
    nextWanderTime = gameClock.time() + random.range(kWanderIntervalMin, kWanderIntervalMax);
    playSequence("_walking");
}

// After a hit counted at 1000, one at 1300 is ignored and one at 1301 counts. Ignored hits do not
// move the stamp, so a zombie held against a saw is still hit again. As the stamp starts at 0,
// hits in the clock's first 300 ms do not count.
bool ZombieBase::sawHitCounts() {
    const double now = gameClock.time();
    if (now - lastHitBySaw <= kSawHitSpacingMs) return false;
    lastHitBySaw = now;
    return true;
}

// Both display objects must exist. A zombie at (130, 80) on a brain at (100, 100) keeps the offset
// (30, -20). Only one filter request may stand at a time, so the free one is withdrawn as the
// latched one is made.
void ZombieBase::beginLatch(const Brain& target) {
    latchedOn = true;
    latchTransComplete = false;
    latchedTime = gameClock.time();
    latchedOffset = {displayObject->x() - target.displayObject->x(), displayObject->y() - target.displayObject->y()};
    readyForNormalCollisionFilter = false;
    readyForLatchedCollisionFilter = true;
    isJumping = false;
}

void ZombieBase::dropLatch() {
    latchedOffset = {0, 0};
    latchedOn = false;
    takeSomeTime = 0;
    readyForLatchedCollisionFilter = false;
    readyForNormalCollisionFilter = true;
    // Called last, so the kind finds the zombie already free.
    latchEnded();
}

// Returns early at 0 or less, so no sound is started without a length to cut it to.
void ZombieBase::playDizzy(double ms) {
    if (ms <= 0) return;
    eng::audio::PlayOptions o;
    o.durationMs = ms;
    playSound(sfx.zombies.dizzy, false, o);
}

// The order matters. beforeDeath runs while the zombie is still whole, and gib runs before the
// sprite is removed because splash and debris take their place from it. The isDead guard keeps the
// spawner's count from being lowered twice.
void ZombieBase::die() {
    if (isDead) return;
    isDead = true;
    beforeDeath();
    // If the spawner has already gone, lock gives null and there is no count to lower.
    if (auto s = spawner.lock()) s->decreaseCurrentZombies(1);
    if (shadow) {
        shadow->setVisible(false);
        shadow->removeSelf();
        shadow = nullptr;
    }
    const calc::Vec2 at = position();
    // Kept for position(), which falls back on these once the sprite is removed.
    oldX = at.x;
    oldY = at.y;
    gib();
    if (displayObject) {
        eng::physics::clearCollisionListener(*displayObject);
        displayObject->removeSelf();
    }
    playDeathSound();
}

void ZombieBase::gib() {
    LevelState* level = playLevel();
    const HatRecord* worn = hatDB.get(savedData.hatEquipped);
    if (splat) {
        // The Wizard Hat's sparks take the place of the splash.
        if (!(worn && worn->id == hatIds::wizardHat)) splat->setVisible(true);
        // The splash is placed and faded even when the hat keeps it invisible; only setVisible is
        // skipped.
        const calc::Vec2 at = position();
        splat->setAlpha(1);
        splat->setScale(1, 1);
        splat->setPosition(at.x, at.y);
        if (level)
            level->tween(splat, {{eng::Property::Alpha, 0}, {eng::Property::XScale, kSplatEndXScale},
                                 {eng::Property::YScale, kSplatEndYScale}},
                         ease(kSplatFadeMs, 0, "outExpo"));
    }
    // createDebris belongs to the kind and adds its pieces through the helpers below.
    for (int i = 0; i < debrisCount(); ++i) createDebris();
}

// The roll must be at least 1, as it indexes limbs directly: 2 takes limbs[1], while 4 takes guts
// frame 1.
void ZombieBase::makeLimbOrGutsPiece(int roll, const std::array<const char*, 3>& limbs, double pushX, double pushY) {
    if (roll <= 3)
        makeDebrisPiece(kindSheet, frameOf(kindSheet, limbs[roll - 1]), 1, pushX, pushY);
    else
        makeDebrisPiece(gutsSheet, roll - 3, 1, pushX, pushY);
}

// Without a level nothing is made; without physics the piece is still shown and listed, only
// without a body.
void ZombieBase::makeDebrisPiece(const eng::SheetPtr& sheet, int frame, double scale, double pushFactorX,
                                 double pushFactorY) {
    LevelState* level = playLevel();
    if (!level) return;
    const calc::Vec2 at = position();
    eng::ImagePtr piece = eng::display::newSheetImage(level->backgroundGroup, sheet, frame);
    piece->setScale(scale, scale);
    piece->setPosition(at.x, at.y);
    setStaticFlag(*piece, false);

    if (level->physics) {
        eng::physics::BodyDef def;
        def.type = eng::physics::BodyType::Dynamic;
        eng::physics::ShapeDef shape;
        shape.geometry = eng::physics::Circle{kDebrisRadius};
        shape.density = 1;
        shape.friction = kDebrisFriction;
        shape.bounce = 0;
        shape.filter = debrisCollisionFilter;
        def.shapes.push_back(shape);
        def.linearDamping = kDebrisLinearDamping;
        def.angularDamping = kDebrisAngularDamping;
        if (eng::physics::Body* b = level->physics->addBody(*piece, def)) {
            eng::Point v;
            if (brain && brain->body()) v = brain->body()->linearVelocity();
            auto& random = eng::rt().random();
            const int ox = random.range(-kDebrisPushJitter, kDebrisPushJitter);
            const int oy = random.range(-kDebrisPushJitter, kDebrisPushJitter);
            // A brain moving at (300, -100) with factors of 0.03 gives an impulse of (9, -3).
            // Landing up to 10 points off the centre, it can also set the piece spinning, so
            // pieces from one zombie scatter differently.
            b->applyLinearImpulse(v.x * pushFactorX, v.y * pushFactorY, at.x + ox, at.y + oy);
        }
    }
    debris.push_back(DebrisPiece{piece, 1});
}

} // namespace game
