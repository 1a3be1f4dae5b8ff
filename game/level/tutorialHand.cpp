/*
 * Repeats a press-and-slide gesture with a hand image. update starts the loop, and from then on
 * swipe keeps it going, since the tween that ends each stage calls swipe again for the next one.
 * The first stage takes 500 + 600 ms and the second 400 + 300 ms, so a full round lasts 1800 ms.
 */
#include "game/level/tutorialHand.h"

#include "engine/core/runtime.h"
#include "game/level/levelScene.h"

namespace game {

namespace {
constexpr double kHandW = 88, kHandH = 138;
constexpr double kHandScale = 0.5;
constexpr double kHandAlpha = 0.8;
constexpr double kPressDelayMs = 500, kSlideMs = 600, kSlideDistance = 100;
constexpr double kPressMs = 100;
constexpr double kFadeDelayMs = 400, kFadeMs = 300;
constexpr double kEnableMs = 300;
} // namespace

std::unique_ptr<TutorialHand> TutorialHand::create(LevelState& level, double x, double y) {
    std::unique_ptr<TutorialHand> h(new TutorialHand(level));
    h->displayObject = eng::display::newImageRect(level.foregroundGroup, "art/menu/zombieHand.png", kHandW, kHandH);
    h->displayObject->name = "tutorialHand";
    h->displayObject->setScale(kHandScale, kHandScale);
    h->displayObject->setAlpha(kHandAlpha);
    // The shift is taken from the unscaled width: 88 / 4 = 22 points.
    h->xOriginal = x + kHandW / 4;
    h->yOriginal = y;
    h->displayObject->setPosition(h->xOriginal, h->yOriginal);
    return h;
}

void TutorialHand::update() {
    // isSwiping is not cleared when a stage ends, so later frames cannot start a second chain
    // beside the first.
    if (!disabled && !isSwiping) swipe();
}

void TutorialHand::swipe() {
    isSwiping = true;
    // The chain holds the hand weakly through the level's tweens; the
    // teardown cancels it, so it never runs on a freed hand.
    if (swipeStage == 1) {
        // Puts the hand back at the top and at full size, since the previous round left it slid
        // down and shrunk. The shrink to half size in the first 100 ms reads as the press, and it
        // also brings the opacity back after the fade.
        displayObject->setY(yOriginal);
        displayObject->setScale(1, 1);
        level_.tween(displayObject, {{eng::Property::Y, yOriginal + kSlideDistance}},
                     ease(kSlideMs, kPressDelayMs, "linear", [this] { swipe(); }));
        level_.tween(displayObject, {{eng::Property::Alpha, kHandAlpha}, {eng::Property::XScale, kHandScale}, {eng::Property::YScale, kHandScale}},
                     ease(kPressMs));
        // Must be set before the slide's callback runs, 1100 ms from now, or the slide would
        // repeat without the fade.
        swipeStage = 2;
    } else {
        level_.tween(displayObject, {{eng::Property::Alpha, 0}}, ease(kFadeMs, kFadeDelayMs, "linear", [this] { swipe(); }));
        swipeStage = 1;
    }
}

// Only hides the hand: swipe does not look at `disabled`, so a running chain goes on unseen and
// enable shows it wherever it has got to.
void TutorialHand::disable() {
    displayObject->setVisible(false);
    disabled = true;
}

void TutorialHand::enable() {
    displayObject->setVisible(true);
    disabled = false;
    level_.tween(displayObject, {{eng::Property::Alpha, 1}}, ease(kEnableMs));
}

} // namespace game
