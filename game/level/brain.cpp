// Brain: creation, faces, touch splat, hat, last-zombie arrow and the
// per-frame follow of its companions.

#include "game/level/brain.h"

#include <cmath>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/physics/world.h"
#include "game/core/calc.h"
#include "game/core/catalogueLookup.h"
#include "game/core/collisionFilters.h"
#include "game/core/gameClock.h"
#include "game/core/globals.h"
#include "game/core/hatRecord.h"
#include "game/core/saveData.h"
#include "game/level/hud.h"
#include "game/level/levelScene.h"
#include "game/level/sweat.h"

namespace game {

namespace {

// These two are bonus ids for owned(), not amounts; the health they give is in kBrainSurgeryHealth
// and kVitaminHealth.
constexpr int kBrainSurgeryBonus = 2;
constexpr int kVitaminBonus = 4;
constexpr double kEmoteLongMs = 1000.0;
constexpr double kEmoteHurtMs = 500.0;
constexpr double kSplatFadeMs = 150.0;
constexpr double kSplatEndScale = 0.4;
constexpr double kHatlessCircleRadius = 40.0;
constexpr double kStartBandScale = 0.1;

int owned(int bonusId) { return savedData.bonusCount(bonusId); }


} // namespace

std::unique_ptr<Brain> Brain::create(LevelState& level, double x, double y) {
    std::unique_ptr<Brain> b(new Brain(level));

    // 1. The three sheets, replaced by every creation.
    b->brainSheet = loadLevelSheet("art.brain.brain");
    b->hatSheet = loadLevelSheet("art.hats.hats");
    b->hudSheet = loadLevelSheet("art.hud.hud");

    // 2. The face sprite; its one sequence is selected and never played.
    b->displayObject = eng::display::newSprite(level.worldGroup, b->brainSheet, {sequence("emotes", 1, 9)});
    b->displayObject->setPosition(x, y);
    b->displayObject->setScale(kBrainRestScale, kBrainRestScale);
    b->displayObject->setRotation(kBrainStartRotation);
    // Records the name without setting a frame, so that faceFrame has an answer before the first
    // showFace.
    b->currentFace_ = "brain_LookL";

    // 3. Body and names.
    b->physBody.filter = brainCollisionFilter;
    b->buildBody();
    b->displayObject->name = "playerBrain";

    // 5. Owned bonuses; the counts are spent by the consumables step.
    if (owned(kBrainSurgeryBonus) > 0) {
        b->hp += kBrainSurgeryHealth;
        b->hpMax += kBrainSurgeryHealth;
    }
    if (owned(kVitaminBonus) > 0) {
        b->hp += kVitaminHealth;
        b->hpMax += kVitaminHealth;
    }

    // 6. Collision handler.
    Brain* self = b.get();
    eng::physics::setCollisionListener(*b->displayObject,
                                       [self](const eng::physics::CollisionEvent& e) { self->handleCollision(e); });

    // 7. Band, drops, splat, arrow. They wait outside the world group until
    // the loader stacks them above the actors (stackParts).
    const eng::GroupPtr parts = std::make_shared<eng::Group>();
    int bandFrame = b->brainSheet ? b->brainSheet->frameIndex("brain_stretch_bit") : 0;
    b->stretchyBit = eng::display::newSheetImage(parts, b->brainSheet, bandFrame);
    // Anchored at the middle of its right edge, so that the band turns and stretches about the
    // brain's centre, where updateAccessory puts it.
    b->stretchyBit->setAnchor(1, 0.5);
    b->stretchyBit->setScale(kStartBandScale, kStartBandScale);
    b->stretchyBit->setVisible(false);
    b->sweat = Sweat::create(level, *b, true, parts);
    b->sweat2 = Sweat::create(level, *b, false, parts);
    b->sweat->disable();
    b->sweat2->disable();
    b->touchSplat = eng::display::newImageRect(parts, "art/particles/brain_splat.png", 150, 150);
    b->touchSplat->setVisible(false);
    b->touchSplat->setAlpha(0);
    int arrowFrame = b->hudSheet ? b->hudSheet->frameIndex("lastOne_Notice") : 0;
    b->arrow.image = eng::display::newSheetImage(parts, b->hudSheet, arrowFrame);
    b->arrow.image->setAlpha(0);

    // 8. Touch handler.
    b->touchListener_ = b->displayObject->addTouchListener([self](eng::TouchEvent& e) { return self->touched(e); });

    // 9. Into the world group.
    level.worldGroup->insert(b->displayObject);
    eng::print("brain spawned in worldGroup layer " + std::to_string(level.worldGroup->numChildren()));
    return b;
}

Brain::Brain(LevelState& level) : level_(level) {}

Brain::~Brain() { detachHandlers(); }

// Needs the level's physics world and the sprite, and returns null if either is absent. Any
// bodyType text other than "static" gives a dynamic body.
eng::physics::Body* Brain::buildBody() {
    if (!level_.physics || !displayObject) return nullptr;
    eng::physics::BodyDef def;
    def.type = physBody.bodyType == "static" ? eng::physics::BodyType::Static : eng::physics::BodyType::Dynamic;
    eng::physics::ShapeDef shape;
    shape.geometry = eng::physics::Circle{physBody.radius};
    shape.density = physBody.density;
    shape.friction = physBody.friction;
    shape.bounce = physBody.bounce;
    shape.filter = physBody.filter;
    def.shapes.push_back(shape);
    // A flung brain can cover more than a thin wall's width in one step; the bullet flag makes the
    // physics check the path between steps.
    def.bullet = true;
    def.linearDamping = kBrainLinearDamping;
    def.angularDamping = kBrainAngularDamping;
    return level_.physics->addBody(*displayObject, def);
}

// Looked up on each call instead of being stored, because rebuilding the body would leave a stored
// pointer stale.
eng::physics::Body* Brain::body() const { return displayObject ? eng::physics::bodyOf(*displayObject) : nullptr; }

// The order of the list is the drawing order, splat lowest and arrow highest. The hat is not in
// it: setAccessory inserts the hat itself, so a hat put on before this call would end up below the
// brain.
void Brain::stackParts() {
    for (const eng::ObjectPtr& part : std::initializer_list<eng::ObjectPtr>{
             touchSplat, stretchyBit, displayObject, sweat->displayObject, sweat2->displayObject, arrow.image})
        level_.worldGroup->insert(part);
}

// May run twice, once from the teardown and again from the destructor, so the listener id is
// zeroed after use.
void Brain::detachHandlers() {
    if (!displayObject) return;
    if (touchListener_) displayObject->removeListener(touchListener_);
    touchListener_ = 0;
    eng::physics::clearCollisionListener(*displayObject);
    // The brain may outlive the engine runtime. While the runtime exists, the face timer has to be
    // cancelled, since its callback uses this brain, and touch focus must not stay on its sprite.
    if (eng::hasRuntime()) {
        eng::rt().timers().cancel(emoteTimer_);
        if (eng::rt().input().focus() == displayObject) eng::rt().input().setFocus(nullptr);
    }
}

// --- faces --------------------------------------------------------------------------

void Brain::showFace(const char* frame, double revertMs, bool revert) {
    currentFace_ = frame;
    if (brainSheet) displayObject->setFrame(brainSheet->frameIndex(frame));
    // An older timer would cut the new face short: hurt at 0 ms and happy at 400 ms would fall
    // back to idle at 500 ms instead of 1400 ms.
    eng::rt().timers().cancel(emoteTimer_);
    emoteTimer_ = {};
    if (revert) emoteTimer_ = level_.after(revertMs, [this] { emoteNormal(); });
}

// Idle is the face the others return to, so it books no timer of its own.
void Brain::emoteNormal() { showFace("brain_idle", 0, false); }
void Brain::emoteAngry(bool revert) { showFace("brain_angry", kEmoteLongMs, revert); }
void Brain::emoteHappy(bool revert) { showFace("brain_happy", kEmoteLongMs, revert); }
void Brain::emoteHurt(bool revert) { showFace("brain_hurt", kEmoteHurtMs, revert); }

// Shows the splat at full size and strength in either case. With hold it stays until a later call
// without hold, which starts it afresh and then shrinks and fades it out.
void Brain::toggleTouchSplat(bool hold) {
    // A fade still running would go on pulling a held splat towards invisible.
    eng::rt().tweens().cancel(splatTween_);
    touchSplat->setVisible(true);
    touchSplat->setPosition(displayObject->x(), displayObject->y());
    touchSplat->setAlpha(1);
    touchSplat->setScale(1, 1);
    if (!hold)
        splatTween_ = level_.tween(touchSplat,
                                   {{eng::Property::Alpha, 0}, {eng::Property::XScale, kSplatEndScale},
                                    {eng::Property::YScale, kSplatEndScale}},
                                   ease(kSplatFadeMs, 0, "inExpo"));
}

// --- hat ---------------------------------------------------------------------------

void Brain::placeHat() {
    if (!accessory) return;
    accessory->setPosition(displayObject->x(), displayObject->y());
    accessory->setRotation(displayObject->rotation() + hatRotationOffset_);
    // Multiplies the sprite's current scale, so the hat follows every change in the face's size:
    // at scale 0.85 an offset of 0.2 gives 0.85 * 1.2 = 1.02.
    accessory->setScale(displayObject->xScale() * (1 + hatScaleOffset_), displayObject->yScale() * (1 + hatScaleOffset_));
}

bool Brain::setAccessory(std::optional<int> hatId) {
    if (!hatId) {
        hasAccessory = false;
        return false;
    }
    const HatRecord* record = findHat(*hatId);
    if (!record) {
        // The save record always names a known hat; an unknown one is worn as no hat.
        eng::print("no hat #" + std::to_string(*hatId) + " in the catalogue");
        hasAccessory = false;
        return false;
    }
    if (record->sprite != 0) {
        accessory = eng::display::newSheetImage(level_.worldGroup, hatSheet, record->sprite);
    } else {
        // A hat with sprite 0 has no picture. An invisible circle takes its place, so accessory is
        // set and placeHat needs no special case.
        auto circle = eng::display::newCircle(level_.worldGroup, 0, 0, kHatlessCircleRadius);
        circle->setVisible(false);
        accessory = circle;
    }
    // Both offsets must be stored before placeHat, which reads them.
    hatScaleOffset_ = record->brainOffset.scale;
    hatRotationOffset_ = record->brainOffset.rotation;
    placeHat();
    hasAccessory = true;
    level_.worldGroup->insert(accessory);
    layton = record;
    laytonId = *hatId;
    // Comes after the hat is placed; if the power changes the brain's size, the hat takes on the
    // new scale at the next updateAccessory.
    if (record->power) applyPower(*record->power);
    eng::print("equipped hat #" + std::to_string(*hatId) + " (" + record->name + ")");
    return true;
}

// --- arrow ---------------------------------------------------------------------------

void Brain::setArrowVisibility(bool visible, const eng::ObjectPtr& target) {
    // Starts the waiting time that updateAccessory lets pass before it switches the arrow by
    // distance again, which stops flicker near the threshold.
    arrow.lastChanged = gameClock.time();
    arrow.isActive = visible;
    // One fade at a time: a new call replaces the one under way.
    eng::rt().tweens().cancel(arrow.fade);
    arrow.fade = level_.tween(arrow.image, {{eng::Property::Alpha, visible ? 1.0 : 0.0}}, ease(kArrowFadeMs));
    // A call without a target keeps the old one, so hiding the arrow for a near zombie does not
    // forget which zombie it was.
    if (target) arrow.target = target;
}

void Brain::updateAccessory() {
    // 1-3. Band, drops, splat.
    stretchyBit->setPosition(displayObject->x(), displayObject->y());
    stretchyBit->setRotation(displayObject->rotation());
    sweat->update();
    sweat2->update();
    // Follows only during a touch; after release the splat fades out where it was left.
    if (isBeingTouched) touchSplat->setPosition(displayObject->x(), displayObject->y());

    // 4. More than one zombie left: no target, hidden.
    eng::ObjectPtr target = arrow.target.lock();
    // A dead zombie's display object can still be in memory, so the weak pointer alone does not
    // show that the target has gone.
    if (target && target->removed()) target = nullptr;
    if ((target && zombiesAlive > 1) || (worldInfo->isHorde() && hordeRemaining > 1)) {
        // Only switch when something changes, so no fade is stacked every frame.
        if (arrow.isActive.value_or(true)) setArrowVisibility(false);
        arrow.target.reset();
        target = nullptr;
    }

    // 5. Point at the target.
    if (target) {
        const double threshold = halfW + 2 * screenOX;
        const double now = gameClock.time();
        // Uses the distance stored by an earlier frame, as it is refreshed further down. It starts
        // at 0, so the arrow cannot appear on the first frame that has a target. An unset isActive
        // equals neither true nor false, so neither distance switch acts until setArrowVisibility
        // has been called.
        if (arrow.isActive == false && arrow.distance.total > threshold && now > arrow.lastChanged + kArrowHysteresisMs)
            setArrowVisibility(true);
        // Measured from the arrow's own position, not from the brain's.
        const double dx = target->x() - arrow.image->x();
        const double dy = target->y() - arrow.image->y();
        const double total = std::sqrt(dx * dx + dy * dy);
        if (total > 0) {
            arrow.image->setRotation(calc::angleBetween({arrow.image->x(), arrow.image->y()}, {target->x(), target->y()}));
            arrow.distance = Velocity{dx, dy, total};
            // Dividing by total leaves only the direction, so the arrow sits kArrowRadius from the
            // brain: dx 300 and dy 400 give total 500 and an offset of (45, 60).
            arrow.image->setPosition(displayObject->x() + kArrowRadius * dx / total,
                                     displayObject->y() + kArrowRadius * dy / total);
        }
        // Target exactly under the arrow: no direction this frame; it stays put.
        if (arrow.isActive == true && arrow.distance.total < threshold && now > arrow.lastChanged + kArrowHysteresisMs)
            setArrowVisibility(false);
    }

    // 6. The hat.
    if (hasAccessory) placeHat();
}

std::string Brain::faceFrame() const { return currentFace_; }

} // namespace game
