/*
 * Ends a level and shows what follows. endLevel decides between win and loss, freezes play, then
 * hands over to the victory picture, the loss screen or the credits' thanks. The victory picture
 * gives way to the score overlay after a delay, while the loss screen stays up with a restart
 * button. Its looping animations reschedule themselves and stop once their picture is removed or
 * level.endingClosed is set. Star pickups and short-lived splatter pictures are also made here;
 * they belong to running play and do not end anything.
 */
#include "game/level/levelEnding.h"

#include <algorithm>
#include <memory>

#include "engine/audio/mixer.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/input/touch.h"
#include "engine/scene/sceneManager.h"
#include "game/core/audio.h"
#include "game/core/gameClock.h"
#include "game/core/progression.h"
#include "game/core/saveData.h"
#include "game/core/soundTable.h"
#include "game/level/brain.h"
#include "game/level/hud.h"
#include "game/level/levelScene.h"
#include "game/level/pausing.h"

namespace game {

namespace {

constexpr int kCreditsHat = 36;
constexpr double kVictoryScale = 1.7;
constexpr double kBannerScale = 1.3;
constexpr double kSplashScale = 1.5;
constexpr double kSplashSize = 195;
constexpr double kHopHeight = 35;
constexpr int kHops = 3;
// Tied to the nine frames of the death sequence: pulse n shows frame n + 1, so the eighth pulse
// shows the ninth and last frame. Raising this needs a longer sequence in lossScreen.
constexpr int kPulses = 8;
constexpr double kRetryW = 240, kRetryH = 55;
constexpr double kOffscreen = -1000;

// Gives 0 when the sheet is not loaded, so callers can pass the result on without checking the
// sheet first.
int frameOf(const eng::SheetPtr& sheet, const char* name) { return sheet ? sheet->frameIndex(name) : 0; }

// Does nothing for a level without a display. The pause button is moved far off the screen as well
// as hidden, so no tap can land on it while an ending is up.
void hideHud(LevelState& level) {
    if (!level.ui) return;
    Hud& ui = *level.ui;
    ui.health.setVisibility(false);
    ui.hordeCounter.setVisibility(false);
    ui.pause.setVisibility(false);
    ui.pause.move(kOffscreen, kOffscreen);
    ui.stars.setVisibility(false);
    ui.dock.setVisibility(false);
}

/// Stops the level where it stands, at a win, a loss or the credits' end: no
/// clock, physics or animation runs on, and no finger still holds the sling.
void freezeLevel(LevelState& level) {
    gameClock.pause();
    if (level.physics) level.physics->pause();
    hideHud(level);
    pauseAnimations(level);
    if (brain) brain->cancelStretch();
    eng::rt().input().setFocus(nullptr);
}

/// The victory brain's hop: down, then up, three times; removal ends it.
struct Hopper : std::enable_shared_from_this<Hopper> {
    LevelState* level;
    eng::ImagePtr picture;
    bool down = true;
    int count = 0;
    void step() {
        if (picture->removed()) return;
        const double halfH = eng::rt().screen().contentHeight() / 2;
        // The callback holds this pointer, which keeps the hopper alive between moves after
        // winScreen's own pointer has gone out of scope.
        auto self = shared_from_this();
        if (down) {
            down = false;
            ++count;
            // Only the Y tween carries the callback. The scale tween runs beside it, and giving
            // both a callback would start two chains of steps.
            level->tween(picture, {{eng::Property::XScale, kVictoryScale}, {eng::Property::YScale, kVictoryScale}}, ease(300, 0, "inQuad"));
            level->tween(picture, {{eng::Property::Y, halfH - kHopHeight}}, ease(300, 0, "outQuad", [self] { self->step(); }));
        } else {
            if (count >= kHops) return;
            down = true;
            picture->setScale(kVictoryScale, kVictoryScale);
            level->tween(picture, {{eng::Property::XScale, 2.2}, {eng::Property::YScale, 1.2}}, ease(200, 100, "inQuad"));
            level->tween(picture, {{eng::Property::Y, halfH + kHopHeight}}, ease(300, 0, "inQuad", [self] { self->step(); }));
        }
    }
};

// One beat of the loss picture, which calls itself again through the tween's completion. Starting
// from count 0, the first call shows frame 2 and the eighth frame 9; the ninth call finds count
// above kPulses and ends the chain. A removed picture or a closed ending stops it earlier.
void pulseReaction(LevelState& level, const eng::SpritePtr& picture, int count) {
    if (!picture || picture->removed() || level.endingClosed) return;
    ++count;
    eng::print("pulsing (" + std::to_string(count) + ")");
    if (count > kPulses) {
        eng::print("done pulsing");
        return;
    }
    // tweenFrom starts at the values listed and runs back to the picture's present ones, so the
    // scale and rotation set here are where each beat comes to rest. The random tilt of up to 15
    // degrees therefore does not add up over the beats.
    picture->setScale(kVictoryScale, kVictoryScale);
    const double turn = picture->rotation();
    picture->setRotation(turn);
    LevelState* lp = &level;
    level.tweenFrom(picture, {{eng::Property::XScale, 1.5}, {eng::Property::YScale, 1.5},
                              {eng::Property::Rotation, turn + eng::rt().random().range(-15, 15)}},
                    ease(300, 33, "linear", [lp, picture, count] { pulseReaction(*lp, picture, count); }));
    eng::audio::PlayOptions chomp;
    chomp.channel = audioChannels.zombies;
    if (eng::audio::currentMixer()) playSound(randomSound(sfx.zombies.chomp), true, chomp);
    picture->setFrame(count + 1);
}

// Turns the splash from 360 to 0 degrees in 18 seconds, then starts over. Zeroing the rotation
// first fixes the tween's end value, and since 360 and 0 look alike the restart does not show. It
// goes on until the picture is removed or endingClosed is set.
void spinSplash(LevelState& level, const eng::ImagePtr& picture) {
    if (!picture || picture->removed() || level.endingClosed) return;
    picture->setRotation(0);
    LevelState* lp = &level;
    level.tweenFrom(picture, {{eng::Property::Rotation, 360}}, ease(18000, 0, "linear", [lp, picture] { spinSplash(*lp, picture); }));
}

// Builds the victory picture in the level's UI group and schedules the score overlay. The pictures
// live for kGrinderDelayMs; removing the brain picture also ends the hopper, whose next step sees
// it as removed.
void winScreen(LevelState& level) {
    eng::print("good ending! :D");
    const eng::Screen& screen = eng::rt().screen();
    const double halfW = screen.contentWidth() / 2, halfH = screen.contentHeight() / 2;

    auto brainPic = eng::display::newSheetImage(level.uiGroup, level.brainSheet, frameOf(level.brainSheet, "brain_victory"));
    brainPic->setScale(kVictoryScale, kVictoryScale);
    brainPic->setPosition(halfW, halfH);
    auto hopper = std::make_shared<Hopper>();
    hopper->level = &level;
    hopper->picture = brainPic;
    hopper->step();

    auto banner = eng::display::newSheetImage(level.uiGroup, level.grinderSheet, frameOf(level.grinderSheet, "Victory_Victory"));
    banner->setScale(kBannerScale, kBannerScale);
    banner->setPosition(halfW, 0.2 * screen.contentHeight());
    level.tweenFrom(banner, {{eng::Property::XScale, 0.5}, {eng::Property::YScale, 0.5}}, ease(1500, 0, "outElastic"));

    auto splash = eng::display::newImageRect(level.uiGroup, "art/menu/greenSplash.png", kSplashSize, kSplashSize);
    splash->setScale(kSplashScale, kSplashScale);
    splash->setPosition(halfW, halfH);
    playOnChannel(randomSound(sfx.brain.victory), audioChannels.brain);
    level.tweenFrom(splash, {{eng::Property::XScale, 1}, {eng::Property::YScale, 1}, {eng::Property::Rotation, 180}},
                    ease(1500, 0, "outElastic"));
    // The splash was added to the group after the brain and would cover it without this.
    brainPic->toFront();

    // The closure holds the three pictures by shared pointer, so they are valid when the timer
    // fires whatever else has dropped them.
    level.after(kGrinderDelayMs, [brainPic, banner, splash] {
        for (const eng::ObjectPtr& o : {eng::ObjectPtr(brainPic), eng::ObjectPtr(banner), eng::ObjectPtr(splash)}) {
            o->setVisible(false);
            o->removeSelf();
        }
    });
    LevelState* lp = &level;
    level.after(kGrinderDelayMs, [lp] { showMeatGrinder(*lp); });
}

// Covers the level with a black sheet that takes three seconds to fade in, and puts the dying
// brain, a spinning splash and the restart button over it. Nothing here leaves the screen by
// itself; the player's tap on the button does.
void lossScreen(LevelState& level) {
    eng::print("bad ending! D:");
    const eng::Screen& screen = eng::rt().screen();
    const double halfW = screen.contentWidth() / 2, halfH = screen.contentHeight() / 2;

    auto cover = eng::display::newRect(level.uiGroup, 0, 0, screen.contentWidth(), screen.contentHeight());
    cover->setAnchor(0, 0);
    cover->setFillColor(0, 0, 0, 1);
    level.tweenFrom(cover, {{eng::Property::Alpha, 0}}, ease(3000));

    auto circle = eng::display::newCircle(level.uiGroup, halfW, halfH, 0.66 * halfW);
    circle->setFillColor(eng::Color::bytes(62, 172, 40, 128));
    level.tweenFrom(circle, {{eng::Property::Alpha, 0}}, ease(3000));

    // Nine consecutive frames beginning at brain_death0001. The sprite is never played;
    // pulseReaction picks its frames by hand, one for each beat.
    const eng::SpriteSequence death = sequence("death", frameOf(level.brainDeathSheet, "brain_death0001"), 9);
    auto deathPic = eng::display::newSprite(level.uiGroup, level.brainDeathSheet, {death});
    deathPic->setScale(kVictoryScale, kVictoryScale);
    deathPic->setPosition(halfW, halfH);
    deathPic->setFrame(1);
    pulseReaction(level, deathPic, 0);

    auto retry = eng::display::newSheetImage(level.uiGroup, level.grinderSheet, frameOf(level.grinderSheet, "Victory_Next"));
    retry->setSize(kRetryW, kRetryH);
    retry->setPosition(halfW, 0.8 * screen.contentHeight());
    // The restart current now: the level's, or the pause overlay's if it opened.
    std::function<void()> restart = level.restartLevel;
    // The restart is copied into the handler, so later changes to level.restartLevel do not reach
    // this button. An empty function makes the tap do nothing.
    retry->addTapListener([restart](eng::TapEvent&) {
        if (restart) restart();
        return true;
    });

    auto splash = eng::display::newImageRect(level.uiGroup, "art/menu/greenSplash.png", kSplashSize, kSplashSize);
    splash->setFillColor(eng::Color::bytes(0, 0, 0, 128));
    splash->setScale(kSplashScale, kSplashScale);
    splash->setPosition(halfW, halfH);
    spinSplash(level, splash);

    playOnChannel(randomSound(sfx.brain.death), audioChannels.brain);
    level.tweenFrom(retry, {{eng::Property::Alpha, 0}}, ease(500, 0, "inQuad"));
    level.tweenFrom(retry, {{eng::Property::XScale, 0.5}, {eng::Property::YScale, 0.5}}, ease(500, 0, "outElastic"));
    // Raised last because the button and the splash were added after it.
    deathPic->toFront();
}

} // namespace

// Runs once per level: levelEnded turns later calls away, so a second death or kill cannot replace
// the ending already shown. The result is settled before anything is frozen. A level without a
// brain object counts as not dead, and then the zombie count or the cheat flag decides.
void endLevel(LevelState& level) {
    if (levelEnded) return;

    const bool brainDead = brain && brain->hp <= 0;
    // A dead brain loses whatever the count: with no zombie alive (a horde
    // level before its first release, the credits level) a death is no win.
    const bool won = !brainDead && (zombiesAlive == 0 || cheated);
    if (won) {
        // The score is the number of debris pieces left, and it is set on a win only.
        level.levelScore = static_cast<int>(debris.size());
        if (level.ui) level.ui->health.setIcon(kFaceVictory);
    } else {
        level.levelFailed = true;
    }
    levelEnded = true;
    // Wins and losses both count.
    savedData.levelsSinceRatePrompt += 1;
    freezeLevel(level);
    if (brain) {
        brain->setArrowVisibility(false);
        // The fade has to be cancelled before the alpha is set, or a fade still running would
        // write its own value over the 0.
        eng::rt().tweens().cancel(brain->arrow.fade);
        brain->arrow.image->setAlpha(0);
    }
    // The two channels spared are the ones the ending screens play on: the chomps on the zombies'
    // channel, the victory or death sound on the brain's.
    for (int ch = 2; ch <= 27; ++ch)
        if (ch != audioChannels.zombies && ch != audioChannels.brain) stopChannel(ch);
    for (const WorldActorPtr& a : worldActors)
        if (a) a->removeCollision();

    if (won && isCredits) {
        // The credits level has no progress entry: its own ending closes it.
        showCreditsThanks(level);
    } else if (won) {
        winScreen(level);
    } else {
        lossScreen(level);
    }
}

// Opens the score overlay from the current level record, so worldInfo must be set. A level without
// a score passes 0, and the hats parameter is left out entirely when the record unlocks none.
void showMeatGrinder(LevelState& level) {
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::ZoomInOutFade;
    o.time = 100;
    o.isModal = true;
    o.params = {{"world", worldInfo->worldNum},
                {"level", worldInfo->levelNum},
                {"score", level.levelScore.value_or(0)}};
    if (worldInfo->unlockHats) o.params["hats"] = *worldInfo->unlockHats;
    eng::rt().scenes().showOverlay("meatGrinder", o);
}

void defaultRestartLevel(LevelState& level) {
    // Stops the pulsing and the spinning splash from scheduling another round on a level that is
    // being left.
    level.endingClosed = true;
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    o.time = 0;
    // The level to start travels as parameters through the in-between scene; isCredits is added
    // only when it is true.
    o.params = {{"destination", "level"}, {"world", worldInfo->worldNum}, {"level", worldInfo->levelNum}};
    if (isCredits) o.params["isCredits"] = true;
    eng::rt().scenes().gotoScene("dummyScene", o);
    eng::rt().scenes().removeAll();
}

// The level is neither marked as ended nor frozen during this delay; showCreditsThanks does both
// when the timer fires.
void endCreditsLevel(LevelState& level) {
    LevelState* lp = &level;
    level.after(kCreditsThanksDelayMs, [lp] { showCreditsThanks(*lp); });
}

void showCreditsThanks(LevelState& level) {
    // Finished for good: the thanks' closing must not resume the level, which
    // would run on (hat powers, physics, a loss) under the black cover.
    levelEnded = true;
    // Needed for the path through endCreditsLevel, where nothing has been frozen yet. Coming from
    // endLevel, it repeats the freeze.
    freezeLevel(level);
    unlockHat(kCreditsHat);
    saveUserData();  // a game closed during the thanks keeps the hat
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::Fade;
    o.time = 200;
    o.isModal = true;
    eng::rt().scenes().showOverlay("creditsThanks", o);
}

// Counts the star at once, then animates it: the star grows at the object's place for 200 ms,
// waits 300 ms and flies to its slot while fading out. The real slot picture is refreshed
// separately after kStarRefreshMs.
void discoverStar(LevelState& level, WorldActor& actor) {
    starsDiscovered += 1;
    eng::print("discovered star");
    // The slot is chosen now, so two quick stars fly to two slots.
    const int slot = std::min(starsDiscovered, 3);
    // The display refresh is scheduled whatever happens to the picture, so a
    // star found on an object already removed still shows in its slot.
    LevelState* lp = &level;
    level.after(kStarRefreshMs, [lp] {
        if (lp->ui) lp->ui->stars.update();
    });

    const eng::ObjectPtr& obj = actor.displayObject;
    if (!obj || obj->removed()) {
        eng::print("discoverStar: ONE OF THE THINGS WAS NIL");
        return;
    }
    // The list gets ten entries, nine frames in order and then the first again, so the single spin
    // ends on the picture it began with.
    eng::SpriteSequence spin = sequence("spin", 1, 10, 300, 1);
    const int first = frameOf(level.starSpinSheet, "star0000");
    for (int i = 0; i < 9; ++i) spin.frames.push_back(first + i);
    spin.frames.push_back(first);
    auto star = eng::display::newSprite(level.uiGroup, level.starSpinSheet, {spin});
    // The object's position is in world coordinates and the star lives in the UI group, so the
    // camera offset is added: at x 500 with camera.x at -200 the star appears at 300.
    star->setPosition(obj->x() + camera.x, obj->y() + camera.y);
    star->setScale(0.5, 0.5);
    level.tween(star, {{eng::Property::XScale, 1}, {eng::Property::YScale, 1}},
                ease(200, 0, "inQuad", [lp, star, slot] {
                     star->play();
                     // The display is looked up again because it may have gone while the star was
                     // growing.
                     if (!lp->ui) return;
                     // Slots count from 1 and the array from 0. The index stays within 0 to 2, as
                     // the count was raised before slot was capped at 3.
                     const auto& target = lp->ui->stars.slot[slot - 1];
                     lp->tween(star, {{eng::Property::X, target->x()}, {eng::Property::Y, target->y()}, {eng::Property::Alpha, 0}},
                               ease(500, 300));
                 }));
    stopChannel(audioChannels.snow);
    // Each slot has its own sound, and a list too short for the slot plays none.
    if (static_cast<int>(sfx.menu.meatGrinder.stars.size()) >= slot) playOnChannel(sfx.menu.meatGrinder.stars[slot - 1], audioChannels.snow);
}

// The picture removes itself after 300 ms, so a caller that keeps the returned pointer must expect
// it to be removed by then. Toxic splatter is small, shrinks and is scattered up to 20 units each
// way; the others stay in place at a random angle. A kind not named here gets the brain splat.
eng::ImagePtr spawnSplatter(LevelState& level, double x, double y, const std::string& kind) {
    eng::Random& rnd = eng::rt().random();
    eng::ImagePtr pic;
    if (kind == "toxic") {
        pic = eng::display::newImageRect(level.worldGroup, "art/particles/part_acid.png", 39, 39);
        pic->setPosition(x + rnd.range(-20, 20), y + rnd.range(-20, 20));
        pic->setScale(0.5, 0.5);
        level.tween(pic, {{eng::Property::XScale, 0.25}, {eng::Property::YScale, 0.25}, {eng::Property::Alpha, 0}},
                    ease(300, 0, "linear", [pic] { pic->removeSelf(); }));
        return pic;
    }
    const char* path = kind == "saw"        ? "art/particles/part_saw.png"
                       : kind == "electric" ? "art/particles/part_electro.png"
                                            : "art/particles/brain_splat.png";
    const double size = (kind == "saw" || kind == "electric") ? 200 : 150;
    pic = eng::display::newImageRect(level.worldGroup, path, size, size);
    pic->setPosition(x, y);
    pic->setScale(0.5, 0.5);
    pic->setRotation(rnd.range(0, 360));
    level.tween(pic, {{eng::Property::Alpha, 0}}, ease(300, 0, "linear", [pic] { pic->removeSelf(); }));
    return pic;
}

} // namespace game
