#pragma once
// The zombies' per-frame behaviour, whatever their kind: sight, wandering,
// chasing, riding the brain and biting, lunges, the end of stuns and
// immunity, and the counting of deaths that decides the win.
//
// The module keeps no state: everything lives in the zombie (ZombieBase) and
// in the level's globals. It runs in the level's frame handler, never inside
// a collision event, so it may make and remove bodies: it carries out the
// deaths and the body rebuilds that the collision handlers asked for.

#include "game/core/calc.h"

namespace game {

class Brain;
class GameClock;
class Zombie;
class ZombieBase;

namespace ai {

/// A wander ends closer than this to its goal; a chase step moves only
/// farther than this from its goal.
inline constexpr double kArrivalDistance = 5;
/// Sighting sound: a draw of 1..10 below this (3 in 10).
inline constexpr int kSightSoundBelow = 4;
/// Jump sound: a draw of 1..10 below this (2 in 10).
inline constexpr int kJumpSoundBelow = 3;
/// Latch settling: over this many seconds, and only while the zombie is
/// farther than kLatchNearDistance from the brain's centre.
inline constexpr double kLatchSettleSeconds = 0.5;
inline constexpr double kLatchNearDistance = 32.5;
/// While settling, a latch breaks off beyond this many brain widths.
inline constexpr double kLatchBreakWidths = 1.2;
/// Damage kind of a bite.
inline constexpr const char* kBiteKind = "normal";
/// Jumps: start between these fractions of the jump radius, at this factor
/// of the speed; a jump not landed after the first time stalls (in a chase
/// step), after the second on any frame.
inline constexpr double kJumpMinFraction = 0.75;
inline constexpr double kJumpSpeedFactor = 1.4;
inline constexpr double kJumpStallSteeringMs = 1500;
inline constexpr double kJumpStallMs = 2000;
inline constexpr double kJumpStallStunMs = 500;
/// A jump lands closer than this many steps from its goal.
inline constexpr double kLandingSteps = 2;
inline constexpr double kLandingStunMs = 1500;
/// Cold Snap: chase, flight and jump speed factor.
inline constexpr double kColdSnapFactor = 0.5;

/// The frame step of one zombie; the level's frame loop passes the brain
/// and the game clock. Null arguments are reported on the console.
void zombieTick(Zombie* zombie, Brain* player, const GameClock& clock);

/// The target when the subject sees it (distance from its wander base below
/// radius times the brain's sight factor), already chases, or chases at
/// once; else null.
Brain* lookForTarget(ZombieBase* subject, Brain* target, double radius);

/// One wander step towards `point`, which is clamped into the level's
/// rectangle in place.
void wanderToPosition(ZombieBase& subject, calc::Vec2& point);

/// One chase step: rides a latched subject on the target and bites, or
/// steers a free one. False when the subject is not chasing or an argument
/// is missing (a speed that is not a number counts as missing).
bool followTarget(ZombieBase* subject, Brain* target, double speed, const GameClock& clock);

/// The level's rectangle {x, y, w, h} (edges inside).
struct LevelRect {
    double x = 0, y = 0, w = 0, h = 0;
};
LevelRect levelRect();
/// The point moved into the rectangle.
calc::Vec2 clampIntoLevel(calc::Vec2 p);

/// Turns the subject to face `goal` (the bumper turns the other way).
void faceTowards(ZombieBase& subject, calc::Vec2 goal);

} // namespace ai
} // namespace game
