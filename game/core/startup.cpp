#include "game/core/startup.h"

#include <algorithm>
#include <cmath>
#include <functional>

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

int preloadDriverId = 0;
bool handedOver = false;
const eng::Runtime* launchedOn = nullptr;

void setLogoOpen(bool open) {
    if (mothLogoOpen) mothLogoOpen->setVisible(open);
}

/// One preload group: what it loads, what it does after, its progress.
struct PreloadStep {
    std::function<void()> load;
    double progress;
};

const std::vector<PreloadStep>& preloadSteps() {
    static const std::vector<PreloadStep> steps = {
        {[] { loadSound(sfx.menu.pause.touch01, "audio/menu/pause_pop.mp3"); }, 0.04},
        {[] {
             loadSound(sfx.menu.levelSelect.touch01, "audio/menu/Menu_Level_Touch_03.mp3");
             loadSound(sfx.menu.levelSelect.unlock, "audio/menu/Menu_Level_Unlock_03.mp3");
         }, 0.07},
        {[] {
             loadSound(sfx.menu.theLab.purchase, "audio/menu/theLab/Lab_Purchase.mp3");
             loadSound(sfx.menu.theLab.touch01, "audio/menu/theLab/Lab_Touch_01.mp3");
             loadSound(sfx.menu.theLab.touch02, "audio/menu/theLab/Lab_Touch_02.mp3");
             loadSound(sfx.menu.theLab.squee, "audio/menu/squee.mp3");
         }, 0.11},
        {[] {
             for (int w = 1; w <= 4; ++w)
                 loadSound(sfx.menu.worldSelect.enterWorld, w,
                           "audio/menu/worldSelect/Menu_World0" + std::to_string(w) + "_Touch.mp3");
         }, 0.14},
        {[] { loadSound(sfx.menu.meatGrinder.cranking, "audio/menu/meatgrinder_01.mp3"); }, 0.18},
        {[] { loadSound(sfx.menu.meatGrinder.coins, "audio/menu/coins_Preloop_001.mp3"); }, 0.22},
        {[] {
             for (int i = 1; i <= 3; ++i)
                 loadSound(sfx.menu.meatGrinder.stars, i, "audio/menu/star_0" + std::to_string(i) + ".mp3");
         }, 0.26},
        {[] {
             loadSound(sfx.breaking.glass, 1, "audio/breaking/Glass_01.mp3");
             loadSound(sfx.breaking.glass, 2, "audio/breaking/Glass_02.mp3");
         }, 0.3},
        {[] {
             loadSound(sfx.breaking.metal, 1, "audio/breaking/Metal_Trash_01.mp3");
             loadSound(sfx.breaking.metal, 2, "audio/breaking/Metal_Trash_02.mp3");
         }, 0.33},
        {[] { loadSound(sfx.breaking.snow, "audio/breaking/Snow_Poof_01.mp3"); }, 0.37},
        {[] {
             loadSound(sfx.breaking.wood, 1, "audio/breaking/Wood_01.mp3");
             loadSound(sfx.breaking.wood, 2, "audio/breaking/Wood_02.mp3");
         }, 0.41},
        {[] { loadSound(sfx.hazards.saw, "audio/hazards/BandSaw_01a.mp3"); }, 0.44},
        {[] { loadSound(sfx.hazards.sawImpact, "audio/hazards/BandSaw_Impact_01.mp3"); }, 0.48},
        {[] {
             loadSound(sfx.hazards.bumper, "audio/hazards/Bumper_Bounce_01.mp3");
             setLogoOpen(true);
         }, 0.52},
        {[] { loadSound(sfx.hazards.electroBarrier, "audio/hazards/Electro_Barrier_01.mp3"); }, 0.56},
        {[] {
             loadSound(sfx.hazards.electroBarrierImpact, 1, "audio/hazards/Electro_Barrier_Impact_01.mp3");
             loadSound(sfx.hazards.electroBarrierImpact, 2, "audio/hazards/Electro_Barrier_Impact_02.mp3");
         }, 0.59},
        {[] { loadSound(sfx.hazards.toxicBubble, "audio/hazards/Toxic_Bubble_01.mp3"); }, 0.63},
        {[] { loadSound(sfx.hazards.toxicSizzle, "audio/hazards/Toxic_Sizzle_01.mp3"); }, 0.67},
        {[] {
             for (int i = 1; i <= 3; ++i)
                 loadSound(sfx.brain.death, i, "audio/brain/Brain_Death_00" + std::to_string(i) + ".mp3");
         }, 0.7},
        {[] {
             const char* files[] = {"Brain_Taunt_003", "Brain_Taunt_009", "Brain_Taunt_010", "Brain_Taunt_011"};
             for (int i = 1; i <= 4; ++i)
                 loadSound(sfx.brain.victory, i, std::string("audio/brain/") + files[i - 1] + ".mp3");
         }, 0.74},
        {[] {
             for (int i = 1; i <= 3; ++i)
                 loadSound(sfx.brain.stretch, i, "audio/brain/Brain_Stretch_0" + std::to_string(i) + ".mp3");
         }, 0.78},
        {[] {
             loadSound(sfx.brain.touch, 1, "audio/brain/Brain_Touch_01.mp3");
             loadSound(sfx.brain.touch, 2, "audio/brain/Brain_Touch_02.mp3");
             setLogoOpen(false);
         }, 0.82},
        {[] { loadSound(sfx.brain.snap, "audio/brain/stretch_snap_02.mp3"); }, 0.85},
        {[] { loadSound(sfx.brain.ricochet, "audio/brain/Brain_Ricochet_01.mp3"); }, 0.89},
        {[] { loadSound(sfx.brain.rattle, "audio/brain/Brain_Maracas_01.mp3"); }, 0.93},
        {[] { loadSound(sfx.zombies.dizzy, "audio/zombies/dizzy.mp3"); }, 0.96},
        {[] {
             for (int i = 1; i <= 6; ++i)
                 loadSound(sfx.zombies.chomp, i, "audio/zombies/chomping/Zombie_Chomp_0" + std::to_string(i + 2) + ".mp3");
             // Started before the step reports 1, so the driver's last bar
             // update comes before the hand-over can remove the bar.
             eng::rt().timers().performWithDelay(kHandOverDelayMs, [] { gotoMainMenu(); });
         }, 1.0},
    };
    return steps;
}

