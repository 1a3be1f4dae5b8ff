/*
 * Lays out one world's level grid from the save record and runs it until the player leaves for a
 * level, the intro or the world carousel. create lays the background before the decor and the
 * buttons before the brain, because each later step reads positions set by the earlier one. show
 * starts the frame handler and the chain of notices, and a closed overlay comes back through
 * overlayEnded to open the next one. A level tap sets levelChosen_ at once, while leaving_ follows
 * only when the scene change starts. Free functions reach the live grid through gGrid.
 */
#include "game/scenes/levelSelectMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/input/touch.h"
#include "engine/scene/sceneManager.h"
#include "engine/time/tweens.h"
#include "game/art/imageSheets.h"
#include "game/core/audio.h"
#include "game/core/calc.h"
#include "game/core/globals.h"
#include "game/core/progression.h"
#include "game/core/soundTable.h"

namespace game {

namespace {
constexpr double kBgW = 450, kBgH = 600;
constexpr double kColumnStep = 0.3, kColumnShift = 0.1;  ///< of screenW
constexpr double kRowStep = 0.178, kRowShift = 0.04;     ///< of screenH
constexpr double kNumberScale = 1.5;
constexpr double kNumberRaise = 0.15;                    ///< button heights
constexpr double kBackShare = 0.6;                       ///< back button widths from the left edge
constexpr double kSpinnerSize = 150, kSpinnerScale = 0.3;
constexpr float kSpinnerAlpha = 64.0f / 255.0f;
// Degrees added per frame, so the arrows make a full turn in 24 frames.
constexpr double kSpinnerTurn = 15;
constexpr double kPopScale = 1.3;
constexpr double kPopMs = 200;
constexpr double kStartDelayMs = 200;
constexpr double kLevelFadeMs = 300;
constexpr double kMenuFadeMs = 200;
constexpr double kBackGreyMs = 300;
constexpr double kHopDrop = 17.5;
constexpr double kUnlockStepMs = 200;
constexpr double kLockFlyMs = 500;

constexpr int kDecorWalkers = 5;
constexpr int kWalkFrames = 6;
constexpr double kWalkLoopMs = 500;
constexpr double kMillSize = 525, kMillScale = 1.7;
// Offsets from the background's centre in units of the unscaled picture. layDecor multiplies them
// by bgScale_, so the mill keeps its place on the picture at any screen size.
constexpr double kMillLeft = 155, kMillUp = 90;
constexpr double kMillTurnMs = 36000;
constexpr int kFlakes = 30;
constexpr double kFlakeSize = 21;
constexpr float kFlakeGrey = 230.0f / 255.0f;

// The grid that the free functions at the end act on. It is set in create and null once that grid
// is destroyed, so they test it before use.
LevelSelectMenu* gGrid = nullptr;

eng::SceneOptions fade(eng::SceneEffect effect, double ms, nlohmann::json params) {
    eng::SceneOptions o;
    o.effect = effect;
    o.time = ms;
    o.params = std::move(params);
    return o;
}

// Walkers facing right have a negative x scale, so the sign is dropped to get a width that edge
// tests can use.
double shownWidth(const eng::DisplayObject& o) { return o.width() * std::fabs(o.xScale()); }
} // namespace

void LevelSelectMenu::create(eng::SceneEvent& event) {
    gGrid = this;
    const auto& p = event.params;
    if (p.is_object() && p.contains("world") && p["world"].is_number()) {
        // Fractions round down and the result is held to 1 to 4: 2.9 opens world 2, 0 opens world
        // 1 and 9 opens world 4. A missing or non-numeric value takes the other branch and opens
        // world 1.
        world_ = std::clamp(static_cast<int>(std::floor(p["world"].get<double>())), 1, 4);
    } else {
        eng::print("levelSelectMenu: event.params.world WAS NOT VALID");
        world_ = 1;
    }
    sheet_ = art::buildImageSheet("art.menu.levelSelect.levelSelect");
    const auto& group = view();

    layBackground();
    layDecor();

    auto header = makeHeader(group);
    auto icon = eng::display::newSheetImage(group, sheet_, menuFrame(sheet_, "LS_Header_W" + std::to_string(world_)));
    icon->setPosition(header->x(), header->y());
    backButton_ = eng::display::newSheetImage(group, sheet_, menuFrame(sheet_, "LS_Back_Button"));
    backButton_->setPosition(kBackShare * backButton_->width() + screenOX, header->y());
    backButton_->addTapListener([this](eng::TapEvent&) { return onBack(); });
    eng::rt().input().bindKey(eng::Key::Escape, backButton_);
    readout.build(group, header->y());

    labButton.build(group, "delayedTransitionLS", kLevelSelectScene);

    buttonLayer_ = eng::display::newGroup(group);
    numberLayer_ = eng::display::newGroup(group);
    underLayer_ = eng::display::newGroup(group);
    for (int n = 1; n <= kLevels; ++n) layLevel(n);

    brainIcon_ = eng::display::newSheetImage(group, sheet_, menuFrame(sheet_, "LS_Brain_Icon"));
    const LevelRef next = savedData.nextLevel;
    // The range test guards the index into levels_. The brain is hidden when the next level
    // belongs to another world, and then its hop never starts.
    if (next.world == world_ && next.level >= 1 && next.level <= kLevels) {
        const auto& b = levels_[static_cast<size_t>(next.level - 1)].button;
        brainIcon_->setPosition(b->x(), b->y() + brainIcon_->height() / 2);
        brainHopDrop();
    } else {
        brainIcon_->setVisible(false);
    }

    spinner_ = eng::display::newImageRect(group, "art/menu/spinArrows.png", kSpinnerSize, kSpinnerSize);
    spinner_->setScale(kSpinnerScale, kSpinnerScale);
    spinner_->setFillColor(0, 0, 0, kSpinnerAlpha);
    spinner_->setVisible(false);
}

void LevelSelectMenu::layBackground() {
    const std::string path = "art/menu/levelSelect/backgrounds/world0" + std::to_string(world_) + ".png";
    background_ = eng::display::newImageRect(view(), path, kBgW, kBgH);
    // The larger ratio makes the picture cover the whole area and spill over on the other axis.
    // For an area of 360 by 640 the ratios are 0.8 and about 1.067, so the picture is drawn 480 by
    // 640.
    bgScale_ = std::max((screenW - 2 * screenOX) / kBgW, (screenH - 2 * screenOY) / kBgH);
    eng::print("level select background scaleAdjust = " + formatNumber(bgScale_));
    background_->setScale(bgScale_, bgScale_);
    background_->setPosition(halfW, halfH);
}

// The base scale is 6 in world 1 and 3 in world 4, and each axis varies by up to 0.1. The x scale
// takes the opposite sign of the direction, which turns the sprite to face the way it walks. Call
// this after direction changes, and measure the width only afterwards.
void LevelSelectMenu::drawWalkerLook(Walker& w) {
    auto& rnd = eng::rt().random();
    const double base = 7 - world_;
    const double e1 = rnd.range(-100, 100) * 0.001;
    const double e2 = rnd.range(-100, 100) * 0.001;
    w.sprite->setScale(-w.direction * base + e1, base + e2);
}

// Draws a new x, a size from 0.3 to 2.5 and a turning sense, but leaves y to the caller: layDecor
// scatters the flakes over the height, while tick puts a fallen one back above the top.
void LevelSelectMenu::placeFlake(Flake& f) {
    auto& rnd = eng::rt().random();
    f.image->setX(rnd.range(static_cast<int>(screenOX), static_cast<int>(screenW - 2 * screenOX)));
    f.size = rnd.range(3, 25) * 0.1;
    f.image->setScale(f.size, f.size);
    f.spin = rnd.range(0, 1) == 1;
}

void LevelSelectMenu::layDecor() {
    auto& rnd = eng::rt().random();
    walkers_.clear();
    snowflakes_.clear();
    snowdrift_ = 0;
    if (world_ == 1 || world_ == 4) {
        const bool tenderizer = world_ == 4;
        auto sheet = art::buildImageSheet(tenderizer ? "art.zombies.tenderizer" : "art.zombies.normal");
        const int first = menuFrame(sheet, tenderizer ? "tenderizer_walk0001" : "normal_walk0001");
        for (int i = 0; i < kDecorWalkers; ++i) {
            Walker w;
            w.sprite = eng::display::newSprite(view(), sheet, {{"walking", first, kWalkFrames, {}, kWalkLoopMs, 0}});
            // A random starting frame keeps the walkers from stepping in unison.
            w.sprite->setFrame(rnd.range(1, kWalkFrames));
            w.sprite->play();
            // With the anchor at the bottom centre, y is where the feet stand, so the varying
            // scales don't lift a walker off the bottom edge.
            w.sprite->setAnchor(0.5, 1);
            w.sprite->setFillColor(0, 0, 0, 1);
            w.sprite->setPosition(rnd.range(0, static_cast<int>(screenW)), screenH - screenOY);
            w.direction = rnd.range(0, 1) == 0 ? -1 : 1;
            drawWalkerLook(w);
            w.speed = rnd.range(15, 20) * 0.1;
            walkers_.push_back(w);
        }
    } else if (world_ == 2) {
        windmill_ = eng::display::newImageRect(view(), "art/menu/levelSelect/backgrounds/world02_windmill.png",
                                               kMillSize, kMillSize);
        windmill_->setScale(kMillScale, kMillScale);
        windmill_->setPosition(background_->x() - kMillLeft * bgScale_, background_->y() - kMillUp * bgScale_);
        spinMill();
    } else if (world_ == 3) {
        for (int i = 0; i < kFlakes; ++i) {
            Flake f;
            f.image = eng::display::newImageRect(view(), "art/particles/part_snow.png", kFlakeSize, kFlakeSize);
            f.image->setFillGray(kFlakeGrey);
            placeFlake(f);
            f.image->setY(rnd.range(static_cast<int>(screenOY), static_cast<int>(screenH - 2 * screenOY)));
            snowflakes_.push_back(f);
        }
    }
}

// Each turn runs from 360 back to 0 and then calls this again. Since 360 and 0 look the same, the
// restart shows no jump. Once leaving_ is set or the mill is removed, no further turn begins.
void LevelSelectMenu::spinMill() {
    if (!windmill_ || windmill_->removed() || leaving_) return;
    windmill_->setRotation(0);
    eng::rt().tweens().from(windmill_, {{eng::Property::Rotation, 360}}, {kMillTurnMs, 0, "linear", [this] { spinMill(); }});
}

// Levels fill rows of three. Level 5 gets r = 2 and c = 2, which puts it at 0.5 of screenW and
// 0.396 of screenH. Levels 6 and 12 use the horde picture. The button must exist before its number
// is placed, as the raise is a share of its height.
void LevelSelectMenu::layLevel(int n) {
    LevelButton& lb = levels_[static_cast<size_t>(n - 1)];
    const int r = (n - 1) / 3 + 1;
    const int c = (n - 1) % 3 + 1;
    const double x = c * kColumnStep * screenW - kColumnShift * screenW;
    const double y = r * kRowStep * screenH + kRowShift * screenH;
    const bool horde = n == 6 || n == 12;
    lb.button = eng::display::newSheetImage(buttonLayer_, sheet_, menuFrame(sheet_, horde ? "LS_Level_Horde" : "LS_Level_Button"));
    lb.button->setPosition(x, y);
    // "LS_Level_001" to "LS_Level_012" stand as frames 7 to 18.
    lb.number = eng::display::newSheetImage(numberLayer_, sheet_, n + 6);
    lb.number->setScale(kNumberScale, kNumberScale);
    lb.number->setPosition(x, y - kNumberRaise * lb.button->height());

    const LevelProgress* progress = savedData.level(world_, n);
    const bool unlocked = progress && progress->unlocked;
    const bool recent = didRecentlyUnlockLevel(world_, n);
    // A recently unlocked level still gets a lock, so that announceUnlocks has one to fly away,
    // and it shows no stars in this visit. Its button takes taps from the start if the record says
    // unlocked.
    if (!unlocked || recent) {
        lb.lock = eng::display::newImageRect(underLayer_, kLockImage, kLockW, kLockH);
        lb.lock->setPosition(x, y + kLockH / 2);
        lb.wasRecentlyUnlocked = recent;
    } else if (progress->score >= 0) {
        if (!starSheet_) starSheet_ = art::buildImageSheet("art.menu.stars");
        lb.stars = eng::display::newSheetImage(underLayer_, starSheet_, menuFrame(starSheet_, "LS_Star_" + std::to_string(std::min(progress->score, 3))));
        lb.stars->setPosition(x, y + lb.stars->height() / 2);
    }
    // A locked level keeps tapListener at 0 and so ignores taps.
    if (!unlocked) return;
    if (world_ == 1 && n == 1)
        lb.tapListener = lb.button->addTapListener([this](eng::TapEvent&) { return doIntroThing(); });
    else
        lb.tapListener = lb.button->addTapListener([this, n](eng::TapEvent&) { return pressLevel(n); });
}

// First half of the hop. The squash waits 100 ms and lasts 200 ms, so it ends together with the
// 300 ms fall. The end of the fall starts brainHopRise, which starts this again. Both move
// relative to the current y, so they must alternate or the brain would drift away from its button.
void LevelSelectMenu::brainHopDrop() {
    if (!brainIcon_ || brainIcon_->removed()) return;
    auto& tw = eng::rt().tweens();
    brainIcon_->setScale(1, 1);
    tw.to(brainIcon_, {{eng::Property::XScale, 1.3}, {eng::Property::YScale, 0.7}}, {200, 100, "inQuad", {}});
    tw.to(brainIcon_, {{eng::Property::Y, brainIcon_->y() + kHopDrop}}, {300, 0, "inQuad", [this] { brainHopRise(); }});
}

void LevelSelectMenu::brainHopRise() {
    if (!brainIcon_ || brainIcon_->removed()) return;
    auto& tw = eng::rt().tweens();
    tw.to(brainIcon_, {{eng::Property::XScale, 1}, {eng::Property::YScale, 1}}, {200, 0, "inQuad", {}});
    tw.to(brainIcon_, {{eng::Property::Y, brainIcon_->y() - kHopDrop}}, {300, 0, "outQuad", [this] { brainHopDrop(); }});
}

// Removing the listeners at once keeps a second tap from choosing another level during the 200 ms
// before the scene change. The spinner, which tick turns even while it is hidden, is moved onto
// the pressed button.
bool LevelSelectMenu::pressLevel(int n) {
    LevelButton& pressed = levels_[static_cast<size_t>(n - 1)];
    levelChosen_ = true;
    spinner_->setPosition(pressed.button->x(), pressed.button->y());
    spinner_->setVisible(true);
    for (int i = 1; i <= kLevels; ++i) {
        LevelButton& lb = levels_[static_cast<size_t>(i - 1)];
        if (world_ == 1 && i == 1) continue;  // the intro keeps its own handler
        if (lb.tapListener) lb.button->removeListener(lb.tapListener);
        lb.tapListener = 0;
    }
    // The button jumps to 1.3 and shrinks back to its own scale, finishing as the start delay runs
    // out.
    eng::rt().tweens().from(pressed.button, {{eng::Property::XScale, kPopScale}, {eng::Property::YScale, kPopScale}},
                            {kPopMs, 0, "linear", {}});
    const int world = world_;
    eng::rt().timers().performWithDelay(kStartDelayMs, [this, world, n] {
        eng::audio::PlayOptions o;
        o.channel = audioChannels.ui;
        playSound(sfx.menu.levelSelect.touch01, false, o);
        leaving_ = true;
        eng::rt().scenes().gotoScene("level", fade(eng::SceneEffect::Fade, kLevelFadeMs, {{"world", world}, {"level", n}}));
    }, 1, view());
    return true;
}

// The first level of world 1 plays the intro: the relay scene receives "introMovie" as its
// destination. None of pressLevel's steps run here, so there is no spinner and no delay.
bool LevelSelectMenu::doIntroThing() {
    eng::rt().scenes().gotoScene("dummyScene", fade(eng::SceneEffect::Fade, kMenuFadeMs,
                                                    {{"destination", "introMovie"}, {"showLoading", true}}));
    gameMixer().stop(audioChannels.music);
    return true;
}

bool LevelSelectMenu::onBack() {
    // The chosen level opens 200 ms after its tap; going back meanwhile would
    // open the carousel and then the level over it.
    if (levelChosen_) return true;
    backButton_->setFillGray(kGreyTint);
    // The callback holds its own copy of the button pointer and doesn't depend on the scene
    // object.
    eng::rt().timers().performWithDelay(kBackGreyMs, [b = backButton_] { b->setFillGray(1); }, 1, backButton_);
    leaving_ = true;
    eng::rt().scenes().gotoScene("worldSelectMenu", fade(eng::SceneEffect::Fade, kMenuFadeMs, nlohmann::json::object()));
    return true;
}

// Opens the front hat's notice and returns, so locks stay shut while hats are waiting. The hat
// isn't taken off the list here; it must be gone before the next call, or the same notice opens
// again.
void LevelSelectMenu::announceUnlocks() {
    if (!recentlyUnlocked.hats.empty()) {
        eng::print("levelSelect: found a recently unlocked hat, opening notification");
        auto o = fade(eng::SceneEffect::ZoomOutInFade, 200,
                      {{"messageType", "unlockedHat"}, {"unlockedHat", recentlyUnlocked.hats.front()}});
        o.isModal = true;
        eng::rt().scenes().showOverlay("notification", o);
        return;
    }
    int k = 0;
    for (int n = 1; n <= kLevels; ++n) {
        LevelButton& lb = levels_[static_cast<size_t>(n - 1)];
        if (!lb.lock || !lb.wasRecentlyUnlocked) continue;
        ++k;
        // Clearing the flag keeps a later call, such as after another overlay closes, from flying
        // this lock twice. Removing the level from the global list keeps the next build of the
        // grid from laying the lock again.
        lb.wasRecentlyUnlocked = false;
        removeFromRecentlyUnlockedLevels(world_, n);
        // k counts only the locks that fly, so the first goes after 400 ms and the second after
        // 600 ms, whatever their level numbers.
        eng::rt().timers().performWithDelay(kUnlockStepMs + kUnlockStepMs * k, [lock = lb.lock] {
            eng::audio::PlayOptions o;
            o.channel = audioChannels.ui;
            // Cuts off the previous lock's sound so that this one can start on the same channel.
            gameMixer().stop(audioChannels.ui);
            playSound(sfx.menu.levelSelect.unlock, false, o);
            eng::rt().tweens().to(lock, {{eng::Property::Alpha, 0}, {eng::Property::XScale, 1.5},
                                         {eng::Property::YScale, 1.5}, {eng::Property::Rotation, 45}},
                                  {kLockFlyMs, 0, "linear", {}});
        }, 1, lb.lock);
    }
}

void LevelSelectMenu::tick() {
    auto& rnd = eng::rt().random();
    if (spinner_) spinner_->setRotation(spinner_->rotation() + kSpinnerTurn);
    const double right = screenW - 2 * screenOX;
    if (world_ == 3 && !snowflakes_.empty()) {
        // The wind is a random walk shared by the flakes: it changes by at most 0.025 a frame and
        // stays within 0.25 either way.
        snowdrift_ = calc::clamp(snowdrift_ + rnd.range(-10, 10) * 0.0025, -0.25, 0.25);
        for (auto& f : snowflakes_) {
            auto& img = *f.image;
            // Larger flakes fall and drift faster, which gives depth. A flake of size 2.5 falls
            // 7.5 a frame and drifts at most 1.25.
            img.setPosition(img.x() + snowdrift_ * 2 * f.size, img.y() + 3 * f.size);
            img.setRotation(img.rotation() + (f.spin ? f.size : -f.size));
            if (img.y() > 1.2 * screenH) {
                img.setY(-0.2 * screenH);
                placeFlake(f);
            }
            const double half = shownWidth(img) / 2;
            // A flake that has wholly left one side comes back just outside the other, keeping its
            // height and size.
            if (img.x() - half > right) img.setX(screenOX - half);
            else if (img.x() + half < screenOX) img.setX(right + half);
        }
    }
    if (world_ == 1 || world_ == 4) {
        for (auto& w : walkers_) {
            auto& s = *w.sprite;
            s.setX(s.x() + w.speed * w.direction);
            const double half = shownWidth(s) / 2;
            if (s.x() - half > right || s.x() + half < screenOX) {
                w.direction = rnd.range(0, 1) == 0 ? -1 : 1;
                drawWalkerLook(w);
                // The width is measured again because drawWalkerLook has just changed the scale.
                // The walker is put exactly at the limit for its new direction, and the next frame
                // moves it inward before testing, so it isn't turned round again.
                const double newHalf = shownWidth(s) / 2;
                s.setX(w.direction < 0 ? right + newHalf : screenOX - newHalf);
                w.speed = rnd.range(15, 20) * 0.2;
            }
        }
    }
}

// The order matters: a hat notice opened by announceUnlocks makes offerRatePrompt wait. Whether
// the prompt is due is judged once here, and overlayEnded only retries it. The test on
// tickListener_ prevents a second frame handler.
void LevelSelectMenu::show(eng::SceneEvent& event) {
    if (event.phase != eng::ScenePhase::Did) return;
    if (!tickListener_) tickListener_ = eng::rt().addFrameListener([this] { tick(); });
    announceUnlocks();
    ratePromptDue_ = shouldShowRatePrompt(eng::rt().clock().wallSeconds());
    offerRatePrompt();
    readout.refresh();
}

void LevelSelectMenu::offerRatePrompt() {
    // One overlay at a time: asked for at entry, the prompt waits for the hat
    // notices to close rather than pushing one away.
    if (!ratePromptDue_ || !eng::rt().scenes().overlayName().empty()) return;
    // Cleared before the prompt opens, so that the overlayEnded call after it closes doesn't open
    // it again.
    ratePromptDue_ = false;
    showRatePrompt();
}

// The decor stops moving as the scene begins to leave; show starts it again if the same grid
// returns.
void LevelSelectMenu::hide(eng::SceneEvent& event) {
    if (event.phase != eng::ScenePhase::Will) return;
    if (tickListener_) eng::rt().removeFrameListener(tickListener_);
    tickListener_ = 0;
}

void LevelSelectMenu::overlayEnded(eng::SceneEvent&) {
    // The closed overlay is still being taken down: the next notice opens on
    // the next frame, as a fresh overlay.
    eng::rt().timers().performWithDelay(1, [this] {
        announceUnlocks();
        offerRatePrompt();
    }, 1, view());
    readout.refresh();
}

// hide normally has removed the frame handler and left 0 here, so this covers a grid destroyed
// without it.
void LevelSelectMenu::destroy(eng::SceneEvent&) {
    if (tickListener_) eng::rt().removeFrameListener(tickListener_);
    tickListener_ = 0;
    labButton.cancelTimers();
    // If a newer grid has already taken over the pointer, it is left alone.
    if (gGrid == this) gGrid = nullptr;
}

bool ls_updateMulchReadout() { return gGrid ? gGrid->readout.refresh() : false; }

void delayedTransitionLS() {
    if (!gGrid) {
        eng::print("delayedTransitionLS: the level grid is gone");
        return;
    }
    gGrid->labButton.finishOpening({{"from", kLevelSelectScene}, {"world", gGrid->world()}});
}

void registerLevelSelectMenu() {
    eng::rt().scenes().registerScene(kLevelSelectScene, [] { return std::make_shared<LevelSelectMenu>(); });
    // The name must match the one create passes to labButton.build.
    setStartTransition("delayedTransitionLS", [] { delayedTransitionLS(); });
}

} // namespace game
