#pragma once
// What every zombie kind shares: the fields the AI step reads and writes, and
// the operations whose working is the same for all four kinds (immunity,
// damage, wandering, death, the splash, one debris piece, the shadow and the
// sprite sequences). Each kind (zombieNormal, zombieBumper, zombieScared,
// zombieTenderizer) derives from ZombieBase and states only where it differs.
//
// Lifetime: instances are held by the global `zombies` and stay there, dead,
// until the level scene goes. Collision listeners and timers hold only weak
// references, so a zombie dropped with its level is never called back.
//
// Collision events arrive after the physics step, but a body may still not be
// rebuilt inside one: handlers only set flags (`dying`, the two
// `readyFor...CollisionFilter` requests), and the next AI step acts on them.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/factories.h"
#include "engine/physics/physicsTypes.h"
#include "game/core/calc.h"
#include "game/level/actorContracts.h"

namespace game {

class Brain;
class Spawner;
struct LevelState;

// --- shared numbers ------------------------------------------------------------
/// Half-size of the square of wander destinations around the base.
inline constexpr int kWanderDistance = 25;
/// Pause between wanders, in game-clock ms (a whole number drawn in range).
inline constexpr int kWanderIntervalMin = 1000;
inline constexpr int kWanderIntervalMax = 3000;
/// Saw contacts closer than this to the last one that counted are ignored.
inline constexpr double kSawHitSpacingMs = 300.0;
/// A zombie that lets go of the brain (unlatch) is stunned this long.
inline constexpr double kUnlatchStunMs = 1500.0;
/// The shadow: width over the sprite's, and height over its own width.
/// Each kind's shadow image is baked black at half alpha, at the size these
/// give for its first frame in whole points, so it is drawn texel for pixel.
inline constexpr double kShadowWidthFactor = 1.2;
inline constexpr double kShadowFlattening = 0.3;
/// The death splash: image size, fade and end scale.
inline constexpr double kSplatWidth = 172.0, kSplatHeight = 197.0;
inline constexpr double kSplatFadeMs = 1500.0;
inline constexpr double kSplatEndXScale = 1.5, kSplatEndYScale = 0.7;
/// One debris piece: circle body and dampings, push from the brain's motion.
inline constexpr double kDebrisRadius = 10.0;
inline constexpr double kDebrisFriction = 0.3;
inline constexpr double kDebrisLinearDamping = 5.0;
inline constexpr double kDebrisAngularDamping = 4.0;
inline constexpr double kDebrisPushFactor = 0.03;
/// The impulse lands this far (whole points, either way) off the centre.
inline constexpr int kDebrisPushJitter = 10;
/// A limb-or-guts debris roll: 1 to 3 one of the kind's three limbs, 4 to 9
/// guts frames 1 to 6.
inline constexpr int kLimbOrGutsRoll = 9;
/// The Cold Snap's tint of a zombie sprite.
inline constexpr float kColdSnapTintR = 128.0f / 255.0f, kColdSnapTintG = 128.0f / 255.0f, kColdSnapTintB = 1.0f;

inline constexpr const char* kSplatImage = "art/particles/part_splat.png";

/// What a kind's body is made of (the shape aside): every kind's body is one
/// dynamic shape that never turns, so this is all that tells them apart.
struct ZombieMaterial {
    double density = 1;
    double friction = 0;
    double bounce = 0;
    double linearDamping = 0;
};

/// The shape of a kind's body.
using ZombieShape = decltype(eng::physics::ShapeDef::geometry);

/// A box of half-extents (halfWidth, halfHeight) centred on the body, as a
/// four-point outline.
eng::physics::Polygon centredBox(double halfWidth, double halfHeight);

class ZombieBase : public Zombie, public std::enable_shared_from_this<ZombieBase> {
public:
    ~ZombieBase() override;

    // --- identity -------------------------------------------------------------------
    /// Label of the instance ("normal zombie"); `kind` is the class ("normal").
    std::string name;
    /// The display object as the sprite it is (null once the zombie has died).
    eng::SpritePtr sprite() const;
    /// True once the first body was made.
    bool hasPhysicsBody = false;
    /// Velocity carried across a body rebuild (kinds that carry it).
    std::optional<eng::Point> savedVelocity;

