// The sling: the brain's touch handler. The player puts a finger on the brain,
// pulls away from it and lets go; the brain is flung away from the finger.

#include <algorithm>
#include <cmath>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/input/touch.h"
#include "game/core/audio.h"
#include "game/core/calc.h"
#include "game/core/soundTable.h"
#include "game/level/brain.h"
#include "game/level/levelScene.h"
#include "game/level/sweat.h"
#include "game/level/tutorialHand.h"

namespace game {

namespace {
constexpr double kTouchPopMs = 200.0;
// Began shows the band without setting its scale, so this near-zero size, left by endStretch, is
// what a new stretch starts from.
constexpr double kBandRestScale = 0.01;
constexpr double kBandThinning = 2.5;
constexpr double kShortBandDivisor = 100.0;
} // namespace

// Handles one touch event and returns true just for an accepted press. Every event first refreshes
// effectiveTouchPosition, which endStretch later reads to work out the fling.
bool Brain::touched(const eng::TouchEvent& e) {
    if (levelEnded) return false;

    // Touch point in world coordinates, clamped to the pull radius.
    const double px = e.x - camera.x;
    const double py = e.y - camera.y;
    const double bx = displayObject->x();
    const double by = displayObject->y();
    const double d = std::hypot(px - bx, py - by);
    // Inside the radius k is 1 and the point is the finger itself. At twice the radius k is 0.5,
    // which puts the point on the circle. The max also avoids a division by zero when the finger
    // is exactly on the centre. Note that d itself stays unclamped and drives the band below.
    const double k = kPullRadius / std::max(d, kPullRadius);
    effectiveTouchPosition = {bx + (px - bx) * k, by + (py - by) * k};
    previousAngle = 1;

    if (e.phase == eng::TouchPhase::Ended || e.phase == eng::TouchPhase::Cancelled) {
        // A cancelled touch (focus lost, an overlay taking the finger) ends
        // the stretch like a release but never flings.
        endStretch(e, e.phase == eng::TouchPhase::Ended);
        return false;
    }

    // Comes after the release branch, so a stretch can still end while the brain moves too fast to
    // be controlled. Speed here is the sum of both components: a velocity of (3, -4) counts as 7,
    // not 5.
    if (movementControlLimited) {
        if (auto* b = body()) {
            const eng::Point v = b->linearVelocity();
            if (std::fabs(v.x) + std::fabs(v.y) > movementControlThreshold) return false;
        }
    }

    const double s = sizeMod;
    if (e.phase == eng::TouchPhase::Began) {
        isBeingTouched = true;
        eng::rt().input().setFocus(displayObject);
        stretchyBit->setPosition(bx, by);
        stretchyBit->setRotation(displayObject->rotation());
        stretchyBit->setVisible(true);
        toggleTouchSplat(true);
        stopChannel(audioChannels.foreground);
        playOnChannel(randomSound(sfx.brain.touch), audioChannels.foreground);
        level_.tweenFrom(displayObject, {{eng::Property::XScale, kTouchPopScale * s}, {eng::Property::YScale, kTouchPopScale * s}},
                         ease(kTouchPopMs));
        emoteAngry(false);
        if (level_.swipeTutorial) level_.swipeTutorial->disable();
        // Keeps the sound to one start per stretch; endStretch clears the flag.
        if (!playedStretchSound) {
            stopChannel(audioChannels.brain);
            playOnChannel(randomSound(sfx.brain.stretch), audioChannels.brain);
            playedStretchSound = true;
        }
        return true;
    }

    // A move: aim away from the finger and stretch the band.
    displayObject->setRotation(calc::getRotation(previousAngle, bx, by, effectiveTouchPosition.x, effectiveTouchPosition.y));
    stretchyBit->setPosition(bx, by);
    stretchyBit->setRotation(displayObject->rotation());
    // Past the limit the band keeps its last length. The thresholds below use this drawn length,
    // not the finger's distance.
    if (d / kBandUnit <= kBandLimit * s) stretchyBit->setXScale(d / kBandUnit);
    const double band = stretchyBit->xScale();
    stretchyBit->setYScale(kBandThickness * s);
    if (band < kShortPullLimit * s) {
        // A short band thickens with distance: 40 points give a Y scale of 0.4.
        stretchyBit->setYScale(d / kShortBandDivisor);
    } else {
        // The squash is zero exactly at the short-pull limit, so the brain narrows from its rest
        // width without a jump.
        displayObject->setXScale(kBrainRestScale * s - (band - kShortPullLimit * s) * kSquashFactor);
    }
    if (band > kHardPullLimit * s) {
        // Thins the band by the excess over the limit divided by 2.5: an excess of 0.5 takes 0.2
        // off the thickness. Enabling the sweat on each move is harmless to a running drop, since
        // enable returns early unless it is idle.
        stretchyBit->setYScale(kBandThickness * s - (band - kHardPullLimit * s) / kBandThinning);
        sweat->enable();
        sweat2->enable();
    }
    return false;
}

// Ends a stretch without a touch event from the player. With no stretch under way it does nothing,
// so no snap sound plays and the camera is not reset.
void Brain::cancelStretch() {
    if (!isBeingTouched) return;
    eng::TouchEvent e;
    e.phase = eng::TouchPhase::Cancelled;
    endStretch(e, false);
}

void Brain::endStretch(const eng::TouchEvent& e, bool fling) {
    (void)e;
    isBeingTouched = false;
    // Gives up the focus only if the brain holds it, so another object's focus is left alone.
    if (eng::rt().input().focus() == displayObject) eng::rt().input().setFocus(nullptr);
    stretchyBit->setVisible(false);
    displayObject->setScale(kBrainRestScale * sizeMod, kBrainRestScale * sizeMod);
    stretchyBit->setScale(kBandRestScale, kBandRestScale);
    stopChannel(audioChannels.foreground);
    playOnChannel(sfx.brain.snap, audioChannels.foreground);

    const double bx = displayObject->x();
    const double by = displayObject->y();
    const double pull = std::hypot(effectiveTouchPosition.x - bx, effectiveTouchPosition.y - by);
    if (fling && pull > kMinimumPull) {
        // The factor has a floor, so a weak sling still moves the brain. The impulse points from
        // finger to brain and grows with the pull: brain at (100, 100) and finger at (60, 100)
        // give (40 * f, 0).
        const double f = std::max(slingPower * kFlingFactor, kMinFlingFactor);
        if (auto* b = body()) b->applyLinearImpulse((bx - effectiveTouchPosition.x) * f, (by - effectiveTouchPosition.y) * f);
        emoteHappy();
    } else if (fling) {
        eng::print("Didn't stretch far enough to sling");
    }
    toggleTouchSplat(false);
    sweat->disable();
    sweat2->disable();
    resetCamera(level_, false);
    stopChannel(audioChannels.brain);
    playedStretchSound = false;
}

} // namespace game
