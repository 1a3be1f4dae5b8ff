/*
 * Runs the meat grinder overlay frame by frame, turning crank movement into paid debris. The
 * create step builds a physics world, the screen and the debris column, and show then records the
 * win and starts grinderTick. Both touch handlers feed addProgress, and grinderTick reads the
 * summed angle, places the pieces by it and reports those past the mouth to rules_. Once the count
 * of ground pieces reaches the size of debris, completeGrinding opens Next and settles the reward.
 * Timers, listeners and the frame callback capture this, so destroy unhooks them before the
 * joints, bodies and world go.
 */
#include "game/scenes/meatGrinder.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/mixer.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/input/touch.h"
#include "engine/physics/body.h"
#include "engine/scene/sceneManager.h"
#include "game/catalogues/bonusDB.h"
#include "game/core/audio.h"
#include "game/core/calc.h"
#include "game/core/gameClock.h"
#include "game/core/globals.h"
#include "game/core/hatRecord.h"
#include "game/core/saveData.h"
#include "game/core/soundTable.h"
#include "game/level/actorContracts.h"
#include "game/level/brain.h"
#include "game/level/levelScene.h"

namespace game {

namespace {

constexpr float kDimAlpha = 128.0f / 255.0f;
constexpr double kSplashSize = 195, kInnerSplashScale = 2.5, kOuterSplashScale = 3.5;
constexpr double kInnerSplashGrey = 128.0 / 255.0, kOuterSplashGrey = 64.0 / 255.0;
// Degrees added per frame; the opposite signs make the two splashes turn against each other.
constexpr double kInnerSplashTurn = 0.7, kOuterSplashTurn = -0.2;
constexpr double kNextY = 0.9, kNextGrey = 64.0 / 255.0;
constexpr double kGrinderScale = 0.75;
constexpr double kBackDx = 34, kBackDy = -64.5;
constexpr double kColumnDx = 37.5, kColumnLift = 0.2, kColumnStep = 5;
constexpr int kColumnJitter = 20;
constexpr double kMouthShare = 0.25;  ///< of the grinder's drawn height above its centre

constexpr double kStarWidth = 65, kStarHeight = 63, kStarSpacing = 1.4;
// Turned -30 about its middle star, the row's lower end comes down to the
// left; at x 100 its first star stood half off the screen, so the row stands
// as far right as that star needs to show whole.
constexpr double kStarGroupX = 126, kStarGroupY = 110, kStarGroupTurn = -30;
constexpr double kLabelAboveStars = 60, kTotalBelowLabel = 50;
constexpr double kCoinIconGap = 15, kCoinIconDrop = 2;
// Offsets inside the turned star group: the label starts at y -60 and the total at -60 + 50 = -10.
// On completion they rise to -77 and -48, which closes the gap from 50 to 29.
constexpr double kLabelRise = 17, kTotalRise = 38;

constexpr double kTouchMaxForce = 1000, kTouchFrequency = 5, kTouchDamping = 0.1;
constexpr double kCrankMaxTorque = 100000;
// The grip that ties the handle to the rod is far stiffer than the touch spring above, so a pull
// on the handle is passed on to the rod instead of stretching the grip.
constexpr double kHandleFrequency = 500, kHandleDamping = 1;
constexpr double kRodScaleY = 0.5, kRodBelowBolt = 0.45, kHandleBelowRod = 0.45, kRodTurn = 50;
constexpr double kHandleRadius = 50, kCrankDensity = 2, kCrankFriction = 0.8;

constexpr double kHintSize = 150, kHintStep = 0.05, kHintMaxAlpha = 0.5;
constexpr double kCoinRadius = 7, kCoinDensity = 5, kCoinImpulse = -0.0009;
constexpr double kCoinDx = -65, kCoinDy = 17;
constexpr int kCoinJitterX = 13, kCoinJitterY = 20;

const eng::Color kWhite{1, 1, 1, 1};
const eng::Color kPaleGreen = eng::Color::bytes(192, 255, 192, 255);
const eng::Color kGold = eng::Color::bytes(255, 215, 0, 255);

// Without a sheet this yields 0, which callers that count frames from 1 must raise themselves, as
// buildScreen does for the stars.
int frameOf(const eng::SheetPtr& sheet, const char* name) { return sheet ? sheet->frameIndex(name) : 0; }

int randomRange(int lo, int hi) { return eng::rt().random().range(lo, hi); }

// The tween starts at the given scale and ends at the scale the object has now. Resetting to 1
// first gives a pop that interrupts another one the right end size; otherwise a half-finished
// scale would become the new rest size.
void popFrom(const eng::ObjectPtr& obj, double scale, double ms, const std::string& easing = "linear") {
    obj->setScale(1, 1);
    eng::rt().tweens().from(obj, {{eng::Property::XScale, scale}, {eng::Property::YScale, scale}}, ease(ms, 0, easing));
}

// Sensors report contact but don't push. The grinder, rod, handle and coins overlap one another,
// and solid shapes there would jam the crank. The definition comes in by value, so the caller's
// own copy stays as it was.
eng::physics::ShapeDef sensorShape(eng::physics::ShapeDef s) {
    s.sensor = true;
    return s;
}

} // namespace

// The rules decide when the record has to be saved; this overlay just hands them the means.
MeatGrinder::MeatGrinder() : rules_([] { saveUserData(); }) {}

// The check leaves the registration alone when another overlay has taken it over in the meantime.
// It repeats the one in destroy for an object that is dropped without that event.
MeatGrinder::~MeatGrinder() {
    if (activeGrinder() == this) setActiveGrinder(nullptr);
}

double MeatGrinder::now() const { return gameClock.time(); }

// Screen y grows downwards, so the mouth is at a smaller y than the centre. With the grinder at y
// 160, height 200 and scale 0.75, the line is at 160 - 0.25 * 200 * 0.75 = 122.5.
double MeatGrinder::mouthLine() const {
    return grinder ? grinder->y() - kMouthShare * grinder->height() * grinder->yScale() : 0;
}

// --- building ----------------------------------------------------------------------

void MeatGrinder::create(eng::SceneEvent& event) {
    world_ = event.params.value("world", 1);
    level_ = event.params.value("level", 1);
    setActiveGrinder(this);

    // The clock has to restart before buildScreen, which stores now() as the start of the hint's
    // delay. The sound timestamps start at 0 and are compared with this same clock.
    gameClock.init();
    // Read once here; the sheet, the button and its listener all hang on this one answer, so they
    // can't disagree later.
    autoGrinderPresent_ = savedData.bonusCount(bonusIds::autoGrinder) > 0;

    eng::physics::WorldSettings ws;
    ws.gravityX = 0;
    ws.gravityY = kGrinderGravity;
    ws.pointsPerMetre = kGrinderPointsPerMetre;
    physics_ = std::make_unique<eng::physics::World>(ws);
    physics_->start();

    grinderSheet_ = loadLevelSheet("art.menu.meatGrinder.meatGrinder");
    coinSheet_ = loadLevelSheet("art.menu.meatGrinder.meatGrinder_coin");
    starSheet_ = loadLevelSheet("art.menu.starSpin");
    if (autoGrinderPresent_) autoSheet_ = loadLevelSheet("art.bonuses.autogrinder");

    buildScreen();

    // The stars found in the level light up one after the other.
    const int found = std::clamp(starsDiscovered, 0, 3);
    // Stars are numbered from 1 and the delay table from 0. Two stars found give reveals at 200
    // and 700 ms. The clamp keeps the index inside the table, and the handles are kept so that
    // destroy can cancel reveals still pending.
    for (int k = 1; k <= found; ++k)
        timers_.push_back(eng::rt().timers().performWithDelay(kStarRevealMs[k - 1], [this, k] { revealStar(k); }));

    // The debris column: every piece loses its body and waits above the mouth.
    const eng::Point g{grinder->x(), grinder->y()};
    // The record must be added before lineUp, which indexes pieces_. Each piece starts 5 points
    // above the one before: with the grinder at y 160 and screenH 320, piece 0 waits at 160 - 64 -
    // 5 = 91 and piece 1 at 86. At 0.3 points a degree, one piece follows another into the mouth
    // about every 17 degrees.
    for (size_t i = 0; i < debris.size(); ++i) {
        pieces_.emplace_back();
        lineUp(i, g.y - kColumnLift * screenH - kColumnStep * static_cast<double>(i + 1));
    }
}

// Has to run before the column is lined up, because lineUp needs grinder and debrisGroup_. The
// creation order here doesn't settle the drawing order; the toFront loop at the end does, and the
// last entry ends on top.
void MeatGrinder::buildScreen() {
    machine_ = eng::display::newGroup(view());
    const eng::GroupPtr& m = machine_;

    dim = eng::display::newRect(m, halfW, halfH, screenW - 2 * screenOX, screenH - 2 * screenOY);
    dim->setFillColor(0, 0, 0, kDimAlpha);
    dim->addTouchListener([this](eng::TouchEvent& e) { return onCrankTouch(e); });

    innerSplash = eng::display::newImageRect(m, "art/menu/greenSplash.png", kSplashSize, kSplashSize);
    innerSplash->setPosition(halfW, halfH);
    innerSplash->setScale(kInnerSplashScale, kInnerSplashScale);
    innerSplash->setFillGray(static_cast<float>(kInnerSplashGrey));
    outerSplash = eng::display::newImageRect(m, "art/menu/greenSplash.png", kSplashSize, kSplashSize);
    outerSplash->setPosition(halfW, halfH);
    outerSplash->setScale(kOuterSplashScale, kOuterSplashScale);
    outerSplash->setFillGray(static_cast<float>(kOuterSplashGrey));

    nextButton = eng::display::newSheetImage(m, grinderSheet_, frameOf(grinderSheet_, "Victory_Next"));
    nextButton->setPosition(halfW, kNextY * screenH);
    nextButton->setFillGray(static_cast<float>(kNextGrey));

    // The readouts and the stars, turned as one group at the upper left.
    starGroup_ = eng::display::newGroup(m);
    starGroup_->setPosition(kStarGroupX, kStarGroupY);
    starGroup_->setRotation(kStarGroupTurn);
    // The frame list is nine frames from the first star frame and then the first again, so a star
    // comes to rest on the frame it started from. Starting at 4 it runs 4 to 12, then 4. The lower
    // bound of 1 covers a missing sheet, for which frameOf gives 0.
    eng::SpriteSequence spin = sequence("spin", 1, 10, 300, 1);
    const int firstStar = std::max(frameOf(starSheet_, "star0000"), 1);
    for (int f = 0; f < 9; ++f) spin.frames.push_back(firstStar + f);
    spin.frames.push_back(firstStar);
    for (int k = 0; k < 3; ++k) {
        // Centres the row on the group's origin: the three stars stand at x -91, 0 and 91, as 1.4
        // * 65 = 91.
        const double x = (k - 1) * kStarSpacing * kStarWidth;
        stars[k].unlit = eng::display::newImageRect(starGroup_, "art/menu/meatGrinder/meatGrinder_starFade.png",
                                                    kStarWidth, kStarHeight);
        stars[k].unlit->setPosition(x, 0);
        stars[k].lit = eng::display::newSprite(starGroup_, starSheet_, {spin});
        stars[k].lit->setPosition(x, 0);
        stars[k].lit->setVisible(false);
    }
    eng::TextOptions lo;
    lo.text = "+0";
    lo.y = -kLabelAboveStars;
    lo.font = "DejaVuSans-Bold";
    lo.size = 24;
    lo.align = eng::TextAlign::Center;
    scoreLabel = eng::display::newText(starGroup_, lo);
    scoreLabel->setFillGradient(kWhite, kPaleGreen, eng::GradientDirection::Down);
    scoreMulchIcon = eng::display::newImageRect(starGroup_, "art/menu/mulchCoin_stack.png", 53, 33);
    scoreMulchIcon->setScale(0.5, 0.5);
    placeCoinIcon();
    eng::TextOptions to = lo;
    to.text = "0";
    to.size = 26;
    to.y = lo.y + kTotalBelowLabel;
    scoreTotalReadout = eng::display::newText(starGroup_, to);
    // Stays hidden until completeGrinding shows it and fades it in, since the reward isn't
    // credited before then.
    scoreTotalReadout->setVisible(false);
    scoreTotalReadout->setAlpha(0);

    auto back = eng::display::newSheetImage(m, grinderSheet_, frameOf(grinderSheet_, "meat_grinder_Back"));
    back->setPosition(halfW + kBackDx, halfH + kBackDy);
    debrisGroup_ = eng::display::newGroup(m);

    grinder = eng::display::newSheetImage(m, grinderSheet_, frameOf(grinderSheet_, "meatGrinder"));
    grinder->setPosition(halfW, halfH);
    grinder->setScale(kGrinderScale, kGrinderScale);
    {
        // The grinder never moves; it has a body because crankJoint_ needs a fixed partner for the
        // rod to turn against.
        eng::physics::BodyDef def;
        def.type = eng::physics::BodyType::Static;
        eng::physics::ShapeDef s;
        s.friction = kCrankFriction;
        def.shapes.push_back(sensorShape(s));
        physics_->addBody(*grinder, def);
    }

    // Without the bonus autoGrinderButton stays null, which is why the ordering loop below and
    // destroy test for it.
    if (autoGrinderPresent_) {
        std::vector<eng::SpriteSequence> seqs = {sequence("idle", 1, 1), sequence("spin", 2, 3, 200, 0)};
        autoGrinderButton = eng::display::newSprite(m, autoSheet_, seqs);
        autoGrinderButton->setSequence("idle");
        autoGrinderButton->setPosition(grinder->x() + 0.8 * autoGrinderButton->width(),
                                       grinder->y() + 0.19 * autoGrinderButton->height());
        autoGrinderButton->setScale(0.8, 0.8);
        autoGrinderButton->addTouchListener([this](eng::TouchEvent& e) { return onAutoGrinderTouch(e); });
    }

    // Must follow the grinder's body, which the crank's joint attaches to, and precede the hint,
    // which is placed on the bolt.
    buildCrank();

    hint = eng::display::newImageRect(m, "art/menu/spinArrows.png", kHintSize, kHintSize);
    hint->setPosition(bolt->x(), bolt->y());
    hint->setAlpha(0);
    hintActive_ = true;
    hintSince_ = now();

    // Back to front; the pieces sink behind the grinder's front.
    for (const eng::ObjectPtr& o :
         {eng::ObjectPtr(dim), eng::ObjectPtr(outerSplash), eng::ObjectPtr(innerSplash), eng::ObjectPtr(back),
          eng::ObjectPtr(nextButton), eng::ObjectPtr(debrisGroup_), eng::ObjectPtr(grinder), eng::ObjectPtr(wheel),
          eng::ObjectPtr(rod), eng::ObjectPtr(bolt), eng::ObjectPtr(autoGrinderButton), eng::ObjectPtr(starGroup_),
          eng::ObjectPtr(handle), eng::ObjectPtr(hint)})
        if (o) o->toFront();
}

// Builds the crank as a chain: the rod hangs from the bolt and the handle from the rod's lower
// end. Bodies come first, then the joints that link them, placed on the bolt and on the handle's
// centre.
void MeatGrinder::buildCrank() {
    const eng::GroupPtr& m = machine_;
    wheel = eng::display::newSheetImage(m, grinderSheet_, frameOf(grinderSheet_, "MeatGrinder_Wheel"));
    wheel->setPosition(grinder->x() + 0.85 * wheel->width(), grinder->y() + 0.19 * wheel->height());
    bolt = eng::display::newSheetImage(m, grinderSheet_, frameOf(grinderSheet_, "MeatGrinder_Bolt"));
    bolt->setPosition(wheel->x() + 0.4 * bolt->width(), wheel->y() + 0.1 * bolt->height());
    bolt->setRotation(150);

    rod = eng::display::newSheetImage(m, grinderSheet_, frameOf(grinderSheet_, "MeatGrinder_Rod"));
    rod->setScale(-1, kRodScaleY);
    // height() is the unscaled height, so the drawn height is worked out here and used for both
    // layout and shape. With rodH 100, the rod's centre is 45 below the bolt and the handle
    // another 45 lower, which leaves each pivot 5 points inside the rod's end.
    const double rodH = rod->height() * kRodScaleY;
    rod->setPosition(bolt->x(), bolt->y() + kRodBelowBolt * rodH);
    {
        eng::physics::BodyDef def;
        eng::physics::ShapeDef s;
        s.geometry = eng::physics::Box{rod->width(), rodH};
        s.density = kCrankDensity;
        s.friction = kCrankFriction;
        def.shapes.push_back(sensorShape(s));
        physics_->addBody(*rod, def);
    }

    handle = eng::display::newSheetImage(m, grinderSheet_, frameOf(grinderSheet_, "MeatGrinder_Handel"));
    handle->setPosition(rod->x(), rod->y() + kHandleBelowRod * rodH);
    {
        eng::physics::BodyDef def;
        // Keeps the handle upright while the rod carries it round the bolt.
        def.fixedRotation = true;
        eng::physics::ShapeDef s;
        s.geometry = eng::physics::Circle{kHandleRadius};
        s.density = kCrankDensity;
        def.shapes.push_back(sensorShape(s));
        physics_->addBody(*handle, def);
    }

    eng::physics::PivotJointDef crank;
    // Caps the motor that onAutoGrinderTouch switches on; in a drag the rod is pulled round
    // through the handle.
    crank.maxMotorTorque = kCrankMaxTorque;
    crankJoint_ = physics_->newPivotJoint(*grinder, *rod, bolt->x(), bolt->y(), crank);
    eng::physics::PivotJointDef grip;
    grip.frequency = kHandleFrequency;
    grip.dampingRatio = kHandleDamping;
    handleJoint_ = physics_->newPivotJoint(*rod, *handle, handle->x(), handle->y(), grip);
    // Turned after both joints exist, because their anchors were worked out for a rod hanging
    // straight down.
    rod->setRotation(rod->rotation() + kRodTurn);
}

// Puts one piece at its waiting place. pieces_[index] must already exist. The stored y is the
// height before any crank drop, and grinderTick adds the drop to it each frame. An entry without a
// display object still gets its record, so it is counted and paid like the others.
void MeatGrinder::lineUp(size_t index, double y) {
    Piece& p = pieces_[index];
    p.alignedForGrinder = true;
    p.originalY = y;
    const eng::ObjectPtr& obj = debris[index].displayObject;
    if (!obj) return;
    // With its body gone, physics no longer moves the piece and the column can set its position
    // directly.
    eng::physics::removeBody(*obj);
    obj->setPosition(grinder->x() + kColumnDx + randomRange(-kColumnJitter, kColumnJitter), y);
    debrisGroup_->insert(obj);
}

// --- entering: the records ----------------------------------------------------------------

void MeatGrinder::show(eng::SceneEvent& event) {
    // A non-zero frameListener_ means the overlay is already running, so a second show neither
    // records the win twice nor starts a second tick.
    if (event.phase != eng::ScenePhase::Did || frameListener_) return;
    scoreLabel->setText("+0");
    scoreLabel->setScale(1, 1);
    // A missing or non-array "hats" leaves the list empty, and entries that aren't integers are
    // skipped.
    std::vector<int> hats;
    if (auto it = event.params.find("hats"); it != event.params.end() && it->is_array())
        for (const auto& id : *it)
            if (id.is_number_integer()) hats.push_back(id.get<int>());
    // The win is recorded before the tick is added, so no piece can be ground ahead of it.
    rules_.recordWin({world_, level_, starsDiscovered, hats});
    frameListener_ = eng::rt().addFrameListener([this] { grinderTick(); });
}

// --- the reward -------------------------------------------------------------------------------

void MeatGrinder::placeCoinIcon() {
    // Finds the label's right edge from its anchor, width and current scale. A centred label at x
    // 0, 40 wide at scale 1, ends at 20, so the icon goes to 35. Call it again after a text
    // change, because the width changes with the digits.
    const double right = scoreLabel->x() + (1 - scoreLabel->anchorX()) * scoreLabel->width() * scoreLabel->xScale();
    scoreMulchIcon->setPosition(right + kCoinIconGap, scoreLabel->y() + kCoinIconDrop);
}

void MeatGrinder::popReward() {
    scoreLabel->setText("+" + formatNumber(rules_.shownReward()));
    // The scale is reset before the icon is placed, since placeCoinIcon multiplies by it; a label
    // still swollen from the last pop would push the icon too far right.
    scoreLabel->setScale(1, 1);
    placeCoinIcon();
    popFrom(scoreLabel, 1.3, 200);
}

void MeatGrinder::increaseMulchReward(double n) {
    rules_.increase(n);
    popReward();
}

void MeatGrinder::addMulchBonusReward(double amount) {
    scoreLabel->setFillGradient(kWhite, kGold, eng::GradientDirection::Down);
    rules_.addBonus(amount);
    popReward();
}

// --- the crank ----------------------------------------------------------------------------------

void MeatGrinder::addProgress(double degrees) {
    crankDegrees_ += degrees;
    while (crankDegrees_ > 360) {
        crankDegrees_ -= 360;
        crankTurns_ += 1;
    }
}

void MeatGrinder::startCrankingSound() {
    // The flag lets grinderTick stop this endless loop once the crank has been idle long enough,
    // and tells other callers that it needn't be started again.
    crankingSound_ = true;
    eng::audio::PlayOptions o;
    o.channel = audioChannels.background;
    o.loops = -1;
    playSound(sfx.menu.meatGrinder.cranking, false, o);
}

void MeatGrinder::stopGrindingSounds() {
    stopChannel(audioChannels.background);
    stopChannel(audioChannels.foreground);
    coinSound_ = false;
}

// Drags the handle with a touch joint and counts how far the rod really turned, not how far the
// finger went. The finger is converted to the machine group's coordinates, the space the handle's
// position is given in. Later phases are ignored unless a Began took hold first.
bool MeatGrinder::onCrankTouch(eng::TouchEvent& e) {
    const eng::Point finger = machine_->contentToLocal(e.x, e.y);
    switch (e.phase) {
    case eng::TouchPhase::Began: {
        crankHeld_ = true;
        // The crank keeps this touch to its end, also over the Auto Grinder
        // button that sits on the wheel.
        eng::rt().input().setFocus(dim);
        // Sets the starting angle for the first move; otherwise the whole angle the crank already
        // stands at would count as progress.
        lastJointAngle_ = crankJoint_ ? crankJoint_->angle() : 0;
        eng::physics::TouchJointDef def;
        // The joint grabs the handle at its own centre and is then aimed at the finger, so a touch
        // far from the crank pulls the handle towards it on a soft spring.
        def.anchorX = handle->x();
        def.anchorY = handle->y();
        def.maxForce = kTouchMaxForce;
        def.frequency = kTouchFrequency;
        def.dampingRatio = kTouchDamping;
        touchJoint_ = physics_->newTouchJoint(*handle, def);
        if (touchJoint_) touchJoint_->setTarget(finger.x, finger.y);
        hintActive_ = false;
        hint->setAlpha(0);
        lastCrankTime_ = now();
        startCrankingSound();
        break;
    }
    case eng::TouchPhase::Moved: {
        if (!crankHeld_) break;
        const double angle = crankJoint_ ? crankJoint_->angle() : 0;
        // The absolute change makes both directions count. Going from 40 to 25 degrees adds 15,
        // which lowers the column by 4.5 points.
        const double delta = std::fabs(angle - lastJointAngle_);
        if (touchJoint_) touchJoint_->setTarget(finger.x, finger.y);
        lastJointAngle_ = angle;
        addProgress(delta);
        if (!crankingSound_) startCrankingSound();
        lastCrankTime_ = now();
        break;
    }
    case eng::TouchPhase::Ended:
    // A cancelled touch is treated as a lift, so neither the joint nor the input focus outlasts
    // it.
    case eng::TouchPhase::Cancelled:
        if (!crankHeld_) break;
        crankHeld_ = false;
        lastJointAngle_ = 0;
        hintActive_ = true;
        hintSince_ = now();
        stopGrindingSounds();
        if (touchJoint_) touchJoint_->remove();
        touchJoint_.reset();
        eng::rt().input().setFocus(nullptr);
        break;
    }
    return true;
}

bool MeatGrinder::onAutoGrinderTouch(eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Began) {
        // Cancelling first keeps a second Began from leaving two repeating timers running, which
        // would double the speed.
        eng::rt().timers().cancel(autoTimer_);
        autoTimer_ = eng::rt().timers().performWithDelay(kAutoGrinderTickMs, [this] {
            // Progress comes from this timer and the motor merely turns the drawn rod; the joint's
            // angle is counted in onCrankTouch alone. Each tick adds 30 degrees, or 9 points of
            // drop, and renewing lastCrankTime_ keeps the sound from idling out.
            addProgress(kAutoGrinderDegreesPerTick);
            lastCrankTime_ = now();
        }, 0);
        if (crankJoint_) {
            crankJoint_->enableMotor(true);
            crankJoint_->setMotorSpeed(kAutoGrinderMotorSpeed);
        }
        autoGrinderButton->setSequence("spin");
        autoGrinderButton->play();
        eng::rt().input().setFocus(autoGrinderButton);
        autoGrinderHeld_ = true;
        hintActive_ = false;
        hint->setAlpha(0);
        startCrankingSound();
        return true;
    }
    if (!autoGrinderHeld_) return true;
    // The hold lasts within a full drawn width of the centre, not half, which allows some slip: a
    // button 100 wide at scale 0.8 lets the finger stray 80 points. Both points are in content
    // coordinates, like the event.
    const double reach = autoGrinderButton->width() * std::fabs(autoGrinderButton->xScale());
    const eng::Point centre = autoGrinderButton->localToContent(0, 0);
    const bool offButton = calc::getDistance(e.x, e.y, centre.x, centre.y) > reach;
    if (e.phase == eng::TouchPhase::Ended || e.phase == eng::TouchPhase::Cancelled || offButton) releaseAutoGrinder();
    return true;
}

