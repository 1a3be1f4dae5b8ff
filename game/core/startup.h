#pragma once
// The launch of the game: screen metrics, the logo splash and loading bar,
// audio set-up, the class bindings, the save load, then the shared sounds
// loaded one group per frame while the bar fills, and the hand-over to the
// title menu "mainMenu". Runs once per app (once per runtime in tests).

#include <memory>

#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/widgets/progressView.h"

namespace game {

/// The splash: the logo covering the whole screen, and above it the same
/// logo with its eyes open (shown while the brain and hazard sounds load).
extern eng::ImagePtr mothLogo;
extern eng::ImagePtr mothLogoOpen;
/// The loading bar; never shows more than kMaxBarProgress.
extern eng::ProgressViewPtr loadingProgressView;
/// The last fraction the sound preloader reported (1 once it is done).
extern double audioProgress;
/// "PRESS VERSION", when the save record asks for it; kept for the whole run.
extern eng::TextPtr pressWatermark;

inline constexpr double kMaxBarProgress = 0.96;
/// Delay from the last preload step to the hand-over.
inline constexpr double kHandOverDelayMs = 10;

/// Loads the shared sound effects one preload step of the sound table
/// (soundTable.h) per resume; step k of n reports k / n to the hundredth.
class SoundPreloader {
public:
    /// The table's preload steps (27 today).
    static int stepCount();
    /// Runs the next step and stores its progress in audioProgress. False
    /// (and nothing done) once every step has run.
    bool resume();
    /// Steps run so far.
    int stepsDone() const { return next_; }
    void reset() { next_ = 0; }

private:
    int next_ = 0;
};
extern SoundPreloader soundPreloader;

/// The launch sequence. Afterwards everything runs from frame events and
/// timers: the preload driver (a frame listener) and then gotoMainMenu.
void launch();
/// Runs the class binders (the gameplay kinds, then the catalogues; see
/// classes.h), loads the save record and moves the bar to 0.1.
void loadClasses();
/// The hand-over: removes the splash, installs the low-memory handler and
/// goes to "mainMenu". Acts only once.
void gotoMainMenu();
/// Logs the memory figures and has the scene manager free hidden scenes.
void handleLowMemory();
/// Makes the press watermark (the save load calls it when asked for).
void makePressWatermark();

} // namespace game
