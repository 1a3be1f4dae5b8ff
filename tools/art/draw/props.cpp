// Breakable props, barricades and scenery, with their pieces and remains.

#include "tools/art/draw/shapes.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace artdraw {

namespace {

using namespace palette;
using Draw = std::function<void(cairo_t*, double w, double h)>;

// A wooden board with grain lines, in a box.
void board(cairo_t* cr, double x, double y, double w, double h, Rgb c = kWood, double lw = 1.0) {
    // The corner radius and the shading both follow the shorter side, so a thin batten and a wide
    // plank keep the same look.
    roundedRect(cr, x, y, w, h, std::min(w, h) * 0.2);
    shaded(cr, c, lw, std::min(w, h) * 0.25);
    // Saved so that the thin line width and darker colour of the grain do not leak into what the
    // caller draws next.
    cairo_save(cr);
    setColor(cr, shade(c, 0.72));
    cairo_set_line_width(cr, 0.6);
    // Grain follows the longer side, with a square counting as wide. The two curves sit at one and
    // two thirds of the shorter side and bend by 0.8, a fixed amount that suits boards a few units
    // thick or more.
    bool along = w >= h;
    for (int i = 1; i < 3; ++i) {
        if (along) {
            cairo_move_to(cr, x + w * 0.12, y + h * i / 3.0);
            cairo_curve_to(cr, x + w * 0.4, y + h * i / 3.0 - 0.8, x + w * 0.6, y + h * i / 3.0 + 0.8,
                           x + w * 0.85, y + h * i / 3.0);
        } else {
            cairo_move_to(cr, x + w * i / 3.0, y + h * 0.12);
            cairo_curve_to(cr, x + w * i / 3.0 - 0.8, y + h * 0.4, x + w * i / 3.0 + 0.8, y + h * 0.6,
                           x + w * i / 3.0, y + h * 0.85);
        }
    }
    // Both curves were gathered into one path, so a single stroke draws them.
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A broken plank: a board with a jagged end.
void brokenBoard(cairo_t* cr, double w, double h, Rgb c = kWood) {
    // The splintered end is the right one for a wide box and the bottom one for a tall box: a 52
    // by 17 plank breaks at the right, a 7 by 21 crate slat at the bottom.
    bool along = w >= h;
    if (along) {
        // t is the board's thickness after a 1 unit margin on both sides. For h 7 it is 5, which
        // puts the corners of the break at y 1, 2.5, 3.75, 5 and 6. The break itself takes up to 6
        // fixed units of the length, so the box must be longer than that.
        double t = h - 2;
        polygon(cr, {1, 1, w - 6, 1, w - 2, 1 + t * 0.3, w - 5, 1 + t * 0.55, w - 1, 1 + t * 0.8, w - 4, 1 + t, 1,
                     1 + t});
    } else {
        double t = w - 2;
        polygon(cr, {1, 1, 1 + t, 1, 1 + t, h - 5, 1 + t * 0.7, h - 1, 1 + t * 0.45, h - 4, 1 + t * 0.2, h - 1, 1,
                     h - 3});
    }
    shaded(cr, c, 0.9, std::min(w, h) * 0.25);
}

void nail(cairo_t* cr, double x, double y) {
    ellipse(cr, x, y, 1.1, 1.1);
    setColor(cr, kMetalDark);
    cairo_fill(cr);
}

void shard(cairo_t* cr, double w, double h, Rgb c, double alpha, int variant) {
    // Only the parity of variant counts, so variants 0 and 2 share an outline and differ just by
    // the box they are given.
    if (variant % 2)
        polygon(cr, {w * 0.2, 1, w - 1, h * 0.35, w * 0.7, h - 1, 1, h * 0.7});
    else
        polygon(cr, {w * 0.5, 1, w - 1, h * 0.6, w * 0.35, h - 1, 1, h * 0.3});
    // cairo_fill uses up the path, so a copy is kept to outline the same shape. alpha applies to
    // the fill alone and leaves the edge as strong as on other props.
    cairo_path_t* p = cairo_copy_path(cr);
    setColor(cr, c, alpha);
    cairo_fill(cr);
    cairo_append_path(cr, p);
    cairo_path_destroy(p);
    stroke(cr, 1.0);
    // This short glint lies inside both outlines, so it needs no clip.
    cairo_move_to(cr, w * 0.35, h * 0.3);
    cairo_line_to(cr, w * 0.5, h * 0.55);
    stroke(cr, 1.0, hex(0xffffff), 0.8);
}

// Glass and liquid colours are shared by the whole vessels and their broken pieces; changing one
// here keeps the wreckage matching.
const Rgb kGlass = hex(0xd6f1f7);
const Rgb kLiquid = hex(0x8be04e);
const Rgb kPinkLiquid = hex(0xe65bd0);

void beakerShape(cairo_t* cr, double x, double y, double w, double h, double liquid, Rgb liq) {
    // A lab beaker: straight sides, a lip and a spout, liquid inside.
    polygon(cr, {x + w * 0.1, y + h * 0.08, x + w * 0.9, y + h * 0.08, x + w * 0.88, y + h - 2, x + w * 0.12,
                 y + h - 2});
    // The body outline serves three times, as fill, as clip and as edge, and is freed after its
    // last append. liquid is the filled share of h measured from the bottom: the beaker passes y
    // 1, h 55 and 0.55, so its surface lies at 1 + 55 * 0.45 = 25.75.
    cairo_path_t* body = cairo_copy_path(cr);
    setColor(cr, kGlass, 0.75);
    cairo_fill(cr);
    // The liquid rectangles are wider than the tapering body and rely on this clip for their
    // shape. It is lifted before the outline is stroked, since otherwise the outer half of that
    // line would be cut away.
    cairo_save(cr);
    cairo_append_path(cr, body);
    cairo_clip(cr);
    cairo_rectangle(cr, x, y + h * (1 - liquid), w, h);
    setColor(cr, liq);
    cairo_fill(cr);
    // The darker strip shades the right side. It runs well past the glass to x + 1.55 w, and the
    // clip trims it.
    cairo_rectangle(cr, x + w * 0.55, y + h * (1 - liquid), w, h);
    setColor(cr, shade(liq, 0.75));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_append_path(cr, body);
    cairo_path_destroy(body);
    stroke(cr, 1.3);
    // Drawn after the outline so the lip hides the body's top edge, which lies at 0.08 h, and
    // sticks out past both walls.
    roundedRect(cr, x + w * 0.02, y + 1, w * 0.96, h * 0.09, 1.5);
    flat(cr, kGlass, 1.1);
    // Measuring marks at 0.35, 0.5 and 0.65 of the height, collected into one path for the single
    // stroke below. They are fixed to the glass and do not move with liquid.
    for (int i = 1; i <= 3; ++i) {
        cairo_move_to(cr, x + w * 0.15, y + h * (0.2 + i * 0.15));
        cairo_line_to(cr, x + w * 0.35, y + h * (0.2 + i * 0.15));
    }
    stroke(cr, 0.8);
    cairo_move_to(cr, x + w * 0.22, y + h * 0.2);
    cairo_line_to(cr, x + w * 0.22, y + h * 0.85);
    stroke(cr, 1.6, hex(0xffffff), 0.7);
}

void testTubeShape(cairo_t* cr, double x, double y, double w, double h, double liquid, bool broken) {
    // With this radius the round bottom meets both walls, at x + 1 and x + w - 1, and touches y +
    // h - 1. The tube has to be clearly taller than it is wide, or the walls would have no length
    // left above the curve.
    double r = w / 2 - 1;
    cairo_move_to(cr, x + 1, y + 3);
    // Only the top edge differs between the two forms: three extra points make the jagged break,
    // and walls, bottom and liquid are drawn the same way afterwards.
    if (broken) {
        cairo_line_to(cr, x + w * 0.3, y);
        cairo_line_to(cr, x + w * 0.5, y + 5);
        cairo_line_to(cr, x + w * 0.75, y + 1);
        cairo_line_to(cr, x + w - 1, y + 4);
    } else {
        cairo_line_to(cr, x + w - 1, y + 3);
    }
    cairo_line_to(cr, x + w - 1, y + h - r - 1);
    // Y grows downwards, so going from 0 to M_PI passes through the lowest point and makes the
    // rounded end. The current point is already at the arc's start, so no extra line appears.
    cairo_arc(cr, x + w / 2, y + h - r - 1, r, 0, M_PI);
    cairo_close_path(cr);
    cairo_path_t* p = cairo_copy_path(cr);
    setColor(cr, kGlass, 0.75);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_append_path(cr, p);
    cairo_clip(cr);
    // The surface is at y + h * (1 - liquid), as in beakerShape. With liquid 0 both rectangles
    // start at y + h, below the end of the glass, so the clip removes them.
    cairo_rectangle(cr, x, y + h * (1 - liquid), w, h);
    setColor(cr, kPinkLiquid);
    cairo_fill(cr);
    cairo_rectangle(cr, x + w * 0.6, y + h * (1 - liquid), w, h);
    setColor(cr, shade(kPinkLiquid, 0.75));
    cairo_fill(cr);
    // Bubbles sit at 0.3, 0.5 and 0.7 of the liquid's depth, counted from the bottom, so they stay
    // under the surface at whatever level is asked for. In the whole tube, with h 86 and liquid
    // 0.6, they are at about y 72, 61 and 51.
    for (int i = 0; i < 3; ++i) {
        ellipse(cr, x + w * (0.35 + 0.15 * i), y + h * (1 - liquid * (0.3 + 0.2 * i)), 1.4, 1.4);
        stroke(cr, 0.6, hex(0xffffff), 0.9);
    }
    cairo_restore(cr);
    cairo_append_path(cr, p);
    cairo_path_destroy(p);
    stroke(cr, 1.3);
    // The rim exists on a whole tube only; on a broken one it would cover the jagged edge.
    if (!broken) {
        roundedRect(cr, x, y + 1, w, 4, 1.5);
        flat(cr, kGlass, 1.1);
    }
    // Starts 8 units down to clear both the rim, which ends at y + 5, and the deepest notch of a
    // broken mouth, also at y + 5.
    cairo_move_to(cr, x + w * 0.28, y + 8);
    cairo_line_to(cr, x + w * 0.28, y + h - r - 2);
    stroke(cr, 1.6, hex(0xffffff), 0.7);
}

void crateBox(cairo_t* cr, double w, double h) {
    // The lid takes the top quarter. It narrows by 3 units on both sides towards the back, which
    // gives the box its depth.
    double top = h * 0.25;
    // Lid face (lighter) and front face.
    polygon(cr, {1, top, w - 1, top, w - 1, h - 1, 1, h - 1});
    shaded(cr, kWood, 1.2, 5);
    polygon(cr, {4, 1, w - 4, 1, w - 1, top, 1, top});
    flat(cr, shade(kWood, 1.3), 1.2);
    // Gaps between the slats divide the front face into thirds: for h 48 the lid ends at 12 and
    // the lines fall at 24 and 36. They are drawn before the brace so that it lies over them.
    for (int i = 1; i < 3; ++i) {
        cairo_move_to(cr, 2, top + (h - top) * i / 3.0);
        cairo_line_to(cr, w - 2, top + (h - top) * i / 3.0);
    }
    stroke(cr, 0.8, kWoodDark);
    // The X brace.
    limb(cr, 5, top + 4, w - 5, h - 5, 3, shade(kWood, 0.85), 0.8);
    limb(cr, w - 5, top + 4, 5, h - 5, 3, shade(kWood, 0.85), 0.8);
    // Nails come last, since the ends of the brace reach close to the same corners and would hide
    // them.
    for (double x : {4.0, w - 4.0})
        for (double y : {top + 3, h - 4}) nail(cr, x, y);
}

void trashCanShape(cairo_t* cr, double w, double h, bool dented) {
    double top = h * 0.18;
    polygon(cr, {3, top, w - 3, top, w - 5, h - 1, 5, h - 1});
    if (dented) {
        // Throws away the straight outline just built; without it both outlines would be filled
        // together and the dents would not show.
        cairo_new_path(cr);
        polygon(cr, {3, top, w * 0.55, top + 3, w - 3, top, w - 6, h * 0.5, w - 4, h - 1, 5, h - 1, 2, h * 0.55});
    }
    shaded(cr, kMetal, 1.2, 4);
    // Ribs are spaced over w - 6 at the top and w - 10 at the bottom to follow the taper. For w 25
    // they run from x 7.75, 12.5 and 17.25 to 8.75, 12.5 and 16.25.
    for (int i = 1; i < 4; ++i) {
        cairo_move_to(cr, 3 + i * (w - 6) / 4.0, top + 3);
        cairo_line_to(cr, 5 + i * (w - 10) / 4.0, h - 3);
    }
    stroke(cr, 0.8, kMetalDark);
    // The whole can gets a lid whose upper edge reaches y 1, with a handle on it. The dented one
    // shows a dark open mouth with a scrap of rubbish, and its lid is a separate piece,
    // trashCan_part02. Both ellipses take their height from top, so h must stay well above 11.
    if (!dented) {
        ellipse(cr, w / 2, top, w / 2 - 1, top - 1);
        shaded(cr, shade(kMetal, 1.15), 1.2, 2);
        roundedRect(cr, w / 2 - 4, top - 3, 8, 3, 1.5);
        flat(cr, kMetalDark, 0.8);
    } else {
        ellipse(cr, w / 2, top + 1, w / 2 - 3, top - 2);
        flat(cr, hex(0x3a3a40), 1.2);
        ellipse(cr, w / 2 - 2, top, 3, 1.5);
        setColor(cr, hex(0x7a5a2a));
        cairo_fill(cr);
    }
}

void snowBall(cairo_t* cr, double cx, double cy, double r) {
    // Slightly flatter than a circle, so stacked balls look as if they carry weight.
    ellipse(cr, cx, cy, r, r * 0.95);
    shaded(cr, hex(0xf4faff), 1.2, r * 0.3);
}

void iceBlock(cairo_t* cr, double x, double y, double w, double h) {
    roundedRect(cr, x, y, w, h, std::min(w, h) * 0.18);
    cairo_path_t* p = cairo_copy_path(cr);
    setColor(cr, kIce, 0.92);
    cairo_fill(cr);
    // The shaded corner and the glints are confined to the rounded block, because the triangle's
    // lower right corner would otherwise poke out past the curve. The clip ends before the outline
    // is drawn, to keep the line at full width.
    cairo_save(cr);
    cairo_append_path(cr, p);
    cairo_clip(cr);
    polygon(cr, {x + w * 0.55, y + h, x + w, y + h * 0.4, x + w, y + h});
    setColor(cr, hex(0x8fcbe8));
    cairo_fill(cr);
    cairo_move_to(cr, x + w * 0.15, y + h * 0.25);
    cairo_line_to(cr, x + w * 0.35, y + h * 0.12);
    cairo_move_to(cr, x + w * 0.15, y + h * 0.45);
    cairo_line_to(cr, x + w * 0.55, y + h * 0.18);
    // Glints are 6 % of the shorter side but not thinner than 1.2: the ice cube, drawn 37 by 44,
    // gets 2.22, while a block under 20 units wide falls back to 1.2.
    stroke(cr, std::max(1.2, std::min(w, h) * 0.06), hex(0xffffff), 0.9);
    cairo_restore(cr);
    cairo_append_path(cr, p);
    cairo_path_destroy(p);
    stroke(cr, 1.2, hex(0x2b4d66));
}

void logEnd(cairo_t* cr, double cx, double cy, double r) {
    ellipse(cr, cx, cy, r, r);
    flat(cr, hex(0xe0b77a), 1.1);
    // Two growth rings at fixed shares of the radius, so they scale with the log.
    ellipse(cr, cx, cy, r * 0.6, r * 0.6);
    stroke(cr, 0.7, kWoodDark);
    ellipse(cr, cx, cy, r * 0.25, r * 0.25);
    stroke(cr, 0.7, kWoodDark);
}

void stripedBar(cairo_t* cr, double x, double y, double w, double h, Rgb a, Rgb b) {
    roundedRect(cr, x, y, w, h, std::min(w, h) * 0.25);
    // Kept because the outline is needed as base fill, as clip for the stripes and finally as
    // edge.
    cairo_path_t* p = cairo_copy_path(cr);
    setColor(cr, a);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_append_path(cr, p);
    cairo_clip(cr);
    setColor(cr, b);
    // A stripe is a little wider than the bar is thick, and the loop moves two stripe widths at a
    // time, leaving gaps of the base colour a as wide as the stripes of b. A bar 51 by 8.96 has
    // stripes of about 9.9 that repeat every 19.7.
    double s = std::min(w, h) * 1.1;
    // Stripes slant at 45 degrees, shifted by the bar's full thickness from one long edge to the
    // other. Starting one length before the bar and ending one length after it leaves no bare
    // corner; the clip removes the surplus.
    for (double t = -std::max(w, h); t < std::max(w, h) * 2; t += s * 2) {
        // The slant has to run across the shorter side, so wide and tall bars need their own
        // corner order. Colour b was set before the loop and survives the fills, which use up only
        // the path.
        if (w >= h) polygon(cr, {x + t, y, x + t + s, y, x + t + s - h, y + h, x + t - h, y + h});
        else polygon(cr, {x, y + t, x + w, y + t - w, x + w, y + t - w + s, x, y + t + s});
        cairo_fill(cr);
    }
    // A thin veil of ink darkens the part below 60 % of the height. The rectangle is too tall on
    // purpose of simplicity and is cut by the clip.
    cairo_rectangle(cr, x, y + h * 0.6, w, h);
    setColor(cr, kInk, 0.18);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_append_path(cr, p);
    cairo_path_destroy(p);
    stroke(cr, 1.1);
}

void coneScoops(cairo_t* cr, double w, double h) {
    // The line where cone and scoops meet is the anchor for the rest. Widths follow w and h, but
    // heights above this line are fixed offsets such as 6, 22 and 40, so the drawing suits a box
    // near its table size of 85 by 104, where coneTop is 46.8.
    double coneTop = h * 0.45;
    polygon(cr, {w * 0.18, coneTop, w * 0.82, coneTop, w * 0.5, h - 2});
    shaded(cr, hex(0xe2a65a), 1.4, 6);
    cairo_save(cr);
    // The same triangle is built again as a clip for the waffle lines; its corners must stay equal
    // to those above.
    polygon(cr, {w * 0.18, coneTop, w * 0.82, coneTop, w * 0.5, h - 2});
    cairo_clip(cr);
    // Two sets of slanted lines cross to form the waffle. They drop 60 units, more than the 55
    // units of cone in the table-sized box, so they reach the tip and the clip trims the rest.
    for (int i = -4; i < 8; ++i) {
        cairo_move_to(cr, w * 0.1 + i * 9, coneTop);
        cairo_line_to(cr, w * 0.1 + i * 9 + 40, coneTop + 60);
        cairo_move_to(cr, w * 0.9 - i * 9, coneTop);
        cairo_line_to(cr, w * 0.9 - i * 9 - 40, coneTop + 60);
    }
    stroke(cr, 1.0, hex(0xa8702f));
    cairo_restore(cr);
    // Painted from back to front: the two lower scoops first, then the upper one over their join,
    // then the cherry and its stem.
    ellipse(cr, w * 0.32, coneTop - 6, w * 0.22, h * 0.14);
    shaded(cr, hex(0xffd7e6), 1.4, 5);
    ellipse(cr, w * 0.68, coneTop - 6, w * 0.22, h * 0.14);
    shaded(cr, hex(0x8a5a3c), 1.4, 5);
    ellipse(cr, w * 0.5, coneTop - 22, w * 0.26, h * 0.17);
    shaded(cr, hex(0xf8f4e6), 1.4, 6);
    ellipse(cr, w * 0.5, coneTop - 40, 5, 5);
    flat(cr, hex(0xd8232f), 1.2);
    cairo_move_to(cr, w * 0.5, coneTop - 44);
    cairo_curve_to(cr, w * 0.52, coneTop - 50, w * 0.58, coneTop - 52, w * 0.6, coneTop - 52);
    stroke(cr, 1.2);
    // Sprinkles.
    Rgb sp[] = {hex(0x4fc3f7), hex(0xffeb3b), hex(0x66bb6a), hex(0xef5350)};
    // Multiplying and taking the remainder scatters the sprinkles without a random source, so the
    // picture is the same on each run. The x offsets begin 0, 12, 24, 11 and the y offsets 0, 5,
    // 10, 15; x stays within 24 units and y within 15. The four colours are used twice each.
    for (int i = 0; i < 8; ++i) {
        double x = w * 0.36 + (i * 37 % 25), y = coneTop - 30 + (i * 53 % 16);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 2, y + 1);
        stroke(cr, 1.4, sp[i % 4]);
    }
}

void forkliftShape(cairo_t* cr, double w, double h) {
    // Seen from above, forks pointing up.
    const Rgb body = hex(0xf2b520);
    // The order builds the truck upwards: forks, then the bar that covers their rear ends, then
    // wheels, and the body over the inner sides of the wheels. At w 71 the body starts at x 8.5
    // and the left wheel at 3, so 5.5 units of tyre show.
    for (double x : {w * 0.32, w * 0.62}) {
        roundedRect(cr, x, 1, 6, h * 0.36, 1.5);
        flat(cr, kMetalDark, 1.1);
    }
    roundedRect(cr, w * 0.22, h * 0.3, w * 0.56, 7, 2);
    flat(cr, kMetalDark, 1.1);
    for (double y : {h * 0.42, h * 0.8})
        for (double x : {3.0, w - 11}) {
            roundedRect(cr, x, y, 8, 13, 3);
            flat(cr, hex(0x2b2b30), 1.1);
        }
    roundedRect(cr, w * 0.12, h * 0.36, w * 0.76, h * 0.6, 7);
    shaded(cr, body, 1.4, 7);
    roundedRect(cr, w * 0.24, h * 0.45, w * 0.52, h * 0.3, 4);
    flat(cr, hex(0x3b3b44), 1.2);
    ellipse(cr, w * 0.5, h * 0.57, 7, 6);
    flat(cr, hex(0x2b2b30), 1.1);  // the seat
    roundedRect(cr, w * 0.2, h * 0.8, w * 0.6, h * 0.13, 3);
    flat(cr, shade(body, 0.75), 1.1);  // counterweight
    for (double x : {w * 0.22, w * 0.74}) {
        limb(cr, x, h * 0.4, x, h * 0.78, 2.5, kMetalDark, 0.8);  // cage posts
    }
}

const std::map<std::string, std::pair<std::pair<int, int>, Draw>>& propTable() {
    // Maps a prop's name to its natural size and a function that draws it in a box from (0, 0) to
    // the w and h it receives. The table is built on the first call and then shared. If a name is
    // listed twice, std::map keeps the first entry and silently drops the second. Several drawings
    // use fixed offsets, so a changed size needs a look at the drawing too.
    static const std::map<std::string, std::pair<std::pair<int, int>, Draw>> t = {
        {"beaker", {{35, 57}, [](cairo_t* cr, double w, double h) { beakerShape(cr, 1, 1, w - 2, h - 2, 0.55, kLiquid); }}},
        {"beaker_part01", {{20, 26}, [](cairo_t* cr, double w, double h) {
             // The jagged top edge is the break; below it the walls lean inwards to x 3 and w - 3
             // at the bottom.
             polygon(cr, {2, 6, w * 0.3, 1, w * 0.5, 7, w * 0.75, 2, w - 2, 5, w - 3, h - 2, 3, h - 2});
             cairo_path_t* p = cairo_copy_path(cr);
             setColor(cr, kGlass, 0.8);
             cairo_fill(cr);
             // No clip is needed here, unlike in beakerShape: the liquid spans x 3 to w - 3 and
             // ends at h - 2, exactly the outline's bottom corners, and the walls only widen above
             // them.
             cairo_rectangle(cr, 3, h * 0.5, w - 6, h * 0.5 - 2);
             setColor(cr, kLiquid);
             cairo_fill(cr);
             cairo_append_path(cr, p);
             cairo_path_destroy(p);
             stroke(cr, 1.2);
         }}},
        {"beaker_part02", {{21, 27}, [](cairo_t* cr, double w, double h) { shard(cr, w, h, kGlass, 0.85, 0); }}},
        {"beaker_part03", {{14, 14}, [](cairo_t* cr, double w, double h) { shard(cr, w, h, kGlass, 0.85, 1); }}},
        {"beaker_part04", {{12, 17}, [](cairo_t* cr, double w, double h) { shard(cr, w, h, kGlass, 0.85, 2); }}},
        {"chemBarrel", {{27, 47}, [](cairo_t* cr, double w, double h) {
             roundedRect(cr, 1, 4, w - 2, h - 6, 4);
             shaded(cr, hex(0xe8c020), 1.3, 5);
             for (double y : {h * 0.3, h * 0.72}) {
                 cairo_move_to(cr, 1.5, y);
                 cairo_line_to(cr, w - 1.5, y);
             }
             stroke(cr, 1.1);
             // The top is drawn after the body and overlaps its upper edge, which turns a flat box
             // into a drum.
             ellipse(cr, w / 2, 5, w / 2 - 1, 4);
             flat(cr, shade(hex(0xe8c020), 1.2), 1.2);
             // Hazard mark: a black trefoil-ish dot pattern.
             ellipse(cr, w / 2, h * 0.51, 6, 6);
             flat(cr, kInk, 0.5);
             for (int i = 0; i < 3; ++i) {
                 // Three yellow wedges, 120 degrees apart with the first pointing up. Each is 0.9
                 // radians wide, about 52 degrees. Moving to the centre first makes a wedge of the
                 // arc, and radius 5 on a disc of 6 leaves a dark rim.
                 double a = -M_PI / 2 + i * 2 * M_PI / 3;
                 cairo_move_to(cr, w / 2, h * 0.51);
                 cairo_arc(cr, w / 2, h * 0.51, 5, a - 0.45, a + 0.45);
                 cairo_close_path(cr);
                 setColor(cr, hex(0xe8c020));
                 cairo_fill(cr);
             }
         }}},
        {"chemBarrel_part01", {{27, 46}, [](cairo_t* cr, double w, double h) {
             // The puddle goes first so that the barrel stands in it and only the lower part
             // shows.
             ellipse(cr, w / 2, h - 9, w / 2 - 1, 8);
             flat(cr, kGreenGoo, 1.1);
             polygon(cr, {2, 8, w * 0.4, 5, w - 2, 9, w - 3, h - 10, w * 0.55, h - 8, 3, h - 11});
             shaded(cr, hex(0xd0a818), 1.3, 5);
             ellipse(cr, w * 0.55, h * 0.45, 4, 5);
             flat(cr, kInk, 0.8);  // the hole
             // The leak starts inside the hole, below its centre, and runs down to the barrel's
             // lower edge near the puddle.
             cairo_move_to(cr, w * 0.55, h * 0.5);
             cairo_curve_to(cr, w * 0.6, h * 0.6, w * 0.5, h * 0.7, w * 0.55, h - 10);
             stroke(cr, 3, kGreenGoo);
         }}},
        {"concreteBarricade_h", {{61, 29}, [](cairo_t* cr, double w, double h) {
             roundedRect(cr, 1, 1, w - 2, h - 2, 4);
             shaded(cr, hex(0xb9b5ad), 1.3, 5);
             // The band covers the middle of the block; the upright version does the same with the
             // axes swapped, and stripedBar picks the slant from the longer side.
             stripedBar(cr, 5, h * 0.35, w - 10, h * 0.3, hex(0xf07d1f), hex(0xffffff));
         }}},
        {"concreteBarricade_v", {{21, 87}, [](cairo_t* cr, double w, double h) {
             roundedRect(cr, 1, 1, w - 2, h - 2, 4);
             shaded(cr, hex(0xb9b5ad), 1.3, 5);
             stripedBar(cr, w * 0.33, 5, w * 0.34, h - 10, hex(0xf07d1f), hex(0xffffff));
         }}},
        {"crate", {{39, 48}, [](cairo_t* cr, double w, double h) { crateBox(cr, w, h); }}},
        {"crate_part01", {{7, 21}, [](cairo_t* cr, double w, double h) { brokenBoard(cr, w, h); }}},
        {"crate_part02", {{7, 20}, [](cairo_t* cr, double w, double h) { brokenBoard(cr, w, h, shade(kWood, 0.9)); }}},
        {"crate_part03", {{7, 23}, [](cairo_t* cr, double w, double h) { brokenBoard(cr, w, h, shade(kWood, 1.1)); }}},
        {"crate_part04", {{40, 35}, [](cairo_t* cr, double w, double h) {
             // What is left: the bottom of the crate with splintered sides.
             polygon(cr, {1, h * 0.3, w * 0.2, h * 0.1, w * 0.35, h * 0.35, w * 0.55, h * 0.05, w * 0.7, h * 0.3,
                          w * 0.85, h * 0.12, w - 1, h * 0.35, w - 1, h - 1, 1, h - 1});
             shaded(cr, kWood, 1.2, 5);
             cairo_move_to(cr, 2, h * 0.65);
             cairo_line_to(cr, w - 2, h * 0.65);
             stroke(cr, 0.8, kWoodDark);
             ellipse(cr, w * 0.5, h * 0.5, w * 0.22, h * 0.1);
             setColor(cr, kWoodDark, 0.6);
             cairo_fill(cr);
             nail(cr, 4, h - 4);
             nail(cr, w - 4, h - 4);
         }}},
        {"forklift", {{71, 86}, [](cairo_t* cr, double w, double h) { forkliftShape(cr, w, h); }}},
        {"forklift_base", {{57, 57}, [](cairo_t* cr, double w, double h) {
             // A see-through scorch mark under the wreck, drawn first so it darkens the ground and
             // not the metal.
             ellipse(cr, w / 2, h / 2, w / 2 - 1, h / 2 - 1);
             setColor(cr, kInk, 0.35);
             cairo_fill(cr);
             roundedRect(cr, 5, 8, w - 10, h - 14, 6);
             shaded(cr, hex(0x8a7a40), 1.3, 6);
             roundedRect(cr, w * 0.28, h * 0.3, w * 0.44, h * 0.34, 4);
             flat(cr, hex(0x2b2b30), 1.1);
             for (int i = 0; i < 3; ++i) {
                 // Soot blots zigzag across the wreck at x 12, 27 and 42 with y 12, 42 and 12.
                 // These are fixed units chosen within the 57 by 57 box.
                 ellipse(cr, 12 + i * 15, 12 + (i % 2) * 30, 4, 3);
                 setColor(cr, hex(0x3b3030), 0.7);
                 cairo_fill(cr);
             }
         }}},
        {"forklift_part01", {{43, 42}, [](cairo_t* cr, double w, double h) {
             // A wheel, knocked off.
             ellipse(cr, w / 2, h / 2, w / 2 - 2, h / 2 - 2);
             shaded(cr, hex(0x2b2b30), 1.3, 6);
             ellipse(cr, w / 2, h / 2, w * 0.22, h * 0.22);
             flat(cr, hex(0xf2b520), 1.1);
             bolt(cr, w / 2, h / 2, 3);
         }}},
        {"forklift_part02", {{43, 44}, [](cairo_t* cr, double w, double h) {
             // The bent fork carriage.
             roundedRect(cr, 3, h * 0.65, w - 6, 8, 2);
             flat(cr, kMetalDark, 1.2);
             // Both tines begin just inside the bar drawn above, so no gap opens at the joint, and
             // they lean apart to look bent.
             polygon(cr, {w * 0.2, h * 0.66, w * 0.33, h * 0.66, w * 0.25, 2, w * 0.13, 4});
             flat(cr, kMetal, 1.2);
             polygon(cr, {w * 0.62, h * 0.66, w * 0.75, h * 0.66, w * 0.95, h * 0.15, w * 0.84, h * 0.1});
             flat(cr, kMetal, 1.2);
         }}},
        {"iceBarricade_h", {{68, 40}, [](cairo_t* cr, double w, double h) {
             // The blocks overlap so no gap shows between them: at w 68 the first ends at x 35 and
             // the second starts at 30.6. The upright version overlaps in the same way along y.
             iceBlock(cr, 1, 4, w * 0.5, h - 6);
             iceBlock(cr, w * 0.45, 1, w * 0.54, h - 4);
         }}},
        {"iceBarricade_v", {{57, 89}, [](cairo_t* cr, double w, double h) {
             iceBlock(cr, 3, 1, w - 8, h * 0.52);
             iceBlock(cr, 1, h * 0.46, w - 3, h * 0.53);
         }}},
        {"iceCreamCone", {{85, 104}, [](cairo_t* cr, double w, double h) { coneScoops(cr, w, h); }}},
        {"iceCreamCone_base", {{88, 58}, [](cairo_t* cr, double w, double h) {
             ellipse(cr, w / 2, h * 0.62, w / 2 - 1, h * 0.36);
             shaded(cr, hex(0xf8f4e6), 1.3, 6);  // the melted puddle
             ellipse(cr, w * 0.3, h * 0.65, 8, 5);
             setColor(cr, hex(0xffd7e6));
             cairo_fill(cr);
             ellipse(cr, w * 0.72, h * 0.6, 9, 5);
             setColor(cr, hex(0x8a5a3c));
             cairo_fill(cr);
             // The upturned cone stump is drawn last, on top of the puddle and the two melted
             // blobs.
             polygon(cr, {w * 0.34, h * 0.3, w * 0.45, 2, w * 0.52, h * 0.25, w * 0.62, 4, w * 0.66, h * 0.3,
                          w * 0.5, h * 0.7});
             shaded(cr, hex(0xe2a65a), 1.3, 4);
         }}},
        {"iceCreamCone_part01", {{32, 42}, [](cairo_t* cr, double w, double h) {
             // The colour repeats the upper scoop of coneScoops. part03 and part04 repeat the left
             // and right scoops and part02 the cone, so a new flavour has to be changed in both
             // places.
             ellipse(cr, w / 2, h / 2, w / 2 - 2, h / 2 - 3);
             shaded(cr, hex(0xf8f4e6), 1.3, 5);
         }}},
        {"iceCreamCone_part02", {{18, 40}, [](cairo_t* cr, double w, double h) {
             polygon(cr, {2, 2, w - 2, 5, w * 0.55, h - 2});
             shaded(cr, hex(0xe2a65a), 1.2, 3);
         }}},
        {"iceCreamCone_part03", {{26, 36}, [](cairo_t* cr, double w, double h) {
             ellipse(cr, w / 2, h / 2, w / 2 - 2, h / 2 - 3);
             shaded(cr, hex(0xffd7e6), 1.3, 4);
         }}},
        {"iceCreamCone_part04", {{26, 38}, [](cairo_t* cr, double w, double h) {
             ellipse(cr, w / 2, h / 2, w / 2 - 2, h / 2 - 3);
             shaded(cr, hex(0x8a5a3c), 1.3, 4);
         }}},
        {"iceCube", {{39, 46}, [](cairo_t* cr, double w, double h) { iceBlock(cr, 1, 1, w - 2, h - 2); }}},
        {"iceCube_part01", {{18, 22}, [](cairo_t* cr, double w, double h) { shard(cr, w, h, kIce, 0.95, 0); }}},
        {"iceCube_part02", {{17, 21}, [](cairo_t* cr, double w, double h) { shard(cr, w, h, kIce, 0.95, 1); }}},
        {"iceCube_part03", {{22, 19}, [](cairo_t* cr, double w, double h) { shard(cr, w, h, kIce, 0.95, 2); }}},
        {"lampPost", {{40, 103}, [](cairo_t* cr, double w, double h) {
             ellipse(cr, w / 2, h - 5, 9, 4);
             flat(cr, hex(0x3a4450), 1.2);
             limb(cr, w / 2, h - 6, w / 2, 14, 4, hex(0x4a5666), 1.0);
             limb(cr, w / 2, 14, w * 0.25, 8, 3, hex(0x4a5666), 1.0);
             polygon(cr, {2, 8, w * 0.45, 8, w * 0.38, 15, w * 0.1, 15});
             flat(cr, hex(0x4a5666), 1.2);
             // The bulb spans y 13 to 19 while the shade above it ends at 15, so drawing it last
             // lets it glow out from under the rim.
             ellipse(cr, w * 0.24, 16, 6, 3);
             flat(cr, hex(0xfff1a8), 1.0);
         }}},
        {"lampPost_base", {{184, 86}, [](cairo_t* cr, double w, double h) {
             // The pool of light: soft, warm and see-through, no outline.
             cairo_save(cr);
             cairo_translate(cr, w / 2 + 4, h / 2);
             // Stretches a circle of radius h / 2 into an ellipse of half width w / 2 - 4. For 184
             // by 86 the factor is 88 / 43, about 2.05, and with the centre moved 4 to the right
             // the pool spans x 8 to 184.
             cairo_scale(cr, (w / 2 - 4) / (h / 2), 1);
             // The gradient is defined in the stretched space, so it becomes an ellipse along with
             // the shape. Its last stop has alpha 0 right at the rim, which is why no edge shows.
             cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, h / 2);
             cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.6, 0.55);
             cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 0.9, 0.5, 0.3);
             cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.5, 0);
             cairo_set_source(cr, g);
             cairo_arc(cr, 0, 0, h / 2, 0, 2 * M_PI);
             cairo_fill(cr);
             // cairo_set_source took its own reference, so this gives up only the one held here.
             cairo_pattern_destroy(g);
             cairo_restore(cr);
         }}},
        {"logBarricade_h", {{68, 39}, [](cairo_t* cr, double w, double h) {
             for (int i = 0; i < 2; ++i) {
                 double y = 2 + i * (h - 4) / 2;
                 // Two logs share the height left after a margin of 2; for h 39 each is 17.5
                 // thick. The corner radius is half the thickness, which makes the ends fully
                 // round.
                 roundedRect(cr, 3, y, w - 8, (h - 4) / 2, (h - 4) / 4);
                 shaded(cr, hex(0x9a6334), 1.2, 4);
                 logEnd(cr, w - 6, y + (h - 4) / 4, (h - 4) / 4);
             }
         }}},
        {"logBarricade_v", {{57, 89}, [](cairo_t* cr, double w, double h) {
             for (int i = 0; i < 3; ++i) {
                 double x = 2 + i * (w - 4) / 3;
                 roundedRect(cr, x, 6, (w - 4) / 3, h - 8, (w - 4) / 6);
                 shaded(cr, hex(0x9a6334), 1.2, 4);
                 // The half unit taken off the radius keeps the cut faces of neighbouring logs
                 // from touching. For w 57 the logs are 17.67 wide and the faces have radius 8.33.
                 logEnd(cr, x + (w - 4) / 6, 3 + (w - 4) / 6, (w - 4) / 6 - 0.5);
             }
         }}},
        {"railing_h", {{68, 30}, [](cairo_t* cr, double w, double h) {
             // Five bars with four gaps, so the first and last stand at the ends: for w 68 they
             // are at x 4, 19, 34, 49 and 64. The rails follow, to cover the bar ends.
             for (int i = 0; i < 5; ++i) limb(cr, 4 + i * (w - 8) / 4, 6, 4 + i * (w - 8) / 4, h - 4, 2.5, kMetal, 0.9);
             limb(cr, 3, 7, w - 3, 7, 3.5, shade(kMetal, 1.1), 1.0);
             limb(cr, 3, h - 6, w - 3, h - 6, 2.5, kMetal, 0.9);
         }}},
        {"railing_v", {{20, 89}, [](cairo_t* cr, double w, double h) {
             for (int i = 0; i < 5; ++i) limb(cr, 5, 4 + i * (h - 8) / 4, w - 4, 4 + i * (h - 8) / 4, 2.5, kMetal, 0.9);
             limb(cr, 6, 3, 6, h - 3, 3.5, shade(kMetal, 1.1), 1.0);
             limb(cr, w - 5, 3, w - 5, h - 3, 2.5, kMetal, 0.9);
         }}},
        {"snowZombie", {{50, 73}, [](cairo_t* cr, double w, double h) {
             // Heights are counted up from the bottom edge, and the balls are drawn from the
             // lowest up so that each overlaps the one beneath. At h 73 their centres are at y 57,
             // 35 and 15.
             snowBall(cr, w / 2, h - 16, 15);
             snowBall(cr, w / 2, h - 38, 12);
             snowBall(cr, w / 2, h - 58, 9.5);
             limb(cr, w / 2 - 12, h - 40, 3, h - 46, 1.8, hex(0x6b4a2b), 0.8);  // stick arms, reaching
             limb(cr, w / 2 + 12, h - 40, w - 3, h - 47, 1.8, hex(0x6b4a2b), 0.8);
             for (double x : {w / 2 - 4, w / 2 + 4}) {
                 ellipse(cr, x, h - 60, 2.2, 2.2);
                 setColor(cr, kInk);
                 cairo_fill(cr);
             }
             // The tip is 8 units left of centre, so the nose points left and the face looks that
             // way.
             polygon(cr, {w / 2, h - 57, w / 2 - 8, h - 55, w / 2, h - 54});
             flat(cr, hex(0xf07d1f), 0.8);
             cairo_move_to(cr, w / 2 - 5, h - 51);
             cairo_line_to(cr, w / 2 + 5, h - 52);
             stroke(cr, 1.2);
             ellipse(cr, w / 2 + 4, h - 63, 3, 2);
             setColor(cr, kGreenGoo, 0.7);
             cairo_fill(cr);
         }}},
        {"snowZombie_part01", {{28, 29}, [](cairo_t* cr, double w, double h) { snowBall(cr, w / 2, h / 2, w / 2 - 2); }}},
        {"snowZombie_part02", {{13, 13}, [](cairo_t* cr, double w, double h) {
             ellipse(cr, w / 2, h / 2, w / 2 - 1.5, h / 2 - 1.5);
             shaded(cr, hex(0x2b2b30), 1.0, 2);
         }}},
        {"testTube", {{28, 88}, [](cairo_t* cr, double w, double h) { testTubeShape(cr, 2, 1, w - 4, h - 2, 0.6, false); }}},
        {"testTube_part01", {{12, 17}, [](cairo_t* cr, double w, double h) { shard(cr, w, h, kGlass, 0.85, 1); }}},
        {"testTube_part02", {{26, 47}, [](cairo_t* cr, double w, double h) {
             // Moving the origin to the centre makes the tube tilt about its own middle. Tilted by
             // 0.35 radians, a tube 12 wide and 41 long reaches 12.7 units to either side, just
             // within the 13 available. The transform stays set; paint() and drawProp() restore
             // it.
             cairo_translate(cr, w / 2, h / 2);
             cairo_rotate(cr, 0.35);
             testTubeShape(cr, -6, -h / 2 + 3, 12, h - 6, 0, true);
         }}},
        {"testTube_part03", {{14, 14}, [](cairo_t* cr, double w, double h) { shard(cr, w, h, kGlass, 0.85, 0); }}},
        {"testTube_part04", {{21, 39}, [](cairo_t* cr, double w, double h) {
             // Tilted the other way from part02, and with a fifth of its liquid left.
             cairo_translate(cr, w / 2, h / 2);
             cairo_rotate(cr, -0.3);
             testTubeShape(cr, -5, -h / 2 + 4, 10, h - 8, 0.2, true);
         }}},
        {"testTube_part05", {{28, 49}, [](cairo_t* cr, double w, double h) { testTubeShape(cr, 2, 1, w - 4, h - 2, 0.4, true); }}},
        {"trafficCone", {{18, 19}, [](cairo_t* cr, double w, double h) {
             roundedRect(cr, 1, h * 0.55, w - 2, h * 0.4, 2);
             flat(cr, hex(0xd9571f), 1.0);
             polygon(cr, {w / 2 - 2, 1, w / 2 + 2, 1, w - 4, h * 0.7, 4, h * 0.7});
             shaded(cr, hex(0xf47a2a), 1.0, 2);
             // The white band is not clipped, so it must stay narrower than the cone: at its top
             // edge, y 6.3, the cone spans x 5.7 to 12.3 and the band 5.9 to 12.1.
             cairo_rectangle(cr, w * 0.33, h * 0.33, w * 0.34, h * 0.12);
             setColor(cr, hex(0xffffff));
             cairo_fill(cr);
         }}},
        {"trafficCone_part01", {{18, 19}, [](cairo_t* cr, double w, double h) {
             // Knocked flat and squashed.
             ellipse(cr, w / 2, h * 0.65, w / 2 - 1, h * 0.3);
             flat(cr, hex(0xd9571f), 1.0);
             polygon(cr, {2, h * 0.5, w - 2, h * 0.3, w - 3, h * 0.6, 3, h * 0.75});
             shaded(cr, hex(0xf47a2a), 1.0, 2);
             cairo_move_to(cr, w * 0.35, h * 0.5);
             cairo_line_to(cr, w * 0.65, h * 0.45);
             stroke(cr, 2, hex(0xffffff));
         }}},
        {"trashCan", {{25, 38}, [](cairo_t* cr, double w, double h) { trashCanShape(cr, w, h, false); }}},
        {"trashCan_part01", {{24, 33}, [](cairo_t* cr, double w, double h) { trashCanShape(cr, w, h, true); }}},
        {"trashCan_part02", {{21, 22}, [](cairo_t* cr, double w, double h) {
             // The lid missing from the dented can, with the same 8 by 3 handle that trashCanShape
             // draws.
             ellipse(cr, w / 2, h / 2 + 1, w / 2 - 1, h / 2 - 3);
             shaded(cr, shade(kMetal, 1.1), 1.2, 3);
             roundedRect(cr, w / 2 - 4, h / 2 - 1, 8, 3, 1.5);
             flat(cr, kMetalDark, 0.8);
         }}},
        {"trashCan_part03", {{18, 23}, [](cairo_t* cr, double w, double h) {
             // A crumpled paper.
             polygon(cr, {3, 4, w * 0.5, 1, w - 2, 5, w - 4, h * 0.6, w - 2, h - 3, w * 0.4, h - 1, 2, h * 0.6});
             shaded(cr, hex(0xf2efe0), 1.0, 3);
             cairo_move_to(cr, 4, 8);
             cairo_line_to(cr, w * 0.6, h * 0.45);
             cairo_line_to(cr, w * 0.3, h - 4);
             stroke(cr, 0.6, hex(0x9a9580));
         }}},
        {"trashCan_part04", {{18, 17}, [](cairo_t* cr, double w, double h) {
             // A banana peel.
             cairo_move_to(cr, w / 2, h * 0.45);
             cairo_curve_to(cr, 1, h * 0.2, 1, h * 0.8, 2, h - 2);
             cairo_curve_to(cr, w * 0.3, h * 0.6, w * 0.4, h * 0.7, w / 2, h * 0.45);
             cairo_curve_to(cr, w - 1, h * 0.2, w - 1, h * 0.8, w - 2, h - 2);
             cairo_curve_to(cr, w * 0.7, h * 0.6, w * 0.6, h * 0.7, w / 2, h * 0.45);
             shaded(cr, hex(0xf4d84a), 1.0, 2);
             limb(cr, w / 2, h * 0.45, w / 2, 2, 2.5, hex(0xf4d84a), 0.8);
         }}},
        {"trashCan_part05", {{11, 16}, [](cairo_t* cr, double w, double h) {
             // A squashed soda can.
             roundedRect(cr, 1.5, 1.5, w - 3, h - 3, 2);
             shaded(cr, hex(0xd32f2f), 1.0, 2);
             cairo_rectangle(cr, 1.5, h * 0.4, w - 3, h * 0.2);
             setColor(cr, hex(0xffffff));
             cairo_fill(cr);
         }}},
        {"trashCan_part06", {{10, 18}, [](cairo_t* cr, double w, double h) {
             // A fish skeleton.
             limb(cr, w / 2, 3, w / 2, h - 5, 1.2, hex(0xf1e7cf), 0.6);
             // Ribs lie at y 5, 7.5, 10 and 12.5, and the tail starts at h - 5 = 13. The spacing
             // is fixed, so a taller box would leave bare spine between them.
             for (int i = 0; i < 4; ++i) limb(cr, 2.5, 5 + i * 2.5, w - 2.5, 5 + i * 2.5, 0.9, hex(0xf1e7cf), 0.5);
             polygon(cr, {w / 2, h - 5, w - 1.5, h - 1.5, 1.5, h - 1.5});
             flat(cr, hex(0xf1e7cf), 0.7);
             ellipse(cr, w / 2, 3, 2.5, 2.2);
             flat(cr, hex(0xf1e7cf), 0.7);
         }}},
        {"woodBarricade_h", {{53, 32}, [](cairo_t* cr, double w, double h) {
             // The posts come first, because the striped bars are nailed across their front. The
             // upright version turns the same layout by swapping the axes.
             for (double x : {6.0, w - 10}) board(cr, x, 2, 4, h - 4, kWoodDark, 1.0);
             stripedBar(cr, 1, h * 0.22, w - 2, h * 0.28, hex(0xffffff), hex(0xd9332b));
             stripedBar(cr, 3, h * 0.58, w - 6, h * 0.22, hex(0xffffff), hex(0xd9332b));
         }}},
        {"woodBarricade_part01", {{17, 26}, [](cairo_t* cr, double w, double h) { brokenBoard(cr, w * 0.55, h, kWoodDark); }}},
        {"woodBarricade_part02", {{12, 23}, [](cairo_t* cr, double w, double h) { brokenBoard(cr, w * 0.6, h, kWoodDark); }}},
        {"woodBarricade_part03", {{28, 7}, [](cairo_t* cr, double w, double h) { brokenBoard(cr, w, h, hex(0xd9332b)); }}},
        {"woodBarricade_part04", {{26, 7}, [](cairo_t* cr, double w, double h) { brokenBoard(cr, w, h, hex(0xf2f0ea)); }}},
        {"woodBarricade_part05", {{31, 7}, [](cairo_t* cr, double w, double h) { brokenBoard(cr, w, h, hex(0xd9332b)); }}},
        {"woodBarricade_part06", {{28, 7}, [](cairo_t* cr, double w, double h) { brokenBoard(cr, w, h, hex(0xf2f0ea)); }}},
        {"woodBarricade_part07", {{9, 12}, [](cairo_t* cr, double w, double h) { brokenBoard(cr, w, h, kWoodDark); }}},
        {"woodBarricade_v", {{20, 63}, [](cairo_t* cr, double w, double h) {
             for (double y : {6.0, h - 10}) board(cr, 2, y, w - 4, 4, kWoodDark, 1.0);
             stripedBar(cr, w * 0.22, 1, w * 0.28, h - 2, hex(0xffffff), hex(0xd9332b));
             stripedBar(cr, w * 0.58, 3, w * 0.22, h - 6, hex(0xffffff), hex(0xd9332b));
         }}},
        {"woodPlanks_h", {{67, 27}, [](cairo_t* cr, double w, double h) {
             // At h 27 the upper board ends at 14.3 and the lower starts at 13.5, a slight overlap
             // that leaves no gap. The nails at 0.25 h and 0.72 h then hit one board each.
             board(cr, 2, 3, w - 4, h * 0.42);
             board(cr, 1, h * 0.5, w - 3, h * 0.42, shade(kWood, 0.92));
             for (double x : {5.0, w - 6})
                 for (double y : {h * 0.25, h * 0.72}) nail(cr, x, y);
         }}},
        {"woodPlanks_part01", {{52, 17}, [](cairo_t* cr, double w, double h) { brokenBoard(cr, w, h); }}},
        {"woodPlanks_part02", {{53, 17}, [](cairo_t* cr, double w, double h) { brokenBoard(cr, w, h, shade(kWood, 0.9)); }}},
        {"woodPlanks_part03", {{50, 17}, [](cairo_t* cr, double w, double h) { brokenBoard(cr, w, h, shade(kWood, 1.1)); }}},
        {"woodPlanks_part04", {{51, 18}, [](cairo_t* cr, double w, double h) { brokenBoard(cr, w, h); }}},
        {"woodPlanks_part05", {{56, 17}, [](cairo_t* cr, double w, double h) { brokenBoard(cr, w, h, shade(kWood, 0.9)); }}},
        {"woodPlanks_part06", {{43, 18}, [](cairo_t* cr, double w, double h) { brokenBoard(cr, w, h, shade(kWood, 1.1)); }}},
        {"woodPlanks_v", {{63, 92}, [](cairo_t* cr, double w, double h) {
             // Four upright boards with a gap of 1 unit: for w 63 they are 13.75 wide and repeat
             // every 14.75. Odd ones hang 3 lower and the tint goes 0.90, 0.96, 1.02, 0.90, so the
             // row looks hand-built. The two dark crossbars are drawn afterwards to lie on top.
             for (int i = 0; i < 4; ++i) board(cr, 2 + i * (w - 4) / 4, 2 + (i % 2) * 3, (w - 4) / 4 - 1, h - 7,
                                               shade(kWood, 0.9 + 0.06 * (i % 3)));
             board(cr, 1, h * 0.2, w - 2, 7, kWoodDark);
             board(cr, 1, h * 0.7, w - 2, 7, kWoodDark);
         }}},
        {"iceCreamGallon", {{40, 36}, [](cairo_t* cr, double w, double h) {
             polygon(cr, {3, 9, w - 3, 9, w - 6, h - 1, 6, h - 1});
             shaded(cr, hex(0xf6f2ea), 1.2, 4);
             // The label needs no clip, as it starts at x 5 and the sloping wall has only reached
             // x 4.7 at the label's lower edge.
             cairo_rectangle(cr, 5, h * 0.45, w - 10, h * 0.22);
             setColor(cr, hex(0xe65b8f));
             cairo_fill(cr);
             ellipse(cr, w / 2, 9, w / 2 - 2, 6);
             flat(cr, hex(0xffd7e6), 1.2);
             ellipse(cr, w / 2, 8, w * 0.3, 3.5);
             flat(cr, hex(0xfff3f7), 0.8);
         }}},
    };
    return t;
}

}  // namespace