// Undoes what Began set up: timer, motor, animation, sound and focus. Once autoGrinderHeld_ is
// false, the remaining events of a finger that slid off do nothing until a new Began.
void MeatGrinder::releaseAutoGrinder() {
    autoGrinderHeld_ = false;
    eng::rt().timers().cancel(autoTimer_);
    autoTimer_ = {};
    if (crankJoint_) {
        crankJoint_->enableMotor(false);
        crankJoint_->setMotorSpeed(0);
    }
    autoGrinderButton->setSequence("idle");
    hintActive_ = true;
    hintSince_ = now();
    stopGrindingSounds();
    eng::rt().input().setFocus(nullptr);
}

// --- each frame -------------------------------------------------------------------------------

void MeatGrinder::grinderTick() {
    if (!grinder) return;
    const double t = now();
    innerSplash->setRotation(innerSplash->rotation() + kInnerSplashTurn);
    outerSplash->setRotation(outerSplash->rotation() + kOuterSplashTurn);
    // The remainder keeps the angle from growing without end; the hint turns even while it is
    // transparent.
    hint->setRotation(std::fmod(hint->rotation(), 360.0) + 1);

    // Fades in by 0.05 a frame up to about 0.5, so it takes around ten frames. A touch sets
    // hintActive_ to false, and a release starts the wait again.
    if (t - hintSince_ > kGrinderHintDelayMs && hintActive_ && hint->alpha() < kHintMaxAlpha && !rules_.isComplete())
        hint->setAlpha(hint->alpha() + kHintStep);

    // The loop runs on through short gaps between pieces instead of stopping and restarting for
    // each coin.
    if (coinSound_ && t - lastPieceTime_ > kGrinderSoundIdleMs) {
        coinSound_ = false;
        stopChannel(audioChannels.foreground);
    }
    if (crankingSound_ && t - lastCrankTime_ > kGrinderSoundIdleMs) {
        crankingSound_ = false;
        stopChannel(audioChannels.background);
    }

    // Heights are worked out from the total angle, not added up frame by frame, so rounding can't
    // build up and a late piece gets the whole drop at once. It may therefore be ground in the
    // very frame it joins.
    const double drop = progress() * kDebrisDropPerDegree;
    const double mouth = mouthLine();
    for (size_t i = 0; i < debris.size(); ++i) {
        if (i >= pieces_.size()) {
            // Once the reward is credited it is final: a piece made after that
            // stays in the level, or the readouts would show mulch never paid.
            if (rules_.isComplete()) break;
            // A piece made after the overlay was built (a late break): into
            // the column at a random height.
            pieces_.emplace_back();
            const int slot = randomRange(0, static_cast<int>(debris.size()));
            lineUp(i, grinder->y() - kColumnLift * screenH - kColumnStep * slot);
            eng::print("v.alignedForGrinder IS NOT SET");
        }
        Piece& p = pieces_[i];
        // The computed y, not the object's, decides below. An entry without a display object thus
        // still reaches the mouth; otherwise the count would fall short of debris.size() and Next
        // would never open.
        const double y = p.originalY + drop;
        const eng::ObjectPtr& obj = debris[i].displayObject;
        if (obj) obj->setY(y);
        if (y > mouth && !p.grinderConsumed) {
            // The piece stays below the mouth line in later frames, so this mark is what keeps it
            // from being paid again.
            p.grinderConsumed = true;
            if (obj) {
                obj->setAlpha(0);
                obj->setVisible(false);
            }
            rules_.grind(debris[i].mulchValue);
            popReward();
            spawnGrinderCoin();
        }
    }
    // Tested after the loop, so the last piece has been added to the reward before it is settled.
    // With no debris the test holds in the first frame and Next opens at once. nextEnabled_ limits
    // this to one call.
    if (rules_.processedPieces() >= static_cast<int>(debris.size()) && !nextEnabled_) completeGrinding();

    // Both readouts change in the same frame: the total is the balance less the reward still
    // shown, so it rises by what the label loses.
    if (rules_.countDown()) {
        scoreLabel->setText("+" + formatNumber(rules_.shownReward()));
        placeCoinIcon();
        showTotal();
    }
}

