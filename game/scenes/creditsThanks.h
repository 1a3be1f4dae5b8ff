#pragma once
// The closing overlay "creditsThanks" of the credits level: a black screen,
// Toady with a heart rising from its head and the thanks. A touch after its
// first second, or its own 10 s timer, closes it and leads to the world
// carousel; a black cover laid into the level's heads-up layer keeps the
// frozen level hidden while the overlay fades.

#include "engine/display/factories.h"
#include "engine/scene/scene.h"
#include "engine/time/timers.h"

namespace game {

inline constexpr const char* kCreditsThanksScene = "creditsThanks";
/// Touches before this do nothing; without one it closes itself at the end.
inline constexpr double kThanksTouchDelayMs = 1000.0;
inline constexpr double kThanksAutoCloseMs = 10000.0;
inline constexpr double kThanksFadeMs = 200.0;
inline constexpr double kThanksToCarouselFadeMs = 500.0;

class CreditsThanks : public eng::Scene {
public:
    void create(eng::SceneEvent& event) override;
    void destroy(eng::SceneEvent& event) override;

    void closeCreditsThanks();

    /// For tests.
    eng::RectPtr cover;
    eng::ImagePtr toady, heart;
    eng::TextPtr thanks;

private:
    eng::TimerHandle autoClose_, armTouch_;
    int touchListener_ = 0;
    bool closed_ = false;
};

/// Registers "creditsThanks" with the scene manager.
void registerCreditsThanks();

} // namespace game
