/*
 * Builds and runs the bar at the top of a level: health with its face and damage cloud, the zombie
 * counter, the stars, the pause button and the dock behind them. The constructor creates most of
 * the display objects, and init() adds the face and the pause button and places everything
 * relative to the dock. After that the level pushes new values through the update methods, which
 * read shared globals such as brain and starsDiscovered. detach() lets go of the tap listener and
 * the face timer, both of which hold a pointer to the Hud.
 */
#include "game/core/hud.h"

#include <algorithm>
#include <cmath>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/input/touch.h"
#include "game/core/brain.h"
#include "game/core/levelScene.h"

namespace game {

namespace {
constexpr double kDockW = 360, kDockH = 50;
constexpr double kLabelSize = 16;
constexpr double kBarPopScale = 1.2;
constexpr double kPopMs = 200;
constexpr double kPauseScale = 1.2;
constexpr double kStarSpacing = 1.1;

// Without a sheet the answer is frame 0, so the constructor does not dereference null here.
int frameOf(const eng::SheetPtr& sheet, const char* name) { return sheet ? sheet->frameIndex(name) : 0; }

eng::TextPtr newLabel(const eng::GroupPtr& parent) {
    eng::TextOptions o;
    // The dots stand until an update() writes a number. init() does that for the counter but not
    // for health, whose label waits for the first health.update().
    o.text = "...";
    o.font = "DejaVuSans-Bold";
    o.size = kLabelSize;
    o.align = eng::TextAlign::Center;
    return eng::display::newText(parent, o);
}

/// Whole-number text of a count or health figure (a half goes up).
std::string roundedText(double v) { return std::to_string(static_cast<long long>(std::floor(v + 0.5))); }
} // namespace

Hud::Hud(LevelState& level) : level_(level) {
    // The parts reach the level, the dock and each other through this pointer. It names this very
    // object, so a copied or moved Hud would hold parts that still point at the old one.
    health.hud = this;
    pause.hud = this;
    stars.hud = this;
    const eng::SheetPtr& sheet = level.hudSheet;
    health.background = eng::display::newSheetImage(level.uiGroup, sheet, frameOf(sheet, "HUD_Health_Bar"));
    health.label = newLabel(level.uiGroup);
    health.cloud = eng::display::newSheetImage(level.uiGroup, sheet, frameOf(sheet, "damage"));
    hordeCounter.background = eng::display::newSheetImage(level.uiGroup, sheet, frameOf(sheet, "HUD_Health_Bar"));
    hordeCounter.label = newLabel(level.uiGroup);
    hordeCounter.icon = eng::display::newSheetImage(level.uiGroup, sheet, frameOf(sheet, "HUD_Zombie_Icon"));
    for (int i = 0; i < 3; ++i) {
        stars.slot[i] = eng::display::newSheetImage(level.uiGroup, sheet, frameOf(sheet, "HUD_StarSlot"));
        stars.star[i] = eng::display::newSheetImage(level.uiGroup, sheet, frameOf(sheet, "HUD_Star"));
    }
    dock.image = eng::display::newImageRect(level.uiGroup, "art/hud/HUD_dock.png", kDockW, kDockH);
}

Hud::~Hud() { detach(); }

// Runs from the destructor and may also be called earlier: the zeroed pauseTap_ makes a second
// call skip the removal. The runtime is checked because the Hud may be destroyed after it is gone.
void Hud::detach() {
    if (pause.button && pauseTap_) pause.button->removeListener(pauseTap_);
    pauseTap_ = 0;
    // The timer's callback captures the Hud, so it must not be left to fire after the Hud's end.
    if (eng::hasRuntime()) eng::rt().timers().cancel(health.iconTimer);
}

// --- health -------------------------------------------------------------------------

void Hud::Health::fixLabel() { label->setPosition(background->x() + 3, background->y()); }

void Hud::Health::move(double nx, double ny) {
    x = nx;
    y = ny;
    background->setPosition(x, y);
    const auto& d = hud->dock.image;
    // The cloud hangs on the lower edge of the dock, not on the bar, so the dock must be in place
    // before health is moved.
    cloud->setPosition(d->x(), d->y() + d->height() / 2);
    // The face does not exist until init() creates it, so an earlier move places only the other
    // pieces.
    if (icon) icon->setPosition(x - 0.45 * background->width(), y);
    fixLabel();
}

void Hud::Health::update(double hp) {
    LevelState& level = hud->level_;
    const double shown = std::min(hp, kHealthLabelCap);
    // The cap is written back to the brain, so it limits the real health and not just the number
    // shown.
    if (brain) brain->hp = std::min(brain->hp, kHealthLabelCap);
    label->setText(roundedText(shown));
    fixLabel();

    const double hpMax = brain ? brain->hpMax : kBrainStartHealth;
    // The tween starts at the enlarged size and ends at the size the bar has now, so the scale
    // must be 1 before it begins. Otherwise an update in the middle of a pop would leave the bar
    // too large.
    background->setScale(1, 1);
    if (shown < hpMax)
        level.tweenFrom(background, {{eng::Property::XScale, kBarPopScale}, {eng::Property::YScale, kBarPopScale}}, ease(kPopMs));

    // A fade still running from an earlier update would go on changing the cloud and override the
    // values set below.
    eng::rt().tweens().cancelAll(cloud.get());
    // Both limits are strict. With a maximum of 100, health 19 shows the dying face, 20 to 49 the
    // hurt one, and 50 or more the normal one.
    if (shown < 0.2 * hpMax) {
        setIcon(kFaceDying);
        // The values set here are where the cloud comes to rest; the tween below starts it denser
        // and in another shape, so each update gives a short pulse before it settles at 0.6.
        cloud->setAlpha(0.6);
        cloud->setScale(3.75, 2.5);
        level.tweenFrom(cloud, {{eng::Property::Alpha, 0.9}, {eng::Property::XScale, 3}, {eng::Property::YScale, 3}}, ease(kPopMs));
    } else if (shown < 0.5 * hpMax) {
        setIcon(kFaceHurt);
        cloud->setAlpha(0.3);
        cloud->setScale(3, 2);
        level.tweenFrom(cloud, {{eng::Property::Alpha, 0.6}, {eng::Property::XScale, 3.75}, {eng::Property::YScale, 2.5}}, ease(kPopMs));
    } else {
        setIcon(kFaceNormal);
        // In good health the cloud shows faintly at 0.3 and fades to 0, so nothing of it remains
        // after the pulse.
        cloud->setAlpha(0.3);
        cloud->setScale(3, 2);
        level.tween(cloud, {{eng::Property::Alpha, 0}}, ease(kPopMs));
    }
}

void Hud::Health::setVisibility(bool visible) {
    background->setVisible(visible);
    label->setVisible(visible);
    if (icon) icon->setVisible(visible);
    cloud->setVisible(false);
}

bool Hud::Health::setIcon(int frame, double revertMs) {
    // A frame out of range is refused before the timer is cancelled, so a pending return to the
    // earlier face stays in force. True means only that the number was in range, even when there
    // is no icon yet.
    if (frame < 1 || frame > 5) return false;
    eng::rt().timers().cancel(iconTimer);
    iconTimer = {};
    if (!icon) {
        eng::print("ui.health.setIcon: the icon does not exist yet, cannot set it");
    } else {
        lastFrame = icon->frame();
        icon->setFrame(frame);
    }
    if (revertMs > 0) {
        // The frame is copied so that later calls changing lastFrame cannot alter this return.
        // With face 2 showing, setIcon(5, 400) shows 5 and goes back to 2 after 400 ms.
        const int back = lastFrame;
        iconTimer = hud->level_.after(revertMs, [this, back] {
            if (icon) icon->setFrame(back);
        });
    }
    return true;
}

int Hud::Health::iconFrame() const { return icon ? icon->frame() : 0; }

// --- pause button ----------------------------------------------------------------------

void Hud::Pause::move(double x, double y) { button->setPosition(x, y); }

void Hud::Pause::setVisibility(bool visible) {
    button->setVisible(visible);
    button->setAlpha(visible ? 1 : 0);
}

void Hud::Pause::reset() {
    setVisibility(true);
    // The pop animation may still be playing; it is stopped before the rewind, or it would run on
    // from frame 1.
    button->pause();
    button->setFrame(1);
}

// --- zombie counter -----------------------------------------------------------------------

void Hud::HordeCounter::fixLabel() { label->setPosition(x + 3, y); }

void Hud::HordeCounter::move(double nx, double ny) {
    // The stored position is what fixLabel reads, here and after each change of text, so it must
    // be set first.
    x = nx;
    y = ny;
    background->setPosition(x, y);
    // The icon is centred on the bar's left end, one point higher.
    icon->setPosition(x - background->width() / 2, y - 1);
    fixLabel();
}

void Hud::HordeCounter::setVisibility(bool visible) {
    background->setVisible(visible);
    label->setVisible(visible);
    icon->setVisible(visible);
}

void Hud::HordeCounter::update(int n) {
    label->setText(std::to_string(n));
    // The label is placed again because its text, and so its width, may have changed.
    fixLabel();
}

// --- stars -----------------------------------------------------------------------------------

void Hud::Stars::move(double x, double y) {
    // The middle slot sits on x and the outer ones 1.1 scaled widths away: a slot 20 wide at scale
    // 1 puts them 22 to each side.
    slot[1]->setPosition(x, y);
    slot[0]->setPosition(x - kStarSpacing * slot[0]->width() * slot[0]->xScale(), y);
    slot[2]->setPosition(x + kStarSpacing * slot[2]->width() * slot[2]->xScale(), y);
    // The stars copy their slots' positions, so this comes after all three slots are placed.
    for (int i = 0; i < 3; ++i) star[i]->setPosition(slot[i]->x(), slot[i]->y());
}

void Hud::Stars::setVisibility(bool visible) {
    for (int i = 0; i < 3; ++i) {
        slot[i]->setVisible(visible);
        star[i]->setVisible(visible);
    }
}

void Hud::Stars::update() {
    const int found = starsDiscovered;
    // Stars fill from the left: with 2 found, the first two are opaque and the third is clear.
    // Using alpha keeps the count apart from setVisibility, which can hide and show the row
    // without losing it.
    for (int i = 0; i < 3; ++i) star[i]->setAlpha(i < found ? 1 : 0);
}

void Hud::Dock::setVisibility(bool visible) { image->setVisible(visible); }

// --- layout ------------------------------------------------------------------------------------

void Hud::init() {
    const eng::SheetPtr& sheet = level_.hudSheet;

    // 1. Dock on the top edge of the screen (screenOY is 0 or negative).
    dock.image->setPosition(halfW, kDockH / 2 + screenOY);
    // The other pieces take their height from this value, so they follow the dock into the
    // letterbox margin: with screenOY at -20 it is 25 - 20 = 5.
    const double dockY = dock.image->y();

    // 2-4. Health bar with its face.
    health.icon = eng::display::newSprite(level_.uiGroup, sheet, {sequence("icons", 1, 5)});
    // Comes after the sprite is created, so that the face is placed along with the bar. With halfW
    // at 160 the bar's centre is at x = 128, 5 points above the dock's.
    health.move(0.8 * halfW, dockY - 0.1 * kDockH);
    health.icon->setSequence("icons");
    health.icon->setFrame(1);
    health.setIcon(kFaceNormal);

    // 5. The cloud, red and hidden.
    health.cloud->setScale(2, 2);
    health.cloud->setFillColor(1, 0, 0, 1);
    health.cloud->setAlpha(0);

    // 6. Pause button.
    const eng::SpriteSequence pop = sequence("pop", frameOf(sheet, "HUD_Pause_Button0001"), 5, 250, 1);
    pause.button = eng::display::newSprite(level_.uiGroup, sheet, {pop});
    pause.button->setSequence("pop");
    pause.button->setScale(kPauseScale, kPauseScale);
    pause.move(screenW - 0.9 * pause.button->width(), dockY - 0.07 * kDockH);
    // onPausePressed is looked up at each tap, so it may be set or replaced after init(). The
    // returned id is kept because detach() needs it to remove the listener.
    pauseTap_ = pause.button->addTapListener([this](eng::TapEvent&) {
        if (onPausePressed) onPausePressed();
        return true;
    });
    eng::rt().input().bindKey(eng::Key::Escape, pause.button);

    // 7-8. Counter and stars.
    hordeCounter.move(0.3 * halfW, dockY - 0.1 * kDockH);
    // The counter and the stars take their first values from globals, so zombiesAlive and
    // starsDiscovered must be set before init() is called.
    hordeCounter.update(zombiesAlive);
    stars.move(1.35 * halfW, dockY - 0.115 * kDockH);
    stars.update();

    // 9. The credits level shows no health and no counter.
    if (isCredits) {
        // This comes last because the steps above need the pieces in place; the stars, the dock
        // and the pause button stay visible.
        health.setVisibility(false);
        hordeCounter.setVisibility(false);
    }
}

void Hud::insertInto(const eng::GroupPtr& group) {
    // The order matters where later children are drawn on top: the cloud goes behind the dock,
    // each label follows its background and each star its slot. The face and the pause button are
    // null before init() and are then passed over.
    for (const eng::ObjectPtr& o : std::initializer_list<eng::ObjectPtr>{
             health.cloud, dock.image, health.background, health.icon, health.label, pause.button,
             hordeCounter.background, hordeCounter.icon, hordeCounter.label, stars.slot[0], stars.star[0],
             stars.slot[1], stars.star[1], stars.slot[2], stars.star[2]})
        if (o) group->insert(o);
}

} // namespace game