void MeatGrinder::spawnGrinderCoin() {
    eng::SpriteSequence flip = sequence("flip", 1, 10, 300, 0);
    auto coin = eng::display::newSprite(machine_, coinSheet_, {flip});
    coin->setFrame(randomRange(1, 10));
    coin->setRotation(randomRange(1, 360));
    coin->setPosition(halfW + kCoinDx + randomRange(-kCoinJitterX, kCoinJitterX),
                      halfH + kCoinDy + randomRange(-kCoinJitterY, kCoinJitterY));
    coin->play();
    eng::physics::BodyDef def;
    eng::physics::ShapeDef s;
    s.geometry = eng::physics::Circle{kCoinRadius};
    s.density = kCoinDensity;
    def.shapes.push_back(sensorShape(s));
    // The negative x impulse pushes the coin to the left while the world's gravity pulls it down.
    if (eng::physics::Body* body = physics_->addBody(*coin, def)) body->applyLinearImpulse(kCoinImpulse, 0);
    coins_.push_back(coin);

    if (!crankingSound_) startCrankingSound();
    if (!coinSound_) {
        coinSound_ = true;
        eng::audio::PlayOptions o;
        o.channel = audioChannels.foreground;
        o.loops = -1;
        playSound(sfx.menu.meatGrinder.coins, false, o);
    }
    // Coins share one lifetime and are appended in order, so the front one is the oldest and the
    // timer needn't know its own coin. The list can be empty if hide has already cleared it.
    timers_.push_back(eng::rt().timers().performWithDelay(kCoinLifeMs, [this] {
        if (coins_.empty()) return;
        coins_.front()->removeSelf();
        coins_.erase(coins_.begin());
    }));
    lastPieceTime_ = now();
}

