// Menus and the heads-up display: buttons with their words, icons, panels.

#include "tools/art/draw/shapes.h"

#include <cmath>
#include <map>

namespace artdraw {

namespace {

using namespace palette;

// Any style name not listed, the empty one included, ends up green, so a button without a "style"
// argument still gets a colour. For "back" this gives the colour alone; the arrow shape comes from
// the flag that the "button" painter passes to button().
Rgb styleColor(const std::string& s) {
    if (s == "red") return kButtonRed;
    if (s == "blue") return kButtonBlue;
    if (s == "back") return hex(0x8a5ad6);
    if (s == "pause") return hex(0x5aa9e6);
    return kButtonGreen;
}

// A chunky rounded button with a lighter top half and a darker lip.
void buttonBody(cairo_t* cr, double x, double y, double w, double h, Rgb c, double r) {
    // The lip is a tenth of the height but at least 2 points: h = 60 gives 6. The dark body starts
    // that much lower than the face and both are h - lip tall, so together they fill exactly h.
    // The dark one has to come first, because the face covers all of it but the strip at the foot.
    double lip = std::max(2.0, h * 0.1);
    roundedRect(cr, x, y + lip, w, h - lip, r);
    flat(cr, shade(c, 0.6), 1.4);
    roundedRect(cr, x, y, w, h - lip, r);
    shaded(cr, c, 1.4, h * 0.18);
    // The gloss is translucent white, so it lightens whatever colour the button has. It starts
    // half a corner radius in from either side to keep clear of the round corners, and covers the
    // top 35 percent of the face.
    roundedRect(cr, x + r * 0.5, y + 2.5, w - r, (h - lip) * 0.35, r * 0.6);
    setColor(cr, hex(0xffffff), 0.25);
    cairo_fill(cr);
}

// `back` switches to an arrow drawn here; the other styles share buttonBody with the level, Lab
// and play buttons. `text` is empty when the caller draws a mark on the face instead.
void button(cairo_t* cr, double w, double h, const std::string& text, Rgb c, bool back) {
    double m = 1.5;
    if (back) {
        // An arrow-shaped back button pointing left.
        double lip = std::max(2.0, h * 0.1);
        // Layer 0 is the dark lip, layer 1 the face over it, so the order matters. The lip's
        // corners sit a full `lip` lower but its tip just half of that: with h = 40 the lip is 4,
        // the face's tip is at 18, midway between its edges at 1.5 and 34.5, and the lip's tip is
        // at 20.
        for (int layer = 0; layer < 2; ++layer) {
            double oy = layer == 0 ? lip : 0;
            polygon(cr, {m, h / 2 - lip / 2 + oy / 2, h * 0.45, m + oy, w - m, m + oy, w - m, h - m - lip + oy,
                         h * 0.45, h - m - lip + oy});
            if (layer == 0) flat(cr, shade(c, 0.6), 1.4);
            else shaded(cr, c, 1.4, h * 0.18);
        }
        // The words are centred right of the middle because the left part of the shape, up to 0.45
        // of the height, is taken by the arrow's point.
        drawText(cr, text, w * 0.58, h / 2 - 1.5, w * 0.6, h * 0.55);
        return;
    }
    // Corners grow with the height up to h = 40, where 0.3 * h reaches the limit of 12 points;
    // taller buttons keep 12.
    buttonBody(cr, m, m, w - 2 * m, h - 2 * m, c, std::min(h * 0.3, 12.0));
    drawText(cr, text, w / 2, h / 2 - 1.5, w * 0.8, h * 0.5);
}

// Plain lettering without a plate behind it. The outline is 6 percent of the height but not under
// 1.2 points, a floor that applies below h = 20; `textH` caps the letters apart from the box
// height.
void labelPlate(cairo_t* cr, double w, double h, const std::string& text, Rgb fill, double textH) {
    TextStyle st;
    st.fill = fill;
    st.outlineWidth = std::max(1.2, h * 0.06);
    drawText(cr, text, w / 2, h / 2, w - 4, textH, st);
}

// The icons are drawn in fixed point sizes around the centre of the box, so a larger box does not
// enlarge them; just the tiles behind random_hat and world_unlock follow w and h. A caller can
// therefore shift a centred icon by passing a different height, as the "labTab" painter does.
void bonusIcon(cairo_t* cr, double w, double h, const std::string& icon) {
    double cx = w / 2, cy = h / 2;
    if (icon == "auto_grinder") {
        // Eight teeth, 45 degrees apart, are left in the current path and the disc is added to it,
        // so one shaded() call paints the whole gear. A tooth on an axis reaches from 13 to 21
        // points out and so overlaps the disc of radius 16.
        for (int i = 0; i < 8; ++i) {
            double a = i * M_PI / 4;
            roundedRect(cr, cx + std::cos(a) * 17 - 4, cy + std::sin(a) * 17 - 4, 8, 8, 2);
        }
        ellipse(cr, cx, cy, 16, 16);
        shaded(cr, kMetal, 1.4, 5);
        ellipse(cr, cx, cy, 6, 6);
        flat(cr, kMetalDark, 1.2);
        drawText(cr, "A", cx, cy, 10, 10);
    } else if (icon == "brain_surgery") {
        brainBody(cr, cx, cy + 3, 19, 15, 0);
        roundedRect(cr, cx - 4, 3, 8, 22, 2);
        flat(cr, hex(0xf6f2e4), 1.2);
        roundedRect(cr, cx - 11, 10, 22, 8, 2);
        flat(cr, hex(0xf6f2e4), 1.2);
        // Both red bars go into one path and are filled once without an outline, so they merge
        // into a single cross with no seam. They stay 2 points inside the pale bars at the sides
        // and 3 at the ends, which leaves a pale rim.
        cairo_rectangle(cr, cx - 2, 6, 4, 16);
        cairo_rectangle(cr, cx - 8, 12, 16, 4);
        setColor(cr, hex(0xd9332b));
        cairo_fill(cr);
    } else if (icon == "cold_snap") {
        // A limb here runs through the centre from one side to the other, so three of them at 60
        // degree steps make the six arms of the flake.
        for (int i = 0; i < 3; ++i) {
            double a = i * M_PI / 3;
            limb(cr, cx - std::cos(a) * 20, cy - std::sin(a) * 20, cx + std::cos(a) * 20, cy + std::sin(a) * 20, 3.5,
                 kIce, 1.2);
        }
        // Two twigs branch off at 13 of the arm's 20 points, turned 0.8 radians (about 46 degrees)
        // to either side of the arm's direction.
        for (int i = 0; i < 6; ++i) {
            double a = i * M_PI / 3, x = cx + std::cos(a) * 13, y = cy + std::sin(a) * 13;
            limb(cr, x, y, x + std::cos(a + 0.8) * 6, y + std::sin(a + 0.8) * 6, 2, kIce, 1);
            limb(cr, x, y, x + std::cos(a - 0.8) * 6, y + std::sin(a - 0.8) * 6, 2, kIce, 1);
        }
        ellipse(cr, cx, cy, 5, 5);
        flat(cr, hex(0xffffff), 1.2);
    } else if (icon == "fishpill") {
        // The vitamin: a fish-oil capsule.
        cairo_save(cr);
        // The capsule is built lying flat around the origin and the context is tilted instead,
        // which keeps the clip below a plain rectangle. The restore drops the tilt and the clip
        // together, so the highlight after it uses untilted box coordinates.
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.6);
        roundedRect(cr, -20, -9, 40, 18, 9);
        shaded(cr, hex(0xf2b520), 1.4, 5);
        // The clip covers the right half, x from 0 to 20. The same full capsule is then painted
        // again in orange, so its outline lines up exactly with the yellow half and the colours
        // meet in a straight edge.
        cairo_rectangle(cr, 0, -9, 20, 18);
        cairo_clip(cr);
        roundedRect(cr, -20, -9, 40, 18, 9);
        shaded(cr, hex(0xf07d1f), 1.4, 5);
        cairo_restore(cr);
        ellipse(cr, cx - 8, cy - 2, 4, 2);
        setColor(cr, hex(0xffffff), 0.7);
        cairo_fill(cr);
    } else if (icon == "life_line") {
        ellipse(cr, cx, cy, 20, 20);
        ellipse(cr, cx, cy, 10, 10);
        // With the even-odd rule the inner circle becomes a hole, which turns the two circles into
        // a ring. The fill rule stays set on the context, so it must go back to winding afterwards
        // or later paths with overlapping parts would get holes too.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        shaded(cr, hex(0xffffff), 1.4, 5);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        for (int i = 0; i < 4; ++i) {
            // The red bands sit on the diagonals. The ring runs from radius 10 to 20, and an arc
            // at 15 drawn 9 wide covers 10.5 to 19.5, so the ring's own outlines stay visible at
            // both edges.
            double a = M_PI / 4 + i * M_PI / 2;
            cairo_arc(cr, cx, cy, 15, a - 0.35, a + 0.35);
            stroke(cr, 9, hex(0xe53935));
        }
    } else if (icon == "random_hat") {
        roundedRect(cr, 2, 2, w - 4, h - 4, 8);
        shaded(cr, hex(0x8a5ad6), 1.4, 6);
        drawText(cr, "?", cx, cy, 30, 34);
    } else if (icon == "skeleton_key") {
        ellipse(cr, cx - 11, cy - 9, 10, 10);
        ellipse(cr, cx - 11, cy - 9, 4.5, 4.5);
        // The key's bow is a ring made the same way as the life line, and the rule is put back
        // before the shaft is drawn.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        shaded(cr, hex(0xf1e7cf), 1.4, 4);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        // The shaft goes down to the right at 45 degrees. Both teeth start on its centre line (y
        // offset = x offset + 2) and go down to the left, square to it; a tooth moved along the
        // shaft must change x and y by the same amount.
        limb(cr, cx - 4, cy - 2, cx + 17, cy + 19, 5, hex(0xf1e7cf), 1.2);
        limb(cr, cx + 11, cy + 13, cx + 6, cy + 18, 4, hex(0xf1e7cf), 1.2);
        limb(cr, cx + 15, cy + 17, cx + 11, cy + 21, 4, hex(0xf1e7cf), 1.2);
    } else {  // world_unlock
        // This is also the fallback: a name that matches none of the icons above gets the globe.
        roundedRect(cr, 2, 2, w - 4, h - 4, 8);
        shaded(cr, hex(0x3f8fd9), 1.4, 6);
        ellipse(cr, cx, cy, 16, 16);
        shaded(cr, hex(0x5cbf3a), 1.3, 5);
        cairo_move_to(cr, cx - 10, cy - 6);
        cairo_curve_to(cr, cx - 2, cy - 10, cx, cy, cx - 6, cy + 8);
        // A second move_to starts a separate line in the same path, so one stroke call draws both
        // curves.
        cairo_move_to(cr, cx + 6, cy - 12);
        cairo_curve_to(cr, cx + 12, cy - 4, cx + 4, cy + 4, cx + 10, cy + 10);
        stroke(cr, 2.5, hex(0x3f8fd9));
    }
}

