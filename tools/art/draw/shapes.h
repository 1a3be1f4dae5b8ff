#pragma once
// Drawing pieces shared between the families of pictures (internal to artdraw).

#include "tools/art/draw/artDraw.h"
#include "tools/art/draw/style.h"

namespace artdraw {

/// The brain's lumpy pink body with folds; `tint` 0..1 greys it (dying).
void brainBody(cairo_t* cr, double cx, double cy, double rx, double ry, double tint);
/// The brain's face; `s` is 1 for the 78 by 63 brain.
void brainFace(cairo_t* cr, double cx, double cy, double s, Face face);

/// A thick round limb with an outline, from (x0, y0) to (x1, y1).
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double thickness, Rgb color, double outline);

/// A five-pointed star path centred at (cx, cy).
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, double rotation = 0);

/// A zombie head (the kind's face and hair) centred at (cx, cy), facing -1
/// (left) or 1 (right), radius r.
void zombieHead(cairo_t* cr, ZombieKind kind, double cx, double cy, double r, int facing, int mood);

/// A mulch coin seen face on (squash 1) or turned (squash towards 0).
void coin(cairo_t* cr, double cx, double cy, double r, double squash);

/// A round, shaded metal bolt head.
void bolt(cairo_t* cr, double cx, double cy, double r);

/// Hand-picked colours that several families share.
namespace palette {
extern const Rgb kWood, kWoodDark, kMetal, kMetalDark, kIce, kGreenGoo, kBlood, kZombieFlesh, kGold, kButtonGreen,
    kButtonRed, kButtonBlue, kPanel;
}

}  // namespace artdraw
