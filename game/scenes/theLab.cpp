/*
 * Loads the Lab's sheets over several frames, builds its screen in one go, then calls the opener's
 * start transition, so the slide-in begins with everything in place. A loading listener drives
 * this from create and removes itself; a second listener, running only while the Lab is shown,
 * turns the fade amounts set by tweens into colours. The functions at the end let other code buy
 * and equip by id: they go through the one live instance in gLab and refuse until its screen is
 * built.
 */
#include "game/scenes/theLab.h"

#include "engine/core/runtime.h"
#include "engine/input/touch.h"
#include "engine/scene/sceneManager.h"
#include "engine/time/tweens.h"
#include "game/art/imageSheets.h"
#include "game/catalogues/bonusDB.h"
#include "game/catalogues/hatDB.h"
#include "game/core/audio.h"
#include "game/core/gameClock.h"
#include "game/core/globals.h"
#include "game/core/soundTable.h"
#include "game/scenes/notification.h"

namespace game {

namespace {
/// Loaded one a frame, in this order.
constexpr const char* kSheetModules[TheLab::kSheets] = {
    "art.menu.theLab.theLab", "art.menu.theLab.theLab_hatGun", "art.brain.brain", "art.hats.hats",
    "art.bonuses.bonuses"};
// The 320 by 568 picture grows to 736 by about 1306 points.
constexpr double kBackgroundScale = 2.3;
constexpr double kGunSpread = 100;
constexpr double kZapSize = 200, kZapScale = 0.75;
constexpr double kFirstIdleMs = 2000;
constexpr double kIdleEveryMs = 10000;
constexpr double kIdleCycleMs = 2002;
// Spread evenly, the seven idle frames last 286 ms each. The squishes start 20 ms before the
// second, fourth and sixth frames, which begin at 286, 858 and 1430 ms. A new cycle length needs
// new times here.
constexpr double kSquishAt[3] = {266, 838, 1410};
/// How far a squish narrows and stretches the brain preview's scale.
constexpr double kSquishDepth = 0.1;
constexpr double kTabSlideMs = 500;
constexpr double kZapFadeMs = 500;
constexpr double kFillFadeMs = 400;
constexpr double kBackSlideMs = 200;

// Does not own the scene: create sets it, and destroy clears it if it still points at the same
// Lab.
TheLab* gLab = nullptr;

eng::audio::PlayOptions onUi() {
    eng::audio::PlayOptions o;
    o.channel = audioChannels.ui;
    return o;
}

// Gives null both without a Lab and while one is still loading, since rows and previews do not
// exist yet. The name passed in serves only the log.
TheLab* builtLab(const char* what) {
    if (!gLab || !gLab->screenBuilt()) {
        eng::print(std::string(what) + ": the lab is not built");
        return nullptr;
    }
    return gLab;
}
} // namespace

// Set from the start of create, so the result may be a Lab that is still loading; screenBuilt
// tells the two apart.
TheLab* currentLab() { return gLab; }

void TheLab::create(eng::SceneEvent& event) {
    gLab = this;
    eng::print("lab menu is live");
    const auto& p = event.params;
    // Each parameter is taken only if present and of the right type; otherwise the member keeps
    // its value.
    if (p.contains("from") && p["from"].is_string()) returnScene_ = p["from"].get<std::string>();
    if (p.contains("world") && p["world"].is_number_integer()) previousWorld_ = p["world"].get<int>();
    if (p.contains("startTransition") && p["startTransition"].is_string())
        startTransition_ = p["startTransition"].get<std::string>();
    eng::print(startTransition_.empty() ? "theLab: no startTransition given" : "theLab: startTransition given");
    // One step a frame: with five sheets, calls 1 to 5 load, call 6 builds the screen, and call 7
    // finds nothing left and removes the listener.
    loader_ = eng::rt().addFrameListener([this] {
        if (loadStep()) return;
        if (!built_) {
            asyncInitScene();
            return;
        }
        eng::print("theLab: done async loading");
        eng::rt().removeFrameListener(loader_);
        loader_ = 0;
    });
}

// True means this frame was spent on a sheet. The counter moves on even if a sheet was already
// there, so loading comes to an end in any case.
bool TheLab::loadStep() {
    if (sheetsLoaded_ >= kSheets) return false;
    if (sheetsLoaded_ == 0) eng::print("theLab: asyncLoadImageSheets starting");
    auto& slot = sheets_[static_cast<size_t>(sheetsLoaded_)];
    if (!slot) slot = art::buildImageSheet(kSheetModules[sheetsLoaded_]);
    if (++sheetsLoaded_ == kSheets) eng::print("theLab: asyncLoadImageSheets is done");
    return true;
}

// Needs all the sheets loaded. Order matters throughout: sizes are measured before the lists are
// placed, later objects lie over earlier ones, and built_ is set before the opener hears of it.
void TheLab::asyncInitScene() {
    eng::print("theLab: asyncInitScene starting");
    gameClock.init();
    const auto& group = view();
    const eng::SheetPtr& lab = sheets_[0];
    const double visibleW = screenW - 2 * screenOX;

    auto background = eng::display::newImageRect(group, "art/menu/theLab/Lab_Background.png", 320, 568);
    background->setScale(kBackgroundScale, kBackgroundScale);
    background->setPosition(halfW, halfH);

    // Geometry first: the tabs under the header, the stage at the bottom.
    const double headerY = screenOY + kHeaderH / 2;
    // The tabs are made without a parent because their height is needed now, while they should
    // join the screen last, on top of the button bar. The stage is measured the same way.
    auto hatTab = eng::display::newSprite(nullptr, lab, {{"hats", 1, 1, {menuFrame(lab, "Lab_Hat_Button"), menuFrame(lab, "Lab_Hat_Push")}, 0, 0}});
    auto bonusTab = eng::display::newSprite(nullptr, lab, {{"bonuses", 1, 1, {menuFrame(lab, "Lab_Bonuses_Button"), menuFrame(lab, "Lab_Bonuses_Push")}, 0, 0}});
    const double tabH = hatTab->height();
    const double tabY = screenOY + kHeaderH + tabH / 2;
    const double tabsBottom = tabY + tabH / 2;
    auto stage = eng::display::newSheetImage(nullptr, lab, menuFrame(lab, "brain_Stage"));
    const double stageY = screenH - screenOY - stage->height() / 2;
    const double stageTop = stageY - stage->height() / 2;

    eng::print("#hatDB.hats: " + std::to_string(hatDB.size()));
    eng::print("#bonusDB.bonuses: " + std::to_string(bonusDB.size()));
    auto makeView = [&](double left, size_t rows) {
        eng::ScrollViewOptions o;
        o.left = left;
        o.top = tabsBottom;
        o.width = 0.98 * visibleW;
        o.height = stageTop - tabsBottom;
        o.scrollWidth = visibleW;
        // One extra point per row separates the rows.
        o.scrollHeight = static_cast<double>(rows) * (cellH_ + 1);
        o.friction = 0.9;
        o.horizontalScrollDisabled = true;
        return eng::ScrollView::create(group, o);
    };
    hatView_ = makeView(screenOX, static_cast<size_t>(hatDB.size()));
    // One visible width to the right, just off the screen; selectTab sends it back to the same
    // place, as screenOX + visibleW equals screenW - screenOX.
    bonusView_ = makeView(screenOX + visibleW, static_cast<size_t>(bonusDB.size()));
    // Each call goes beneath the one before, so the background ends lowest, then the hat view,
    // then the bonus view.
    bonusView_->toBack();
    hatView_->toBack();
    background->toBack();
    buildList(false);
    buildList(true);

    auto stageBar = eng::display::newRect(group, halfW, stageY, visibleW, stage->height());
    stageBar->setFillGray(0.08f);
    stageBar->addTapListener([](eng::TapEvent&) { return true; });  // no tap on the stage reaches a row
    group->insert(stage);
    stage->setPosition(halfW, stageY);

    // Brain and hat get a group of their own, so swapHatPreview can put a new hat just above the
    // brain without disturbing the guns or the header.
    previewLayer_ = eng::display::newGroup(group);
    brainPreview_ = eng::display::newSprite(previewLayer_, sheets_[2], {{"idle", 1, 1, {7, 4, 1, 4, 2, 4, 7}, kIdleCycleMs, 1}});
    brainPreview_->setPosition(halfW, stageY);
    brainPreview_->setRotation(kMenuUprightTurn);
    brainPreview_->setScale(kDefaultScale, kDefaultScale);
    brainFill_ = 0;
    animTimer_ = eng::rt().timers().performWithDelay(kFirstIdleMs, [this] { brainIdleAnim(); }, 1, brainPreview_);

    const HatRecord* worn = hatDB.get(savedData.hatEquipped);
    if (worn && worn->sprite != 0) eng::print("starting with " + worn->name + " (" + std::to_string(worn->id) + ")");
    // Without a known hat a hidden one-point rectangle stands in, so zap and the swap code always
    // have an object to work on.
    hatPreview_ = worn ? makeHatImage(*worn) : eng::display::newRect(previewLayer_, 0, 0, 1, 1);
    if (!worn) hatPreview_->setVisible(false);
    hatFill_ = 0;
    if (worn) updateHatPreview(*worn);

    // The charge loops until told otherwise; the zap is a single frame, played once, and the end
    // of the zap's fade puts the charge back.
    eng::SpriteSequence charge{"charge", 1, 1, {2, 3, 4, 3}, 500, 0};
    eng::SpriteSequence zapSeq{"zap", 5, 1, {}, 0, 1};
    for (int i = 0; i < 2; ++i) {
        auto gun = eng::display::newSprite(group, sheets_[1], {charge, zapSeq});
        gun->setPosition(halfW + (i == 0 ? -kGunSpread : kGunSpread), stageY);
        // Mirrored, so the two guns face each other across the brain.
        if (i == 1) gun->setXScale(-1);
        gun->play();
        guns_[static_cast<size_t>(i)] = gun;
    }
    electricZap_ = eng::display::newImageRect(group, "art/particles/part_electro.png", kZapSize, kZapSize);
    electricZap_->setScale(kZapScale, kZapScale);
    electricZap_->setPosition(brainPreview_->x(), brainPreview_->y());
    electricZap_->setAlpha(0);

    auto strip = eng::display::newRect(group, halfW, headerY, visibleW, kHeaderH);
    strip->setFillColor(0.1f, 0.12f, 0.1f);
    auto bar = eng::display::newSheetImage(group, lab, menuFrame(lab, "ButtonBar"));
    bar->setPosition(halfW, tabY);
    auto header = makeHeader(group);
    auto icon = eng::display::newSheetImage(group, lab, menuFrame(lab, "Lab_Header_Icon"));
    icon->setPosition(header->x(), header->y());
    readout.build(group, headerY);
    backButton_ = eng::display::newSheetImage(group, lab, menuFrame(lab, "Lab_Back_Button"));
    backButton_->setPosition(0.6 * backButton_->width() + screenOX, headerY);
    backButton_->addTapListener([this](eng::TapEvent&) {
        gotoPreviousScene();
        return true;
    });
    eng::rt().input().bindKey(eng::Key::Escape, backButton_);
    tabButtons_ = {hatTab, bonusTab};
    for (int t = 0; t < 2; ++t) {
        auto& tabSprite = tabButtons_[static_cast<size_t>(t)];
        group->insert(tabSprite);
        tabSprite->setPosition(halfW + (t == 0 ? -0.5 : 0.5) * tabSprite->width(), tabY);
        // Frame 2 is the pushed look. Hats start pushed because their view is the one on screen.
        tabSprite->setFrame(t == 0 ? 2 : 1);
        tabSprite->addTapListener([this, t](eng::TapEvent&) { return selectTab(t + 1); });
    }

    // Captures nothing and finds the Lab through gLab when called, so it holds no pointer to this
    // instance.
    confirmPurchaseHook() = [](const nlohmann::json& item) { game::confirmPurchase(item); };
    // Must come before the start transition: what that triggers, such as the balance refresh in
    // show, does nothing on an unbuilt Lab.
    built_ = true;
    eng::print("lab ready to go");
    eng::print("theLab: doneLoading() has been called");
    if (!startTransition_.empty()) {
        eng::print("theLab: calling startTransition()");
        if (!callStartTransition(startTransition_)) eng::print("theLab: no start transition named " + startTransition_);
    } else {
        eng::print("theLab: there was no startTransition to call");
    }
}

// Sprite 0 stands for a hat without a picture; the caller still gets an object, only a hidden one.
eng::ObjectPtr TheLab::makeHatImage(const HatRecord& hat) {
    if (hat.sprite == 0) {
        auto none = eng::display::newRect(previewLayer_, 0, 0, 1, 1);
        none->setVisible(false);
        return none;
    }
    return eng::display::newSheetImage(previewLayer_, sheets_[3], hat.sprite);
}

// A hat may set the brain's size, and its own scale is relative to that: size 0.5 with an offset
// scale of 0.1 gives the hat 0.55. Position and turn are offsets from the brain, so the brain must
// be placed first.
void TheLab::updateHatPreview(const HatRecord& hat) {
    const auto& stats = hat.powerParams.stats;
    baseScale_ = stats && stats->size ? *stats->size : kDefaultScale;
    brainPreview_->setScale(baseScale_, baseScale_);
    const auto& off = hat.brainOffset;
    hatPreview_->setPosition(brainPreview_->x() + off.x, brainPreview_->y() + off.y);
    const double s = baseScale_ * (1 + off.scale);
    hatPreview_->setScale(s, s);
    hatPreview_->setRotation(brainPreview_->rotation() + off.rotation);
}

void TheLab::swapHatPreview(const HatRecord& hat) {
    if (hatPreview_) hatPreview_->removeSelf();
    hatPreview_ = makeHatImage(hat);
    // Directly above the brain, whatever else the layer holds.
    previewLayer_->insert(previewLayer_->indexOf(brainPreview_.get()) + 1, hatPreview_);
    hatFill_ = 0;
    updateHatPreview(hat);
}

// Flashes the electric image and blackens brain and hat, which then brighten. The fill amounts are
// set to 0 first because the tweens run from 1 to the present value; tick shows 1 minus the
// amount, so at 200 of the 400 ms both are mid-grey.
void TheLab::zap() {
    playSound(sfx.menu.theLab.touch01, false, onUi());
    for (auto& g : guns_) {
        g->setSequence("zap");
        g->play();
    }
    electricZap_->setAlpha(0);
    electricZap_->setRotation(eng::rt().random().range(1, 360));
    brainFill_ = hatFill_ = 0;
    auto& tw = eng::rt().tweens();
    tw.from(electricZap_, {{eng::Property::Alpha, 1}}, {kZapFadeMs, 0, "linear", [this] {
        for (auto& g : guns_) {
            g->setSequence("charge");
            g->play();
        }
        // The flash lasts 100 ms longer than the fills, so this sets full brightness after they
        // are done.
        brainPreview_->setFillGray(1);
        hatPreview_->setFillGray(1);
    }});
    tw.from(brainPreview_, {eng::TweenProp(eng::CustomProperty{[this] { return brainFill_; }, [this](double v) { brainFill_ = v; }}, 1)},
            {kFillFadeMs, 0, "linear", {}});
    tw.from(hatPreview_, {eng::TweenProp(eng::CustomProperty{[this] { return hatFill_; }, [this](double v) { hatFill_ = v; }}, 1)},
            {kFillFadeMs, 0, "linear", {}});
}

// Plays the idle once, books its own next run in 10 seconds and sets three squishes for this one.
// The last squish is over well before the handles are overwritten.
void TheLab::brainIdleAnim() {
    if (!brainPreview_ || brainPreview_->removed()) return;
    brainPreview_->setSequence("idle");
    brainPreview_->play();
    auto& timers = eng::rt().timers();
    animTimer_ = timers.performWithDelay(kIdleEveryMs, [this] { brainIdleAnim(); }, 1, brainPreview_);
    for (size_t i = 0; i < squishTimers_.size(); ++i)
        squishTimers_[i] = timers.performWithDelay(kSquishAt[i], [this] { brainSquish(); }, 1, brainPreview_);
}

void TheLab::brainSquish() {
    // The squish is an amount around the scale in force, not a pair of target
    // scales: a hat tried on meanwhile changes baseScale_, and the squish
    // ends on the new scale.
    eng::CustomProperty squish{[this] { return squish_; },
                               [this](double v) {
                                   squish_ = v;
                                   // Narrower and taller by the same amount: with a base of 0.5
                                   // the peak is 0.4 by 0.6.
                                   brainPreview_->setScale(baseScale_ - kSquishDepth * v, baseScale_ + kSquishDepth * v);
                               }};
    auto& tw = eng::rt().tweens();
    tw.to(brainPreview_, {eng::TweenProp(squish, 1)}, {50, 0, "outQuad", {}});
    // The 50 ms delay makes the return start as the rise ends, so a squish takes 150 ms in all.
    tw.to(brainPreview_, {eng::TweenProp(squish, 0)}, {100, 50, "linear", {}});
}

// Tab 1 is hats, tab 2 bonuses. On a 320-point screen without offsets, choosing bonuses moves the
// hats from 0 to -320 and the bonuses from 320 to 0. A tap on the current tab is taken but does
// nothing.
bool TheLab::selectTab(int tab) {
    if (tab == tab_) return true;
    tab_ = tab;
    tabButtons_[0]->setFrame(tab == 1 ? 2 : 1);
    tabButtons_[1]->setFrame(tab == 2 ? 2 : 1);
    const double visibleW = screenW - 2 * screenOX;
    auto& tw = eng::rt().tweens();
    tw.to(hatView_, {{eng::Property::X, tab == 1 ? screenOX : screenOX - visibleW}}, {kTabSlideMs, 0, "outElastic", {}});
    tw.to(bonusView_, {{eng::Property::X, tab == 2 ? screenOX : screenW - screenOX}}, {kTabSlideMs, 0, "outElastic", {}});
    playSound(sfx.menu.theLab.touch02, false, onUi());
    return true;
}

void TheLab::tick() {
    if (brainPreview_ && !brainPreview_->removed()) brainPreview_->setFillGray(static_cast<float>(1 - brainFill_));
    if (hatPreview_ && !hatPreview_->removed()) hatPreview_->setFillGray(static_cast<float>(1 - hatFill_));
}

bool TheLab::lab_updateMulchReadout() { return built_ && readout.refresh(); }

void TheLab::gotoPreviousScene() {
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::SlideDown;
    o.time = kBackSlideMs;
    // Without a world the grid shows world 1 and says its parameters lacked one.
    if (returnScene_ == "levelSelectMenu" && previousWorld_ > 0) o.params = {{"world", previousWorld_}};
    // Leaving stops tick, so a fade still under way would otherwise keep brain and hat dark during
    // the slide.
    brainFill_ = hatFill_ = 0;
    if (brainPreview_) brainPreview_->setFillGray(1);
    if (hatPreview_) hatPreview_->setFillGray(1);
    auto& scenes = eng::rt().scenes();
    scenes.gotoScene(returnScene_, o);
    scenes.removeAll();
    // The Lab itself is in the slide and cannot go yet: it goes once the
    // slide is over, unless a new Lab has been loaded meanwhile.
    const void* self = this;
    // The pointer is only compared, never followed, because this Lab may be gone by then. The
    // extra millisecond lets the 200 ms slide finish.
    eng::rt().timers().performWithDelay(kBackSlideMs + 1, [self] {
        auto& sm = eng::rt().scenes();
        if (sm.getScene(kLabScene).get() == self && sm.currentSceneName() != kLabScene) sm.removeScene(kLabScene);
    });
}

void TheLab::show(eng::SceneEvent& event) {
    if (event.phase != eng::ScenePhase::Did) return;
    const auto& p = event.params;
    // Read again because the Lab is loaded ahead: the parameters of the showing can differ from
    // those given to create.
    if (p.contains("from") && p["from"].is_string()) returnScene_ = p["from"].get<std::string>();
    if (p.contains("world") && p["world"].is_number_integer()) previousWorld_ = p["world"].get<int>();
    if (!tickListener_) tickListener_ = eng::rt().addFrameListener([this] { if (built_) tick(); });
    playMusic(musicTracks::lab);
    // The balance may have changed since the readout was built.
    lab_updateMulchReadout();
}

void TheLab::hide(eng::SceneEvent& event) {
    if (event.phase != eng::ScenePhase::Will) return;
    if (tickListener_) eng::rt().removeFrameListener(tickListener_);
    tickListener_ = 0;
}

// A purchase may have been confirmed in the overlay that just closed.
void TheLab::overlayEnded(eng::SceneEvent&) { lab_updateMulchReadout(); }

void TheLab::destroy(eng::SceneEvent&) {
    eng::print("destroying the lab");
    auto& rt = eng::rt();
    // Still set when the Lab is destroyed in the middle of loading; the listener would go on
    // calling a dead scene.
    if (loader_) rt.removeFrameListener(loader_);
    if (tickListener_) rt.removeFrameListener(tickListener_);
    loader_ = tickListener_ = 0;
    if (built_) {
        rt.timers().cancel(animTimer_);
        for (auto& t : squishTimers_) rt.timers().cancel(t);
    }
    for (auto* list : {&hatList_, &bonusList_})
        for (auto& r : *list)
            for (auto& o : r->elements()) o->removeAllListeners();
    // If a newer Lab has taken over, the pointer and the purchase hook are its own and must stay.
    if (gLab == this) {
        gLab = nullptr;
        confirmPurchaseHook() = nullptr;
    }
    built_ = false;
    eng::print("destroyed the lab");
}

bool lab_updateMulchReadout() { return gLab ? gLab->lab_updateMulchReadout() : false; }

// False when the Lab is not built, the id has no row, or the purchase itself is refused. The next
// three functions work alike.
bool buyHat(int hatId) {
    TheLab* lab = builtLab("buyHat");
    LabListItem* row = lab ? lab->hatRow(hatId) : nullptr;
    return row && lab->buyHat(*row);
}

bool equipHat(int hatId) {
    TheLab* lab = builtLab("equipHat");
    LabListItem* row = lab ? lab->hatRow(hatId) : nullptr;
    return row && lab->equipHat(*row);
}

bool buyBonus(int bonusId) {
    TheLab* lab = builtLab("buyBonus");
    LabListItem* row = lab ? lab->bonusRow(bonusId) : nullptr;
    return row && lab->buyBonus(*row);
}

bool confirmPurchase(int bonusId) {
    TheLab* lab = builtLab("confirmPurchase");
    LabListItem* row = lab ? lab->bonusRow(bonusId) : nullptr;
    return row && lab->confirmPurchase(*row);
}

// Unpacks the record carried through the notification; itemNumber is used as the bonus id. A
// record without an integer there charges nothing.
bool confirmPurchase(const nlohmann::json& selectedItem) {
    if (!selectedItem.is_object() || !selectedItem.contains("itemNumber") || !selectedItem["itemNumber"].is_number_integer()) {
        eng::print("confirmPurchase: no item to charge");
        return false;
    }
    return confirmPurchase(selectedItem["itemNumber"].get<int>());
}

void registerTheLab() {
    eng::rt().scenes().registerScene(kLabScene, [] { return std::make_shared<TheLab>(); });
}

} // namespace game
