/*
 * Shows one message over the running scene and acts on the player's answer. create picks a panel
 * with buttons or a splash with pictures; what a question would unlock is worked out while the
 * panel is built and kept until Yes is tapped. Button taps, the splash tap and the auto-close
 * timer end in one of three methods sharing the closing_ latch, so the first to run wins and later
 * ones return at once. Those three hide the overlay through dismiss, and destroy then releases the
 * timer and the listeners that point back at the scene.
 */
#include "game/scenes/notification.h"

#include <algorithm>
#include <cmath>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/device/ratePopup.h"
#include "engine/scene/sceneManager.h"
#include "game/catalogues/bonusDB.h"
#include "game/catalogues/hatDB.h"
#include "game/core/audio.h"
#include "game/core/calc.h"
#include "game/core/globals.h"
#include "game/core/progression.h"
#include "game/core/saveData.h"
#include "game/core/settings.h"
#include "game/core/soundTable.h"
#include "game/level/levelScene.h"

namespace game {

namespace {

constexpr double kButtonBelowPanel = 0.27;   ///< panel heights below its centre
constexpr double kTextWidthShare = 0.8;      ///< of the panel's width, rounded up to 4
constexpr double kTextSize = 16;
constexpr double kTextAlpha = 192.0 / 255.0;
constexpr double kQuestionButtonShift = 0.6; ///< button widths from the centre
constexpr double kGrey = 128.0 / 255.0;
constexpr double kButtonPopScale = 1.5, kButtonPopMs = 100;

// Measured up from the screen's centre, where the panel stands too, not from the panel's top edge.
constexpr double kPresentAbovePanel = 100;
constexpr double kHatAbovePresent = 25;
constexpr double kConfettiSize = 135;

constexpr double kSplashSize = 195, kSplashScale = 2, kSplashLift = 25;
// The turn outlasts the 3000 ms auto-close by 100 ms, so the splash is still moving when the fade
// begins.
constexpr double kSplashTurn = 180, kSplashTurnMs = 3100;
// kIconWidth is the unscaled width: at kIconScale 2 an icon covers 100 points.
constexpr double kIconSpacing = 192, kIconScale = 2, kIconStepMs = 200, kIconWidth = 50;
constexpr double kDigitMargin = 10;  ///< horde digits keep this far inside the screen

int frameOf(const eng::SheetPtr& sheet, const char* name) { return sheet ? sheet->frameIndex(name) : 0; }

// The tween runs from the given scale to the one the object has now. Older tweens are cancelled
// first, as two of them would fight over the same scale.
void popFrom(const eng::ObjectPtr& obj, double scale, double ms) {
    eng::rt().tweens().cancelAll(obj.get());
    eng::rt().tweens().from(obj, {{eng::Property::XScale, scale}, {eng::Property::YScale, scale}}, ease(ms));
}

/// The button a player just pressed: grey, popped, deaf.
void pressed(const eng::ImagePtr& b) {
    if (!b) return;
    b->removeAllListeners();
    b->setFillGray(static_cast<float>(kGrey));
    popFrom(b, kButtonPopScale, kButtonPopMs);
}

} // namespace

// The function-local static is made on the first call and lives until the program ends. It is
// returned by reference so that the Lab can assign it and clear it again.
ConfirmPurchaseFn& confirmPurchaseHook() {
    static ConfirmPurchaseFn hook;
    return hook;
}

// Frame names stand in reading order, left to right. buildHorde takes an empty result as an
// invalid size and closes the notice.
std::vector<const char*> hordeDigitFrames(int hordeSize) {
    switch (hordeSize) {
    case 50: return {"HordeMode_5", "HordeMode_0"};
    case 100: return {"HordeMode_1", "HordeMode_0", "HordeMode_0"};
    case 150: return {"HordeMode_1", "HordeMode_5", "HordeMode_0"};
    case 200: return {"HordeMode_2", "HordeMode_0", "HordeMode_0"};
    case 500: return {"HordeMode_5", "HordeMode_0", "HordeMode_0"};
    default: return {};
    }
}

// 192 points apart, three icons already stand off a 320-point screen: a row
// that does not fit is spread evenly across it instead, each in its own share.
static double bonusIconSpacing(int n) {
    // Distance between the outer centres plus one grown icon. Two icons need 192 + 100 = 292
    // points and fit 320; three need 484, so they get 320 / 3 = 106.7 points each.
    const double rowWidth = kIconSpacing * (n - 1) + kIconScale * kIconWidth;
    return n > 1 && rowWidth > screenW ? screenW / n : kIconSpacing;
}
// The middle of the row falls on halfW. Three icons on a 320-point screen stand at 53.3, 160 and
// 266.7; a single icon stands at 160 whatever the spacing.
double bonusIconX(int i, int n) { return halfW - bonusIconSpacing(n) / 2 * (n - 1) + bonusIconSpacing(n) * (i - 1); }

void Notification::create(eng::SceneEvent& event) {
    eng::print("notification created");
    // Kept for later: selectedItem is read when Yes is tapped, long after create has returned.
    params_ = event.params;
    type_ = params_.value("messageType", std::string());
    if (type_ == "bonusUsed" || type_ == "horde") {
        buildSplash();
    } else {
        buildPanel();
    }
}

// closeAtOnce_ is set by buildHorde alone. A second show changes nothing, because closing_ is set
// by then.
void Notification::show(eng::SceneEvent& event) {
    // Closing from inside create would run before the manager knows the
    // overlay; the first show is the earliest safe moment.
    if (event.phase == eng::ScenePhase::Will && closeAtOnce_) closeNotification();
}

// Starts from the plain case, one button that closes, and turns it into a question only once there
// is something to ask. The text has to exist before the level or world lookup, since a failed
// lookup writes its answer there and returns with the closing button still in force.
void Notification::buildPanel() {
    const eng::GroupPtr& v = view();
    eng::SheetPtr sheet = loadLevelSheet("art.menu.notification");

    panel = eng::display::newSheetImage(v, sheet, frameOf(sheet, "Notification"));
    panel->setPosition(halfW, halfH);
    yesButton = eng::display::newSheetImage(v, sheet, frameOf(sheet, "Notification_Button_Y"));
    yesButton->setPosition(halfW, halfH + kButtonBelowPanel * panel->height());
    yesButton->addTapListener([this](eng::TapEvent&) {
        closeNotification();
        return true;
    });
    singleButton_ = true;

    eng::TextOptions to;
    to.text = "...";
    to.x = halfW;
    to.y = halfH - yesButton->height() / 2;
    // A panel 243 points wide would give 194.4, and so a text width of 196.
    to.width = calc::roundUp(kTextWidthShare * panel->width(), 4);
    to.size = kTextSize;
    to.align = eng::TextAlign::Center;
    text = eng::display::newText(v, to);
    text->setFillColor(1, 1, 1, static_cast<float>(kTextAlpha));

    // The target is fixed here, so Yes unlocks the very level or world the text names, even if
    // progress changes while the question is open.
    if (type_ == "unlockLevel") {
        if (auto next = nextLockedLevel()) {
            unlockWorld_ = next->worldNum;
            unlockLevel_ = next->levelNum;
        } else {
            text->setText("All levels are already unlocked!");
            eng::print("ignoring rest of notification construction, error was detected");
            return;
        }
    } else if (type_ == "unlockWorld") {
        if (auto next = nextLockedWorld()) {
            unlockWorld_ = *next;
            unlockLevel_ = 1;
        } else {
            text->setText("All worlds are already unlocked!");
            eng::print("ignoring rest of notification construction, error was detected");
            return;
        }
    }

    if (type_ == "unlockLevel" || type_ == "unlockWorld" || type_ == "rateOurApp") {
        // From here on yesButton means Yes, so closeNotification must no longer grey it or play
        // the tap sound for it. Its closing listener has to go as well: the same tap would reach
        // both methods, and the first to run would lock out the other.
        singleButton_ = false;
        // Each centre moves 0.6 of a width outwards, which leaves a gap of 0.2 widths between two
        // buttons of equal width.
        const double shift = kQuestionButtonShift * yesButton->width();
        yesButton->removeAllListeners();
        yesButton->setX(halfW - shift);
        yesButton->addTapListener([this](eng::TapEvent&) {
            confirmNotification();
            return true;
        });
        noButton = eng::display::newSheetImage(v, sheet, frameOf(sheet, "Notification_Button_N"));
        noButton->setPosition(halfW + shift, yesButton->y());
        noButton->addTapListener([this](eng::TapEvent&) {
            cancelNotification();
            return true;
        });
    }

    if (type_ == "unlockedHat") {
        unlockedHat_ = params_.value("unlockedHat", 0);
        text->setText("You have unlocked the " + hatName(unlockedHat_) + "!");
        eng::SheetPtr presentSheet = loadLevelSheet("art.menu.present");
        present = eng::display::newSprite(v, presentSheet, {sequence("present", 1, 2)});
        present->setPosition(halfW, halfH - kPresentAbovePanel);
        confetti = eng::display::newImageRect(v, "art/particles/part_confetti.png", kConfettiSize, kConfettiSize);
        confetti->setPosition(present->x(), present->y());
        confetti->setScale(0.75, 1.2);
        // Confetti and hat are made now but stay invisible until stage 2 of presentAnim, which
        // uses both without checking them; they must exist before the animation starts.
        confetti->setAlpha(0);
        // A hat id without a record falls back to frame 0 instead of stopping the message.
        const HatRecord* rec = hatDB.get(unlockedHat_);
        hat = eng::display::newSheetImage(v, loadLevelSheet("art.hats.hats"), rec ? rec->sprite : 0);
        hat->setPosition(present->x(), present->y() - kHatAbovePresent);
        hat->setScale(0.1, 0.1);
        hat->setRotation(kMenuUprightTurn);
        hat->setAlpha(0);
        presentAnim(1);
    } else if (type_ == "unlockLevel") {
        text->setText("Would you like to unlock level " + std::to_string(unlockWorld_) + "-" +
                      std::to_string(unlockLevel_) + "?");
    } else if (type_ == "unlockWorld") {
        text->setText("Would you like to unlock world " + std::to_string(unlockWorld_) + "?");
    } else if (type_ == "rateOurApp") {
        text->setText("Would you please rate Cranidoo? For SCIENCE!");
        isRating_ = true;
    }
}

// Each stage starts the next from its tween's end. The present swells for 800 ms, then opens and
// is squashed for 400 ms while confetti and hat appear; at 1200 ms the confetti begins to fade and
// is gone at 1600, and the hat's bounce settles at 1800.
void Notification::presentAnim(int stage) {
    // A tween's end may call in after the present has been taken off the screen; the chain stops
    // here then.
    if (!present || present->removed()) return;
    auto& tw = eng::rt().tweens();
    if (stage == 1) {
        tw.to(present, {{eng::Property::XScale, 1.3}, {eng::Property::YScale, 1.15}},
              ease(800, 0, "linear", [this] { presentAnim(2); }));
    } else if (stage == 2) {
        present->setFrame(2);
        // Back to natural size, so the opened present starts its squash from 1 and not from the
        // swollen 1.3 by 1.15.
        present->setScale(1, 1);
        tw.to(present, {{eng::Property::XScale, 1.2}, {eng::Property::YScale, 0.75}},
              ease(400, 0, "outExpo", [this] { presentAnim(3); }));
        confetti->setAlpha(1);
        tw.to(confetti, {{eng::Property::XScale, 1.2}, {eng::Property::YScale, 0.75}}, ease(400, 0, "outExpo"));
        hat->setAlpha(1);
        tw.to(hat, {{eng::Property::XScale, 1}, {eng::Property::YScale, 1}}, ease(1000, 0, "outBounce"));
    } else if (stage == 3) {
        tw.to(confetti, {{eng::Property::Alpha, 0}}, ease(400));
    }
}

// The splash comes first because both kinds of content place themselves by its position. The timer
// comes last, when it is known whether the content could be built.
void Notification::buildSplash() {
    const eng::GroupPtr& v = view();
    splash = eng::display::newImageRect(v, "art/menu/greenSplash.png", kSplashSize, kSplashSize);
    splash->setPosition(halfW, halfH - kSplashLift);
    splash->setScale(kSplashScale, kSplashScale);
    eng::rt().tweens().to(splash, {{eng::Property::Rotation, kSplashTurn}}, ease(kSplashTurnMs));
    splash->addTapListener([this](eng::TapEvent&) {
        closeNotification();
        return true;
    });
    if (type_ == "bonusUsed") {
        buildBonusUsed();
    } else {
        buildHorde();
    }
    // The splash is already gone and show will close the overlay, so no timer is started.
    if (closeAtOnce_) return;
    // The callback holds a bare pointer to this scene, so destroy has to cancel the timer.
    autoClose_ = eng::rt().timers().performWithDelay(kNotificationAutoCloseMs, [this] { closeNotification(); });
}

void Notification::buildBonusUsed() {
    std::vector<int> ids;
    // A missing or non-array list gives no icons, and entries that are not integers are skipped.
    // With none left the bare splash still turns and closes on time.
    if (auto it = params_.find("bonusIDs"); it != params_.end() && it->is_array())
        for (const auto& id : *it)
            if (id.is_number_integer()) ids.push_back(id.get<int>());
    eng::SheetPtr sheet = loadLevelSheet("art.bonuses.bonuses");
    const int n = static_cast<int>(ids.size());
    // Counting from 1 suits bonusIconX and also gives the first icon a delay: icon 1 appears at
    // 200 ms, icon 3 at 600.
    for (int i = 1; i <= n; ++i) {
        const BonusRecord* rec = bonusDB.get(ids[i - 1]);
        auto icon = eng::display::newSheetImage(view(), sheet, rec ? rec->sprite : 0);
        icon->setPosition(bonusIconX(i, n), splash->y());
        // Grown no wider than its share, so that neighbours do not overlap.
        const double scale = std::min(kIconScale, bonusIconSpacing(n) / kIconWidth);
        // On a 320-point screen three icons keep scale 2, since 106.7 / 50 is 2.13; four have 80
        // points each and shrink to 1.6.
        icon->setScale(scale, scale);
        icon->setAlpha(0);
        eng::rt().tweens().to(icon, {{eng::Property::Alpha, 1}}, ease(200, kIconStepMs * i));
        eng::rt().tweens().from(icon, {{eng::Property::XScale, 1}, {eng::Property::YScale, 1}},
                                ease(1000, kIconStepMs * i, "outElastic"));
        icons.push_back(icon);
    }
}

void Notification::buildHorde() {
    const int size = params_.value("hordeSize", 0);
    const std::vector<const char*> frames = hordeDigitFrames(size);
    if (frames.empty()) {
        eng::print("notification: invalid horde size");
        splash->removeSelf();
        // Dropping the pointer matters: closeNotification and destroy test it before touching the
        // splash.
        splash.reset();
        closeAtOnce_ = true;
        return;
    }
    eng::SheetPtr sheet = loadLevelSheet("art.menu.horde");
    banner = eng::display::newSheetImage(view(), sheet, frameOf(sheet, "HordeMode_Notice"));
    banner->setPosition(splash->x(), splash->y());
    // Two passes: the total width must be known before the first digit can be placed.
    double total = 0;
    for (const char* f : frames) {
        digitFrames.push_back(frameOf(sheet, f));
        auto d = eng::display::newSheetImage(view(), sheet, digitFrames.back());
        total += d->width();
        digits.push_back(d);
    }
    // Each digit starts where the one before ends, unless the row would be
    // wider than the screen (three digit frames are 345 points): then they
    // close up, their frames overlapping where the glyphs leave room.
    const double room = screenW - 2 * kDigitMargin;
    // With 345 points of digits on a 320-point screen the room is 300, so squeeze is 0.87 and the
    // row runs from 10 to 310. It scales the steps between digits, not the images.
    const double squeeze = total > room ? room / total : 1;
    double left = halfW - total * squeeze / 2;
    for (const eng::ImagePtr& d : digits) {
        d->setPosition(left + d->width() * squeeze / 2, halfH);
        left += d->width() * squeeze;
    }
}

void Notification::dismiss() {
    eng::rt().scenes().hideOverlay(eng::SceneEffect::ZoomOutInFade, kNotificationFadeMs);
}

void Notification::disableButtons() {
    if (yesButton) yesButton->removeAllListeners();
    if (noButton) noButton->removeAllListeners();
}

// Has no effect on progress or purchases. The latch is set before anything else, so a tap and the
// timer arriving together hide the overlay once.
void Notification::closeNotification() {
    if (closing_) return;
    closing_ = true;
    eng::print("closing notification");
    eng::rt().timers().cancel(autoClose_);
    // The hat leaves the list when its message is closed, not when it is built, so a message that
    // was never closed does not count as seen.
    if (type_ == "unlockedHat") removeFromRecentlyUnlockedHats(unlockedHat_);
    // A splash has no button and closes silently; a question closed this way leaves its Yes button
    // untouched.
    if (singleButton_ && yesButton) {
        playOnChannel(sfx.menu.pause.touch01, audioChannels.ui);
        pressed(yesButton);
    }
    if (splash) splash->removeAllListeners();
    dismiss();
}

// The effects of Yes come before the latch can be met again, and in a fixed order: unlock,
// purchase, hide, rating.
void Notification::confirmNotification() {
    if (closing_) return;
    closing_ = true;
    eng::print("confirming notification");
    eng::rt().timers().cancel(autoClose_);
    playOnChannel(sfx.menu.pause.touch01, audioChannels.ui);
    // pressed silences the tapped button only; No must fall silent too while the overlay fades.
    disableButtons();
    pressed(yesButton);
    if (type_ == "unlockLevel" || type_ == "unlockWorld") unlockLevel(unlockWorld_, unlockLevel_);
    // A missing or null selectedItem means the question did not come from a purchase, so there is
    // nothing to charge.
    if (auto it = params_.find("selectedItem"); it != params_.end() && !it->is_null()) {
        if (confirmPurchaseHook()) {
            confirmPurchaseHook()(*it);
        } else {
            eng::print("notification: no shop to confirm the purchase with");
        }
    }
    dismiss();
    if (isRating_) {
        // Records that the player said Yes, not that the prompt appeared: the flag is set and
        // saved before showRatePopup gives its result.
        savedData.hasRatedApp = true;
        saveUserData();  // or the next launch asks again
        eng::print(eng::device::showRatePopup(rateAppOptions) ? "showed app rate prompt" : "did not show app rate prompt");
    }
}

// Unlocks nothing, charges nothing and leaves hasRatedApp as it was, so the rating question can
// come again.
void Notification::cancelNotification() {
    if (closing_) return;
    closing_ = true;
    eng::print("canceling notification");
    eng::rt().timers().cancel(autoClose_);
    playOnChannel(sfx.menu.pause.touch01, audioChannels.ui);
    disableButtons();
    pressed(noButton);
    dismiss();
}

// The timer and the listeners capture this scene and must not outlive it. Which of the four images
// exist depends on the message, hence the null test.
void Notification::destroy(eng::SceneEvent&) {
    eng::rt().timers().cancel(autoClose_);
    for (const eng::ImagePtr& o : {panel, yesButton, noButton, splash})
        if (o) o->removeAllListeners();
    for (const eng::ImagePtr& d : digits) d->removeSelf();
    digits.clear();
    digitFrames.clear();
    eng::print("notification destroyed");
}

// closing_ and closeAtOnce_ are never set back, so an instance serves one showing; the factory
// makes a new one per call.
void registerNotification() {
    eng::rt().scenes().registerScene(kNotificationScene, [] { return std::make_shared<Notification>(); });
}

} // namespace game
