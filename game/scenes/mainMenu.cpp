/*
 * Draws a tiled floor with silhouettes wandering over it, and leaves for another scene when the
 * play button is touched. create lays the floor first, then the walkers' group, the logo and the
 * button, starts the music and hooks moveWalkers to the frame. moveWalkers replaces a walker that
 * has left the screen, so the number of walkers stays the same. hide stops the frame handler and
 * the music before the scene goes, and destroy clears what is left.
 */
#include "game/scenes/mainMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/scene/sceneManager.h"
#include "game/art/imageSheets.h"
#include "game/core/audio.h"
#include "game/core/calc.h"
#include "game/core/globals.h"
#include "game/scenes/menuFurniture.h"

namespace game {

namespace {
constexpr double kMenuMusicFadeInMs = 10000;
constexpr float kTileGrey = 192.0f / 255.0f;
constexpr float kWalkerGrey = 16.0f / 255.0f;
constexpr float kShadowAlpha = 192.0f / 255.0f;
constexpr const char* kShadowImage = "art/zombies/shadow.png";
constexpr double kShadowSize = 50;
constexpr double kShadowWidthShare = 1.3;
constexpr double kShadowFlatten = 0.3;
constexpr int kWalkFrames = 6;
constexpr double kWalkLoopMs = 500;
constexpr double kLogoW = 265, kLogoH = 133;
constexpr double kPopMs = 200;
constexpr double kLeaveDelayMs = 200;
constexpr double kLeaveFadeMs = 200;
constexpr double kMaxLean = 0.5;

// Winning level 12 stores the following world as the next one, so after world 4 the record can
// hold 5; the clamp then shows the floor of world 4.
int clampWorld(int w) { return std::clamp(w, 1, 4); }
} // namespace

void MainMenu::create(eng::SceneEvent&) {
    world_ = clampWorld(savedData.nextLevel.world);
    eng::print("using world " + std::to_string(world_) + " background for menu");
    const auto& group = view();
    layTiles();
    walkerGroup_ = eng::display::newGroup(group);

    auto logo = eng::display::newImageRect(group, "art/menu/Jev_logo.png", kLogoW, kLogoH);
    logo->setPosition(halfW, screenOY + 0.25 * screenH);
    eng::SpriteSequence pop{"pop", 1, 5, {}, kPopMs, 1};
    playButton_ = eng::display::newSprite(group, art::buildImageSheet("art.menu.play"), {pop});
    playButton_->setPosition(halfW, screenOY + 1.2 * halfH);
    playButton_->addTouchListener([this](eng::TouchEvent& e) { return onPlayTouch(e); });

    // The menu's own stream goes into currentMusicHandle without becoming
    // currentMusic, so the first playMusic after it always switches tracks
    // and releases this stream.
    auto& mixer = gameMixer();
    mixer.dispose(currentMusicHandle);
    currentMusicHandle = mixer.loadStream(musicTracks::menu);
    eng::audio::PlayOptions o;
    o.channel = audioChannels.music;
    o.loops = -1;
    o.fadeInMs = kMenuMusicFadeInMs;
    mixer.stop(audioChannels.music);
    musicChannel_ = mixer.play(currentMusicHandle, o);

    zombieSheet_ = art::buildImageSheet("art.zombies.normal");
    // The first walkers start anywhere on the screen, already wandering; those made later by
    // moveWalkers come in from the sides.
    for (int i = 0; i < kWalkers; ++i) walkers_.push_back(makeWalker(false));
    restack();
    frameListener_ = eng::rt().addFrameListener([this] { moveWalkers(); });
}

void MainMenu::layTiles() {
    auto sheet = art::buildBackgroundSheet(world_);
    const std::string frame = "world0" + std::to_string(world_);
    const int n = menuFrame(sheet, frame);
    // Measure one tile first: the atlas gives its size.
    auto probe = eng::display::newSheetImage(view(), sheet, n);
    // The fallback size keeps the divisions below from dividing by zero when the frame reports no
    // size.
    const double tw = probe->width() > 0 ? probe->width() : 256;
    const double th = probe->height() > 0 ? probe->height() : 256;
    probe->removeSelf();
    // Rounded up so that a partly filled column or row still gets its tile: a width of 480 with
    // tiles of 256 gives 1.875, so 2 columns.
    const int cols = static_cast<int>(std::ceil(screenW / tw));
    const int rows = static_cast<int>(std::ceil((screenH - 2 * screenOY) / th));
    for (int i = 1; i <= cols; ++i)
        for (int j = 1; j <= rows; ++j) {
            auto tile = eng::display::newSheetImage(view(), sheet, n);
            tile->setAnchor(0, 0);
            tile->setPosition(screenOX + (i - 1) * tw, screenOY + (j - 1) * th);
            tile->setFillGray(kTileGrey);
            tile->toBack();
        }
}

TitleWalker MainMenu::makeWalker(bool entering) {
    auto& rnd = eng::rt().random();
    TitleWalker w;
    eng::SpriteSequence walk{"walking", menuFrame(zombieSheet_, "normal_walk0001"), kWalkFrames, {}, kWalkLoopMs, 0};
    w.sprite = eng::display::newSprite(walkerGroup_, zombieSheet_, {walk});
    w.sprite->setFillGray(kWalkerGrey);
    const double width = w.sprite->width();
    w.shadow = eng::display::newImageRect(walkerGroup_, kShadowImage, kShadowSize, kShadowSize);
    w.shadow->setFillColor(0, 0, 0, kShadowAlpha);
    // The shadow is sized from the sprite: for one 40 points wide, sx is 1.3 * 40 / 50 = 1.04,
    // which draws a shadow 52 wide and 15.6 high.
    const double sx = kShadowWidthShare * width / kShadowSize;
    w.shadow->setScale(sx, kShadowFlatten * sx);
    w.yOffset = w.sprite->height() / 2;

    w.entering = entering;
    double x;
    if (entering) {
        if (rnd.range(0, 1) == 0) {
            // Two widths outside is beyond the one-width limit at which moveWalkers removes a
            // walker, so a newcomer needs the entering flag to survive its first frames. The
            // direction must point inwards, or it would never arrive.
            x = -2 * width;
            w.direction = 1;
        } else {
            x = screenW + 2 * width;
            w.direction = -1;
        }
    } else {
        x = rnd.range(0, static_cast<int>(screenW));
        w.direction = rnd.range(0, 1) == 0 ? -1 : 1;
    }
    const double y = rnd.range(static_cast<int>(screenOY), static_cast<int>(screenH - screenOY));
    w.sprite->setPosition(x, y);
    w.shadow->setPosition(x, y);
    // The art faces left: a walker going right is mirrored.
    w.sprite->setScale(-w.direction, 1);
    // Gives 0.75 to 1 point per frame in steps of 0.05.
    w.speed = rnd.range(15, 20) * 0.05;
    w.lean = 0;
    // A random starting frame keeps the walkers from stepping in unison.
    w.sprite->setFrame(rnd.range(1, kWalkFrames));
    w.sprite->play();
    return w;
}

// Sorts the walkers by height on the screen and inserts them in that order, so those further down
// go in last. It must run after a walker is added, since makeWalker puts the new one at the end
// whatever its y.
void MainMenu::restack() {
    std::stable_sort(walkers_.begin(), walkers_.end(),
                     [](const TitleWalker& a, const TitleWalker& b) { return a.sprite->y() < b.sprite->y(); });
    for (const auto& w : walkers_) {
        walkerGroup_->insert(w.sprite);
        walkerGroup_->insert(w.shadow);
    }
}

void MainMenu::moveWalkers() {
    auto& rnd = eng::rt().random();
    for (size_t i = 0; i < walkers_.size(); ++i) {
        TitleWalker& w = walkers_[i];
        const double x = w.sprite->x();
        const double width = w.sprite->width();
        if (w.entering) {
            // The flag drops once the walker is within one width of its nearer edge: one 40 wide
            // starts at -80 and counts as arrived past -40. From then on the removal test below
            // applies to it.
            if (x < halfW ? x > -width : x < screenW + width) w.entering = false;
        }
        if (!w.entering && (x < -width || x > screenW + width)) {
            w.sprite->removeSelf();
            w.shadow->removeSelf();
            // The display objects go first because w refers into the vector and is no longer valid
            // after the erase. The return is needed for the same reason, and because restack
            // reorders the vector under the loop.
            walkers_.erase(walkers_.begin() + static_cast<long>(i));
            walkers_.push_back(makeWalker(true));
            restack();
            return;  // the walkers after it stay put this frame
        }
        w.sprite->setX(x + w.speed * w.direction);
        // The drift changes by -0.1, 0 or 0.1 a frame and stays within half a point either way, so
        // the path bends gently instead of jittering.
        w.lean = calc::clamp(w.lean + rnd.range(-1, 1) * 0.1, -kMaxLean, kMaxLean);
        w.sprite->setY(w.sprite->y() + w.lean);
        w.shadow->setPosition(w.sprite->x(), w.sprite->y() + w.yOffset);
    }
}

bool MainMenu::onPlayTouch(eng::TouchEvent& e) {
    // pressed_ is never cleared, so further touches are swallowed and the scene change is
    // requested once.
    if (e.phase != eng::TouchPhase::Began || pressed_) return true;
    pressed_ = true;
    playButton_->play();
    // The delay equals the length of the button's pop, which can thus play out before the fade.
    // The callback captures nothing, so it does not depend on this menu still existing.
    eng::rt().timers().performWithDelay(kLeaveDelayMs, [] {
        eng::SceneOptions o;
        o.effect = eng::SceneEffect::Fade;
        o.time = kLeaveFadeMs;
        o.params = {{"destination", "worldSelectMenu"}, {"showLoading", true}};
        eng::rt().scenes().gotoScene("dummyScene", o);
    });
    return true;
}

void MainMenu::hide(eng::SceneEvent& event) {
    if (event.phase != eng::ScenePhase::Will) return;
    if (frameListener_) eng::rt().removeFrameListener(frameListener_);
    frameListener_ = 0;
    if (musicChannel_ == 0) return;
    gameMixer().stop(audioChannels.music);
    musicChannel_ = 0;
    // The ten-second fade-in may have been cut short, so the channel's volume is put back for the
    // next track, but not while the player has music muted.
    if (!savedData.musicMuted) resetVolume(audioChannels.music);
}

void MainMenu::destroy(eng::SceneEvent&) {
    // Covers a menu destroyed without having been hidden; after a hide the handle is already 0 and
    // this does nothing.
    if (frameListener_) eng::rt().removeFrameListener(frameListener_);
    frameListener_ = 0;
    for (auto& w : walkers_) {
        w.sprite->removeSelf();
        w.shadow->removeSelf();
    }
    walkers_.clear();
    musicChannel_ = 0;
}

void registerMainMenu() {
    eng::rt().scenes().registerScene(kMainMenuScene, [] { return std::make_shared<MainMenu>(); });
}

} // namespace game
