/*
 * Moves a sweat drop along an arc around the brain and flashes it at each restart. update compares
 * the band's length with the hard-pull limit each time, then either idles the drop or enables it
 * and advances its angle. Position must be set before rotation, because the rotation is worked out
 * from where the drop stands.
 */
#include "game/level/sweat.h"

#include <cmath>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "game/core/calc.h"
#include "game/level/brain.h"
#include "game/level/levelScene.h"

namespace game {

std::unique_ptr<Sweat> Sweat::create(LevelState& level, Brain& owner, bool clockwise, const eng::GroupPtr& parent) {
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<Sweat> s(new Sweat(level, owner));
    s->displayObject = eng::display::newImageRect(parent ? parent : level.worldGroup, "art/particles/part_sweat.png", 20, 15);
    s->clockwise = clockwise;
    if (clockwise) {
        s->displayObject->setXScale(-1);  // mirrored
        s->degrees = 0;
        s->degreeMod = kSweatSide;
        s->degreeOffset = 0;
    } else {
        s->displayObject->setAlpha(0);
        s->degrees = -1;
        s->degreeMod = -kSweatSide;
        s->degreeOffset = -1;
    }
    return s;
}

void Sweat::updatePosition() {
    const auto& target = brain_.displayObject;
    // The brain's rotation is added, so the arc turns with the brain; degrees and degreeMod are
    // already radians.
    const double a = degrees + degreeMod + calc::degToRad(target->rotation());
    displayObject->setPosition(target->x() + orbitDistance * std::cos(a), target->y() + orbitDistance * std::sin(a));
}

void Sweat::updateRotation() {
    const auto& target = brain_.displayObject;
    const double a = std::atan2(target->y() - displayObject->y(), target->x() - displayObject->x());
    // A drop level with the brain and to its left has angle 0 and is turned to -90.
    displayObject->setRotation(calc::radToDeg(a) - 90);
}

void Sweat::reset(bool flash) {
    dead = false;
    degrees = 0;
    updatePosition();
    updateRotation();
    if (flash) {
        displayObject->setAlpha(1);
        eng::rt().tweens().cancel(flash_);
        flash_ = level_.tween(displayObject, {{eng::Property::Alpha, 0}}, ease(kSweatFlashMs));
    }
}

void Sweat::enable() {
    if (!dead) return;
    reset(false);
    // Replaces the zero set by reset. The opacity is untouched, so a drop hidden by disable
    // reappears at its next flash.
    degrees = degreeOffset;
}

void Sweat::disable() {
    dead = true;
    degrees = 0;
    // A flash still fading would put the opacity back on the next frame.
    eng::rt().tweens().cancel(flash_);
    displayObject->setAlpha(0);
}

void Sweat::update() {
    if (!displayObject || !brain_.displayObject || !brain_.stretchyBit) {
        eng::print("sweat is freaking out");
        return;
    }
    if (brain_.stretchyBit->xScale() < kHardPullLimit * brain_.sizeMod) {
        dead = true;  // stops where it is; a flash under way finishes
    } else {
        enable();
    }
    if (dead) return;
    degrees += clockwise ? kSweatStep : -kSweatStep;
    // From 0, steps of 0.1 pass 1.6 after about sixteen updates. The counter-clockwise drop starts
    // at -1, so its first trip is shorter; later ones start from 0.
    if (std::fabs(degrees) > kSweatReturn) reset(true);
    updatePosition();
    updateRotation();
}

} // namespace game