    // --- images ----------------------------------------------------------------------
    /// In the background group; removed at death (then null).
    eng::ImagePtr shadow;
    /// Where the shadow sits below the sprite; unset: half the sprite's height.
    std::optional<calc::Vec2> shadowOffset;
    /// The death splash, hidden until death; stays after it.
    eng::ImagePtr splat;

    // --- movement and sight ------------------------------------------------------------
    /// Points per frame when walking or chasing.
    double movementSpeed = 0;
    /// Sight radius before the brain's sight factor.
    double sightRadius = 150;
    /// Chasing (for the scared kind: fleeing) its target.
    bool aggro = false;
    /// The brain once seen; null before.
    Brain* acquiredTarget = nullptr;
    /// Chases from the first frame without needing to see the brain.
    bool autoAggro = false;
    /// Home point: centre of its wandering and of its sight.
    calc::Vec2 wanderBase;
    double nextWanderTime = 0;
    calc::Vec2 wanderDestination;
    /// No wander under way.
    bool wanderCompleted = true;

    // --- latching and biting (normal and bumper kinds) ------------------------------------
    calc::Vec2 latchedOffset;
    double latchedTime = 0;
    bool latchTransComplete = false;
    /// Settling progress of a latch, 0 to 0.5.
    double takeSomeTime = 0;
    double lastMunchTime = 0;
    double munchInterval = 800;
    double munchDamage = 5;
    /// Requests for the next AI step: rebuild the body with that filter.
    bool readyForNormalCollisionFilter = false;
    bool readyForLatchedCollisionFilter = false;

    // --- jumping (normal kind) -----------------------------------------------------------
    bool isJumping = false;
    calc::Vec2 jumpDestination;
    double jumpRadius = 100;
    double lastJumpTime = 0;
    double jumpInterval = 2000;

    // --- stun, immunity, hits ----------------------------------------------------------------
    bool isStunned = false;
    double stunnedUntil = 0;
    bool isImmune = false;
    double immuneUntil = 0;
    double lastHitBySaw = 0;

    // --- death ------------------------------------------------------------------------------
    /// The AI step has counted this death (it counts each death once).
    bool died = false;
    /// The spawner that released it, told at death.
    std::weak_ptr<Spawner> spawner;

    // --- the shared interface (actorContracts.h) ------------------------------------------------
    /// Pauses the sprite while it exists.
    void pauseAnimation() override;
    /// Plays the current sequence while the sprite exists, whether or not it
    /// ran before the pause (a finished bite starts again).
    void resumeAnimation() override;
    void setImmunity(double ms) override;
    /// Any damage kills: marks the zombie dying; the next AI step kills it.
    void takeDamage(double amount = 0) override;
    /// Falls apart into debris, once. Never inside a collision event.
    void die() override;
    void tint(float r, float g, float b, float a) override;

    // --- kind operations --------------------------------------------------------------------
    /// A new body with the given filter (the kind's shape and material).
    virtual void setCollision(const eng::physics::CollisionFilter& filter) = 0;
    /// The free zombie's filter.
    void setCollisionNormal();
    /// The latched zombie's filter (normal and bumper kinds).
    virtual void setCollisionLatched() {}
    /// Starts a wander round the base and plays the walking sequence.
    void wander();
    /// The death splash and the kind's debris pieces.
    virtual void gib();
    /// The collision listener of the sprite.
    virtual void handleCollision(const eng::physics::CollisionEvent& e) = 0;

    // --- what the AI step asks of a kind ----------------------------------------------------
    /// The sighting sound (played 3 times in 10 when the brain is taken).
    virtual void playSightSound() {}
    /// xScale when the goal lies to the right (normal: -1; the bumper turns
    /// the other way).
    virtual double xScaleFacingRight() const { return -1; }
    /// Normal kind only: lunges may start.
    virtual bool canJump() const { return false; }
    virtual void jumpTo(calc::Vec2 /*point*/) {}
    virtual void playJumpSound() {}
    /// The scared kind replaces the chase goal by its flight goal.
    virtual calc::Vec2 chaseGoal(const Brain& /*target*/, calc::Vec2 brainPosition) { return brainPosition; }
    /// True while it must not move (the tenderizer's swing).
    virtual bool holdsStill() const { return false; }
    /// Within reach of its goal, not moving (the scared kind shows fear).
    virtual void onGoalReached() {}
    /// The last part of a chase step: the scared kind calms down, the
    /// tenderizer starts a swing. `goalDistance` is measured before the move.
    virtual void afterChaseStep(Brain& /*target*/, calc::Vec2 /*goal*/, double /*goalDistance*/) {}
    /// The end of a stun, after the walking sequence started.
    virtual void onStunOver() {}
    /// The latch is over, however it ended (a stun, an unlatch, the break-off
    /// while settling); also called when there was none to end.
    virtual void latchEnded() {}

