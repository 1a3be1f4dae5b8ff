/*
 * Builds and runs a swipeable row of world panels over an animated sky, and opens a world's level
 * list, the credits or the Lab from it. create() lays everything out, and show() then starts the
 * frame listener and snaps to the world of the next level. From there the scroll listener feeds
 * snapToWorld(), which picks the focused panel and starts its pulse, while frame() scales the
 * panels that are not pulsing. The `focus_` number ties these together: it decides which panel
 * pulses and which accepts a tap. hide() and destroy() take the frame listener off again.
 */
#include "game/scenes/worldSelectMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/device/webPage.h"
#include "engine/scene/sceneManager.h"
#include "game/art/imageSheets.h"
#include "game/core/audio.h"
#include "game/core/calc.h"
#include "game/core/globals.h"
#include "game/core/settings.h"
#include "game/core/soundTable.h"

namespace game {

namespace {
constexpr double kBackdropW = 320, kBackdropH = 568;
constexpr double kStarW = 30, kStarH = 2;
// Units the star moves per frame, so its speed follows the frame rate.
constexpr double kStarStep = 30;
constexpr int kClouds = 5;
constexpr double kCloudW = 150, kCloudH = 40;
constexpr double kCarouselContentW = 1838, kCarouselContentH = 200;
constexpr double kPanelScale = 0.8;
constexpr double kPanelSpacingShare = 0.75;  ///< of panel 1's width, overlapped
constexpr double kPanelYShare = 0.7;
constexpr double kDotRadius = 3;
constexpr double kDotSpread = 0.3, kDotShift = 0.15;  ///< of screenW
constexpr double kDotDrop = 0.3;                      ///< panel heights below the panels
constexpr double kCentreScale = 1.3, kFarScale = 0.8;
// Length of half a pulse; a full round of toonTown() takes twice this, 1000 ms.
constexpr double kPulseMs = 500;
constexpr double kPanelFlashMs = 600;
constexpr double kFadeMs = 200;
constexpr double kEntrySnapMs = 200;
constexpr double kSocialGap = 1.3;  ///< button widths between the social buttons

/// Panel k's frame, in the carousel's order.
const char* panelFrame(int k) {
    // Panel numbers start at 1, so k must be 1 to 6; nothing here checks it.
    static const char* frames[] = {"WS-W1", "WS-W2", "WS-W3", "WS-W4", "WS-CS", "WS-W0"};
    return frames[k - 1];
}

// Non-owning pointer to the live carousel, set in create() and cleared in destroy(). The free
// functions at the end reach the scene through it and must handle null.
WorldSelectMenu* gCarousel = nullptr;

// A world counts as open when its first level is unlocked; a world with no progress entry counts
// as closed.
bool worldOpen(int world) {
    const LevelProgress* p = savedData.level(world, 1);
    return p && p->unlocked;
}

eng::SceneOptions sceneOptions(eng::SceneEffect effect, double ms, nlohmann::json params) {
    eng::SceneOptions o;
    o.effect = effect;
    o.time = ms;
    o.params = std::move(params);
    return o;
}
} // namespace

void WorldSelectMenu::create(eng::SceneEvent&) {
    gCarousel = this;
    const auto& group = view();
    layBackdrop();

    for (int k = 1; k <= kPanels; ++k) panels_[static_cast<size_t>(k - 1)].num = k;
    auto sheet = art::buildImageSheet("art.menu.worldSelect.worlds");
    // Panel 1's width at the first scale fixes the spacing of all six.
    const double w = [&] {
        // The sheet image is made just to be measured, then removed at once. The spacing has to be
        // known before the dots and the carousel are laid.
        auto probe = eng::display::newSheetImage(group, sheet, menuFrame(sheet, panelFrame(1)));
        const double width = probe->width() * kPanelScale;
        probe->removeSelf();
        return width;
    }();
    const double panelY = kPanelYShare * screenH - screenOY;
    for (int k = 1; k <= kPanels; ++k) {
        Panel& p = panels_[static_cast<size_t>(k - 1)];
        // Spreads the dots evenly around the centre: k = 1 lands at halfW - 0.15 * screenW, k = 6
        // at halfW + 0.15 * screenW. With screenW 320 neighbouring dots are 19.2 apart.
        const double dotX = halfW + (k - 1) / 5.0 * kDotSpread * screenW - kDotShift * screenW;
        p.dot = eng::display::newCircle(group, dotX, panelY + kDotDrop * w, kDotRadius);
        p.dot->setFillColor(1, 1, 1, 1);
    }

    carousel_ = eng::ScrollView::create(group, [&] {
        eng::ScrollViewOptions o;
        o.left = 0;
        o.top = screenOY;
        o.width = 320;
        o.height = 480;
        o.scrollWidth = kCarouselContentW;
        o.scrollHeight = kCarouselContentH;
        o.verticalScrollDisabled = true;
        o.friction = 0;
        // Passes the phase alone, so a finished drag leaves `gotoWorld` at its default.
        o.listener = [this](eng::ScrollEvent& e) { snapToWorld(e.phase); };
        return o;
    }());
    for (int k = 1; k <= kPanels; ++k) {
        Panel& p = panels_[static_cast<size_t>(k - 1)];
        // Positions are in carousel content space. With screenW 320 and w 200 the step is 320 -
        // 150 = 170, which puts panel 1 at 490 and panel 2 at 660. snapToWorld() and frame() both
        // measure from this x.
        p.x = screenW + (screenW - kPanelSpacingShare * w) * k;
        p.image = eng::display::newSheetImage(carousel_->content(), sheet, menuFrame(sheet, panelFrame(k)));
        // Anchored at the bottom centre, so scaling and pulsing grow the panel upwards from panelY
        // while its foot stays put.
        p.image->setAnchor(0.5, 1);
        p.image->setScale(kPanelScale, kPanelScale);
        p.image->setPosition(p.x, panelY);
        // The coming-soon panel can be scrolled to and focused, but gets no tap listener.
        if (k != kComingSoonPanel) p.image->addTapListener([this, k](eng::TapEvent&) { return tapPanel(k); });
        p.lock = eng::display::newImageRect(carousel_->content(), kLockImage, kLockW, kLockH);
        // Half the scaled height above the foot, which is the panel's middle at its starting
        // scale.
        p.lock->setPosition(p.x, panelY - p.image->height() * kPanelScale / 2);
    }

    auto header = makeHeader(group);
    readout.build(group, header->y());
    laySocial(header->y());
    labButton.build(group, "delayedTransitionWS", kWorldSelectScene);
    // Needs the images and locks of all panels, so it comes after the loop that makes them.
    updateWorldIcons();
}

void WorldSelectMenu::layBackdrop() {
    const auto& group = view();
    // Taking the larger ratio covers the visible area without distorting the picture. For a
    // visible 360 x 568 the ratios are 1.125 and 1; 1.125 is used and the height overflows to 639.
    bgScale_ = std::max((screenW - 2 * screenOX) / kBackdropW, (screenH - 2 * screenOY) / kBackdropH);
    auto sky = eng::display::newImageRect(group, "art/menu/worldSelect/WorldSelect.png", kBackdropW, kBackdropH);
    sky->setScale(bgScale_, bgScale_);
    sky->setPosition(halfW, halfH);
    star_ = eng::display::newImageRect(group, "art/menu/worldSelect/shootingStar.png", kStarW, kStarH);
    star_->setVisible(false);
    // An absolute time on the game clock, which frame() compares with the same clock; the first
    // star comes 0.5 to 5 seconds from now.
    nextShot_ = eng::rt().clock().millis() + eng::rt().random().range(500, 5000);
    auto mountains = eng::display::newImageRect(group, "art/menu/worldSelect/WS_Mountains.png", kBackdropW, kBackdropH);
    mountains->setScale(bgScale_, bgScale_);
    mountains->setPosition(halfW, halfH);
    layClouds();
}

void WorldSelectMenu::layClouds() {
    auto& rnd = eng::rt().random();
    for (int i = 0; i < kClouds; ++i) {
        auto cloud = eng::display::newImageRect(view(), "art/menu/worldSelect/Menu_Cloud.png", kCloudW, kCloudH);
        cloud->setBlendMode(eng::BlendMode::Screen);
        cloud->setPosition(rnd.range(static_cast<int>(screenOX), static_cast<int>(screenW - 2 * screenOX)),
                           rnd.range(static_cast<int>(screenOY), static_cast<int>(halfH + screenOY)));
        double sx = rnd.range(150, 250) * 0.01;
        const double sy = rnd.range(150, 250) * 0.01;
        // A negative x scale mirrors the cloud, which varies the single picture. breathe()
        // multiplies this base, so the sign survives its tweens.
        if (rnd.range(0, 1) == 1) sx = -sx;
        cloud->setScale(sx, sy);
        breathe(cloud, sx, sy, 1);
    }
}

// Runs without end by chaining: the tween of pulse 1 swells or shrinks the cloud and fades it, its
// completion starts pulse 2, which returns to the base, and so on. Each leg lasts 1600 to 2400 ms,
// so the clouds drift out of step.
void WorldSelectMenu::breathe(const eng::ImagePtr& cloud, double baseX, double baseY, int pulse) {
    auto& rnd = eng::rt().random();
    const double ms = 2000 + rnd.range(-400, 400);
    // The callback holds the cloud weakly, so the chain does not keep it alive and ends once it is
    // gone.
    std::weak_ptr<eng::Image> weak = cloud;
    auto next = [this, weak, baseX, baseY, pulse] {
        if (auto c = weak.lock()) breathe(c, baseX, baseY, pulse == 1 ? 2 : 1);
    };
    if (pulse == 1) {
        const double alpha = 0.5 + rnd.range(0, 40) * 0.01;
        const double mx = rnd.range(8, 12) * 0.1;
        const double my = rnd.range(8, 12) * 0.1;
        // Factors apply to the base scale and not to the current one, so the random changes never
        // add up. A base of -2.0 with a factor of 1.1 goes to -2.2, then back to -2.0.
        eng::rt().tweens().to(cloud, {{eng::Property::Alpha, alpha}, {eng::Property::XScale, baseX * mx},
                                      {eng::Property::YScale, baseY * my}}, {ms, 0, "linear", next});
    } else {
        eng::rt().tweens().to(cloud, {{eng::Property::Alpha, 1}, {eng::Property::XScale, baseX},
                                      {eng::Property::YScale, baseY}}, {ms, 0, "linear", next});
    }
}

void WorldSelectMenu::laySocial(double headerY) {
    auto sheet = art::buildImageSheet("art.menu.social");
    auto make = [&](const char* frame, const char* url) {
        auto b = eng::display::newSheetImage(view(), sheet, menuFrame(sheet, frame));
        // The address is copied into the listener, which outlives this call.
        b->addTapListener([u = std::string(url)](eng::TapEvent&) {
            eng::device::openWebPage(u);
            return true;
        });
        return b;
    };
    social_[0] = make("Social_Button_QM", kMakerSiteUrl);
    social_[1] = make("Social_Button_FB", kSocialPageUrl1);
    social_[2] = make("Social_Button_T", kSocialPageUrl2);
    const double qmX = 0.43 * halfW + screenOX;
    // The first button's width spaces all three: a width of 30 puts the outer two 39 to either
    // side of the middle one.
    const double gap = kSocialGap * social_[0]->width();
    social_[0]->setPosition(qmX, headerY);
    social_[1]->setPosition(qmX - gap, headerY);
    social_[2]->setPosition(qmX + gap, headerY);
}

// Uses the panel number as the world number. show() calls it again so that progress made since
// create() appears.
void WorldSelectMenu::updateWorldIcons() {
    for (int k = 1; k <= kPanels; ++k) {
        Panel& p = panels_[static_cast<size_t>(k - 1)];
        const bool open = worldOpen(k);
        p.image->setFillGray(open ? 1.0f : kGreyTint);
        p.lock->setVisible(!open);
    }
}

// Handles two phases and ignores the rest. "began" stops the pulses, which hands panel scaling
// back to frame() during the drag; "ended" settles on a panel. A `gotoWorld` within 1 to kPanels
// is taken as given, anything else means the panel nearest the centre.
void WorldSelectMenu::snapToWorld(const std::string& phase, int gotoWorld, double transitionTime) {
    if (phase == "began") {
        stopAllPulses();
        return;
    }
    if (phase != "ended") return;
    const double c = carousel_->contentPosition().x - halfW;
    if (gotoWorld >= 1 && gotoWorld <= kPanels) {
        focus_ = gotoWorld;
    } else {
        double best = 10000;
        for (const Panel& p : panels_) {
            // p.x + c is the panel's signed distance from the screen centre. With halfW 160 and
            // the content at -330, c is -490: panel 1 at x 490 gives 0, panel 2 at 660 gives 170.
            // On a tie the lower number wins.
            const double d = std::fabs(p.x + c);
            if (d < best) {
                best = d;
                focus_ = p.num;
            }
        }
    }
    // The content offset that centres the panel; for x 490 and halfW 160 it is -330.
    const double target = halfW - panels_[static_cast<size_t>(focus_ - 1)].x;
    carousel_->scrollToPosition(target, 0, transitionTime);
    eng::print("snapping to button " + std::to_string(focus_) + " (" + formatNumber(target) + ")");
    for (Panel& p : panels_) {
        const bool lit = p.num == focus_;
        p.dot->setScale(lit ? 1.5 : 1, lit ? 1.5 : 1);
        p.dot->setAlpha(lit ? 1 : 0.5);
    }
    // A panel already pulsing is left alone, since a second call would start a second chain of
    // tweens on the same image.
    if (!panels_[static_cast<size_t>(focus_ - 1)].isToonTowning) toonTown(focus_);
}

// One round of the pulse, tall then wide, which calls itself again when the second tween
// completes. Losing focus therefore ends the pulse at the end of a round, not in the middle.
void WorldSelectMenu::toonTown(int k) {
    if (k < 1 || k > kPanels) return;
    Panel& p = panels_[static_cast<size_t>(k - 1)];
    if (!p.image || p.image->removed() || k != focus_) {
        // Clearing the flag lets frame() scale this panel by distance again.
        p.isToonTowning = false;
        return;
    }
    p.isToonTowning = true;
    // The resting scale is saved only while no tween handle is held; saving it in later rounds
    // would record a stretched scale. stopAllPulses() clears the handles, so the next pulse saves
    // afresh.
    if (!p.toonTrans1) {
        p.hasToonSave = true;
        p.toonSaveX = p.image->xScale();
        p.toonSaveY = p.image->yScale();
    }
    auto& tw = eng::rt().tweens();
    p.toonTrans1 = tw.to(p.image, {{eng::Property::XScale, 1.25}, {eng::Property::YScale, 1.35}},
                         {kPulseMs, 0, "outQuad", {}});
    // The delay equals the first tween's length, so the two play one after the other.
    p.toonTrans2 = tw.to(p.image, {{eng::Property::XScale, 1.35}, {eng::Property::YScale, 1.25}},
                         {kPulseMs, kPulseMs, "inQuad", [this, k] { toonTown(k); }});
}

void WorldSelectMenu::stopAllPulses() {
    auto& tw = eng::rt().tweens();
    for (Panel& p : panels_) {
        p.isToonTowning = false;
        tw.cancel(p.toonTrans1);
        tw.cancel(p.toonTrans2);
        p.toonTrans1 = {};
        p.toonTrans2 = {};
        // A cancelled tween leaves the image at a partly stretched scale, so the saved one is put
        // back.
        if (p.hasToonSave && p.image) p.image->setScale(p.toonSaveX, p.toonSaveY);
        p.hasToonSave = false;
    }
}

void WorldSelectMenu::frame() {
    // Distance scaling; a pulsing panel keeps its pulse's scale.
    const double c = carousel_->contentPosition().x - halfW;
    for (Panel& p : panels_) {
        if (p.isToonTowning) continue;
        // The scale falls with distance from the centre: with halfW 160, a panel 0 away gets 1.3,
        // one 80 away gets 0.8, and those further out stay at 0.8.
        const double s = calc::clamp(kCentreScale - std::fabs(p.x + c) / halfW, kFarScale, kCentreScale);
        p.image->setScale(s, s);
    }

    auto& rnd = eng::rt().random();
    const double now = eng::rt().clock().millis();
    if (!isShooting_ && now > nextShot_) {
        eng::print("shooting star!");
        isShooting_ = true;
        destX_ = rnd.range(static_cast<int>(screenOX), static_cast<int>(screenW - 2 * screenOX));
        destY_ = halfH;
        // Starts above the top edge, up to half a screen width beyond either side, so the angle of
        // flight varies.
        star_->setPosition(rnd.range(static_cast<int>(-0.5 * screenW), static_cast<int>(1.5 * screenW)),
                           screenOY - 0.2 * screenH);
        // atan2 gives radians, while the rotation is set in degrees along the line of flight.
        star_->setRotation(std::atan2(destY_ - star_->y(), destX_ - star_->x()) * 180.0 / M_PI);
        star_->setVisible(true);
    }
    if (!isShooting_) return;
    // A new random tint and alpha each frame makes the star flicker.
    star_->setFillColor(eng::Color::bytes(255 - rnd.range(0, 75), 255 - rnd.range(0, 75), 255 - rnd.range(0, 75),
                                          255 - rnd.range(0, 100)));
    if (star_->y() < halfH) {
        const double dx = destX_ - star_->x(), dy = destY_ - star_->y();
        const double len = std::hypot(dx, dy);
        // Moves a fixed step along the unit vector to the target: with dx 300 and dy 400 the
        // length is 500 and the step is 18 by 24. The last step may pass the target, so the flight
        // ends on y reaching halfH and not on an exact hit.
        if (len > 0) star_->setPosition(star_->x() + dx / len * kStarStep, star_->y() + dy / len * kStarStep);
    } else {
        isShooting_ = false;
        star_->setVisible(false);
        nextShot_ = now + rnd.range(500, 10000);
    }
}

bool WorldSelectMenu::tapPanel(int k) {
    // Side panels swallow the tap: true is returned, but no scene opens. Scrolling is what changes
    // the focus.
    if (k != focus_) {
        eng::print("stop trying to break the menu!");
        return true;
    }
    eng::print("selected focused button");
    eng::audio::PlayOptions ui;
    ui.channel = audioChannels.ui;
    gameMixer().stop(audioChannels.ui);
    auto& scenes = eng::rt().scenes();
    if (k == kCreditsPanel) {
        playSound(sfx.breaking.glass.empty() ? nullptr : sfx.breaking.glass[0], false, ui);
        scenes.gotoScene("level", sceneOptions(eng::SceneEffect::ZoomInOutFade, kFadeMs,
                                               {{"world", 1}, {"level", 0}, {"isCredits", true}}));
        return true;
    }
    const auto& sounds = sfx.menu.worldSelect.enterWorld;
    // A panel number beyond the end of the sound list passes null instead of indexing past it.
    playSound(static_cast<size_t>(k) <= sounds.size() ? sounds[static_cast<size_t>(k - 1)] : nullptr, false, ui);
    if (worldOpen(k)) {
        auto img = panels_[static_cast<size_t>(k - 1)].image;
        img->setFillGray(kGreyTint);
        // The world is checked again when the timer fires, and the lambda holds its own reference
        // to the image. The flash depends on the world being open; the scene change below does
        // not.
        eng::rt().timers().performWithDelay(kPanelFlashMs, [img, k] {
            if (worldOpen(k)) img->setFillGray(1);
        }, 1, img);
    }
    scenes.gotoScene("levelSelectMenu", sceneOptions(eng::SceneEffect::ZoomInOutFade, kFadeMs, {{"world", k}}));
    return true;
}

// Announces the first hat in the list and leaves the list unchanged. overlayEnded() calls it again
// after each overlay, so several hats are shown one at a time until the list is empty.
void WorldSelectMenu::announceHat() {
    if (recentlyUnlocked.hats.empty()) return;
    eng::print("worldSelect: found a recently unlocked hat, opening notification");
    auto o = sceneOptions(eng::SceneEffect::ZoomOutInFade, 200,
                          {{"messageType", "unlockedHat"}, {"unlockedHat", recentlyUnlocked.hats.front()}});
    o.isModal = true;
    eng::rt().scenes().showOverlay("notification", o);
}

void WorldSelectMenu::show(eng::SceneEvent& event) {
    if (event.phase != eng::ScenePhase::Did) return;
    updateWorldIcons();
    eng::rt().scenes().removeAll();
    // A nonzero handle means the listener is already attached; adding another would run frame()
    // twice per frame and double the star's speed.
    if (!frameListener_) frameListener_ = eng::rt().addFrameListener([this] { frame(); });
    const int w = savedData.nextLevel.world;
    // Borrows the "ended" phase to run the normal snap, with the next level's world as target, or
    // world 1 when the saved number is out of range.
    snapToWorld("ended", w >= 1 && w <= kPanels ? w : 1, kEntrySnapMs);
    playMusic(musicTracks::track01);
    readout.refresh();
    announceHat();
}

void WorldSelectMenu::hide(eng::SceneEvent& event) {
    if (event.phase != eng::ScenePhase::Will) return;
    if (frameListener_) eng::rt().removeFrameListener(frameListener_);
    frameListener_ = 0;
    // Leaves the panels at their resting scale; the snap in show() starts the pulse again.
    stopAllPulses();
}

void WorldSelectMenu::overlayEnded(eng::SceneEvent&) {
    // The closed overlay is still being taken down: the next notice opens on
    // the next frame, as a fresh overlay.
    eng::rt().timers().performWithDelay(1, [this] { announceHat(); }, 1, view());
    readout.refresh();
}

void WorldSelectMenu::destroy(eng::SceneEvent&) {
    // Covers a scene destroyed with its listener still attached; after hide() the handle is 0 and
    // nothing is removed.
    if (frameListener_) eng::rt().removeFrameListener(frameListener_);
    frameListener_ = 0;
    labButton.cancelTimers();
    // Cleared only if it still points here, so a carousel created before this one was destroyed
    // keeps its place.
    if (gCarousel == this) gCarousel = nullptr;
}

// False when no carousel exists, otherwise the result of the readout's refresh.
bool ws_updateMulchReadout() { return gCarousel ? gCarousel->readout.refresh() : false; }

void delayedTransitionWS() {
    if (!gCarousel) {
        eng::print("delayedTransitionWS: the world carousel is gone");
        return;
    }
    // `from` names this scene so that the Lab's Back button returns here.
    gCarousel->labButton.finishOpening({{"from", kWorldSelectScene}});
}

void registerWorldSelectMenu() {
    eng::rt().scenes().registerScene(kWorldSelectScene, [] { return std::make_shared<WorldSelectMenu>(); });
    // The name must match the one create() gives to labButton, since the transition is looked up
    // by that string.
    setStartTransition("delayedTransitionWS", [] { delayedTransitionWS(); });
}

} // namespace game