void grinderBody(cairo_t* cr, double w, double h) {
    // A hand-cranked meat grinder: hopper on top, barrel, outlet on the left.
    // The hopper stands over the right of the barrel, under the column in
    // which the grinder screen drops the debris and in front of the hopper's
    // rear wall ("meat_grinder_Back"), which that screen sets up there.
    polygon(cr, {w * 0.41, 4, w * 0.98, 4, w * 0.84, h * 0.35, w * 0.55, h * 0.35});
    // The parts are painted so that later ones hide the joints of earlier ones: the hopper ends at
    // 0.35 of the height while the barrel starts at 0.32, so the barrel covers the hopper's foot.
    // Drawing the hopper later would put its lower edge on top of the barrel.
    shaded(cr, hex(0xa9b4bf), 1.8, 10);
    // The dark ellipse is the hopper's mouth. It spans 0.415 to 0.975 of the width, matching the
    // polygon's top edge from 0.41 to 0.98, so the two have to be changed together.
    ellipse(cr, w * 0.695, 6, w * 0.28, 5);
    flat(cr, hex(0x3a3a40), 1.6);
    roundedRect(cr, w * 0.12, h * 0.32, w * 0.76, h * 0.34, 22);
    shaded(cr, hex(0xb7c0c8), 1.8, 12);
    roundedRect(cr, 2, h * 0.36, w * 0.16, h * 0.26, 6);
    shaded(cr, hex(0x9aa6ad), 1.6, 6);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
            // Outlet holes in two columns and three rows. Their spacing is in points while the
            // outlet scales with the box, so a much smaller picture would need other steps.
            ellipse(cr, 8 + c * 9, h * 0.42 + r * 14, 3, 3);
            setColor(cr, hex(0x2b2b30));
            cairo_fill(cr);
        }
    // The foot starts at 0.66 of the height, exactly where the barrel ends (0.32 + 0.34).
    polygon(cr, {w * 0.35, h * 0.66, w * 0.65, h * 0.66, w * 0.72, h - 3, w * 0.28, h - 3});
    shaded(cr, hex(0x8a96a0), 1.8, 8);
    roundedRect(cr, w * 0.2, h - 14, w * 0.6, 11, 4);
    flat(cr, hex(0x6c7680), 1.6);
    for (double x : {w * 0.3, w * 0.7}) bolt(cr, x, h * 0.49, 5);
}

