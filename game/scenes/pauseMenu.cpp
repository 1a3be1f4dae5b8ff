/*
 * Lays out the pause buttons and switches and carries out their taps. Continue hides the overlay,
 * while the other three buttons set levelEnded and fade to a relay scene whose parameters say
 * where to go next. These four share the leaving_ latch, so one tap decides; the sound switches
 * stand outside it and can be flipped repeatedly. While it is built, the overlay also replaces the
 * level's own restart function with one that no longer needs the overlay.
 */
#include "game/scenes/pauseMenu.h"

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/input/touch.h"
#include "engine/scene/sceneManager.h"
#include "game/core/audio.h"
#include "game/core/globals.h"
#include "game/core/soundTable.h"
#include "game/level/levelScene.h"

namespace game {

namespace {

constexpr float kDimAlpha = 128.0f / 255.0f;
// The Y values are shares of the screen's height; the lift is in points. On a 480-point screen
// Continue stands at 132 - 10 = 122.
constexpr double kContinueY = 0.275, kContinueLift = 10;
constexpr double kResetY = 0.425, kLevelSelectY = 0.575, kLabY = 0.725;
constexpr double kSmallButtonScale = 0.85;
constexpr double kSfxSwitchX = 0.4, kMusicSwitchX = 0.6, kSwitchY = 0.9;
constexpr double kSwitchPopScale = 1.2, kSwitchPopMs = 200;

void playPausePop() { playOnChannel(sfx.menu.pause.touch01, audioChannels.ui); }

// The scene entered is the same for every exit; "destination" in the parameters tells the exits
// apart.
void gotoRelay(const nlohmann::json& params) {
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::Fade;
    o.time = kPauseExitFadeMs;
    o.params = params;
    eng::rt().scenes().gotoScene("dummyScene", o);
}

// Resetting to 1 first keeps quick taps from adding up: a pop cut off at 1.1 would otherwise
// become the size the next one settles at. It therefore suits objects whose resting scale is 1,
// such as the switches, and not the 0.85 buttons.
void popFrom(const eng::ObjectPtr& obj, double scale, double ms) {
    eng::rt().tweens().cancelAll(obj.get());
    obj->setScale(1, 1);
    eng::rt().tweens().from(obj, {{eng::Property::XScale, scale}, {eng::Property::YScale, scale}}, ease(ms));
}

/// A sheet frame as a button with a tap action.
eng::ImagePtr button(const eng::GroupPtr& parent, const eng::SheetPtr& sheet, const char* frame, double x, double y,
                     double scale, std::function<void()> action) {
    auto b = eng::display::newSheetImage(parent, sheet, sheet ? sheet->frameIndex(frame) : 0);
    b->setPosition(x, y);
    b->setScale(scale, scale);
    // The action is moved into the listener and lives as long as it does. Returning true marks the
    // tap as handled.
    b->addTapListener([action = std::move(action)](eng::TapEvent&) {
        action();
        return true;
    });
    return b;
}

} // namespace

void restartFromPause(int world, int level, bool credits) {
    playPausePop();
    levelEnded = true;
    nlohmann::json p = {{"destination", "level"}, {"world", world}, {"level", level}};
    // Added only when true, so an ordinary level's record has no such key.
    if (credits) p["isCredits"] = true;
    gotoRelay(p);
}

void PauseMenu::create(eng::SceneEvent& event) {
    world_ = event.params.value("world", 1);
    level_ = event.params.value("level", 1);
    const eng::GroupPtr& v = view();
    eng::SheetPtr sheet = loadLevelSheet("art.menu.pause");

    // The rectangle reaches past the nominal screen when the offsets are negative: with screenOX
    // at -20, a 320-point screen is covered 360 wide.
    auto dim = eng::display::newRect(v, halfW, halfH, screenW - 2 * screenOX, screenH - 2 * screenOY);
    dim->setFillColor(0, 0, 0, kDimAlpha);

    continueButton = button(v, sheet, "Pause_Button_01_Continue", halfW, kContinueY * screenH - kContinueLift, 1,
                            [this] { closePauseMenu(); });
    // The key works through the button, so it meets the same leaving_ latch as a tap.
    eng::rt().input().bindKey(eng::Key::Escape, continueButton);
    resetButton = button(v, sheet, "Pause_Button_02_Reset", halfW, kResetY * screenH, kSmallButtonScale,
                         [this] { restartLevel(); });
    levelSelectButton = button(v, sheet, "Pause_Button_03_LevelSelect", halfW, kLevelSelectY * screenH,
                               kSmallButtonScale, [this] { gotoLevelSelect(); });
    labButton = button(v, sheet, "Pause_Button_04_TheLab", halfW, kLabY * screenH, kSmallButtonScale,
                       [this] { gotoLab(); });

    sfxSwitch = button(v, sheet, "pause_soundeffect", kSfxSwitchX * screenW, kSwitchY * screenH, 1,
                       [this] { toggleSfx(); });
    // The off mark is always made and hidden by alpha, so a toggle has nothing to create or
    // remove.
    sfxOff = eng::display::newSheetImage(v, sheet, sheet ? sheet->frameIndex("pause_off") : 0);
    sfxOff->setPosition(sfxSwitch->x(), sfxSwitch->y());
    sfxOff->setAlpha(savedData.sfxMuted ? 1 : 0);

    musicSwitch = button(v, sheet, "pause_music", kMusicSwitchX * screenW, kSwitchY * screenH, 1,
                         [this] { toggleMusic(); });
    musicOff = eng::display::newSheetImage(v, sheet, sheet ? sheet->frameIndex("pause_off") : 0);
    musicOff->setPosition(musicSwitch->x(), musicSwitch->y());
    musicOff->setAlpha(savedData.musicMuted ? 1 : 0);

    // This showing's restart stands in for the level's own until the level is
    // built again; it captures numbers only, never the overlay.
    if (LevelState* lvl = currentLevel()) {
        const int w = world_, l = level_;
        // Copied now, so a later change of the global does not alter the published restart.
        const bool credits = isCredits;
        lvl->restartLevel = [w, l, credits] { restartFromPause(w, l, credits); };
    }
}

// The listeners capture this overlay. The two off marks have none.
void PauseMenu::destroy(eng::SceneEvent&) {
    for (const eng::ImagePtr& b : {continueButton, resetButton, levelSelectButton, labButton, sfxSwitch, musicSwitch})
        if (b) b->removeAllListeners();
}

// levelEnded stays untouched here, unlike in the three exits, because play is to go on.
void PauseMenu::closePauseMenu() {
    if (leaving_) return;
    leaving_ = true;
    playPausePop();
    eng::rt().scenes().hideOverlay(eng::SceneEffect::Fade, kPauseCloseMs);
}

void PauseMenu::restartLevel() {
    if (leaving_) return;
    leaving_ = true;
    restartFromPause(world_, level_, isCredits);
}

void PauseMenu::gotoLevelSelect() {
    if (leaving_) return;
    leaving_ = true;
    playPausePop();
    levelEnded = true;
    gotoRelay({{"destination", "levelSelectMenu"}, {"world", world_}, {"showLoading", true}});
    // This exit alone also clears the loaded scenes, after the move to the relay has been started.
    eng::rt().scenes().removeAll();
}

void PauseMenu::gotoLab() {
    if (leaving_) return;
    leaving_ = true;
    playPausePop();
    levelEnded = true;
    // "from" names the level grid, so the Lab's back button leads there, to this level's world,
    // and not into the abandoned level.
    gotoRelay({{"destination", "theLab"}, {"from", "levelSelectMenu"}, {"world", world_}});
}

// The saved flag is only read here to choose the branch; changing it is left to the mute and
// unmute calls. The off mark pops when it appears, not when it vanishes.
void PauseMenu::toggleSfx() {
    if (savedData.sfxMuted) {
        unmuteSfxChannels();
        sfxOff->setAlpha(0);
        popFrom(sfxSwitch, kSwitchPopScale, kSwitchPopMs);
    } else {
        muteSfxChannels();
        sfxOff->setAlpha(1);
        popFrom(sfxSwitch, kSwitchPopScale, kSwitchPopMs);
        popFrom(sfxOff, kSwitchPopScale, kSwitchPopMs);
    }
}

void PauseMenu::toggleMusic() {
    if (savedData.musicMuted) {
        unmuteMusicChannel();
        musicOff->setAlpha(0);
        popFrom(musicSwitch, kSwitchPopScale, kSwitchPopMs);
    } else {
        muteMusicChannel();
        musicOff->setAlpha(1);
        popFrom(musicSwitch, kSwitchPopScale, kSwitchPopMs);
        popFrom(musicOff, kSwitchPopScale, kSwitchPopMs);
    }
}

// leaving_ is never cleared, so an instance serves one showing.
void registerPauseMenu() {
    eng::rt().scenes().registerScene(kPauseMenuScene, [] { return std::make_shared<PauseMenu>(); });
}

} // namespace game
