/*
 * Builds the closing thank-you screen and leads from it to the world carousel. create lays out the
 * pictures, starts the heart's tweens and sets two timers, one to close the screen and one to
 * begin listening for a touch. Both ways out meet in closeCreditsThanks, which runs its steps
 * once, hides the overlay and changes the scene after the fade.
 */
#include "game/scenes/creditsThanks.h"

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/scene/sceneManager.h"
#include "game/core/globals.h"
#include "game/level/levelScene.h"
#include "game/scenes/creditsLabel.h"

namespace game {

namespace {

constexpr double kHeartScale = 2;
constexpr double kHeartInMs = 300, kHeartOutMs = 200, kHeartOutDelayMs = 1800;
constexpr double kHeartRiseMs = 2000, kHeartSwingMs = 2500, kHeartSwingX = 1000;

/// Black over the whole visible screen, margins included.
eng::RectPtr blackScreen(const eng::GroupPtr& parent) {
    // The offsets are subtracted because a margin makes them negative: with screenW 480 and
    // screenOX -20, the cover is 520 wide and runs from -20 to 500.
    auto r = eng::display::newRect(parent, 0, 0, screenW - 2 * screenOX, screenH - 2 * screenOY);
    r->setAnchor(0, 0);
    r->setPosition(screenOX, screenOY);
    r->setFillColor(0, 0, 0, 1);
    return r;
}

} // namespace

void CreditsThanks::create(eng::SceneEvent&) {
    const eng::GroupPtr& v = view();
    cover = blackScreen(v);

    eng::SheetPtr toadySheet = loadLevelSheet("art.menu.labButton_toady");
    toady = eng::display::newSheetImage(v, toadySheet, 1);
    // Anchored at its bottom edge, so the figure stands on the lower screen edge and its y minus
    // its scaled height is the top of its head, where the heart starts.
    toady->setAnchor(0.5, 1);
    toady->setPosition(halfW, screenH - screenOY);

    eng::SheetPtr credits = creditsSheet();
    heart = eng::display::newSheetImage(v, credits, credits ? credits->frameIndex("heart") : 0);
    heart->setScale(kHeartScale, kHeartScale);
    heart->setAlpha(0);
    heart->setPosition(toady->x(), toady->y() - toady->height() * toady->yScale());

    eng::TextOptions o;
    o.text = "Thank you for playing!";
    o.x = halfW;
    o.y = halfH;
    o.font = "DejaVuSans-Bold";
    o.size = 18;
    o.align = eng::TextAlign::Center;
    thanks = eng::display::newText(v, o);

    auto& tw = eng::rt().tweens();
    // The four tweens run side by side on the same heart. It fades in by 300 ms and out from 1800
    // to 2000 ms, just as the rise ends a full scaled height above the top edge. The sideways
    // swing lasts 500 ms longer, but by then the heart is invisible.
    tw.to(heart, {{eng::Property::Alpha, 1}}, ease(kHeartInMs));
    tw.to(heart, {{eng::Property::Alpha, 0}}, ease(kHeartOutMs, kHeartOutDelayMs));
    tw.to(heart, {{eng::Property::Y, screenOY - heart->height() * heart->yScale()}}, ease(kHeartRiseMs));
    tw.to(heart, {{eng::Property::X, kHeartSwingX}}, ease(kHeartSwingMs, 0, "inElastic"));

    autoClose_ = eng::rt().timers().performWithDelay(kThanksAutoCloseMs, [this] { closeCreditsThanks(); });
    // The listener is added late instead of ignoring early touches, so a finger still busy from
    // the level cannot close the screen at once.
    armTouch_ = eng::rt().timers().performWithDelay(kThanksTouchDelayMs, [this] {
        touchListener_ = cover->addTouchListener([this](eng::TouchEvent&) {
            closeCreditsThanks();
            return true;
        });
    });
}

void CreditsThanks::closeCreditsThanks() {
    // A touch and the timer can both ask to close, and touches may go on during the fade; without
    // this flag the scene change would be scheduled twice.
    if (closed_) return;
    closed_ = true;
    eng::rt().timers().cancel(autoClose_);
    eng::rt().timers().cancel(armTouch_);
    if (touchListener_) cover->removeListener(touchListener_);
    touchListener_ = 0;
    if (LevelState* level = currentLevel()) blackScreen(level->uiGroup)->toFront();
    eng::rt().scenes().hideOverlay(eng::SceneEffect::Fade, kThanksFadeMs);
    // Free of the overlay, which is gone by then.
    eng::rt().timers().performWithDelay(kThanksFadeMs, [] {
        eng::SceneOptions o;
        o.effect = eng::SceneEffect::Fade;
        o.time = kThanksToCarouselFadeMs;
        eng::rt().scenes().gotoScene("worldSelectMenu", o);
        eng::rt().scenes().removeAll();
    });
}

// Both timers capture this scene, so they have to be cancelled in case it is destroyed without
// having been closed.
void CreditsThanks::destroy(eng::SceneEvent&) {
    eng::rt().timers().cancel(autoClose_);
    eng::rt().timers().cancel(armTouch_);
    if (cover) cover->removeAllListeners();
}

void registerCreditsThanks() {
    eng::rt().scenes().registerScene(kCreditsThanksScene, [] { return std::make_shared<CreditsThanks>(); });
}

} // namespace game