// Paints in layers: the sky fills the panel's outline, the scene is clipped to it, and the frame
// and title go on last, outside the clip. An id without a scene gets the "Coming Soon" line, on
// grey.
void worldPanel(cairo_t* cr, double w, double h, const std::string& world) {
    // Trimmed panels are round islands, so they fit their narrow texture.
    bool square = world == "W1" || world == "CS";
    Rgb sky = world == "W1" ? hex(0x6db0e8) : world == "W2" ? hex(0xf2b35a) : world == "W3" ? hex(0xbfe3f7)
              : world == "W4" ? hex(0x7ad0a0) : world == "W0" ? hex(0xf28fb5) : hex(0x888899);
    // Round panels leave 16 points free above and below, square ones 2. Scenery is placed from
    // `top`, `ph` and the horizon `gy`, so it follows this choice.
    double top = square ? 2 : 16, bottom = square ? h - 2 : h - 16;
    double ph = bottom - top;
    if (square) roundedRect(cr, 2, top, w - 4, ph, 18);
    else ellipse(cr, w / 2, (top + bottom) / 2, w / 2 - 2, ph / 2);
    // The outline is needed three times, for the sky, the clip and the frame, but a fill or clip
    // consumes the current path. The copy belongs to this function and must be destroyed once the
    // frame has taken it.
    cairo_path_t* p = cairo_copy_path(cr);
    setColor(cr, sky);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_append_path(cr, p);
    cairo_clip(cr);
    // The ground begins 62 percent down the panel. Its rectangle is a full h tall and so runs past
    // the foot; the clip trims it to the panel's shape.
    double gy = top + ph * 0.62;
    cairo_rectangle(cr, 0, gy, w, h);
    setColor(cr, shade(sky, 0.7));
    cairo_fill(cr);
    if (world == "W1") {
        for (int i = 0; i < 5; ++i) {
            // The i % 3 term lifts the towers by 0, 14, 28, 0 and 14 points for an uneven skyline.
            // They are 80 tall, so even the highest still ends 22 points below the horizon and
            // none seems to float.
            roundedRect(cr, 10 + i * 32, gy - 30 - (i % 3) * 14, 26, 80, 2);
            flat(cr, hex(0x4a5666), 1.2);
            for (int k = 0; k < 3; ++k) {
                // The windows repeat their tower's lift so they move with it. All six are gathered
                // in one path and filled after the loop.
                cairo_rectangle(cr, 15 + i * 32, gy - 22 - (i % 3) * 14 + k * 12, 6, 6);
                cairo_rectangle(cr, 26 + i * 32, gy - 22 - (i % 3) * 14 + k * 12, 6, 6);
            }
            setColor(cr, hex(0xffe27a));
            cairo_fill(cr);
        }
    } else if (world == "W2") {
        for (int i = 0; i < 4; ++i) {
            double x = 25 + i * 40;
            polygon(cr, {x, gy - 50, x + 16, gy, x - 16, gy});
            flat(cr, hex(0x3d7a3a), 1.2);
        }
        for (int i = 0; i < 3; ++i) {
            // Each log lies 8 points right of and 9 below the one before; since a log is 9 high,
            // the three just touch.
            roundedRect(cr, 30 + i * 8, gy + 4 + i * 9, 110, 9, 4.5);
            shaded(cr, hex(0x9a6334), 1.2, 3);
        }
    } else if (world == "W3") {
        polygon(cr, {10, gy + 10, 70, gy - 60, 130, gy + 10});
        flat(cr, hex(0xf4faff), 1.4);
        polygon(cr, {80, gy + 10, 130, gy - 40, 180, gy + 10});
        flat(cr, hex(0xe0f0fa), 1.4);
        for (int i = 0; i < 12; ++i) {
            // The remainders scatter the flakes without a random source, so the picture comes out
            // the same on every run. For i = 4, 188 % 150 = 38 and 124 % 60 = 4, which puts the
            // flake at x = 53, y = top + 14.
            ellipse(cr, 15 + (i * 47) % 150, top + 10 + (i * 31) % 60, 2, 2);
            setColor(cr, hex(0xffffff));
            cairo_fill(cr);
        }
    } else if (world == "W4") {
        roundedRect(cr, 30, gy - 45, 115, 70, 6);
        flat(cr, hex(0xd4dde2), 1.4);
        for (int i = 0; i < 3; ++i) {
            roundedRect(cr, 40 + i * 34, gy - 35, 24, 22, 3);
            flat(cr, hex(0x4fc3f7), 1.2);
        }
        // The mast stands on the roof line at gy - 45, and the red ball is drawn after it to cover
        // its upper end.
        limb(cr, 120, gy - 45, 120, gy - 70, 4, hex(0x9aa6ad), 1.2);
        ellipse(cr, 120, gy - 72, 5, 5);
        flat(cr, hex(0xd9332b), 1.2);
    } else if (world == "W0") {
        // This wording takes the place of a "World 0" title, which is why W0 is left out of the
        // title step at the end.
        drawText(cr, "Credits", w / 2, gy - 28, w * 0.7, 26);
        starPath(cr, w / 2, gy + 18, 16, 7, 0);
        flat(cr, kGold, 1.4);
    } else {
        // One line at the top: the carousel's lock stands over the middle and,
        // as the focused panel grows from its foot, over its lower half.
        drawText(cr, "Coming Soon", w / 2, top + ph * 0.18, w * 0.8, 28);
    }
    cairo_restore(cr);
    // The frame is stroked after the restore because the clip would cut away the outer half of its
    // 3 point line. Coming after the scene, it also covers the scene's trimmed edge.
    cairo_append_path(cr, p);
    cairo_path_destroy(p);
    stroke(cr, 3);
    // The title takes its number from the id without its first letter, so "W3" reads "World 3". It
    // is drawn last, to lie over scenery and frame.
    if (world != "CS" && world != "W0") {
        TextStyle st;
        st.outlineWidth = 2.5;
        drawText(cr, "World " + world.substr(1), w / 2, top + ph * 0.2, w * 0.6, 24, st);
    }
}

}  // namespace

