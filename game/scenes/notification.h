#pragma once
// The notification overlay "notification": one message a showing, chosen by
// `messageType`.
//
// Panel messages ("unlockedHat", "unlockLevel", "unlockWorld", "rateOurApp",
// anything else as "...") show a text with one button or a Yes and a No;
// splash messages ("bonusUsed", "horde") show pictures on a turning splash and
// close by themselves after kNotificationAutoCloseMs (platform time, so a
// notice over a paused level still closes) or at a tap on the splash.
//
// A question is answered once: Yes or No removes both buttons' tap handling
// at once. Yes on a level or world question unlocks first and only then
// charges the Lab's purchase.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/display/factories.h"
#include "engine/scene/scene.h"
#include "engine/time/timers.h"

namespace game {

inline constexpr const char* kNotificationScene = "notification";
inline constexpr double kNotificationAutoCloseMs = 3000.0;
inline constexpr double kNotificationFadeMs = 200.0;

/// The Lab's purchase of the row handed over as `selectedItem` (charges the
/// price, adds the bonus, saves, refreshes its lists). The Lab sets it while it
/// is built; empty otherwise, and Yes then charges nothing.
using ConfirmPurchaseFn = std::function<void(const nlohmann::json& selectedItem)>;
ConfirmPurchaseFn& confirmPurchaseHook();

/// The horde sizes the notice has digits for, and their digit frames.
/// Empty for any other size.
std::vector<const char*> hordeDigitFrames(int hordeSize);

/// x of icon i (from 1) of n bonus icons, centred on the screen.
double bonusIconX(int i, int n);

class Notification : public eng::Scene {
public:
    void create(eng::SceneEvent& event) override;
    void show(eng::SceneEvent& event) override;
    void destroy(eng::SceneEvent& event) override;

    /// The single button, the splash tap and the auto-close timer.
    void closeNotification();
    /// Yes.
    void confirmNotification();
    /// No.
    void cancelNotification();

    /// The screen, for tests (null where the message has none).
    eng::ImagePtr panel, yesButton, noButton, splash, banner, confetti, hat;
    eng::SpritePtr present;
    eng::TextPtr text;
    std::vector<eng::ImagePtr> icons, digits;
    /// The horde sheet's frame shown by each digit image.
    std::vector<int> digitFrames;

private:
    void buildPanel();
    void buildSplash();
    void buildBonusUsed();
    void buildHorde();
    void presentAnim(int stage);
    void disableButtons();
    void dismiss();

    std::string type_;
    nlohmann::json params_;
    int unlockedHat_ = 0;
    /// What Yes unlocks: a level, or level 1 of a world.
    int unlockWorld_ = 0, unlockLevel_ = 0;
    bool isRating_ = false;
    /// The single panel button is live (not turned into Yes).
    bool singleButton_ = false;
    /// An invalid horde size: closes as soon as it shows.
    bool closeAtOnce_ = false;
    bool closing_ = false;
    eng::TimerHandle autoClose_;
    int presentTweenStage_ = 0;
};

/// Registers "notification" with the scene manager.
void registerNotification();

} // namespace game
