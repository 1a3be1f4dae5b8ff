// Hazards: the electro coil and its cap, the lightning of the electric
// barrier, the saw blade and the zombie spawner.

#include "tools/art/draw/shapes.h"

#include <cmath>

namespace artdraw {

namespace {

using namespace palette;

// The endpoints must differ, since their distance is divided by. Equal arguments give an equal
// bolt.
void bolts(cairo_t* cr, double x0, double y0, double x1, double y1, int seed, double amp, double lw) {
    // A jagged bolt between two points; `seed` varies its zigzag per frame.
    const int n = 7;
    double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    // The unit normal to the line. The six inner points move along it by at most amp, while both
    // ends stay exact. With seed 1 and amp 2, the first point moves about 1.5; on a bolt running
    // left to right that is downwards.
    double nx = -dy / len, ny = dx / len;
    cairo_move_to(cr, x0, y0);
    for (int i = 1; i < n; ++i) {
        double t = double(i) / n;
        double off = std::sin(i * 2.3 + seed * 1.7) * amp * ((i + seed) % 2 ? 1 : -1);
        cairo_line_to(cr, x0 + dx * t + nx * off, y0 + dy * t + ny * off);
    }
    cairo_line_to(cr, x1, y1);
    // The path is copied so that three strokes, from wide blue to thin white, can follow one line.
    // A lw of 1.2 gives widths of 3.12, 1.56 and 0.6. The last append comes before the copy is
    // freed.
    cairo_path_t* p = cairo_copy_path(cr);
    stroke(cr, lw * 2.6, hex(0x4aa8ff), 0.5);
    cairo_append_path(cr, p);
    stroke(cr, lw * 1.3, hex(0x9fe0ff));
    cairo_append_path(cr, p);
    cairo_path_destroy(p);
    stroke(cr, lw * 0.5, hex(0xffffff));
}

// Draws the mound first, then stones, pipe, opening and slime over it. `damage` is the number of
// cracks, and 0 draws none.
void spawnerBody(cairo_t* cr, double w, double h, int damage) {
    // A sewer-pipe mouth in a mound of rubble, facing left where zombies come out.
    ellipse(cr, w * 0.55, h * 0.62, w * 0.42, h * 0.34);
    shaded(cr, hex(0x7b6f66), 1.4, 7);
    for (int i = 0; i < 6; ++i) {
        ellipse(cr, w * (0.2 + 0.13 * i), h * (0.82 - 0.05 * (i % 3)), 6, 4);
        flat(cr, hex(0x948a80), 1.0);
    }
    ellipse(cr, w * 0.38, h * 0.5, w * 0.25, h * 0.36);
    shaded(cr, hex(0x5d6a73), 1.5, 6);
    // The opening is smaller than the pipe and 0.02 w further left, so the rim is 0.05 w thick on
    // the left and 0.09 w on the right.
    ellipse(cr, w * 0.36, h * 0.5, w * 0.18, h * 0.27);
    flat(cr, hex(0x1d1a1f), 1.2);
    ellipse(cr, w * 0.37, h * 0.56, w * 0.1, h * 0.1);
    setColor(cr, kGreenGoo, 0.8);
    cairo_fill(cr);
    // Cracks show the damage taken.
    for (int d = 0; d < damage; ++d) {
        // Each further crack stands 0.15 w to the right: two cracks are at 0.55 w and 0.7 w.
        double x = w * (0.55 + 0.15 * d), y = h * 0.3;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 4, y + 8);
        cairo_line_to(cr, x - 2, y + 14);
        cairo_line_to(cr, x + 3, y + 22);
        stroke(cr, 1.5);
    }
}

}  // namespace