// Takes k from 1 to 3. The lit star stays at 1.8 times its size for 300 ms and then shrinks to
// normal over 200 ms. The shown mark tells completeGrinding which stars to spin again.
void MeatGrinder::revealStar(int k) {
    Star& s = stars[k - 1];
    s.shown = true;
    s.lit->setVisible(true);
    s.lit->setScale(1.8, 1.8);
    s.lit->setSequence("spin");
    s.lit->play();
    eng::rt().tweens().to(s.lit, {{eng::Property::XScale, 1}, {eng::Property::YScale, 1}}, ease(200, 300, "inQuad"));
    popFrom(s.unlit, 1.3, 400);
    stopChannel(audioChannels.snow);
    const SoundList& list = sfx.menu.meatGrinder.stars;
    // Skips the sound when the list has fewer entries than there are stars.
    if (static_cast<int>(list.size()) >= k) playOnChannel(list[k - 1], audioChannels.snow);
}

// --- completion and Next -----------------------------------------------------------------------

void MeatGrinder::completeGrinding() {
    nextEnabled_ = true;
    nextButton->setFillGray(1);
    // The listener is added here and not in buildScreen, so taps on the grey button do nothing
    // before the grinding is done.
    nextButton->addTapListener([this](eng::TapEvent&) {
        gotoLevelSelect();
        return true;
    });
    popFrom(nextButton, 1.2, 300);
    // Waits the 300 ms the pop takes, so that the two tweens don't work on the button's scale at
    // the same time.
    pulseTimer_ = eng::rt().timers().performWithDelay(300, [this] { pulseNext(true); });

    innerSplash->setFillGray(1);
    // The outer splash takes the grey the inner one had until now, which keeps it the darker of
    // the two.
    outerSplash->setFillGray(static_cast<float>(kInnerSplashGrey));
    hint->setAlpha(0);
    stopChannel(audioChannels.foreground);

    auto& tw = eng::rt().tweens();
    tw.to(scoreLabel, {{eng::Property::Y, scoreLabel->y() - kLabelRise}}, ease(200));
    tw.to(scoreMulchIcon, {{eng::Property::Y, scoreMulchIcon->y() - kLabelRise}}, ease(200));
    scoreTotalReadout->setVisible(true);
    tw.to(scoreTotalReadout, {{eng::Property::Y, scoreTotalReadout->y() - kTotalRise}, {eng::Property::Alpha, 1}},
          ease(200));

    // A fast grind can finish before the last reveal; a star not shown yet is skipped here and
    // still spins when its own timer fires.
    for (Star& s : stars)
        if (s.shown) {
            s.lit->restartSequence("spin");
            s.lit->play();
        }

    // Credited, saved, then the hat's hook, whose bonus the readouts include.
    rules_.complete(brain && brain->layton ? brain->layton->power.get() : nullptr);
    // Comes after the reward is settled, because the balance includes the payment from then on.
    showTotal();
}

