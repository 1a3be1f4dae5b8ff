#pragma once
// The game's drawing functions, for the art baker and for the intro-movie
// tool. Everything draws vectors into a cairo context, so any scale renders
// natively sharp. Positions are centres, in the context's user units; a scale
// of 1 draws at the size the game shows the picture in points.

#include <cairo.h>

#include <string>

#include <nlohmann/json.hpp>

namespace artdraw {

/// The brain's expressions, as its face frames show them.
enum class Face { Idle, Angry, Blink, Happy, Hurt, LookLeft, LookRight, Victory };

/// Draws the brain (78 by 63 at scale 1) centred at (cx, cy).
void drawBrain(cairo_t* cr, double cx, double cy, double scale, Face face);

enum class ZombieKind { Normal, Bumper, Runner, Tenderizer };

/// What a zombie is doing. `step` counts from 1 within an animation (walk has
/// 6 steps, chomp 3, dazed 10, punch 6, fear 2); still poses ignore it.
enum class ZombiePose { Walk, Chomp, Dazed, Punch, Fear, Jump, Impact };

/// Draws a whole zombie standing on (cx, feetY): its feet touch feetY, its
/// centre is at cx. Normal, runner and tenderizer face left, the bumper right,
/// as the game mirrors them. At scale 1 it is the size of its walk frames.
void drawZombie(cairo_t* cr, ZombieKind kind, ZombiePose pose, int step, double cx, double feetY,
                double scale);

/// Draws a prop frame by its atlas frame name ("crate", "trashCan_part02",
/// "forklift_base", "woodPlanks_v"...) centred at (cx, cy). Returns false for
/// a name that is no prop frame.
bool drawProp(cairo_t* cr, const std::string& frameName, double cx, double cy, double scale);

/// Draws world `world`'s (1 to 4) 256-point floor tile with its top-left
/// corner at (x, y). Tiles repeat seamlessly in both directions.
void drawFloorTile(cairo_t* cr, int world, double x, double y, double scale);

/// Paints one manifest picture: `painter` with its `args` into the box from
/// (0, 0) to (w, h) of the current user space. Returns false when no painter
/// of that name exists.
bool paint(cairo_t* cr, const std::string& painter, double w, double h, const nlohmann::json& args);

}  // namespace artdraw
