#pragma once
// What the level needs of the things that live in it: zombies, world actors
// and debris pieces, and the tables through which the loader finds a kind by
// the `type` text of a level record.
//
// The kinds themselves live in game/enemies and game/worldObjects, each
// declared once beside its code. Start-up (loadClasses) fills the tables
// below; the record reader takes each kind's keys from them, the loader its
// factory, and the level tools its footprint and placement. A kind that is
// not in its table is skipped the way the level record form asks for unknown
// kinds, so a level still loads while some kinds are unbuilt.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/displayObject.h"
#include "game/level/levelRecord.h"

namespace game {

class Brain;
struct LevelState;

/// The game's own tags on a display object, kept in its `data`: what the
/// brain's collision handler reads of the object it met. Walls, barricades and
/// most standing props set `isStatic`; a saw blade carries its `damage`.
struct DisplayTags {
    bool isStatic = false;
    double damage = 0;
};

/// Sets (or clears) the `isStatic` flag, keeping any other tag.
void setStaticFlag(eng::DisplayObject& object, bool isStatic);
/// The object's tags, or null when it carries none.
const DisplayTags* tagsOf(const eng::DisplayObject& object);

/// One zombie of the level (an entry of `zombies`). Dead zombies stay in the
/// list until the level scene is destroyed, so every operation must be safe on
/// a dead zombie whose display object is gone.
class Zombie {
public:
    virtual ~Zombie() = default;

    /// The kind: "normal", "bumper", "scared" or "tenderizer".
    std::string kind;
    /// The sprite with its body; x and y are the zombie's centre. Removed (but
    /// still valid memory) once the zombie has died.
    eng::ObjectPtr displayObject;
    /// Marked by a collision handler or the AI; the next AI step kills it.
    bool dying = false;
    /// True from `die()` on.
    bool isDead = false;
    /// True while a normal or bumper zombie rides the brain.
    bool latchedOn = false;
    /// Where the sprite stood when the zombie died.
    double oldX = 0, oldY = 0;
    /// Serial number (zombieUID at creation).
    int uid = 0;

    /// Stops the sprite's animation, remembering whether it ran (and the
    /// tenderizer's punch timers). Called on dead zombies too.
    virtual void pauseAnimation() {}
    virtual void resumeAnimation() {}
    /// Knocked out for ms of game-clock time.
    virtual void stun(double /*ms*/) {}
    /// Ignores the hostile brain for ms of game-clock time.
    virtual void setImmunity(double /*ms*/) {}
    virtual void takeDamage(double /*amount*/) {}
    /// Falls apart into debris; runs once.
    virtual void die() {}
    /// One more debris piece of this kind.
    virtual void createDebris() {}
    /// Normal and bumper kinds only: lets go of the brain and is stunned.
    virtual void unlatch() {}
    /// Tints the sprite (the Cold Snap's light blue), colour in 0..1.
    virtual void tint(float r, float g, float b, float a) {
        (void)r; (void)g; (void)b; (void)a;
    }
};

using ZombiePtr = std::shared_ptr<Zombie>;

/// One world actor (an entry of `worldActors`): props, hazards, spawners,
/// flee zones, credits figures.
class WorldActor {
public:
    virtual ~WorldActor() = default;

    /// The kind followed by "Controller" ("crateController"); "fleeZone" for
    /// the flee zone, by which the AI finds it.
    std::string name;
    /// Named after the kind ("crate"); null for the flee zone, and possibly
    /// removed by the time a star is found on it.
    eng::ObjectPtr displayObject;
    /// Breakables: may hide a star; holds one; is breaking; has broken.
    bool canHaveStar = false;
    bool hasStar = false;
    bool isBreaking = false;
    bool isBroken = false;
    /// Flee zone only: centre and radius in world units.
    double x = 0, y = 0, radius = 0;

    /// False for a kind that has no per-frame step; the frame loop then logs
    /// it every frame (a fault worth seeing) and skips it.
    virtual bool hasUpdate() const { return true; }
    /// Once per frame while the level runs.
    virtual void update() {}
    /// No built kind has one; the pause still asks.
    virtual bool hasPauseAnimation() const { return false; }
    virtual void pauseAnimation() {}
    /// The ending removes every actor's collision handler, so nothing reacts
    /// to contacts once the level is over.
    virtual void removeCollision() {}
};

using WorldActorPtr = std::shared_ptr<WorldActor>;

/// A debris piece: a display object (with its body) worth `mulchValue`.
struct DebrisPiece {
    eng::ObjectPtr displayObject;
    double mulchValue = 1;
};

/// The level's debris pieces in the order they were made; its length at a
/// win is the score. Filled by the level scene like the globals of
/// game/core/globals.h.
extern std::vector<DebrisPiece> debris;

/// How the loader makes a world actor of one kind from its (already halved)
/// record. A kind may return null, and the loader then keeps no instance.
using ActorCreateFn = std::function<WorldActorPtr(const ActorRecord& record)>;

/// A body's box in world units as it lies in the level, centred on the
/// entry's x and y: full width and height.
struct Footprint {
    double w = 0, h = 0;
};

/// How the level generator lays a kind out: in lines of a few (barricades),
/// in clusters with other props, or by a rule of its own (saws, spawners,
/// fences, floor zones, flee zones) or not at all.
enum class Placement { OwnRule, Line, Cluster };

/// Everything the game and its tools know of one world-actor kind, declared
/// once beside the kind and entered into `actorKinds()` at start-up.
struct ActorKind {
    /// The record `type` (exact, case included).
    std::string type;
    /// The keys its records may hold besides `type`; no other key is read.
    std::vector<ActorKey> keys;
    /// The body lying left to right (orientation "h") and standing up and
    /// down (any other), the same for kinds that do not turn; none for
    /// kinds without a body of their own or whose body follows from other
    /// keys (saws, spawners).
    std::optional<Footprint> lying, standing;
    /// The orientation the level tools assume where a record gives none.
    std::string defaultOrientation = "h";
    /// Breaks when the brain hits it, and so may hide a star.
    bool breaks = false;
    Placement placement = Placement::OwnRule;
    ActorCreateFn create;

    /// The footprint for an orientation, or null without a body.
    const std::optional<Footprint>& footprint(const std::string& orientation) const {
        return orientation == "h" ? lying : standing;
    }
};

/// How the loader makes a zombie of one kind. `insertAt` 0 puts its images on
/// top of the world group. Keys missing from the record take the kind's
/// defaults; spawners pass a record with only type, x and y.
struct ZombieKind {
    /// The record `type`.
    std::string type;
    std::function<ZombiePtr(const ZombieRecord& record, int insertAt)> create;
    /// Fills the kind's sound branch where empty; repeated calls are harmless.
    std::function<void()> loadSounds;
    std::function<void()> unloadSounds;
    /// The keys its records may hold besides type, x and y.
    std::vector<ZombieKey> keys;
};

/// World-actor kinds by record `type`.
std::map<std::string, ActorKind>& actorKinds();
/// Enters a declaration under its type, replacing one of the same type.
void declareActorKind(ActorKind kind);
/// Zombie kinds by record `type` ("normal", "bumper", "scared", "tenderizer").
std::map<std::string, ZombieKind>& zombieKinds();
/// Enters a zombie kind under its type, replacing one of the same type.
void declareZombieKind(ZombieKind kind);

/// The AI's per-frame step of one zombie (set by start-up from game/enemies;
/// while it is empty zombies simply stand). It counts deaths, fires the
/// hat's hook, updates the counter and the arrow and calls endLevel at the
/// last death.
std::function<void(Zombie& zombie, Brain& brain)>& zombieTick();

} // namespace game