void MeatGrinder::showTotal() { scoreTotalReadout->setText(calc::addCommas(static_cast<double>(rules_.shownTotal()))); }

// Each leg starts the opposite one when it ends, swinging between 1 and 1.05 with a second each
// way. The chain has no count and stops at the check for a removed button.
void MeatGrinder::pulseNext(bool grow) {
    if (!nextButton || nextButton->removed()) return;
    const double to = grow ? 1.05 : 1.0;
    eng::rt().tweens().to(nextButton, {{eng::Property::XScale, to}, {eng::Property::YScale, to}},
                          ease(1000, 0, "linear", [this, grow] { pulseNext(!grow); }));
}

void MeatGrinder::gotoLevelSelect() {
    // A second tap during the change of scene would otherwise start the whole move again.
    if (leaving_) return;
    leaving_ = true;
    // Going on hides (and destroys) this overlay inside the call.
    auto keep = eng::rt().scenes().getScene(kMeatGrinderScene);
    eng::print("called meatGrinder.gotoLevelSelect (" + std::to_string(world_) + ")");
    stopChannel(audioChannels.ui);
    playOnChannel(sfx.menu.pause.touch01, audioChannels.ui);
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    o.time = 0;
    // The world comes from the save record's next level, not from world_: after a win that leads
    // on to another world, that world's grid is the one to open.
    o.params = {{"destination", "levelSelectMenu"}, {"world", savedData.nextLevel.world}, {"showLoading", true}};
    eng::rt().scenes().gotoScene("dummyScene", o);
    eng::rt().scenes().removeAll();
}

