#pragma once
// The pause overlay "pauseMenu" over a paused level: Continue, Reset, Level
// Select and The Lab, and the sound-effect and music switches.
//
// The level paused itself before opening it; Continue only hides the overlay
// and the level's overlay-ended handler resumes play. The three exits leave
// through the relay scene and set `levelEnded` first, so nothing of the level
// moves or resumes during the fade.

#include <nlohmann/json.hpp>

#include "engine/display/factories.h"
#include "engine/scene/scene.h"

namespace game {

inline constexpr const char* kPauseMenuScene = "pauseMenu";

/// Continue hides the overlay this fast; the exits fade into the relay.
inline constexpr double kPauseCloseMs = 50.0;
inline constexpr double kPauseExitFadeMs = 200.0;

class PauseMenu : public eng::Scene {
public:
    void create(eng::SceneEvent& event) override;
    void destroy(eng::SceneEvent& event) override;

    /// The buttons' actions, public for tests and for the level's retry.
    void closePauseMenu();
    void restartLevel();
    void gotoLevelSelect();
    void gotoLab();
    void toggleSfx();
    void toggleMusic();

    /// The screen, for tests.
    eng::ImagePtr continueButton, resetButton, levelSelectButton, labButton;
    eng::ImagePtr sfxSwitch, sfxOff, musicSwitch, musicOff;

private:
    /// The paused level's numbers, from the params.
    int world_ = 1;
    int level_ = 1;
    /// An exit has been taken: later taps during the fade do nothing.
    bool leaving_ = false;
};

/// The restart of the paused level the overlay publishes each time it shows:
/// the pause pop, `levelEnded`, and the relay to the same level (the credits
/// level keeps its flag). Free of the overlay, so the loss screen's retry can
/// run it after the overlay is gone.
void restartFromPause(int world, int level, bool credits);

/// Registers "pauseMenu" with the scene manager.
void registerPauseMenu();

} // namespace game