    // --- helpers -------------------------------------------------------------------------------
    /// Shows the sequence `kind + suffix` ("_walking") from its first frame
    /// and runs it; one already playing runs on where it is.
    void playSequence(const std::string& suffix);
    /// As playSequence, but starts over also when it is the one playing (a
    /// bite that follows a bite).
    void replaySequence(const std::string& suffix);
    /// Where the zombie is: the sprite's position, or oldX, oldY once it is gone.
    calc::Vec2 position() const;
    bool hasSprite() const;

protected:
    ZombieBase() = default;

    /// The kind's sheet and the guts sheet its debris draws from. Each zombie
    /// holds its own, so they leave memory with the level that owns it.
    eng::SheetPtr kindSheet, gutsSheet;

    /// Keeps the two sheets; the sprite (at x, y, named, Cold Snap tinted),
    /// the hidden splash, the shadow (the kind's `shadowImage`, sized on the
    /// frame the sprite shows), the collision listener and the base point.
    /// Call from the kind's create once the instance is held by a shared_ptr.
    void buildCommon(const eng::SheetPtr& sheet, const eng::SheetPtr& guts, std::vector<eng::SpriteSequence> sequences,
                     double x, double y, const std::string& objectName, const char* shadowImage);
    /// Puts images into the world group: at a depth above 0 each at that
    /// index (1-based, as the level records count), else on top, in the
    /// order given.
    static void layer(int depth, std::initializer_list<eng::ObjectPtr> images);
    /// Makes the debris piece: one image of `sheet` at the zombie's position,
    /// scaled, with its body and push; appended to `debris`.
    /// `pushFactorX/Y` multiply the brain's velocity.
    void makeDebrisPiece(const eng::SheetPtr& sheet, int frame, double scale, double pushFactorX, double pushFactorY);
    /// Adds the body from `def` and keeps (or drops) the saved velocity.
    void rebuildBody(const eng::physics::BodyDef& def, bool carryVelocity);
    /// Rebuilds the body as one shape of the kind's material with `filter`
    /// (dynamic, fixed rotation); see rebuildBody for `carryVelocity`.
    void rebuildBody(const ZombieShape& shape, const ZombieMaterial& material,
                     const eng::physics::CollisionFilter& filter, bool carryVelocity);
    /// One debris piece from a limb-or-guts `roll` (1 to kLimbOrGutsRoll):
    /// the limb frame `limbs[roll - 1]` of `kindSheet`, else guts frame
    /// roll - 3 of `gutsSheet`, pushed by the brain's velocity times (pushX, pushY).
    void makeLimbOrGutsPiece(int roll, const std::array<const char*, 3>& limbs, double pushX, double pushY);
    /// The first contact of a wander ends it and shows the idle frame unless
    /// the zombie chases; a zombie that chases at once (autoAggro) walks on.
    void endWanderOnContact();
    /// Number of pieces gib() makes.
    virtual int debrisCount() const = 0;
    /// Plays the kind's death sound.
    virtual void playDeathSound() = 0;
    /// Runs at the start of die() (the bumper lets go first).
    virtual void beforeDeath() {}
    /// Whether the saw hit counts now (300 ms spacing), stamping it.
    bool sawHitCounts();
    /// The latch itself (normal and bumper kinds): latched state, offset from
    /// the brain, the latched filter requested, any jump over.
    void beginLatch(const Brain& brain);
    /// The shared dizzy sound of a stun, cut off after ms (none for 0).
    static void playDizzy(double ms);
    /// Lets go: no offset, settling reset, the free filter requested (also
    /// when it was not latched, which still costs one rebuild); latchEnded.
    void dropLatch();
};

using ZombieBasePtr = std::shared_ptr<ZombieBase>;

/// The level on screen (null outside a level).
LevelState* playLevel();
/// The image sheet of an atlas module (logged and null when it cannot be read).
eng::SheetPtr zombieSheet(const std::string& module);
/// Frame number of a name in a sheet; 1 (logged) when the sheet or name is missing.
int frameOf(const eng::SheetPtr& sheet, const std::string& name);

} // namespace game