// Registers the painters by name; an entry already in the table under the same name is replaced.
// The lambdas capture nothing: a picture depends on the box and its arguments alone, and a missing
// argument takes the fallback given at the read.
void addUiPainters(PainterTable& t) {
    t["button"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        std::string style = argStr(a, "style");
        const std::string mark = argStr(a, "mark");
        // A mark replaces the words, so a "text" given along with it is ignored. The mark is then
        // drawn over the finished button, on the same centre, 1.5 points above the middle, that
        // the words of a normal button use.
        button(cr, w, h, mark.empty() ? argStr(a, "text") : "", styleColor(style), style == "back");
        // A tick, a cross or an arrow in place of words: the notification's
        // one button serves both as Yes and as the only button of a notice
        // (an OK), and the grinder's Next is also the lost level's retry, so
        // it says "go on" without saying which.
        const double cx = w / 2, cy = h / 2 - 1.5, r = h * 0.24;
        // These branches just build a path; the shared block below strokes it. Sizes come from r,
        // 0.24 of the height: with h = 50, r is 12 and the arrow reaches 26.4 points left and 24
        // right of the centre.
        if (mark == "arrow") {
            cairo_move_to(cr, cx - r * 2.2, cy);
            cairo_line_to(cr, cx + r * 2.0, cy);
            cairo_move_to(cr, cx + r * 0.9, cy - r * 1.05);
            cairo_line_to(cr, cx + r * 2.0, cy);
            cairo_line_to(cr, cx + r * 0.9, cy + r * 1.05);
        } else if (mark == "tick") {
            cairo_move_to(cr, cx - r * 1.1, cy);
            cairo_line_to(cr, cx - r * 0.3, cy + r * 0.8);
            cairo_line_to(cr, cx + r * 1.2, cy - r * 0.9);
        } else if (mark == "cross") {
            cairo_move_to(cr, cx - r * 0.85, cy - r * 0.85);
            cairo_line_to(cr, cx + r * 0.85, cy + r * 0.85);
            cairo_move_to(cr, cx + r * 0.85, cy - r * 0.85);
            cairo_line_to(cr, cx - r * 0.85, cy + r * 0.85);
        }
        if (!mark.empty()) {
            // Line cap and join stay set on the context, so they are saved here and put back after
            // the mark.
            cairo_save(cr);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            // stroke() clears the path, so a copy is kept for the second pass. The wide ink line
            // goes first and the white one over it; at h = 50 they are 10 and 6 points wide, which
            // leaves a 2 point dark edge on either side.
            cairo_path_t* path = cairo_copy_path(cr);
            stroke(cr, h * 0.2, kInk);
            cairo_append_path(cr, path);
            cairo_path_destroy(path);
            stroke(cr, h * 0.12, hex(0xffffff));
            cairo_restore(cr);
        }
    };
    t["banner"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        // The ribbon tails: halfway down, both ends are cut in to 14 points, which makes the
        // notches. The front panel starts at 18 and hides everything between the tails, so the
        // ribbon must be drawn first.
        polygon(cr, {2, 8, w - 2, 8, w - 14, h / 2 + 2, w - 2, h - 6, 2, h - 6, 14, h / 2 + 2});
        flat(cr, shade(kButtonGreen, 0.6), 1.4);
        roundedRect(cr, 18, 2, w - 36, h - 10, 6);
        shaded(cr, kButtonGreen, 1.6, 8);
        TextStyle st;
        st.fill = hex(0xfff3a0);
        st.outlineWidth = 2.5;
        drawText(cr, argStr(a, "text"), w / 2, h / 2 - 3, w - 60, h - 22, st);
    };
    t["title"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        TextStyle st;
        st.fill = hex(0x9be36a);
        st.outlineWidth = 3;
        drawText(cr, argStr(a, "text"), w / 2, h / 2, w - 6, h * 0.7, st);
    };
    t["namePlate"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        labelPlate(cr, w, h, argStr(a, "text"), hex(0xffffff), h * 0.75);
    };
    t["heart"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        double cx = w / 2;
        // Starts at the bottom tip, goes up the left side to the notch at 0.3 of the height and
        // comes down the right side as its mirror image. The control points lie up to a point
        // outside the box, but the curve itself does not reach them.
        cairo_move_to(cr, cx, h - 1);
        cairo_curve_to(cr, -1, h * 0.5, 1, 0.5, cx, h * 0.3);
        cairo_curve_to(cr, w - 1, 0.5, w + 1, h * 0.5, cx, h - 1);
        cairo_close_path(cr);
        shaded(cr, hex(0xe53950), 0.8, 1.5);
    };
    t["bonusIcon"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        bonusIcon(cr, w, h, argStr(a, "icon"));
    };
    t["autoGrinder"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        // The Auto Grinder button: a round button with a gear that turns as it is held.
        int step = argInt(a, "step", 0);
        // Step 0 is the button at rest; higher steps are the held frames, in which cap, gear and
        // word sit 3 points lower.
        double press = step > 0 ? 3 : 0;
        // The dark base ignores `press`, so less of it shows below the cap when the button is
        // held, and that makes it look pushed in.
        ellipse(cr, w / 2, h / 2 + 4, w / 2 - 3, h / 2 - 6);
        flat(cr, shade(kButtonRed, 0.55), 1.5);
        ellipse(cr, w / 2, h / 2 + press, w / 2 - 3, h / 2 - 7);
        shaded(cr, step > 0 ? shade(kButtonRed, 0.9) : kButtonRed, 1.5, 6);
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2 + press - 2);
        // A step turns the gear by 15 degrees, so after six steps, a quarter turn, its shape falls
        // back onto itself. The word is drawn after the restore and therefore moves with the cap
        // but does not turn.
        cairo_rotate(cr, step * M_PI / 12);
        for (int i = 0; i < 8; ++i) {
            double ang = i * M_PI / 4;
            roundedRect(cr, std::cos(ang) * 16 - 4, std::sin(ang) * 16 - 4, 8, 8, 2);
        }
        ellipse(cr, 0, 0, 16, 16);
        shaded(cr, kMetal, 1.3, 4);
        ellipse(cr, 0, 0, 6, 6);
        flat(cr, kMetalDark, 1.1);
        cairo_restore(cr);
        TextStyle st;
        st.outlineWidth = 1.5;
        drawText(cr, "AUTO", w / 2, h - 12 + press, 40, 11, st);
    };
    t["pauseButton"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        // The pause button pops: it shrinks and springs back over five frames.
        static const double sizes[] = {1.0, 0.8, 0.7, 0.9, 1.05};
        // The step counts from 1 and is clamped to the five table entries before it is used as an
        // index, so a missing or out-of-range step still draws a frame.
        int step = std::max(1, std::min(5, argInt(a, "step", 1)));
        // The square and the two bars are measured in s, so they shrink together: step 3 gives 30
        // * 0.7 = 21 points.
        double s = 30 * sizes[step - 1];
        double cx = w / 2, cy = h / 2;
        roundedRect(cr, cx - s / 2, cy - s / 2, s, s, s * 0.25);
        shaded(cr, hex(0x5aa9e6), 1.4, s * 0.15);
        for (int i : {-1, 1}) {
            roundedRect(cr, cx + i * s * 0.16 - s * 0.08, cy - s * 0.25, s * 0.16, s * 0.5, s * 0.05);
            flat(cr, hex(0xffffff), 1.0);
        }
    };
    t["star"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        bool lit = argBool(a, "lit");
        starPath(cr, w / 2, h / 2 + 1, w / 2 - 1.5, w / 4.5, 0);
        if (lit) shaded(cr, kGold, 1.2, 3);
        else {
            // A plain fill would clear the star's path; the preserving one keeps it for the pale
            // outline that follows.
            setColor(cr, kInk, 0.35);
            cairo_fill_preserve(cr);
            stroke(cr, 1.2, hex(0xffffff), 0.6);
        }
    };
    t["hudBar"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        // A corner radius of half the bar's height turns the ends into half circles.
        roundedRect(cr, 1.5, 3, w - 3, h - 6, (h - 6) / 2);
        setColor(cr, kPanel, 0.85);
        cairo_fill_preserve(cr);
        stroke(cr, 1.5, hex(0xffffff), 0.8);
    };
    // The first puff spells out std::tuple because the loop takes its element type from it; the
    // bare lists after it are converted to that type.
    t["damageCloud"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        // White so the game can tint it red.
        for (auto [x, y, r] : {std::tuple{0.2, 0.55, 0.2}, {0.4, 0.38, 0.26}, {0.62, 0.42, 0.24}, {0.8, 0.58, 0.18},
                               {0.5, 0.65, 0.25}}) {
            // The puffs are collected in one path and filled once. Filling them one at a time at
            // 0.9 opacity would show denser patches where they overlap.
            ellipse(cr, w * x, h * y, w * r, h * r * 1.6);
        }
        setColor(cr, hex(0xffffff), 0.9);
        cairo_fill(cr);
        drawText(cr, "OUCH!", w / 2, h / 2, w * 0.6, h * 0.4, TextStyle{hex(0xd9332b), hex(0xffffff), 1.5, true, false});
    };
    t["lastOneArrow"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        polygon(cr, {w / 2, 2, w - 3, h * 0.45, w * 0.68, h * 0.45, w * 0.68, h - 3, w * 0.32, h - 3, w * 0.32, h * 0.45,
                     3, h * 0.45});
        shaded(cr, hex(0xf2c230), 1.6, 6);
        drawText(cr, "!", w / 2, h * 0.62, 10, 18);
    };
    t["hordeDigit"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        TextStyle st;
        st.fill = hex(0xe53935);
        st.outlineWidth = 4;
        drawText(cr, argStr(a, "text"), w / 2, h / 2, w * 0.7, h * 0.85, st);
    };
    t["hordeNotice"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        // The notice lays the horde's size in big digits across the panel's
        // middle and lower part (from 0.4 to 0.85 of its height), so the word
        // stands in the top band and a row of little heads in the bottom one.
        roundedRect(cr, 4, 4, w - 8, h - 8, 16);
        shaded(cr, hex(0x4a2a2a), 2, 10);
        TextStyle st;
        st.fill = hex(0xff5a4a);
        st.outlineWidth = 3;
        drawText(cr, "HORDE!", w / 2, h * 0.19, w - 30, 34, st);
        // Five heads, 26 points apart. The two on the left face right and the others, the middle
        // one included, face left, so the row looks inwards.
        for (int i = -2; i <= 2; ++i)
            zombieHead(cr, ZombieKind::Normal, w / 2 + i * 26, h * 0.91, 8, i < 0 ? 1 : -1, 1);
    };
    t["toadyArm"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        // Toady's arm pointing up at the Lab button.
        limb(cr, w / 2, h - 6, w / 2, 14, 9, hex(0x5fb54a), 1.4);
        // The fingers are 8 points wide but 6 apart, so neighbours overlap by 2. They come after
        // the arm and cover its rounded end.
        for (int i = -1; i <= 1; ++i) {
            ellipse(cr, w / 2 + i * 6, 8, 4, 5);
            flat(cr, hex(0x5fb54a), 1.2);
        }
    };
    t["labButton"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        // The Lab button glows: the light sweeps along it over 24 frames.
        int step = argInt(a, "step", 1);
        buttonBody(cr, 2, 2, w - 4, h - 4, hex(0x3fae6a), 16);
        cairo_save(cr);
        // The clip keeps the slanted light inside the button's rounded shape, and the restore
        // lifts it before the beaker and words are drawn.
        roundedRect(cr, 2, 2, w - 4, h - 8, 16);
        cairo_clip(cr);
        // The band covers x - 20 to x + 30. Step 1 puts x at -60 and step 24 at w + 60, so in both
        // frames the light is wholly off the button and the animation can repeat without a jump.
        double x = -60 + (w + 120) * (step - 1) / 23.0;
        polygon(cr, {x, 0, x + 30, 0, x + 10, h, x - 20, h});
        setColor(cr, hex(0xffffff), 0.35);
        cairo_fill(cr);
        cairo_restore(cr);
        // Beaker icon and the words.
        double bx = 34;
        polygon(cr, {bx - 5, 14, bx + 5, 14, bx + 5, 26, bx + 14, 48, bx - 14, 48, bx - 5, 26});
        flat(cr, hex(0xd6f1f7), 1.3);
        polygon(cr, {bx - 9.5, 38, bx + 9.5, 38, bx + 14, 48, bx - 14, 48});
        flat(cr, hex(0x8be04e), 1.1);
        for (int i = 0; i < 2; ++i) {
            // The bubbles rise 1.5 points a step and wrap after 12, which is every 8 steps, so 24
            // frames hold three whole rounds and the loop closes. The 9 point offset keeps the two
            // apart.
            double yy = 10 - std::fmod(step * 1.5 + i * 9, 12);
            ellipse(cr, bx + i * 4 - 2, yy + 2, 2 + i, 2 + i);
            stroke(cr, 1, hex(0xffffff), 0.9);
        }
        // The words stand right of the spot where the menus seat Toady, an
        // eighth of the width left of the middle, so he never covers them.
        TextStyle st;
        st.outlineWidth = 2.5;
        drawText(cr, "The Lab", w * 0.75, h / 2 - 2, w * 0.42, h * 0.5, st);
    };
    t["toady"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        // Toady licks his eye: the tongue reaches higher over four frames.
        int step = argInt(a, "step", 1);
        double cx = w / 2, cy = h * 0.6;
        ellipse(cr, cx, cy, w * 0.42, h * 0.34);
        shaded(cr, hex(0x5fb54a), 1.6, 6);
        ellipse(cr, cx, cy + h * 0.12, w * 0.28, h * 0.16);
        setColor(cr, hex(0xc8e6a0));
        cairo_fill(cr);
        for (int s : {-1, 1}) {
            // An eye is stacked from the green lid through the white to the pupil. The pupil is
            // shifted by a fixed 1 point, not mirrored by s, so both eyes look the same way.
            ellipse(cr, cx + s * w * 0.22, cy - h * 0.3, 9, 9);
            flat(cr, hex(0x5fb54a), 1.4);
            ellipse(cr, cx + s * w * 0.22, cy - h * 0.3, 6, 6);
            flat(cr, hex(0xffffff), 1);
            ellipse(cr, cx + s * w * 0.22 + 1, cy - h * 0.28, 2.8, 3.2);
            setColor(cr, kInk);
            cairo_fill(cr);
        }
        cairo_move_to(cr, cx - w * 0.25, cy);
        cairo_curve_to(cr, cx - 8, cy + 8, cx + 8, cy + 8, cx + w * 0.25, cy);
        stroke(cr, 1.6);
        if (step > 1) {
            // Step 1 shows no tongue; steps 2 to 4 give a reach of 1/3, 2/3 and 1. At full reach
            // the tip is at the x of the right eye (0.22 of the width) and close to its height, so
            // moving the eyes means changing these factors as well.
            double reach = (step - 1) / 3.0;
            double tx = cx + w * 0.22 * reach, ty = cy + 4 - (h * 0.34) * reach;
            cairo_move_to(cr, cx + 4, cy + 4);
            cairo_curve_to(cr, cx + 10, cy + 8, tx + 6, ty + 8, tx, ty);
            stroke(cr, 5, hex(0xe35b7c));
            ellipse(cr, tx, ty, 3, 3);
            flat(cr, hex(0xe35b7c), 1);
        }
    };
    t["worldHeader"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        int world = argInt(a, "world", 1);
        // World numbers count from 1 and the four colours repeat, so world 5 has the colour of
        // world 1. The number must not be below 1, or the remainder would fall outside the array.
        Rgb cols[] = {hex(0x6db0e8), hex(0xc48a4a), hex(0xbfe3f7), hex(0x7ad0a0)};
        ellipse(cr, w / 2, h / 2, w / 2 - 2, h / 2 - 2);
        shaded(cr, cols[(world - 1) % 4], 1.6, 6);
        TextStyle st;
        st.outlineWidth = 2.2;
        drawText(cr, std::to_string(world), w / 2, h / 2, w * 0.5, h * 0.6, st);
    };
    t["levelNumber"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        TextStyle st;
        st.outlineWidth = 2;
        drawText(cr, argStr(a, "text"), w / 2, h / 2, w - 6, h - 4, st);
    };
    t["levelButton"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        bool horde = argBool(a, "horde");
        buttonBody(cr, 3, 3, w - 6, h - 6, horde ? hex(0xd9453b) : hex(0x5aa9e6), 14);
        if (horde) {
            // The horns are one shape mirrored by s, drawn over the top edge of the finished
            // button.
            for (int s : {-1, 1}) {
                polygon(cr, {w / 2 + s * 14, 14, w / 2 + s * 26, 4, w / 2 + s * 24, 18});
                flat(cr, hex(0xf1e7cf), 1.1);
            }
        }
    };
    t["barPiece"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        // Three pieces of a pill-shaped bar: the caps are half circles.
        bool bg = argStr(a, "kind") == "bg";
        std::string end = argStr(a, "end");
        Rgb c = bg ? kPanel : hex(0x8be04e);
        double r = h / 2;
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_clip(cr);
        // The closed end stops half a point inside the box so its outline fits. An open end runs r
        // + 2 points past it, where the clip cuts off the round corner: with h = 20 it starts at
        // -12. An `end` other than "L" or "R" leaves both sides open and gives the straight middle
        // piece.
        double x0 = end == "L" ? 0.5 : -r - 2, x1 = end == "R" ? w - 0.5 : w + r + 2;
        roundedRect(cr, x0, 0.5, x1 - x0, h - 1, r);
        setColor(cr, c);
        cairo_fill_preserve(cr);
        stroke(cr, bg ? 1.6 : 1.0, bg ? hex(0xffffff) : kInk, bg ? 0.9 : 0.6);
        cairo_rectangle(cr, -5, h * 0.2, w + 10, h * 0.2);
        setColor(cr, hex(0xffffff), 0.25);
        cairo_fill(cr);
        cairo_restore(cr);
    };
    t["grinder"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        // A part name not handled here, or none at all, draws the complete grinder body.
        std::string part = argStr(a, "part");
        if (part == "bolt") bolt(cr, w / 2, h / 2, w / 2 - 1.5);
        else if (part == "wheel") {
            ellipse(cr, w / 2, h / 2, w / 2 - 2, h / 2 - 2);
            shaded(cr, hex(0x8a96a0), 1.6, 6);
            for (int i = 0; i < 6; ++i) {
                double ang = i * M_PI / 3;
                limb(cr, w / 2, h / 2, w / 2 + std::cos(ang) * (w / 2 - 6), h / 2 + std::sin(ang) * (h / 2 - 6), 3,
                     hex(0xb7c0c8), 0.8);
            }
        } else if (part == "rod") {
            roundedRect(cr, w / 2 - 5, 2, 10, h - 4, 4);
            shaded(cr, hex(0xb7c0c8), 1.4, 3);
        } else if (part == "handle") {
            // The crank arm with its wooden knob at the right end.
            roundedRect(cr, 56, h / 2 - 4, 40, 8, 4);
            shaded(cr, hex(0xb7c0c8), 1.4, 3);
            // The knob starts at 92, 4 points before the arm ends at 96, and is drawn second to
            // hide the joint. These x values are fixed points from the left edge and do not scale
            // with w.
            roundedRect(cr, 92, h / 2 - 13, 24, 26, 10);
            shaded(cr, hex(0xc0392b), 1.5, 5);
        } else if (part == "back") {
            // The hopper's rear wall, seen over its front rim: a metal lip
            // with the dark inside below it, behind the falling debris.
            ellipse(cr, w / 2, h * 0.8, w / 2 - 7, h * 0.7);
            shaded(cr, hex(0x8a96a0), 1.6, 6);
            // The dark ellipse starts lower than the metal one, at 0.26 instead of 0.1 of the
            // height, and the difference is the visible lip. Both run on below the foot of the
            // box, so just their upper arcs show in the picture.
            ellipse(cr, w / 2, h * 0.88, w / 2 - 13, h * 0.62);
            setColor(cr, hex(0x3a3a40));
            cairo_fill(cr);
        } else {
            grinderBody(cr, w, h);
        }
    };
    t["coin"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        int step = argInt(a, "step", 0);
        // Ten steps make a full turn of 36 degrees each. The squash value is the cosine and so
        // goes negative for steps 3 to 7; step 5 gives -1.
        coin(cr, w / 2, h / 2, w / 2 - 1, std::cos(step * 2 * M_PI / 10));
    };
    t["panel"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        roundedRect(cr, 3, 3, w - 6, h - 6, 14);
        shaded(cr, kPanel, 2.2, 10);
        roundedRect(cr, 10, 10, w - 20, h - 20, 9);
        stroke(cr, 1.5, hex(0xffffff), 0.35);
    };
    t["soundSwitch"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        std::string icon = argStr(a, "icon");
        double cx = w / 2, cy = h / 2;
        if (icon == "off") {
            // A red "no" sign laid over a switch.
            ellipse(cr, cx, cy, 30, 30);
            // The inner circle becomes the hole of the ring through the even-odd rule, which is
            // put back before the slash. The slash ends about 24 points from the centre, between
            // the ring's radii of 23 and 30, so it joins the ring without poking out.
            ellipse(cr, cx, cy, 23, 23);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            flat(cr, hex(0xe53935), 1.6);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            limb(cr, cx - 17, cy - 17, cx + 17, cy + 17, 6, hex(0xe53935), 1.4);
            return;
        }
        ellipse(cr, cx, cy, 32, 32);
        shaded(cr, hex(0x5aa9e6), 1.8, 8);
        if (icon == "music") {
            // The stems go first, then the beam over their tops and the note heads over their
            // feet, so no line ends stay visible.
            limb(cr, cx - 6, cy + 10, cx - 6, cy - 14, 3, hex(0xffffff), 1.2);
            limb(cr, cx + 10, cy + 6, cx + 10, cy - 18, 3, hex(0xffffff), 1.2);
            polygon(cr, {cx - 7.5, cy - 15, cx + 11.5, cy - 19, cx + 11.5, cy - 12, cx - 7.5, cy - 8});
            flat(cr, hex(0xffffff), 1.2);
            ellipse(cr, cx - 10, cy + 11, 6, 4.5);
            flat(cr, hex(0xffffff), 1.2);
            ellipse(cr, cx + 6, cy + 7, 6, 4.5);
            flat(cr, hex(0xffffff), 1.2);
        } else {
            polygon(cr, {cx - 16, cy - 6, cx - 8, cy - 6, cx + 2, cy - 15, cx + 2, cy + 15, cx - 8, cy + 6, cx - 16,
                         cy + 6});
            flat(cr, hex(0xffffff), 1.3);
            // Two sound waves with radii 12 and 18, opening to the right. An icon other than "off"
            // or "music" gets this speaker.
            for (int i = 1; i <= 2; ++i) {
                cairo_arc(cr, cx + 2, cy, 6 + i * 6, -0.7, 0.7);
                stroke(cr, 2.6, hex(0xffffff));
            }
        }
    };
    t["playButton"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        // A big round play button that squashes when touched.
        static const double sq[] = {1.0, 0.85, 0.75, 0.9, 1.05};
        // Clamped to 1..5 for the table of five squash factors, as for the pause button.
        int step = std::max(1, std::min(5, argInt(a, "step", 1)));
        double k = sq[step - 1];
        cairo_translate(cr, w / 2, h / 2);
        // The height scales by k while the width grows by half of what would keep the area equal:
        // k = 0.75 gives a width factor of about 1.17. The button is drawn around the origin at a
        // fixed 108 by 80. The transform is still in force when the painter returns.
        cairo_scale(cr, 1.0 / k * 0.5 + 0.5, k);
        double bw = 108, bh = 80;
        buttonBody(cr, -bw / 2, -bh / 2, bw, bh, kButtonGreen, 30);
        polygon(cr, {-10, -18, 18, -2, -10, 14});
        flat(cr, hex(0xffffff), 1.6);
        TextStyle st;
        st.outlineWidth = 2;
        drawText(cr, "PLAY", 0, 26, 50, 12, st);
    };
    t["present"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        bool open = argBool(a, "open");
        Rgb box = hex(0xe53950), ribbon = hex(0xffe04a);
        if (!open) {
            roundedRect(cr, 6, 32, w - 12, h - 34, 4);
            shaded(cr, box, 1.6, 8);
            // The lid overlaps the top 4 points of the box, and the ribbon, drawn after both, runs
            // over the two in one piece.
            roundedRect(cr, 2, 22, w - 4, 14, 4);
            shaded(cr, shade(box, 1.1), 1.6, 4);
            cairo_rectangle(cr, w / 2 - 5, 22, 10, h - 24);
            flat(cr, ribbon, 1.2);
            for (int s : {-1, 1}) {
                cairo_move_to(cr, w / 2, 22);
                cairo_curve_to(cr, w / 2 + s * 8, 4, w / 2 + s * 26, 6, w / 2 + s * 8, 22);
                flat(cr, ribbon, 1.4);
            }
            return;
        }
        // Opened: the box with its lid flown off to the side and a burst of light.
        for (int i = 0; i < 12; ++i) {
            // Twelve rays fan from straight left to straight right over the top; dividing by 11
            // puts the last one exactly at angle 0. They start at h - 30, behind the box drawn
            // next, so the point where they meet is hidden.
            double ang = -M_PI + i * M_PI / 11;
            polygon(cr, {w / 2, h - 30, w / 2 + std::cos(ang - 0.08) * 120, h - 30 + std::sin(ang - 0.08) * 80,
                         w / 2 + std::cos(ang + 0.08) * 120, h - 30 + std::sin(ang + 0.08) * 80});
            setColor(cr, hex(0xfff3a0), 0.5);
            cairo_fill(cr);
        }
        roundedRect(cr, w / 2 - 32, h - 52, 64, 50, 4);
        shaded(cr, box, 1.6, 8);
        cairo_rectangle(cr, w / 2 - 5, h - 52, 10, 50);
        flat(cr, ribbon, 1.2);
        cairo_save(cr);
        // The lid is drawn around its own centre so that the rotation tilts it in place.
        cairo_translate(cr, w - 40, 24);
        cairo_rotate(cr, 0.5);
        roundedRect(cr, -36, -7, 72, 14, 4);
        shaded(cr, shade(box, 1.1), 1.6, 4);
        cairo_restore(cr);
    };
    t["scrollPiece"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        std::string end = argStr(a, "end");
        double r = w / 2;
        // Works like the bar pieces, but upright: an end other than "T" or "B" gives a straight
        // middle. Nothing clips here, so the overrun of r at an open end relies on the drawing
        // surface ending at the box.
        double y0 = end == "T" ? 0.3 : -r, y1 = end == "B" ? h - 0.3 : h + r;
        roundedRect(cr, 0.5, y0, w - 1, y1 - y0, r);
        setColor(cr, hex(0xffffff), 0.8);
        cairo_fill(cr);
    };
    t["social"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        std::string icon = argStr(a, "icon");
        // An icon that is neither "FB" nor "T" gets the purple tile, and the letter below follows
        // the same cases.
        Rgb c = icon == "FB" ? hex(0x3b5bb5) : icon == "T" ? hex(0x3fa9e6) : hex(0x8a5ad6);
        roundedRect(cr, 1.5, 1.5, w - 3, h - 3, 7);
        shaded(cr, c, 1.4, 4);
        std::string letter = icon == "FB" ? "f" : icon == "T" ? "t" : "Q";
        drawText(cr, letter, w / 2, h / 2, w * 0.55, h * 0.6, TextStyle{hex(0xffffff), kInk, 0, true, false});
    };
    t["spinStar"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        // A star turning about its upright axis: it narrows to an edge and back.
        int step = argInt(a, "step", 0);
        // A step is 20 degrees, so 18 steps make a full turn. The sign of the cosine tells the
        // sides apart: it is negative for steps 5 to 13, which get the darker gold.
        double k = std::cos(step * M_PI / 9);
        cairo_translate(cr, w / 2, h / 2);
        // The lower limit keeps the horizontal scale away from zero, which cairo refuses as a
        // matrix that cannot be inverted. Whole steps come no nearer than about 0.17, at steps 4
        // and 5.
        cairo_scale(cr, std::max(0.12, std::fabs(k)), 1);
        starPath(cr, 0, 1, w / 2 - 2, w / 4.8, 0);
        shaded(cr, k >= 0 ? kGold : shade(kGold, 0.85), 1.6, 4);
    };
    t["starRow"] = [](cairo_t* cr, double, double h, const nlohmann::json& a) {
        int n = argInt(a, "stars", 0);
        for (int i = 0; i < 3; ++i) {
            // The middle star is larger and sits 5 points higher than its neighbours. The
            // positions are fixed at x = 11, 31 and 51, which is why the painter ignores the box
            // width.
            double x = 11 + i * 20, y = h / 2 + (i == 1 ? -3 : 2), r = i == 1 ? 12 : 10;
            starPath(cr, x, y, r, r * 0.45, 0);
            if (i < n) shaded(cr, kGold, 1.3, 3);
            else {
                setColor(cr, kInk, 0.45);
                cairo_fill_preserve(cr);
                stroke(cr, 1.2, hex(0xffffff), 0.7);
            }
        }
    };
    t["labBar"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        cairo_rectangle(cr, 0, 0, w, h);
        setColor(cr, hex(0x2f3a40));
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 0, w, 6);
        setColor(cr, hex(0x5a6a74));
        cairo_fill(cr);
        // The marks stand at a fixed spacing of 32 points from x = 8, so the twelve reach to 376
        // whatever the width is.
        for (int i = 0; i < 12; ++i) {
            double x = i * 32 + 8;
            polygon(cr, {x, h - 8, x + 16, h - 8, x + 8, h - 2});
            setColor(cr, hex(0xf2c230), 0.6);
            cairo_fill(cr);
        }
    };
    t["labTab"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        bool pushed = argBool(a, "pushed");
        std::string text = argStr(a, "text");
        // Opaque (not trimmed): the tab fills its whole image.
        cairo_rectangle(cr, 0, 0, w, h);
        setColor(cr, hex(0x2f3a40));
        cairo_fill(cr);
        Rgb c = pushed ? hex(0x3fae6a) : hex(0x5a6a74);
        // A pushed tab moves down 6 points without changing its height. The hat and the label
        // below use the same 6 points and must be kept in step with it.
        roundedRect(cr, 4, pushed ? 10 : 4, w - 8, h - 14, 10);
        shaded(cr, c, 1.6, 8);
        if (text == "Hats") {
            ellipse(cr, w / 2, pushed ? 38 : 32, 18, 4);
            shaded(cr, hex(0x2e2934), 1.2, 2);
            roundedRect(cr, w / 2 - 11, pushed ? 18 : 12, 22, 21, 2);
            shaded(cr, hex(0x2e2934), 1.2, 3);
        } else if (text == "Bonuses") {
            // bonusIcon centres on the height it is given, so a smaller one raises the icon: by 14
            // points normally and by 10 on a pushed tab.
            bonusIcon(cr, w, h - (pushed ? 20 : 28), "life_line");
        }
        TextStyle st;
        st.outlineWidth = 2;
        if (!text.empty()) drawText(cr, text, w / 2, h - (pushed ? 18 : 24), w - 20, 16, st);
    };
    t["labHeader"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        TextStyle st;
        st.fill = hex(0x9be36a);
        st.outlineWidth = 3;
        // Centre and width are chosen so the words have the space from x = 21 to w - 5, just clear
        // of the beaker, which ends at x = 19.
        drawText(cr, "THE LAB", w / 2 + 8, h / 2, w - 26, h * 0.62, st);
        double bx = 10;
        polygon(cr, {bx - 4, 10, bx + 4, 10, bx + 4, 20, bx + 9, 40, bx - 9, 40, bx - 4, 20});
        flat(cr, hex(0xd6f1f7), 1.3);
        polygon(cr, {bx - 6.5, 31, bx + 6.5, 31, bx + 9, 40, bx - 9, 40});
        flat(cr, hex(0x8be04e), 1.0);
    };
    t["labCell"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        // The body lies "inset" points in from either end of the box, where
        // the Lab's rows place their parts; no slot behind the thumbnail (each
        // item's own offset places it) and no divider in the open cell, whose
        // description starts above the foot of the closed one.
        const bool open = argBool(a, "open");
        const double inset = argInt(a, "inset", 2);
        roundedRect(cr, inset, 3, w - 2 * inset, h - 6, 8);
        shaded(cr, open ? hex(0x4a5a66) : hex(0x3e4c56), 1.4, 6);
    };
    t["mulchCoin"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        bool stack = argBool(a, "stack");
        if (stack) {
            // Three coins lie side by side at the foot, the middle one 3 points higher; the coin
            // seen face on is drawn last and stands in front of them.
            for (int i = 0; i < 3; ++i) {
                ellipse(cr, w / 2 - 10 + i * 10, h - 9 - (i % 2) * 3, 10, 5);
                shaded(cr, kGold, 1.2, 2);
            }
            coin(cr, w / 2, h / 2 - 5, 10, 1);
        } else {
            for (int i = 0; i < 3; ++i) {
                ellipse(cr, 7 + i * 12, h / 2, 6, 5);
                shaded(cr, kGold, 1.0, 2);
            }
        }
    };
    t["brainStage"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        // A round lab platform the preview brain stands on.
        ellipse(cr, w / 2, h * 0.6, w / 2 - 4, h * 0.34);
        flat(cr, hex(0x5a6a74), 1.8);
        // The top plate is placed higher than the dark disc before it, so the disc shows below as
        // the platform's thickness.
        ellipse(cr, w / 2, h * 0.5, w / 2 - 10, h * 0.3);
        shaded(cr, hex(0x9aa6ad), 1.8, 10);
        ellipse(cr, w / 2, h * 0.5, w * 0.3, h * 0.16);
        setColor(cr, hex(0x7ee0ff), 0.45);
        cairo_fill_preserve(cr);
        stroke(cr, 1.4, hex(0x7ee0ff));
    };
    t["hatGun"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        // A ray gun on a stand, aimed right; it charges up and zaps.
        int step = argInt(a, "step", 1);
        roundedRect(cr, 6, h - 14, 30, 12, 3);
        flat(cr, hex(0x4a5666), 1.3);
        limb(cr, 20, h - 14, 28, h * 0.5, 5, hex(0x6c7680), 1.2);
        roundedRect(cr, 10, h * 0.25, 52, 20, 8);
        shaded(cr, hex(0xa9b4bf), 1.5, 5);
        for (int i = 0; i < 3; ++i) {
            // Each ring is 3 points shorter than the last and starts 1.5 lower, so all three stay
            // centred on the barrel's axis at h * 0.25 + 10.
            roundedRect(cr, 62 + i * 7, h * 0.25 + 3 + i * 1.5, 5, 14 - i * 3, 2);
            flat(cr, hex(0xd98a3a), 1.1);
        }
        // The lamp brightens by a quarter a step, from 0 at step 1 through 0.25, 0.5 and 0.75 to 1
        // at step 5, the step that fires.
        double glow = step == 1 ? 0 : step == 5 ? 1 : (step - 1) / 4.0;
        ellipse(cr, 36, h * 0.25 + 10, 6, 6);
        flat(cr, mix(hex(0x3a5a66), hex(0x9fffb0), glow), 1.1);
        if (step == 5) {
            for (int i = 0; i < 2; ++i)
                limb(cr, 84, h * 0.25 + 10, w - 2, h * 0.25 + 10 + (i ? -6 : 6), 2.5, hex(0x9fffb0), 0.8);
            // The flash comes after the two beams and covers the point at x = 84 where they leave
            // the gun.
            ellipse(cr, 86, h * 0.25 + 10, 7, 7);
            setColor(cr, hex(0xffffff), 0.9);
            cairo_fill(cr);
        } else if (step > 1) {
            // One ring is added per charging step, each a point larger and 3 points further out:
            // step 4 draws radii 1.5, 2.5 and 3.5.
            for (int i = 0; i < step - 1; ++i) {
                ellipse(cr, 84 + i * 3, h * 0.25 + 10, 1.5 + i, 1.5 + i);
                stroke(cr, 1, hex(0x9fffb0), 0.9);
            }
        }
    };
    t["worldPanel"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        worldPanel(cr, w, h, argStr(a, "world"));
    };
}

}  // namespace artdraw
