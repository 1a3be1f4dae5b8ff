#pragma once
// The meat grinder overlay "meatGrinder", laid over a won level that stays
// loaded beneath it.
//
// Entering records the win (next level, unlocks, the hat it was won with,
// best stars, awarded hats) and saves. Then the player turns a physics crank
// by dragging anywhere; every degree the crank turns lowers a column of the
// level's debris pieces by kDebrisDropPerDegree, and each piece that sinks
// past the grinder's mouth adds twice its mulchValue to the reward. When the
// last piece is ground the reward (rounded down) is added to the save
// record's mulch, the record is saved, the worn hat's levelEnd hook fires,
// and Next leads through the relay to the level grid. The reward is final
// then: a piece made later is not lined up, so the readouts stay true.
//
// What is recorded, paid and saved, and when, is GrinderRules'
// (grinderRules.h); this overlay keeps the screen, the crank's physics and
// touches, the column, the coins, the sounds and Next, and tells the rules
// what happened.
//
// The grinder reads the ended level's globals (`debris`, `starsDiscovered`,
// `worldInfo`, the brain's hat) and takes the debris pieces into its own view,
// so they leave with the overlay. Its own timing (idle stops, hint) runs on
// `gameClock`, which it restarts when it is built.

#include <memory>
#include <vector>

#include "engine/display/factories.h"
#include "engine/physics/joints.h"
#include "engine/physics/world.h"
#include "engine/scene/scene.h"
#include "engine/time/timers.h"
#include "game/catalogues/grinderReward.h"
#include "game/scenes/grinderRules.h"

namespace game {

inline constexpr const char* kMeatGrinderScene = "meatGrinder";

/// Physics of the crank: gravity in m/s² and the world's scale.
inline constexpr double kGrinderGravity = 0.98;
inline constexpr double kGrinderPointsPerMetre = 500.0;
/// How far the column sinks per degree of crank progress, in points.
inline constexpr double kDebrisDropPerDegree = 0.3;
/// The Auto Grinder's tick and what each tick turns.
inline constexpr double kAutoGrinderTickMs = 10.0;
inline constexpr double kAutoGrinderDegreesPerTick = 30.0;
inline constexpr double kAutoGrinderMotorSpeed = 1000.0;
/// Sounds stop this long after the last crank move or ground piece.
inline constexpr double kGrinderSoundIdleMs = 1500.0;
/// The turning-arrows hint fades in after this long without a touch.
inline constexpr double kGrinderHintDelayMs = 5000.0;
/// The three stars show at these times after the overlay is built.
inline constexpr double kStarRevealMs[3] = {200.0, 700.0, 1200.0};
inline constexpr double kCoinLifeMs = 1000.0;

class MeatGrinder : public eng::Scene, public GrinderReward {
public:
    MeatGrinder();
    ~MeatGrinder() override;

    void create(eng::SceneEvent& event) override;
    void show(eng::SceneEvent& event) override;
    void hide(eng::SceneEvent& event) override;
    void destroy(eng::SceneEvent& event) override;

    // GrinderReward: what hat powers may ask of the grinder on screen.
    double getMulchReward() const override { return rules_.reward(); }
    /// Gold readout and a reward grown by bonusRewardGrowth(amount). It never
    /// touches savedData.mulch: the hook that asks credits what it adds.
    void addMulchBonusReward(double amount) override;
    /// Adds 2 n to the reward and pops the readout.
    void increaseMulchReward(double n);

    /// The Next button's tap: through the relay to the next level's grid.
    void gotoLevelSelect();

    // --- read by tests ----------------------------------------------------
    /// Crank progress in degrees: 360 crankTurns + crankDegrees.
    double progress() const { return 360.0 * crankTurns_ + crankDegrees_; }
    int processedDebris() const { return rules_.processedPieces(); }
    bool isComplete() const { return rules_.isComplete(); }
    bool nextEnabled() const { return nextEnabled_; }
    bool hasAutoGrinder() const { return autoGrinderPresent_; }
    /// The y below which (lower on screen) a piece is ground.
    double mouthLine() const;
    /// The column's group; debris pieces move into it.
    const eng::GroupPtr& debrisGroup() const { return debrisGroup_; }
    eng::physics::World* world() { return physics_.get(); }
    eng::physics::PivotJoint* crankJoint() { return crankJoint_.get(); }
    size_t liveCoins() const { return coins_.size(); }

    eng::RectPtr dim;
    eng::ImagePtr nextButton, grinder, wheel, rod, bolt, handle, hint, innerSplash, outerSplash;
    eng::SpritePtr autoGrinderButton;
    eng::TextPtr scoreLabel, scoreTotalReadout;
    eng::ImagePtr scoreMulchIcon;
    struct Star {
        eng::SpritePtr lit;
        eng::ImagePtr unlit;
        bool shown = false;
    };
    Star stars[3];

private:
    /// The grinder's own notes on one entry of `debris`, by index.
    struct Piece {
        bool alignedForGrinder = false;
        double originalY = 0;
        bool grinderConsumed = false;
    };

    void buildScreen();
    void buildCrank();
    void lineUp(size_t index, double y);
    void revealStar(int k);
    bool onCrankTouch(eng::TouchEvent& e);
    bool onAutoGrinderTouch(eng::TouchEvent& e);
    void releaseAutoGrinder();
    void addProgress(double degrees);
    void startCrankingSound();
    void stopGrindingSounds();
    void grinderTick();
    void spawnGrinderCoin();
    void completeGrinding();
    void pulseNext(bool grow);
    void placeCoinIcon();
    /// The reward readout after it grew: its text, then a short pop.
    void popReward();
    /// The total readout: the balance less the reward still shown.
    void showTotal();
    double now() const;

    int world_ = 1;
    int level_ = 1;
    std::unique_ptr<eng::physics::World> physics_;
    eng::GroupPtr machine_, debrisGroup_, starGroup_;
    eng::SheetPtr grinderSheet_, coinSheet_, starSheet_, autoSheet_;
    std::shared_ptr<eng::physics::PivotJoint> crankJoint_, handleJoint_;
    std::shared_ptr<eng::physics::TouchJoint> touchJoint_;
    std::vector<Piece> pieces_;
    GrinderRules rules_;

    double crankDegrees_ = 0;
    int crankTurns_ = 0;
    bool crankHeld_ = false;
    double lastJointAngle_ = 0;
    bool crankingSound_ = false, coinSound_ = false;
    double lastCrankTime_ = 0, lastPieceTime_ = 0;
    bool nextEnabled_ = false, leaving_ = false;
    bool hintActive_ = true;
    double hintSince_ = 0;
    bool autoGrinderPresent_ = false;
    bool autoGrinderHeld_ = false;
    eng::TimerHandle autoTimer_, pulseTimer_;
    std::vector<eng::TimerHandle> timers_;
    std::vector<eng::SpritePtr> coins_;
    int frameListener_ = 0;
};

/// Registers "meatGrinder" with the scene manager.
void registerMeatGrinder();

} // namespace game