/// Once per frame while loading: one preload group, then the bar follows
/// (never backwards, never past kMaxBarProgress).
void preloadDriver() {
    if (audioProgress >= 1) return;
    soundPreloader.resume();
    if (loadingProgressView && audioProgress > loadingProgressView->progress())
        loadingProgressView->setProgress(std::min(audioProgress, kMaxBarProgress));
}

std::string megabytes(uint64_t bytes) { return calc::addCommas(static_cast<double>(bytes) / 1048576.0); }

void makeSplash() {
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

bool SoundPreloader::resume() {
    const auto& steps = preloadSteps();
    if (next_ >= static_cast<int>(steps.size())) return false;
    const PreloadStep& step = steps[static_cast<size_t>(next_++)];
    step.load();
    audioProgress = step.progress;
    return true;
}

void makePressWatermark() {
    if (pressWatermark && !pressWatermark->removed()) return;
    eng::TextOptions o;
    o.text = "PRESS VERSION";
    o.x = halfW;
    o.font = "DejaVuSans-Bold";
    o.size = 16;
    o.align = eng::TextAlign::Center;
    pressWatermark = eng::display::newText(nullptr, o);
    pressWatermark->setFillColor(1, 1, 1, 128.0f / 255.0f);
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
    const bool tall = eng::device::deviceModel() == "iPhone" && screen.pixelHeight() > 960;
    eng::print(std::string("running on tall device: ") + (tall ? "true" : "false"));
    setScreenMetrics();
    eng::print("screen: " + formatNumber(screenW) + " x " + formatNumber(screenH));
    eng::print("screen origin: " + formatNumber(screenOX) + " x " + formatNumber(screenOY));

    makeSplash();
    makeLoadingBar();
    setupAudioChannels();
    eng::print("finished first pass main");
    loadClasses();

    audioProgress = 0;
    // One preload step a frame, at the game's pace however fast the files
    // load: the splash's 27 frames and the logo's blink are the brand's.
    preloadDriverId = rt.addFrameListener(preloadDriver);
}

void gotoMainMenu() {
    if (handedOver || launchedOn != &eng::rt()) return;
    handedOver = true;
    auto& rt = eng::rt();
    eng::print("going to main menu");
    for (const eng::ObjectPtr& o : {eng::ObjectPtr(mothLogo), eng::ObjectPtr(mothLogoOpen),
                                    eng::ObjectPtr(loadingProgressView)})
        if (o) o->removeSelf();
    // The splash's pictures are not shown again.
    rt.textures().trim();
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

void handleLowMemory() {
    eng::print("MEMORY WARNING!");
    eng::print("texture used: " + megabytes(eng::device::textureMemoryBytes()) + " mb");
    eng::print("memory used: " + calc::addCommas(static_cast<double>(eng::device::processMemoryBytes()) / 1024.0) +
               " kb");
    eng::rt().scenes().removeHidden();
}

} // namespace game