// --- leaving -------------------------------------------------------------------------------------

void MeatGrinder::hide(eng::SceneEvent& event) {
    if (event.phase != eng::ScenePhase::Will) return;
    // Coins still in flight go before the overlay leaves; their pending timers then find an empty
    // list.
    for (const eng::SpritePtr& c : coins_) c->removeSelf();
    coins_.clear();
}

// Takes things down in order of dependence: first the callbacks that could still run, then the
// joints, the bodies they link, and last the world that holds both. Handles and pointers are
// tested or reset, so an overlay that was never shown can pass through too.
void MeatGrinder::destroy(eng::SceneEvent&) {
    if (frameListener_) eng::rt().removeFrameListener(frameListener_);
    frameListener_ = 0;
    auto& timers = eng::rt().timers();
    for (eng::TimerHandle t : timers_) timers.cancel(t);
    timers_.clear();
    timers.cancel(autoTimer_);
    timers.cancel(pulseTimer_);
    if (dim) dim->removeAllListeners();
    if (nextButton) nextButton->removeAllListeners();
    if (autoGrinderButton) autoGrinderButton->removeAllListeners();
    // The casts give the two joint types a common base pointer, which the braced list needs.
    for (auto* j : {static_cast<eng::physics::Joint*>(touchJoint_.get()), static_cast<eng::physics::Joint*>(crankJoint_.get()),
                    static_cast<eng::physics::Joint*>(handleJoint_.get())})
        if (j) j->remove();
    touchJoint_.reset();
    crankJoint_.reset();
    handleJoint_.reset();
    for (const eng::ObjectPtr& o : {eng::ObjectPtr(grinder), eng::ObjectPtr(rod), eng::ObjectPtr(handle)})
        if (o) eng::physics::removeBody(*o);
    for (const eng::SpritePtr& c : coins_) c->removeSelf();
    coins_.clear();
    physics_.reset();
    if (activeGrinder() == this) setActiveGrinder(nullptr);
}

void registerMeatGrinder() {
    // The factory makes a new object each time, so progress, reward and flags begin afresh with
    // each overlay.
    eng::rt().scenes().registerScene(kMeatGrinderScene, [] { return std::make_shared<MeatGrinder>(); });
}

} // namespace game
