#pragma once
// Furniture shared by the level grid, the world carousel and the Lab: the
// header strip, the mulch readout at its right end, and (grid and carousel)
// the Lab button with Toady, which loads the Lab ahead and slides it in once
// the Lab says its screen is built.
//
// Scene parameters are JSON records, so a function cannot travel in them:
// an opener hands the Lab the NAME of its start transition
// ("delayedTransitionLS", "delayedTransitionWS"), and the Lab calls it
// through callStartTransition().

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/display/factories.h"
#include "engine/time/timers.h"

namespace game {

inline constexpr const char* kHeaderImage = "art/menu/header.png";
inline constexpr double kHeaderW = 450, kHeaderH = 61;
inline constexpr const char* kCoinStackImage = "art/menu/mulchCoin_stack.png";
inline constexpr double kCoinStackW = 53, kCoinStackH = 33;
inline constexpr const char* kLoadingTextImage = "art/menu/loadingText.png";
inline constexpr const char* kLockImage = "art/menu/lock.png";
inline constexpr double kLockW = 37, kLockH = 45;
inline constexpr const char* kLabScene = "theLab";

/// Grey of a pressed or unavailable control (64 of 255).
inline constexpr float kGreyTint = 64.0f / 255.0f;

/// Frame number of `name` in the sheet; 0 (with a log line) when missing.
int menuFrame(const eng::SheetPtr& sheet, const std::string& name);

/// The header strip, centred, its top on the screen's top edge.
eng::ImagePtr makeHeader(const eng::GroupPtr& parent);

/// Horizontal squeeze of the readout so big balances fit the header.
double mulchReadoutXScale(double mulch);

/// The coin stack and the balance beside it.
struct MulchReadout {
    eng::ImagePtr coin;
    eng::TextPtr text;

    /// Makes the coin, then the text, at the header's height.
    void build(const eng::GroupPtr& parent, double headerY);
    /// Shows the current balance. False (nothing changed) when the text does
    /// not exist or was removed with its screen.
    bool refresh();
};

/// The Lab button, Toady and his arm, and the loading image, with the latch
/// that keeps repeated taps from loading the Lab twice.
class LabButton {
public:
    /// `transitionName` is the start transition the Lab is to call;
    /// `ownerScene` the scene the button lives in (the slide-in happens only
    /// while that scene is still on screen).
    void build(const eng::GroupPtr& parent, std::string transitionName, std::string ownerScene);
    /// The button's tap: loads the Lab ahead unless it is loading already.
    void open();
    /// What the start transition does: undoes the loading look and slides the
    /// Lab in with `showParams`.
    void finishOpening(const nlohmann::json& showParams);
    /// Cancels Toady's and the arm's pending timers (scene destruction).
    void cancelTimers();
    bool latched() const { return latch_; }

    eng::SpritePtr button;
    eng::SpritePtr toady;
    eng::ImagePtr arm;
    eng::ImagePtr loading;

    /// The arm's state: raised, step of the wag (0 to 3).
    bool armActive = false;
    int pointNum = 0;

private:
    void setTint(float level);
    void lick();
    void armStep();

    bool latch_ = false;
    std::string transitionName_, ownerScene_;
    double armRestY_ = 0, armRaisedY_ = 0;
    eng::TimerHandle toadyTimer_, armTimer_;
};

/// Start transitions by name (see the file comment).
void setStartTransition(const std::string& name, std::function<void()> fn);
/// Calls the named start transition; false when none has that name.
bool callStartTransition(const std::string& name);

} // namespace game
