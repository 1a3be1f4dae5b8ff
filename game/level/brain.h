#pragma once
// The player's brain: a circular dynamic body drawn as a face sprite, flung by
// touch, hurt by zombies and hazards, wearing one hat and carrying the arrow
// that points at the last zombie.
//
// One instance per attempt, made by the loader at the spawn point and owned by
// the LevelState. Its operations are spread over a few files by concern:
//   brain.cpp        creation, faces, touch splat, hat, arrow, accessory follow
//   sling.cpp        the touch handler (`touched`)
//   brainDamage.cpp  takeDamage, the Lifeline revive, collisions, hostility
//   brainPower.cpp   the worn hat's stats (`applyPower`)

#include <memory>
#include <optional>
#include <string>

#include "engine/display/factories.h"
#include "engine/input/touch.h"
#include "engine/physics/body.h"
#include "engine/time/timers.h"
#include "engine/time/tweens.h"

namespace game {

struct LevelState;
class Sweat;
class Power;
struct HatRecord;

// --- body ---------------------------------------------------------------------
inline constexpr double kBrainRadius = 29.0;
inline constexpr double kBrainDensity = 1.5;
inline constexpr double kBrainFriction = 0.1;
inline constexpr double kBrainBounce = 1.0;
/// Not part of the body recipe: whoever rebuilds the body sets them again.
inline constexpr double kBrainLinearDamping = 2.0;
inline constexpr double kBrainAngularDamping = 3.0;
inline constexpr double kBrainStartHealth = 300.0;
/// Brain Surgery (bonus 2) and Vitamin (bonus 4) at creation.
inline constexpr double kBrainSurgeryHealth = 100.0;
inline constexpr double kVitaminHealth = 50.0;
/// Above this speed (points per second) the brain is hostile.
inline constexpr double kHostileVelocity = 100.0;
/// The sprite's rest scale (times sizeMod) and rotation at creation.
inline constexpr double kBrainRestScale = 0.85;
inline constexpr double kBrainStartRotation = -90.0;

// --- sling --------------------------------------------------------------------
inline constexpr double kPullRadius = 172.0;
inline constexpr double kBandUnit = 150.0;
inline constexpr double kBandLimit = 1.15;       ///< times sizeMod
inline constexpr double kBandThickness = 0.8;    ///< times sizeMod
inline constexpr double kShortPullLimit = 0.55;  ///< times sizeMod
inline constexpr double kSquashFactor = 0.1;
inline constexpr double kHardPullLimit = 0.9;    ///< times sizeMod
inline constexpr double kTouchPopScale = 0.9;    ///< times sizeMod
inline constexpr double kMinimumPull = 50.0;     ///< a fling needs more than this
inline constexpr double kFlingFactor = 1.5;      ///< times slingPower
inline constexpr double kMinFlingFactor = 0.25;

// --- damage -------------------------------------------------------------------
inline constexpr double kHitSpacingMs = 300.0;
inline constexpr double kElectricDamage = 10.0;
inline constexpr double kKnockOffImmunityMs = 200.0;
inline constexpr double kRevivePushRadius = 200.0;
inline constexpr double kRevivePushSize = 50.0;
inline constexpr int kLifelineBonus = 5;

// --- arrow --------------------------------------------------------------------
inline constexpr double kArrowFadeMs = 400.0;
inline constexpr double kArrowHysteresisMs = 150.0;
inline constexpr double kArrowRadius = 75.0;

/// The body recipe; whoever rebuilds the brain's body builds it from this.
struct PhysBody {
    std::string bodyType = "dynamic";
    double density = kBrainDensity;
    double friction = kBrainFriction;
    double bounce = kBrainBounce;
    double radius = kBrainRadius;
    eng::physics::CollisionFilter filter;  ///< the brain filter (2, 13)
};

/// Linear velocity and speed in points per second.
struct Velocity {
    double x = 0, y = 0, total = 0;
};

/// The last-zombie arrow and its state.
struct Arrow {
    eng::ImagePtr image;
    std::optional<bool> isActive;        ///< unset until the first setArrowVisibility
    double lastChanged = 0;              ///< game-clock ms
    eng::WeakObject target;              ///< the zombie's display object
    Velocity distance;                   ///< arrow to target, refreshed each frame
    eng::TweenHandle fade;               ///< the one fade under way
};

class Brain {
public:
    /// Makes the brain at (x, y) (already in world units), with its body, its
    /// parts and the owned health bonuses. Its parts are not yet in a group:
    /// the loader stacks them (see `stackParts`).
    static std::unique_ptr<Brain> create(LevelState& level, double x, double y);
    ~Brain();

