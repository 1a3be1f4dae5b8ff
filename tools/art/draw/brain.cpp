// The player's brain: pink, lumpy, with folds and a face.

#include "tools/art/draw/artDraw.h"
#include "tools/art/draw/style.h"
#include "tools/art/draw/shapes.h"

#include <cmath>

namespace artdraw {

namespace {

const Rgb kPink = hex(0xf291b5);
const Rgb kPinkDark = hex(0xc95f8a);

// A lumpy oval: bumps all round, like a brain seen from above.
void brainOutline(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // An odd count, started at the top, puts a valley at the top centre, near where the central
    // fold begins, and a bump at the bottom centre.
    const int bumps = 13;
    cairo_new_sub_path(cr);
    for (int i = 0; i <= bumps; ++i) {
        double a0 = 2 * M_PI * i / bumps - M_PI / 2;
        double a1 = 2 * M_PI * (i + 1) / bumps - M_PI / 2;
        double x0 = cx + rx * 0.93 * std::cos(a0), y0 = cy + ry * 0.93 * std::sin(a0);
        double x1 = cx + rx * 0.93 * std::cos(a1), y1 = cy + ry * 0.93 * std::sin(a1);
        double am = (a0 + a1) / 2;
        double bx = cx + rx * 1.1 * std::cos(am), by = cy + ry * 1.1 * std::sin(am);
        if (i == 0) cairo_move_to(cr, x0, y0);
        // The extra last pass leaves here without drawing; the curve before it has already
        // returned to the start.
        if (i == bumps) break;
        // Each bump is one curve between two valleys, its control points halfway to the peak and
        // then pushed out by 8% of the peak's offset. The curve does not reach the 1.1 peak: on a
        // circle of radius 100 the valleys lie at 93 and the tops at about 104.
        cairo_curve_to(cr, (x0 + bx) / 2 + (bx - cx) * 0.08, (y0 + by) / 2 + (by - cy) * 0.08,
                       (x1 + bx) / 2 + (bx - cx) * 0.08, (y1 + by) / 2 + (by - cy) * 0.08, x1, y1);
    }
    cairo_close_path(cr);
}

// The folds: a central fissure and curly grooves on each half.
void brainFolds(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb dark, double lw) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, dark);
    cairo_set_line_width(cr, lw * 1.2);
    cairo_move_to(cr, cx, cy - ry * 0.95);
    cairo_curve_to(cr, cx - rx * 0.06, cy - ry * 0.5, cx + rx * 0.06, cy - ry * 0.2, cx, cy + ry * 0.05);
    cairo_stroke(cr);
    cairo_set_line_width(cr, lw);
    // The grooves are written once for the right half and mirrored by the sign of s; the four of a
    // side share one stroke.
    for (int side : {-1, 1}) {
        double s = side;
        cairo_move_to(cr, cx + s * rx * 0.18, cy - ry * 0.62);
        cairo_curve_to(cr, cx + s * rx * 0.42, cy - ry * 0.78, cx + s * rx * 0.55, cy - ry * 0.45,
                       cx + s * rx * 0.35, cy - ry * 0.35);
        cairo_move_to(cr, cx + s * rx * 0.62, cy - ry * 0.55);
        cairo_curve_to(cr, cx + s * rx * 0.85, cy - ry * 0.35, cx + s * rx * 0.7, cy - ry * 0.1,
                       cx + s * rx * 0.86, cy + ry * 0.05);
        cairo_move_to(cr, cx + s * rx * 0.15, cy - ry * 0.2);
        cairo_curve_to(cr, cx + s * rx * 0.3, cy - ry * 0.05, cx + s * rx * 0.5, cy - ry * 0.25,
                       cx + s * rx * 0.58, cy - ry * 0.05);
        cairo_move_to(cr, cx + s * rx * 0.9, cy + ry * 0.3);
        cairo_curve_to(cr, cx + s * rx * 0.75, cy + ry * 0.4, cx + s * rx * 0.8, cy + ry * 0.6,
                       cx + s * rx * 0.6, cy + ry * 0.7);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// lookX runs from -1 (left) to 1 (right). At 1 the pupil's outer edge lies at 0.4 r + 0.45 r =
// 0.85 r, just the edge of the white, so a larger value would push it out of the eye. White, pupil
// and glint must be drawn in this order, as each covers the one before.
void eye(cairo_t* cr, double x, double y, double r, double lookX, double lw) {
    ellipse(cr, x, y, r * 0.85, r);
    flat(cr, hex(0xffffff), lw);
    ellipse(cr, x + lookX * r * 0.4, y + r * 0.1, r * 0.45, r * 0.55);
    setColor(cr, kInk);
    cairo_fill(cr);
    ellipse(cr, x + lookX * r * 0.4 - r * 0.15, y - r * 0.15, r * 0.15, r * 0.15);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
}

}  // namespace

// Draws body and folds without a face, so callers can stretch the two apart. A higher tint moves
// both colours towards their dull tones. The outline is 6% of the shorter radius but at least 0.8,
// which keeps small brains readable: radius 29 gives 1.74, radius 10 gives 0.8 instead of 0.6.
void brainBody(cairo_t* cr, double cx, double cy, double rx, double ry, double tint) {
    Rgb base = mix(kPink, hex(0x9a7d8f), tint);
    Rgb dark = mix(kPinkDark, hex(0x5e4656), tint);
    double lw = std::max(0.8, std::min(rx, ry) * 0.06);
    brainOutline(cr, cx, cy, rx, ry);
    shaded(cr, base, lw, std::min(rx, ry) * 0.22);
    brainFolds(cr, cx, cy, rx, ry, dark, lw * 0.8);
}

// Goes on top of brainBody, so it must be called after it. It knows only the centre and s, not the
// body's radii, and a caller that stretches the body keeps the face in proportion.
void brainFace(cairo_t* cr, double cx, double cy, double s, Face face) {
    // s: one unit = the face of the 78 by 63 brain.
    double lw = 1.1 * s;
    // y grows downwards, so the eyes sit 3 units below the centre. Each white is 5.95 units wide
    // to either side at full size, which leaves about 4 units between its inner edge and the
    // middle line.
    double ey = cy + 3 * s, ex = 10 * s, er = 7 * s;
    double my = cy + 17 * s;
    // The corners sit 2 units above my and the curve sags to a quarter of that plus three quarters
    // of depth: depth 3 reaches 1.75 below my. An open mouth returns along a flatter curve; with
    // depth 9 the opening spans 0.25 to 6.25 below my at the middle.
    auto mouthSmile = [&](double wide, double depth, bool open) {
        cairo_move_to(cr, cx - wide * s, my - 2 * s);
        cairo_curve_to(cr, cx - wide * 0.5 * s, my + depth * s, cx + wide * 0.5 * s, my + depth * s, cx + wide * s,
                       my - 2 * s);
        if (open) {
            cairo_curve_to(cr, cx + wide * 0.4 * s, my + 1 * s, cx - wide * 0.4 * s, my + 1 * s, cx - wide * s,
                           my - 2 * s);
            cairo_close_path(cr);
            flat(cr, hex(0x7a1f3d), lw);
        } else {
            stroke(cr, lw * 1.4);
        }
    };
    // `up` arches the lid for joy; otherwise it sags, as in a blink.
    auto closedEye = [&](double x, bool up) {
        cairo_move_to(cr, x - er * 0.8, ey);
        if (up) cairo_curve_to(cr, x - er * 0.4, ey - er * 0.9, x + er * 0.4, ey - er * 0.9, x + er * 0.8, ey);
        else cairo_curve_to(cr, x - er * 0.4, ey + er * 0.6, x + er * 0.4, ey + er * 0.6, x + er * 0.8, ey);
        stroke(cr, lw * 1.6);
    };
    switch (face) {
        case Face::Idle:
        case Face::LookLeft:
        case Face::LookRight: {
            double look = face == Face::LookLeft ? -1 : face == Face::LookRight ? 1 : 0;
            eye(cr, cx - ex, ey, er, look, lw);
            eye(cr, cx + ex, ey, er, look, lw);
            mouthSmile(6, 3, false);
            break;
        }
        case Face::Blink:
            closedEye(cx - ex, false);
            closedEye(cx + ex, false);
            mouthSmile(6, 3, false);
            break;
        case Face::Angry:
            // The opposite look values turn both pupils inwards.
            eye(cr, cx - ex, ey + 1 * s, er * 0.85, 0.3, lw);
            eye(cr, cx + ex, ey + 1 * s, er * 0.85, -0.3, lw);
            for (int side : {-1, 1}) {
                // The brow's outer end is higher than its inner end (7.7 against 2.45 units above
                // the eye line), which makes the frown. It comes after the eyes so that it cuts
                // across the white.
                cairo_move_to(cr, cx + side * (ex + er), ey - er * 1.1);
                cairo_line_to(cr, cx + side * 3 * s, ey - er * 0.35);
                stroke(cr, lw * 2.4);
            }
            roundedRect(cr, cx - 7 * s, my - 3 * s, 14 * s, 6 * s, 2 * s);
            flat(cr, hex(0xffffff), lw);
            cairo_move_to(cr, cx - 7 * s, my);
            cairo_line_to(cr, cx + 7 * s, my);
            // Three uprights at -3.5, 0 and 3.5 divide the 14-unit mouth into four equal columns,
            // and the line at my splits them into two rows of teeth.
            for (int i = -1; i <= 1; ++i) {
                cairo_move_to(cr, cx + i * 3.5 * s, my - 3 * s);
                cairo_line_to(cr, cx + i * 3.5 * s, my + 3 * s);
            }
            stroke(cr, lw * 0.8);
            break;
        // Both names give the same face; what sets a victory apart is added by the painter that
        // asks for it.
        case Face::Happy:
        case Face::Victory:
            closedEye(cx - ex, true);
            closedEye(cx + ex, true);
            mouthSmile(9, 9, true);
            ellipse(cr, cx - ex - 5 * s, my - 4 * s, 3 * s, 2 * s);
            ellipse(cr, cx + ex + 5 * s, my - 4 * s, 3 * s, 2 * s);
            setColor(cr, hex(0xe2557f), 0.6);
            cairo_fill(cr);
            break;
        case Face::Hurt:
            for (int side : {-1, 1}) {
                // Multiplying by side mirrors the chevron, so both tips point outwards: the left
                // eye reads as "<" and the right as ">".
                double x = cx + side * ex;
                cairo_move_to(cr, x - side * er * 0.8, ey - er * 0.6);
                cairo_line_to(cr, x + side * er * 0.6, ey);
                cairo_line_to(cr, x - side * er * 0.8, ey + er * 0.6);
                stroke(cr, lw * 1.7);
            }
            // Four waves of 3.5 units run from -7 to 7. Each leaves its start upwards and rises
            // again into its end at the same slope, so the joins show no corner.
            cairo_move_to(cr, cx - 7 * s, my);
            for (int i = 0; i < 4; ++i)
                cairo_curve_to(cr, cx + (-7 + i * 3.5 + 1) * s, my - 3 * s, cx + (-7 + i * 3.5 + 2.5) * s, my + 3 * s,
                               cx + (-7 + (i + 1) * 3.5) * s, my);
            stroke(cr, lw * 1.4);
            // A sweat drop of pain.
            cairo_move_to(cr, cx + 24 * s, cy - 8 * s);
            cairo_curve_to(cr, cx + 27 * s, cy - 3 * s, cx + 27 * s, cy, cx + 24 * s, cy);
            cairo_curve_to(cr, cx + 21 * s, cy, cx + 21 * s, cy - 3 * s, cx + 24 * s, cy - 8 * s);
            flat(cr, hex(0x8fd3ff), lw * 0.7);
            break;
    }
}

void drawBrain(cairo_t* cr, double cx, double cy, double scale, Face face) {
    // The radii leave room for lumps and outline within the 78 by 63 size: 36 x 1.04 x 2 is about
    // 75 wide.
    brainBody(cr, cx, cy, 36 * scale, 29 * scale, 0);
    brainFace(cr, cx, cy, scale, face);
}

namespace {

// The level's faces sit this far above the brain's centre, under the hat.
constexpr double kFaceLift = 9;

// Names must match exactly, capitals included; an empty or unknown name falls back to Idle.
Face faceByName(const std::string& n) {
    if (n == "LookL") return Face::LookLeft;
    if (n == "LookR") return Face::LookRight;
    if (n == "angry") return Face::Angry;
    if (n == "blink") return Face::Blink;
    if (n == "happy") return Face::Happy;
    if (n == "hurt") return Face::Hurt;
    if (n == "victory") return Face::Victory;
    return Face::Idle;
}

// Both control points of a side share one spot near the centre, which pulls the sides inwards into
// a four-pointed star of reach r.
void sparkle(cairo_t* cr, double x, double y, double r) {
    cairo_move_to(cr, x, y - r);
    cairo_curve_to(cr, x + r * 0.15, y - r * 0.15, x + r * 0.15, y - r * 0.15, x + r, y);
    cairo_curve_to(cr, x + r * 0.15, y + r * 0.15, x + r * 0.15, y + r * 0.15, x, y + r);
    cairo_curve_to(cr, x - r * 0.15, y + r * 0.15, x - r * 0.15, y + r * 0.15, x - r, y);
    cairo_curve_to(cr, x - r * 0.15, y - r * 0.15, x - r * 0.15, y - r * 0.15, x, y - r);
    cairo_close_path(cr);
    flat(cr, hex(0xffe45c), 0.8);
}

}  // namespace

// Registers the painters under the names used to look them up. Each draws into a box from (0, 0)
// to (w, h), and those that draw a body paint anything meant to lie behind it first.
void addBrainPainters(PainterTable& t) {
    t["brainFace"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        Face f = faceByName(argStr(a, "face"));
        if (f == Face::Victory) {
            // A little bigger than the faces, with sparkles of joy.
            brainBody(cr, w / 2, h / 2 + 2, 35, 27, 0);
            brainFace(cr, w / 2, h / 2 + 2, 1.0, f);
            sparkle(cr, 6, 8, 5);
            sparkle(cr, w - 6, 10, 4);
            return;
        }
        // The level's brain, upright in its box: seen from above it is longer
        // front to back, the face on its front half, the forehead left free
        // for a hat (tools/art/draw/hats.cpp places them on this head).
        const double margin = 1.5;
        // These are only starting radii. The box must be more than 3 units in both directions, or
        // a radius would not be positive.
        double rx = w / 2 - margin, ry = h / 2 - margin;
        // The lumps reach out unevenly; measure them once and fit the box.
        cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        cairo_t* m = cairo_create(rec);
        // Drawn at the origin on an unbounded recording surface, since only its extent is wanted.
        // The ink includes the outline, which the radii alone do not.
        brainBody(m, 0, 0, rx, ry, 0);
        cairo_destroy(m);
        double ix, iy, iw, ih;
        cairo_recording_surface_ink_extents(rec, &ix, &iy, &iw, &ih);
        cairo_surface_destroy(rec);
        // Each direction gets its own factor: for w 80 the starting radius is 38.5, and an ink
        // width of 82 would shrink it by 77/82 to about 36.2.
        rx *= (w - 2 * margin) / iw;
        ry *= (h - 2 * margin) / ih;
        brainBody(cr, w / 2, h / 2, rx, ry, 0);
        brainFace(cr, w / 2, h / 2 - kFaceLift, 1.0, f);
    };
    t["brainDeath"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        // Nine steps from a stunned brain to a flat, grey puddle.
        int step = argInt(a, "step", 1);
        // k runs from 0 at step 1 to 1 at step 9, so over the sequence rx goes from 38 to 32 and
        // ry from 29 to 13.
        double k = (step - 1) / 8.0;
        double rx = 38 - 6 * k, ry = 29 - 16 * k;
        // The centre follows ry so that the brain sinks onto a fixed floor: with h 66 it moves
        // from 33.55 down to 50.35, while the lower edge stays about 2 units above the box's end.
        double cy = h - 2 - ry * 1.05;
        if (step >= 4) {
            ellipse(cr, w / 2, h - 2 - ry * 0.35, rx * (1.0 + 0.1 * k), ry * 0.5 + 2);
            flat(cr, hex(0xb84a74), 1.0);
        }
        brainBody(cr, w / 2, cy, rx, ry, 0.15 + 0.65 * k);
        // The face shrinks with the height; the floor of 0.45 takes effect only at the last step,
        // where 13/29 is just below it.
        double s = std::max(0.45, ry / 29.0);
        double ey = cy + 1 * s;
        double lw = 1.4;
        for (int side : {-1, 1}) {
            double x = w / 2 + side * 10 * (rx / 36);
            double r = 4.5 * s;
            cairo_move_to(cr, x - r, ey - r);
            cairo_line_to(cr, x + r, ey + r);
            cairo_move_to(cr, x + r, ey - r);
            cairo_line_to(cr, x - r, ey + r);
            stroke(cr, lw * (step < 3 ? 1.2 : 1.5));
        }
        // The tongue slips out as it goes.
        if (step >= 2) {
            double my = cy + 12 * s;
            cairo_move_to(cr, w / 2 - 6, my);
            cairo_line_to(cr, w / 2 + 6, my);
            stroke(cr, lw);
            ellipse(cr, w / 2 + 2, my + 2.5 * s, 3, 2.5 * s + 0.5);
            flat(cr, hex(0xe35b7c), 0.9);
        }
        if (step <= 3) {
            for (int i = 0; i < 3; ++i) {
                // Steps of 2.1 radians spread three dots almost evenly round a circle, and adding
                // step turns the ring by one radian per frame. Its 30 by 3 radii make it look like
                // a halo seen from the side.
                double ang = i * 2.1 + step;
                ellipse(cr, w / 2 + std::cos(ang) * 30, cy - ry - 2 + std::sin(ang) * 3, 2.5, 2.5);
                flat(cr, hex(0xffe45c), 0.7);
            }
        }
    };
    t["brainBand"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        // The stretched tissue between the brain and the finger: thick at the
        // brain end (left), thin at the pulled end.
        double cy = h / 2;
        // The right end is a fixed 4 units to either side of the middle, whereas the left end
        // grows with h: 25.2 for h 60.
        cairo_move_to(cr, 6, cy - h * 0.42);
        cairo_curve_to(cr, w * 0.45, cy - h * 0.25, w * 0.75, cy - h * 0.1, w - 4, cy - 4);
        cairo_curve_to(cr, w - 1, cy - 2, w - 1, cy + 2, w - 4, cy + 4);
        cairo_curve_to(cr, w * 0.75, cy + h * 0.1, w * 0.45, cy + h * 0.25, 6, cy + h * 0.42);
        cairo_curve_to(cr, 1, cy + h * 0.2, 1, cy - h * 0.2, 6, cy - h * 0.42);
        cairo_close_path(cr);
        shaded(cr, kPink, 1.4, 5);
        cairo_save(cr);
        setColor(cr, kPinkDark);
        cairo_set_line_width(cr, 1.1);
        for (int i = 1; i < 6; ++i) {
            double x = w * i / 7.0;
            // Creases shorten with the taper: for h 60 the first is 17.2 either side of the middle
            // and the fifth 7.1. Sevenths of the width keep them away from both ends.
            double half = h * 0.42 * (1 - x / w) + 3;
            cairo_move_to(cr, x, cy - half * 0.7);
            cairo_curve_to(cr, x + 4, cy - half * 0.2, x - 4, cy + half * 0.2, x, cy + half * 0.7);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    };
    t["hudBrain"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        std::string f = argStr(a, "face");
        // The smaller ratio keeps the proportions and fits both directions: a 40 by 40 box gives
        // 0.5, hence radii of 18 and 14.5.
        double s = std::min(w / 80.0, h / 66.0);
        double tint = f == "dying" ? 0.6 : 0;
        // Drawn before the body, so the red shows only as a rim around it.
        if (f == "damage") {
            ellipse(cr, w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5);
            setColor(cr, hex(0xff3030), 0.55);
            cairo_fill(cr);
        }
        brainBody(cr, w / 2, h / 2, 36 * s, 29 * s, tint);
        // "dying" pairs closed eyes with the dull tint, "damage" shares the hurt face, and other
        // names give Idle.
        Face face = f == "hurt" || f == "damage" ? Face::Hurt
                    : f == "victory"            ? Face::Victory
                    : f == "dying"              ? Face::Blink
                                                : Face::Idle;
        brainFace(cr, w / 2, h / 2, s, face);
    };
    t["brainIcon"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        double s = std::min(w / 80.0, h / 66.0);
        brainBody(cr, w / 2, h / 2, 36 * s, 29 * s, 0);
        brainFace(cr, w / 2, h / 2, s, Face::Happy);
    };
}

}  // namespace artdraw
