/*
 * Builds the pieces menu scenes share: a header image, a mulch balance readout and an animated
 * button that opens the Lab. A tap on the button greys it and loads the Lab scene in the
 * background, handing it the name of a start transition. Functions are kept by name in one table,
 * and callStartTransition runs the one stored under a given name. LabButton::finishOpening ends
 * the wait and slides the Lab in if the owning scene is still current. Until it runs, further taps
 * are ignored.
 */
#include "game/scenes/menuFurniture.h"

#include <map>

#include "engine/core/runtime.h"
#include "engine/scene/sceneManager.h"
#include "engine/time/tweens.h"
#include "game/art/imageSheets.h"
#include "game/core/calc.h"
#include "game/core/globals.h"

namespace game {

namespace {
constexpr double kCoinScale = 0.45;
constexpr double kCoinXShare = 0.92;
constexpr double kReadoutFontSize = 14;
constexpr double kReadoutGap = 0.6;    ///< coin widths between coin centre and text's right end
constexpr double kReadoutRaise = 2;

constexpr int kLabButtonFrames = 24;
constexpr double kLabButtonLoopMs = 1000;
constexpr double kToadyShiftShare = 0.12;  ///< of the button's width, left of its centre
constexpr double kToadyDrop = 7;
constexpr double kArmShiftShare = 0.6;     ///< of Toady's width, left of Toady
constexpr double kLoadingW = 100, kLoadingH = 55;

constexpr double kFirstLickMs = 4000;
constexpr double kFirstArmMs = 6000;
constexpr double kArmRiseMs = 200;
constexpr double kArmRaisedPauseMs = 1000;
constexpr double kWagMs = 100;
constexpr double kWagPauseMs = 150;
constexpr double kWagAngle = 5;
constexpr double kWagDrop = 10;
constexpr double kArmRestPauseMs = 6000;
constexpr int kLickJitterMs = 2000;

// The table is built on first use, so registration works however early it comes, and entries last
// until replaced.
std::map<std::string, std::function<void()>>& transitions() {
    static std::map<std::string, std::function<void()>> t;
    return t;
}
} // namespace

// Returns 0 both for a null sheet and for an unknown name, but only the unknown name is printed.
int menuFrame(const eng::SheetPtr& sheet, const std::string& name) {
    if (!sheet) return 0;
    const int n = sheet->frameIndex(name);
    if (n == 0) eng::print("menus: no frame \"" + name + "\"");
    return n;
}

eng::ImagePtr makeHeader(const eng::GroupPtr& parent) {
    auto header = eng::display::newImageRect(parent, kHeaderImage, kHeaderW, kHeaderH);
    header->setPosition(halfW, screenOY + kHeaderH / 2);
    return header;
}

// Narrows long balances: 9,999 keeps full width, 10,000 gets 0.9 and 1,000,000 gets 0.8. The
// larger limit is tested first because a million also passes the smaller test.
double mulchReadoutXScale(double mulch) {
    if (mulch >= 1000000) return 0.8;
    if (mulch >= 10000) return 0.9;
    return 1.0;
}

void MulchReadout::build(const eng::GroupPtr& parent, double headerY) {
    coin = eng::display::newImageRect(parent, kCoinStackImage, kCoinStackW, kCoinStackH);
    coin->setScale(kCoinScale, kCoinScale);
    coin->setPosition(kCoinXShare * screenW - screenOX, headerY);
    eng::TextOptions o;
    o.font = "DejaVuSans-Bold";
    o.size = kReadoutFontSize;
    o.align = eng::TextAlign::Right;
    text = eng::display::newText(parent, o);
    // Comes last because refresh places the text relative to the coin.
    refresh();
}

// Call again whenever savedData.mulch changes. Returns false, changing nothing, before build or
// once the text has been removed.
bool MulchReadout::refresh() {
    if (!text || text->removed() || !coin) return false;
    const double balance = static_cast<double>(savedData.mulch);
    text->setText(calc::addCommas(balance));
    text->setAnchor(1, 0.5);
    // With the right end anchored, longer numbers grow away from the coin. At coin scale 0.45 that
    // end sits 0.6 * 0.45 = 0.27 of the unscaled coin width left of its centre, just outside its
    // half width of 0.225.
    text->setPosition(coin->x() - kReadoutGap * coin->width() * coin->xScale(), coin->y() - kReadoutRaise);
    text->setScale(mulchReadoutXScale(balance), 1);
    return true;
}

// The tap listener and both timers capture this, so the LabButton must stay alive at the same
// address while they can fire.
void LabButton::build(const eng::GroupPtr& parent, std::string transitionName, std::string ownerScene) {
    transitionName_ = std::move(transitionName);
    ownerScene_ = std::move(ownerScene);
    auto buttonSheet = art::buildImageSheet("art.menu.labButton");
    auto toadySheet = art::buildImageSheet("art.menu.labButton_toady");

    eng::SpriteSequence loop{"labButton", 2, kLabButtonFrames, {}, kLabButtonLoopMs, 0};
    button = eng::display::newSprite(parent, buttonSheet, {loop});
    button->setPosition(halfW, screenH - button->height() / 2 - screenOY + 1);
    button->play();
    button->addTapListener([this](eng::TapEvent&) {
        open();
        return true;
    });

    // The frame list ends on the frame it began with, so a lick leaves Toady in his starting pose.
    eng::SpriteSequence lickSeq{"eyeLick", 1, 1, {1, 2, 3, 4, 1}, 500, 1};
    toady = eng::display::newSprite(parent, toadySheet, {lickSeq});
    toady->setPosition(button->x() - kToadyShiftShare * button->width() * button->xScale(), button->y() + kToadyDrop);

    arm = eng::display::newSheetImage(parent, buttonSheet, buttonSheet ? menuFrame(buttonSheet, "Toady_Arm") : 1);
    armRaisedY_ = toady->y();
    // Y grows downwards, so the resting place is one arm height below the raised one.
    armRestY_ = toady->y() + arm->height() * arm->yScale();
    arm->setPosition(toady->x() - kArmShiftShare * toady->width() * toady->xScale(), armRestY_);

    loading = eng::display::newImageRect(parent, kLoadingTextImage, kLoadingW, kLoadingH);
    loading->setPosition(button->x(), button->y());
    loading->setVisible(false);

    auto& timers = eng::rt().timers();
    toadyTimer_ = timers.performWithDelay(kFirstLickMs, [this] { lick(); }, 1, toady);
    armTimer_ = timers.performWithDelay(kFirstArmMs, [this] { armStep(); }, 1, arm);
}

// Plays one lick and schedules nothing; armStep books the next one each time the arm goes down.
void LabButton::lick() {
    if (!toady || toady->removed()) return;
    toady->setSequence("eyeLick");
    toady->play();
}

// Each call plays one stage and books the next: raise, three wags, lower. Counted from the raise,
// the wags start at 1000, 1150 and 1300 ms, the lowering at 1450 and the next raise at 7450.
void LabButton::armStep() {
    if (!arm || arm->removed()) return;
    auto& tweens = eng::rt().tweens();
    auto& timers = eng::rt().timers();
    // The wag pause must outlast the 100 ms wag, since each wag starts from the y the last one
    // reached.
    double next = kWagPauseMs;
    if (!armActive) {
        pointNum = 0;
        armActive = true;
        tweens.to(arm, {{eng::Property::Y, armRaisedY_}}, {kArmRiseMs, 0, "inOutQuad", {}});
        next = kArmRaisedPauseMs;
    } else if (++pointNum <= 3) {
        // Y goes to 10 below the raised height, back to it, then 10 below again, while the
        // rotation goes 5, -5, 5.
        const double dir = pointNum == 2 ? -1 : 1;  // down, up, down
        tweens.to(arm, {{eng::Property::Rotation, dir * kWagAngle}, {eng::Property::Y, arm->y() + dir * kWagDrop}},
                  {kWagMs, 0, "linear", {}});
    } else {
        pointNum = 0;
        armActive = false;
        tweens.to(arm, {{eng::Property::Y, armRestY_}, {eng::Property::Rotation, 0}}, {kArmRiseMs, 0, "inOutQuad", {}});
        next = kArmRestPauseMs;
        // The lick falls 2000 to 6000 ms after the lowering starts. The next lowering is 7450 ms
        // away, so the stored handle is not overwritten while its lick is pending.
        const int r = eng::rt().random().range(-kLickJitterMs, kLickJitterMs);
        toadyTimer_ = timers.performWithDelay(kFirstLickMs + r, [this] { lick(); }, 1, toady);
    }
    armTimer_ = timers.performWithDelay(next, [this] { armStep(); }, 1, arm);
}

void LabButton::setTint(float level) {
    for (eng::DisplayObject* o : {static_cast<eng::DisplayObject*>(button.get()),
                                  static_cast<eng::DisplayObject*>(toady.get()),
                                  static_cast<eng::DisplayObject*>(arm.get())})
        if (o) o->setFillGray(level);
}

void LabButton::open() {
    if (latch_) return;
    // Latch, tint and loading text are set before the load starts, so a callback arriving during
    // loadScene can still undo them.
    latch_ = true;
    setTint(kGreyTint);
    if (loading) loading->setVisible(true);
    auto& scenes = eng::rt().scenes();
    // A Lab still in memory would not be built again and so would never call
    // back; it is rebuilt from scratch instead.
    if (scenes.isBuilt(kLabScene)) scenes.removeScene(kLabScene);
    scenes.loadScene(kLabScene, {{"startTransition", transitionName_}});
}

// The button is restored before the scene check, so it works again even when the Lab is not shown.
void LabButton::finishOpening(const nlohmann::json& showParams) {
    if (loading && !loading->removed()) loading->setVisible(false);
    setTint(1.0f);
    latch_ = false;
    auto& scenes = eng::rt().scenes();
    // The player may have left by another control meanwhile: the Lab does not
    // slide in over whatever is on screen now.
    if (scenes.currentSceneName() != ownerScene_) {
        eng::print("menus: left " + ownerScene_ + " while the lab loaded, not showing it");
        return;
    }
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::SlideUp;
    o.time = 200;
    o.params = showParams;
    scenes.gotoScene(kLabScene, o);
}

// Each handle holds the latest booking, so this ends the idle loop; tweens already running are
// left to finish.
void LabButton::cancelTimers() {
    auto& timers = eng::rt().timers();
    timers.cancel(toadyTimer_);
    timers.cancel(armTimer_);
}

void setStartTransition(const std::string& name, std::function<void()> fn) { transitions()[name] = std::move(fn); }

// Returns false when the name is unknown or its function is empty, so registering an empty
// function switches a name off.
bool callStartTransition(const std::string& name) {
    auto it = transitions().find(name);
    if (it == transitions().end() || !it->second) return false;
    it->second();
    return true;
}

} // namespace game