    // --- fields: public, since the sling, damage and power files and the level
    // set them in place ---------------------------------------------------------
    eng::SpritePtr displayObject;        ///< named "playerBrain"
    Velocity velocity;                   ///< written every frame by updateHostility
    std::string name = "playerBrainController";
    PhysBody physBody;
    double hostileVelocity = kHostileVelocity;
    bool hostile = false;
    double hostility = 0;
    double hp = kBrainStartHealth;
    double hpMax = kBrainStartHealth;
    std::optional<double> previousAngle = 1;
    double lastHitBySaw = 0;
    double lastHitByElectroBarrier = 0;
    /// Game time of the last electric hit; none yet at the start of a level,
    /// whose clock also starts at 0 (the camera shakes only after a real hit).
    std::optional<double> lastElectricDamage;
    std::optional<eng::Point> savedVelocity;  ///< kept by ice and toxic across rebuilds
    bool isOnIce = false;
    bool isOnToxicSpill = false;
    bool isBeingTouched = false;
    eng::Point effectiveTouchPosition;
    bool playedStretchSound = false;
    double zombieSightRadiusMod = 1;
    double slingPower = 1;
    bool movementControlLimited = false;
    double movementControlThreshold = 5;
    double sizeMod = 1;
    eng::ImagePtr stretchyBit;
    std::unique_ptr<Sweat> sweat;
    std::unique_ptr<Sweat> sweat2;
    eng::ImagePtr touchSplat;
    Arrow arrow;
    eng::ObjectPtr accessory;
    bool hasAccessory = false;
    const HatRecord* layton = nullptr;
    int laytonId = 0;
    /// Sheets of the brain, the hats and the heads-up display (for the arrow),
    /// replaced by every creation.
    eng::SheetPtr brainSheet, hatSheet, hudSheet;

    // --- creation and looks (brain.cpp) ------------------------------------------
    /// (Re)builds the body from `physBody` with the two dampings and bullet on.
    eng::physics::Body* buildBody();
    eng::physics::Body* body() const;
    /// Puts splat, band, sprite, drops and arrow on top of the world group.
    void stackParts();
    void emoteNormal();
    void emoteAngry(bool revert = true);
    void emoteHappy(bool revert = true);
    void emoteHurt(bool revert = true);
    void toggleTouchSplat(bool hold);
    /// Puts on the hat (and applies its power). False without a hat id.
    bool setAccessory(std::optional<int> hatId);
    /// Takes on a hat's stats (while the level is being set up: after the
    /// brain is in the playfield, before the zombies exist). A stat that
    /// changes the body (size or any material or damping) rebuilds it from
    /// `physBody`, keeping its filter, its bullet flag and the dampings the
    /// hat does not set. Logs "Power successfully initialized" and returns
    /// true.
    bool applyPower(const Power& power);
    /// The brain's companions follow it (first step of every frame).
    void updateAccessory();
    void setArrowVisibility(bool visible, const eng::ObjectPtr& target = nullptr);

    // --- sling (sling.cpp) ----------------------------------------------------------
    /// The touch handler. A cancelled touch ends the stretch without a fling.
    bool touched(const eng::TouchEvent& e);
    /// Ends a stretch in progress without a fling (an overlay or the ending
    /// took the touch away, so no end event will come).
    void cancelStretch();

    // --- damage (brainDamage.cpp) -----------------------------------------------------
    /// Returns hp after the hit. `kind` "saw", "electric", "toxic", "normal",
    /// "drain"... or empty.
    double takeDamage(double amount, std::optional<eng::Point> position = std::nullopt,
                      const std::string& kind = "", bool silent = false);
    void handleCollision(const eng::physics::CollisionEvent& e);
    void updateHostility();

    /// Detaches the touch and collision handlers (the teardown does this
    /// before the display objects go).
    void detachHandlers();

    /// The frame name shown now (for tests and the face logic).
    std::string faceFrame() const;

private:
    explicit Brain(LevelState& level);
    void showFace(const char* frame, double revertMs, bool revert);
    void revive();
    void endStretch(const eng::TouchEvent& e, bool fling);
    void placeHat();
    void rebuildBodyFor(const Power& power);

    LevelState& level_;
    int touchListener_ = 0;
    eng::TimerHandle emoteTimer_;
    eng::TweenHandle splatTween_;
    double hatScaleOffset_ = 0;
    double hatRotationOffset_ = 0;
    std::string currentFace_;
};

} // namespace game
