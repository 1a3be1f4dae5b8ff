/*
 * Defines the shared palette and four small drawing routines for cairo. Three of them paint at
 * once: an outlined thick line, a gold coin and a bolt. The star routine just adds its outline to
 * the current path and leaves the painting to its caller. The painting ones work on whatever path
 * the context already holds, so they should be called with an empty one.
 */
#include "tools/art/draw/shapes.h"

#include <cmath>

namespace artdraw {

namespace palette {
const Rgb kWood = hex(0xc48a4a), kWoodDark = hex(0x8a5a2b), kMetal = hex(0xb7c0c8), kMetalDark = hex(0x6c7680),
          kIce = hex(0xbfeaff), kGreenGoo = hex(0x7fd13b), kBlood = hex(0xb3122e), kZombieFlesh = hex(0x9c3d52),
          kGold = hex(0xf6c533), kButtonGreen = hex(0x5cbf3a), kButtonRed = hex(0xd9453b),
          kButtonBlue = hex(0x3f8fd9), kPanel = hex(0x3b3350);
}

void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double thickness, Rgb color, double outline) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    // The wide ink pass goes first and keeps the path, so the narrower colour pass follows the
    // same line: thickness 8 with outline 2 gives 12 of ink under 8 of colour.
    cairo_set_line_width(cr, thickness + 2 * outline);
    setColor(cr, kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, thickness);
    setColor(cr, color);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Ten corners 36 degrees apart alternate outer and inner radius, starting straight up when
// rotation (in radians) is 0.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, double rotation) {
    for (int i = 0; i < 10; ++i) {
        double a = -M_PI / 2 + rotation + i * M_PI / 5;
        double r = (i % 2) ? inner : outer;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void coin(cairo_t* cr, double cx, double cy, double r, double squash) {
    double rx = std::max(0.12, std::fabs(squash)) * r;
    double lw = std::max(0.6, r * 0.12);
    // The rim's thickness shows as the coin turns.
    if (squash < 0.95) {
        ellipse(cr, cx + r * 0.12 * (1 - std::fabs(squash)), cy, rx, r);
        flat(cr, shade(palette::kGold, 0.6), lw);
    }
    ellipse(cr, cx, cy, rx, r);
    shaded(cr, palette::kGold, lw, r * 0.25);
    if (std::fabs(squash) > 0.4) {
        ellipse(cr, cx, cy, rx * 0.62, r * 0.62);
        stroke(cr, lw * 0.7, shade(palette::kGold, 0.65));
        // A little mulch drop embossed in the middle.
        double s = r * 0.32;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx / r, 1);
        cairo_move_to(cr, 0, -s);
        cairo_curve_to(cr, s * 0.9, 0, s * 0.8, s, 0, s);
        cairo_curve_to(cr, -s * 0.8, s, -s * 0.9, 0, 0, -s);
        // The path keeps its squashed points after the restore, so the drop is still squeezed by
        // rx / r when it is filled.
        cairo_restore(cr);
        setColor(cr, shade(palette::kGold, 0.65));
        cairo_fill(cr);
    }
}

void bolt(cairo_t* cr, double cx, double cy, double r) {
    ellipse(cr, cx, cy, r, r);
    shaded(cr, palette::kMetal, std::max(0.8, r * 0.12), r * 0.3);
    cairo_move_to(cr, cx - r * 0.5, cy - r * 0.5);
    cairo_line_to(cr, cx + r * 0.5, cy + r * 0.5);
    stroke(cr, std::max(0.8, r * 0.2), palette::kMetalDark);
}

}  // namespace artdraw