// Adds the hazards to the same kind of table as the effect painters, also keyed by name.
void addHazardPainters(PainterTable& t) {
    t["coilPost"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        bool horizontal = argStr(a, "orient") == "h";
        if (horizontal) {
            // Turns the axes so that the code below can always draw an upright post. A local point
            // (x, y) lands at (w - y, x), so the foot ends up on the left. The translation needs
            // the original w and must come before the swap; a 60 by 20 box is then drawn as 20 by
            // 60.
            cairo_translate(cr, w, 0);
            cairo_rotate(cr, M_PI / 2);
            std::swap(w, h);
        }
        // A post with copper coil windings, seen from above.
        roundedRect(cr, w * 0.2, 2, w * 0.6, h - 4, 4);
        shaded(cr, hex(0x4a5666), 1.3, 4);
        for (int i = 0; i < 6; ++i) {
            // Spreads six windings down the post: at a height of 60 they start at 8, 16 and so on
            // to 48. The foot is drawn after them and covers the overlap.
            double y = 8 + i * (h - 16) / 5.5;
            roundedRect(cr, w * 0.1, y, w * 0.8, 4, 2);
            flat(cr, hex(0xd98a3a), 1.0);
        }
        roundedRect(cr, 1, h - 9, w - 2, 8, 3);
        flat(cr, hex(0x2f3640), 1.2);
    };
    t["coilCap"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        int step = argInt(a, "step", 1);
        ellipse(cr, w / 2, h / 2, 8, 8);
        shaded(cr, hex(0x9fb0c0), 1.3, 3);
        for (int i = 0; i < 3; ++i) {
            // The three sparks are 2.1 radians apart, about a third of a turn, and each step
            // swings them on by 1.3. They are 13 long from the centre of a disc of radius 8, so
            // about 5 shows outside it.
            double ang = step * 1.3 + i * 2.1;
            bolts(cr, w / 2, h / 2, w / 2 + std::cos(ang) * 13, h / 2 + std::sin(ang) * 13, step + i, 2, 1.1);
        }
        // A pale centre hides the point where the sparks meet.
        ellipse(cr, w / 2, h / 2, 4, 4);
        setColor(cr, hex(0xeaf8ff));
        cairo_fill(cr);
    };
    t["lightning"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        int step = argInt(a, "step", 1);
        // Both bolts keep the same endpoints in each frame, so the arc stays attached while its
        // middle flickers. Their seeds differ, 3 and 6 at step 1, so they do not run in parallel.
        bolts(cr, 1, h / 2, w - 1, h / 2, step * 3, h * 0.28, 1.2);
        bolts(cr, 1, h / 2, w - 1, h / 2, step * 5 + 1, h * 0.18, 0.7);
    };
    t["saw"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        // The half of a blade that sticks out of its groove, turning. The
        // groove and the body's flat edge are on the right (the mounted
        // side), so the blade bulges out to the left.
        int step = argInt(a, "step", 1);
        // The blade is limited by the width or by half the height, whichever is tighter. A 30 by
        // 60 box gives a radius of 27 about x = 28, so the teeth stop 1 unit from the left edge.
        double r = std::min(w - 3, h / 2 - 2);
        double cx = w - 2, cy = h / 2;
        // The centre lies 2 units from the right edge, so this clip cuts off nearly all of the
        // right half.
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_clip(cr);
        const int teeth = 16;
        // A step is a third of a tooth's 22.5 degrees, so after three steps the toothed outline
        // repeats.
        double turn = (step - 1) * (2 * M_PI / teeth) / 3;
        for (int i = 0; i < teeth; ++i) {
            double a0 = turn + i * 2 * M_PI / teeth, a1 = a0 + 2 * M_PI / teeth;
            double x0 = cx + std::cos(a0) * r * 0.85, y0 = cy + std::sin(a0) * r * 0.85;
            // The tip comes 0.12 radians into a tooth about 0.39 wide, which makes the teeth lean
            // instead of standing symmetrical.
            double tx = cx + std::cos(a0 + 0.12) * r, ty = cy + std::sin(a0 + 0.12) * r;
            if (i == 0) cairo_move_to(cr, x0, y0);
            else cairo_line_to(cr, x0, y0);
            cairo_line_to(cr, tx, ty);
            cairo_line_to(cr, cx + std::cos(a1) * r * 0.85, cy + std::sin(a1) * r * 0.85);
        }
        cairo_close_path(cr);
        shaded(cr, hex(0xc9d2da), 1.3, 6);
        ellipse(cr, cx, cy, r * 0.55, r * 0.55);
        stroke(cr, 1.0, kMetalDark);
        for (int i = 0; i < 3; ++i) {
            // Doubling the turn moves the spokes 15 degrees per step, against 7.5 for the teeth.
            double spoke = turn * 2 + i * 2 * M_PI / 3;
            cairo_move_to(cr, cx + std::cos(spoke) * r * 0.2, cy + std::sin(spoke) * r * 0.2);
            cairo_line_to(cr, cx + std::cos(spoke) * r * 0.5, cy + std::sin(spoke) * r * 0.5);
        }
        stroke(cr, 1.6, hex(0xffffff), 0.7);
        ellipse(cr, cx + std::cos(turn + 1) * r * 0.7, cy + std::sin(turn + 1) * r * 0.7, 2.5, 2);
        setColor(cr, kBlood, 0.8);
        cairo_fill(cr);
    };
    t["spawner"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        std::string part = argStr(a, "part");
        if (part == "sturdy") {
            // Unbreakable: an iron-banded pipe mouth.
            spawnerBody(cr, w, h, 0);
            // Runs from 108 to 252 degrees, through the left side, to put the band around the
            // mouth.
            cairo_arc(cr, w * 0.38, h * 0.5, w * 0.25, M_PI * 0.6, M_PI * 1.4);
            stroke(cr, 4, hex(0x3a424c));
            for (double y : {h * 0.2, h * 0.8}) bolt(cr, w * 0.24, y, 3);
        } else if (part == "base") {
            // The same ellipse as the mound in spawnerBody; keep them equal so that the base
            // matches the whole spawner.
            ellipse(cr, w * 0.55, h * 0.62, w * 0.42, h * 0.34);
            shaded(cr, hex(0x7b6f66), 1.4, 7);
        } else if (part == "dmg") {
            // Steps count from 1, so step 1 is undamaged and step 3 has two cracks.
            spawnerBody(cr, w, h, argInt(a, "step", 1) - 1);
        } else if (part == "goo") {
            cairo_move_to(cr, w * 0.1, h * 0.55);
            cairo_curve_to(cr, w * 0.05, h * 0.2, w * 0.5, h * 0.15, w * 0.6, h * 0.35);
            cairo_curve_to(cr, w * 0.95, h * 0.3, w * 0.98, h * 0.8, w * 0.7, h * 0.85);
            cairo_curve_to(cr, w * 0.5, h * 0.98, w * 0.1, h * 0.95, w * 0.1, h * 0.55);
            setColor(cr, kGreenGoo, 0.85);
            cairo_fill_preserve(cr);
            stroke(cr, 1.2, shade(kGreenGoo, 0.6));
            for (int i = 0; i < 4; ++i) {
                ellipse(cr, w * (0.3 + i * 0.14), h * (0.5 + (i % 2) * 0.15), 3, 2);
                setColor(cr, hex(0xc8f59a));
                cairo_fill(cr);
            }
        } else {
            // A broken half of the pipe.
            bool front = part == "part01";
            cairo_move_to(cr, w * 0.5, 2);
            // Going backwards from top to bottom takes the arc through the left side; the lines
            // after it climb back up as a jagged break.
            cairo_arc_negative(cr, w * 0.5, h / 2, h / 2 - 2, -M_PI / 2, M_PI / 2);
            cairo_line_to(cr, w * 0.62, h * 0.8);
            cairo_line_to(cr, w * 0.45, h * 0.6);
            cairo_line_to(cr, w * 0.65, h * 0.4);
            cairo_line_to(cr, w * 0.5, h * 0.2);
            cairo_close_path(cr);
            // Mirrors the outline for the other half. Copied under the flipped axes, each x reads
            // as w - x, so 26 in a width of 40 becomes 14. Appending after the restore keeps that
            // mirrored shape, while the shading below works in unflipped coordinates.
            if (!front) {
                cairo_save(cr);
                cairo_translate(cr, w, 0);
                cairo_scale(cr, -1, 1);
                cairo_path_t* p = cairo_copy_path(cr);
                cairo_restore(cr);
                cairo_new_path(cr);
                cairo_append_path(cr, p);
                cairo_path_destroy(p);
            }
            shaded(cr, front ? hex(0x5d6a73) : hex(0x7b6f66), 1.4, 5);
        }
    };
}

}  // namespace artdraw