// Draws a prop at its table size times scale, centred on (cx, cy), for use inside a larger
// picture. An unknown name returns false and leaves cr as it was, so the caller decides what that
// means.
bool drawProp(cairo_t* cr, const std::string& name, double cx, double cy, double scale) {
    auto it = propTable().find(name);
    if (it == propTable().end()) return false;
    auto [w, h] = it->second.first;
    cairo_save(cr);
    // Cairo applies the last transform to the points first: the box is centred on the origin,
    // scaled, then moved. For the beaker, 35 by 57, at (100, 50) and scale 2, its top left corner
    // goes to (65, -7). Dividing by 2.0 keeps the half unit that integer division would lose.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -w / 2.0, -h / 2.0);
    it->second.second(cr, w, h);
    cairo_restore(cr);
    return true;
}

// Registers one painter for all props, chosen by the "prop" argument. It draws into the w and h
// handed to it and ignores the size in the table, which only drawProp() uses.
void addPropPainters(PainterTable& t) {
    t["prop"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        auto it = propTable().find(argStr(a, "prop"));
        // Throws where drawProp() returns false: by now paint() has found its painter and will
        // report success, so a misspelt prop name would otherwise pass as an empty picture.
        if (it == propTable().end()) throw std::runtime_error("no prop drawing named \"" + argStr(a, "prop") + "\"");
        it->second.second(cr, w, h);
    };
}

}  // namespace artdraw
