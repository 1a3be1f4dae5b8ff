/*
 * Brings the game from a bare runtime to its title menu in two phases. The first runs straight
 * through: it clears the state of an earlier launch, measures the screen, puts up splash and bar,
 * then binds the classes and loads the save. The second runs from frame events: a listener resumes
 * the preloader, which loads sounds, blinks the logo and stores a fraction that the listener
 * copies to the bar. The last step starts a timer whose callback clears the splash, removes the
 * listener and changes scene. The phases share the globals below, so they must be reset before
 * anything is built.
 */
#include "game/core/startup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/device/device.h"
#include "engine/display/factories.h"
#include "engine/render/texture.h"
#include "engine/scene/sceneManager.h"
#include "engine/time/timers.h"
#include "game/art/imageSheets.h"
#include "game/core/audio.h"
#include "game/core/calc.h"
#include "game/core/classes.h"
#include "game/core/globals.h"
#include "game/core/saveData.h"
#include "game/core/soundTable.h"

namespace game {

eng::ImagePtr mothLogo;
eng::ImagePtr mothLogoOpen;
eng::ProgressViewPtr loadingProgressView;
double audioProgress = 0;
eng::TextPtr pressWatermark;
SoundPreloader soundPreloader;

namespace {

constexpr const char* kLogo = "QM_Logo.png";
constexpr const char* kLogoOpen = "QM_Logo_open.png";
constexpr const char* kBarModule = "art.menu.loadingBar";

// Id of the preload frame listener; 0 means none is registered.
int preloadDriverId = 0;
bool handedOver = false;
// The runtime of the latest launch, kept only to be compared by address.
const eng::Runtime* launchedOn = nullptr;

void setLogoOpen(bool open) {
    if (mothLogoOpen) mothLogoOpen->setVisible(open);
}

// The logo opens its eyes once the hazards' sounds reach the bumper, and
// closes them with the brain's touches: named by sound, so the blink keeps
// its place when a sound is added before it.
constexpr const char* kLogoOpensWith = "hazards.bumper";
constexpr const char* kLogoClosesWith = "brain.touch";

/// Once per frame while loading: one preload group, then the bar follows
/// (never backwards, never past kMaxBarProgress).
void preloadDriver() {
    // At 1 the driver stays registered but idle until the hand-over removes it.
    if (audioProgress >= 1) return;
    soundPreloader.resume();
    // The class load has already put the bar at 0.1, so a step reporting 0.07 leaves it there and
    // one reporting 0.11 moves it. The final 1 is drawn as 0.96.
    if (loadingProgressView && audioProgress > loadingProgressView->progress())
        loadingProgressView->setProgress(std::min(audioProgress, kMaxBarProgress));
}

std::string megabytes(uint64_t bytes) { return calc::addCommas(static_cast<double>(bytes) / 1048576.0); }

void makeSplash() {
    // The larger ratio wins, so the 320 by 480 picture leaves no gap and its excess runs off the
    // screen. A visible area of 320 by 568 gives max(1, 1.183), a picture about 379 wide and 568
    // high.
    const double coverScale = std::max((screenW - 2 * screenOX) / 320.0, (screenH - 2 * screenOY) / 480.0);
    mothLogo = eng::display::newImageRect(nullptr, kLogo, 320, 480);
    mothLogoOpen = eng::display::newImageRect(nullptr, kLogoOpen, 320, 480);
    for (const auto& logo : {mothLogo, mothLogoOpen}) {
        logo->setPosition(halfW, halfH);
        logo->setScale(coverScale, coverScale);
    }
    mothLogoOpen->setVisible(false);
}

void makeLoadingBar() {
    eng::ProgressViewOptions o;
    o.sheet = art::buildImageSheet(kBarModule);
    if (o.sheet) {
        // Looks a frame up by name and falls back to its expected position in the sheet when the
        // index is not positive. Without a sheet the options keep their default frames.
        auto frame = [&](const char* name, int fallback) {
            const int n = o.sheet->frameIndex(name);
            return n > 0 ? n : fallback;
        };
        o.trackLeft = frame("loadingBG_L", 1);
        o.trackMiddle = frame("loadingBG_M", 2);
        o.trackRight = frame("loadingBG_R", 3);
        o.fillLeft = frame("loadingBar_L", 4);
        o.fillMiddle = frame("loadingBar_M", 5);
        o.fillRight = frame("loadingBar_R", 6);
    }
    o.x = halfW;
    o.y = halfH + 0.2 * screenH;
    o.width = halfW;
    o.trackCapWidth = 8;
    o.trackHeight = 30;
    o.fillCapWidth = 9;
    o.fillHeight = 18;
    o.fillYOffset = 6;
    loadingProgressView = eng::ProgressView::create(eng::display::defaultParent(), o);
    loadingProgressView->setProgress(0);
}

} // namespace

int SoundPreloader::stepCount() { return preloadStepCount(); }

bool SoundPreloader::resume() {
    const int steps = stepCount();
    if (next_ >= steps) return false;
    // The count of steps run doubles as the number of the current step, since steps count from 1:
    // with 27 steps, a count of 26 runs step 27 and the next call returns false.
    const int step = ++next_;
    for (const SoundEntry* e : preloadStep(step)) {
        loadSounds(*e);
        // The string_view makes this compare text; two plain char pointers would compare
        // addresses.
        if (e->name == std::string_view(kLogoOpensWith)) setLogoOpen(true);
        if (e->name == std::string_view(kLogoClosesWith)) setLogoOpen(false);
    }
    // Started before the step reports 1, so the driver's last bar update
    // comes before the hand-over can remove the bar.
    if (step == steps) eng::rt().timers().performWithDelay(kHandOverDelayMs, [] { gotoMainMenu(); });
    audioProgress = preloadProgress(step);
    return true;
}

void makePressWatermark() {
    // A second call keeps a watermark that is still on display; one that was removed is built
    // again.
    if (pressWatermark && !pressWatermark->removed()) return;
    eng::TextOptions o;
    o.text = "PRESS VERSION";
    o.x = halfW;
    o.font = "DejaVuSans-Bold";
    o.size = 16;
    o.align = eng::TextAlign::Center;
    pressWatermark = eng::display::newText(nullptr, o);
    pressWatermark->setFillColor(1, 1, 1, 128.0f / 255.0f);
    // Placed after creation because the offset is the text's own height, known only once it
    // exists.
    pressWatermark->setY(screenOY + pressWatermark->height());
}

void loadClasses() {
    eng::print("loading classes...");
    bindClasses();  // the kinds, then the hat and bonus catalogues
    loadSavedData();
    if (loadingProgressView) loadingProgressView->setProgress(0.1);
    eng::print("loaded classes at " + formatNumber(eng::rt().clock().millis()));
}

void launch() {
    auto& rt = eng::rt();
    // A new runtime (a test's) starts the whole launch afresh.
    launchedOn = &rt;
    handedOver = false;
    preloadDriverId = 0;
    audioProgress = 0;
    // Without this a second launch would find every step already run, and the timer that leads to
    // the menu would never start.
    soundPreloader.reset();
    mothLogo.reset();
    mothLogoOpen.reset();
    loadingProgressView.reset();
    pressWatermark.reset();

    eng::device::hideStatusBar();
    const eng::Screen& screen = rt.screen();
    eng::print("scale factor: " + std::to_string(static_cast<int>(std::floor(screen.pixelWidth() / 320.0))));
    screenW = screen.contentWidth();
    screenH = screen.contentHeight();
    // Only logged; the layout below does not depend on it.
    const bool tall = eng::device::deviceModel() == "iPhone" && screen.pixelHeight() > 960;
    eng::print(std::string("running on tall device: ") + (tall ? "true" : "false"));
    // Must come before the splash and the bar, which are placed by these metrics.
    setScreenMetrics();
    eng::print("screen: " + formatNumber(screenW) + " x " + formatNumber(screenH));
    eng::print("screen origin: " + formatNumber(screenOX) + " x " + formatNumber(screenOY));

    makeSplash();
    makeLoadingBar();
    setupAudioChannels();
    eng::print("finished first pass main");
    // Needs the bar in place, since it moves it to 0.1, and must follow the resets above, which
    // would drop a watermark made by the save load.
    loadClasses();

    audioProgress = 0;
    // One preload step a frame, at the game's pace however fast the files
    // load: the splash's frames and the logo's blink are the brand's.
    preloadDriverId = rt.addFrameListener(preloadDriver);
}

void gotoMainMenu() {
    // Ignores a repeated call, and a timer firing when the current runtime is not the one launched
    // on.
    if (handedOver || launchedOn != &eng::rt()) return;
    handedOver = true;
    auto& rt = eng::rt();
    eng::print("going to main menu");
    for (const eng::ObjectPtr& o : {eng::ObjectPtr(mothLogo), eng::ObjectPtr(mothLogoOpen),
                                    eng::ObjectPtr(loadingProgressView)})
        if (o) o->removeSelf();
    // The splash's pictures are not shown again.
    rt.textures().trim();
    // Sent back only after the splash is removed, as that covers the whole screen and would hide
    // it.
    if (pressWatermark) pressWatermark->toBack();
    if (preloadDriverId) rt.removeFrameListener(preloadDriverId);
    preloadDriverId = 0;
    eng::print("Texture memory used: " + megabytes(eng::device::textureMemoryBytes()) + " mb");
    rt.onMemoryWarning(handleLowMemory);
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    o.time = 0;
    rt.scenes().gotoScene("mainMenu", o);
}

// Frees only scenes that are not showing, so the current one carries on. The figures are logged
// before the release.
void handleLowMemory() {
    eng::print("MEMORY WARNING!");
    eng::print("texture used: " + megabytes(eng::device::textureMemoryBytes()) + " mb");
    eng::print("memory used: " + calc::addCommas(static_cast<double>(eng::device::processMemoryBytes()) / 1024.0) +
               " kb");
    eng::rt().scenes().removeHidden();
}

} // namespace game
