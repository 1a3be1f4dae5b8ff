// Loose images: splashes, particles, backdrops of the menus, and the
// confetti pieces.

#include "tools/art/draw/shapes.h"

#include <cmath>
#include <cstdint>

namespace artdraw {

namespace {

using namespace palette;

// A deterministic jitter for blobby outlines.
double jitter(int i, int seed) {
    // Unsigned arithmetic wraps on overflow by definition, so a given index and seed yield the
    // same value on every run and a rebaked picture keeps its shape. The shifts fold high bits
    // into the low ones, since only the low sixteen are used.
    uint32_t x = uint32_t(i) * 73856093u ^ uint32_t(seed) * 19349663u;
    x ^= x >> 13;
    x *= 0x5bd1e995;
    x ^= x >> 15;
    // Both ends can occur: 0xffff gives exactly 1, so a caller's 0.85 + 0.2 * jitter runs from
    // 0.85 up to and including 1.05.
    return (x & 0xffff) / 65535.0;
}

// Builds the blob from 14 curves, one per fourteenth of a turn. The control points sit on a spike
// 1.1 to 1.6 r from the centre and each curve ends back at 0.85 to 1.05 r. A curve stays within
// the hull of its control points, and 1.6 r is 0.48 of the shorter side, so the outline keeps
// inside the box.
void splat(cairo_t* cr, double w, double h, Rgb c, int seed) {
    double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.3;
    const int n = 14;
    cairo_move_to(cr, cx + r, cy);
    for (int i = 1; i <= n; ++i) {
        double a0 = (i - 0.5) * 2 * M_PI / n, a1 = i * 2 * M_PI / n;
        double spike = r * (1.1 + 0.5 * jitter(i, seed));
        cairo_curve_to(cr, cx + std::cos(a0 - 0.15) * spike, cy + std::sin(a0 - 0.15) * spike,
                       cx + std::cos(a0 + 0.15) * spike, cy + std::sin(a0 + 0.15) * spike,
                       cx + std::cos(a1) * r * (0.85 + 0.2 * jitter(i + 50, seed)),
                       cy + std::sin(a1) * r * (0.85 + 0.2 * jitter(i + 50, seed)));
    }
    // The last curve ends at its own jittered radius, not at the starting point, so closing adds a
    // short straight edge at angle zero.
    cairo_close_path(cr);
    // This colour stays current for the droplets too, which set none of their own.
    setColor(cr, c);
    cairo_fill(cr);
    // The droplets fly out past the spikes but land inside the box, even
    // the largest at the farthest, so that none is cut flat by its edge.
    for (int i = 0; i < 9; ++i) {
        double a = jitter(i, seed + 9) * 2 * M_PI, d = r * (1.2 + 0.25 * jitter(i, seed + 3));
        // With d at most 1.45 r, or 0.435 of the shorter side, and dr at most 0.045 of it, a
        // droplet reaches 0.48 of that side, just short of the half that would touch the edge.
        double dr = std::min(w, h) * (0.02 + 0.025 * jitter(i, seed + 5));
        // The h / w factor fits the ring of droplets to the box's proportions: in a 100 by 50 box
        // their vertical distance is halved. The droplets themselves stay round.
        ellipse(cr, cx + std::cos(a) * d, cy + std::sin(a) * d * (h / w), dr, dr);
        cairo_fill(cr);
    }
    ellipse(cr, cx - r * 0.3, cy - r * 0.3, r * 0.35, r * 0.25);
    setColor(cr, shade(c, 1.3), 0.6);
    cairo_fill(cr);
}

// Only adds to the current path; the caller chooses the colour and fills. Centres are fractions of
// the width and height, but radii come from the height alone, so the puffs keep their 1.4 to 1
// shape in a box of any width. For 100 by 50 the second puff is centred at (40, 22.5) with radii
// 29.4 and 21.
void cloudShape(cairo_t* cr, double w, double h) {
    for (auto [x, y, r] : {std::tuple{0.2, 0.65, 0.3}, {0.4, 0.45, 0.42}, {0.62, 0.5, 0.38}, {0.8, 0.65, 0.28}}) {
        ellipse(cr, w * x, h * y, h * r * 1.4, h * r);
    }
    // Fills the dips between the puffs along the lower part of the cloud.
    cairo_rectangle(cr, w * 0.18, h * 0.6, w * 0.64, h * 0.3);
}

// Paints the whole box with a vertical blend, so it has to come before anything else in a picture.
void skyGradient(cairo_t* cr, double w, double h, Rgb top, Rgb bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    // The context holds its own reference to the pattern from cairo_set_source, so this releases
    // only the one taken at creation.
    cairo_pattern_destroy(g);
}

// Paints from back to front: wings, body, head, then feelers and eyes. Lengths are multiples of s,
// and `side` mirrors each x offset about cx, so one set of numbers serves both halves.
void moth(cairo_t* cr, double cx, double cy, double s, bool eyesOpen) {
    // The studio's mascot: a round, fuzzy moth.
    for (int side : {-1, 1}) {
        // The wings start on the centre line and end 20 s and 12 s out from it. The body, drawn
        // later, is wider than that at those heights and hides their roots.
        cairo_move_to(cr, cx, cy - 10 * s);
        cairo_curve_to(cr, cx + side * 90 * s, cy - 90 * s, cx + side * 130 * s, cy + 10 * s, cx + side * 20 * s,
                       cy + 20 * s);
        cairo_close_path(cr);
        shaded(cr, hex(0xc9a8e8), 3 * s, 18 * s);
        cairo_move_to(cr, cx, cy + 10 * s);
        cairo_curve_to(cr, cx + side * 80 * s, cy + 30 * s, cx + side * 70 * s, cy + 90 * s, cx + side * 12 * s,
                       cy + 45 * s);
        cairo_close_path(cr);
        shaded(cr, hex(0xa07cd0), 3 * s, 14 * s);
        ellipse(cr, cx + side * 60 * s, cy - 25 * s, 14 * s, 14 * s);
        flat(cr, hex(0xf6d36a), 2 * s);
    }
    ellipse(cr, cx, cy + 10 * s, 24 * s, 44 * s);
    shaded(cr, hex(0x7a5aa8), 3 * s, 10 * s);
    ellipse(cr, cx, cy - 38 * s, 26 * s, 24 * s);
    shaded(cr, hex(0x8a6ab8), 3 * s, 8 * s);
    for (int side : {-1, 1}) {
        // The feelers start at cy - 58 s, just inside the head's top edge at cy - 62 s, so no gap
        // shows where they join.
        cairo_move_to(cr, cx + side * 8 * s, cy - 58 * s);
        cairo_curve_to(cr, cx + side * 12 * s, cy - 80 * s, cx + side * 30 * s, cy - 90 * s, cx + side * 36 * s,
                       cy - 84 * s);
        stroke(cr, 3 * s);
        double ex = cx + side * 10 * s, ey = cy - 40 * s;
        if (eyesOpen) {
            ellipse(cr, ex, ey, 7 * s, 8 * s);
            flat(cr, hex(0xffffff), 2 * s);
            // The pupil is half the size of the white and sits 1 s lower.
            ellipse(cr, ex, ey + 1 * s, 3.5 * s, 4 * s);
            setColor(cr, kInk);
            cairo_fill(cr);
        } else {
            // A closed eye is a single line whose control points lie 4 s below its ends, so it
            // sags in the middle.
            cairo_move_to(cr, ex - 6 * s, ey);
            cairo_curve_to(cr, ex - 3 * s, ey + 4 * s, ex + 3 * s, ey + 4 * s, ex + 6 * s, ey);
            stroke(cr, 2.5 * s);
        }
    }
}

}  // namespace

// Stores each painter under the name that a manifest picture asks for, so renaming a key here
// means renaming it there. The painters capture nothing: each works only from the context, the box
// size and the JSON arguments.
void addEffectPainters(PainterTable& t) {
    t["splash"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        skyGradient(cr, w, h, hex(0x2a2340), hex(0x4a3a6a));
        // The stars come from fixed seeds, so the pictures with open and closed eyes have the same
        // backdrop and differ only in the moth. Using one jitter value for both radii keeps each
        // star round, 1 to 2 units in radius.
        for (int i = 0; i < 40; ++i) {
            ellipse(cr, jitter(i, 1) * w, jitter(i, 2) * h, 1 + jitter(i, 3), 1 + jitter(i, 3));
            setColor(cr, hex(0xffffff), 0.5);
            cairo_fill(cr);
        }
        moth(cr, w / 2, h * 0.45, 1.0, argBool(a, "open"));
    };
    t["gameLogo"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        // Body and face share one centre, so they have to be moved together, and the face goes on
        // top.
        brainBody(cr, w / 2, h * 0.36, 44, 34, 0);
        brainFace(cr, w / 2, h * 0.36, 1.15, Face::Angry);
        TextStyle st;
        st.fill = hex(0x9be36a);
        st.outlineWidth = 4;
        drawText(cr, "CRANIDOO", w / 2, h * 0.8, w - 10, h * 0.36, st);
    };
    t["greenSplash"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) { splat(cr, w, h, kGreenGoo, 4); };
    t["menuHeader"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        cairo_rectangle(cr, 0, 0, w, h - 8);
        setColor(cr, hex(0x2f3a40));
        cairo_fill(cr);
        // The strip covers the last 4 units of the bar and 2 below it, and the teeth start at its
        // lower edge, h - 6, so the three parts join without gaps.
        cairo_rectangle(cr, 0, h - 12, w, 6);
        setColor(cr, hex(0x5a6a74));
        cairo_fill(cr);
        for (int i = 0; i < 15; ++i) {
            // The teeth have a fixed spacing that does not follow w: the last one spans 448 to
            // 464.
            double x = i * 32;
            polygon(cr, {x, h - 6, x + 16, h - 6, x + 8, h - 1});
            setColor(cr, hex(0x5a6a74));
            cairo_fill(cr);
        }
    };
    t["levelSelectBackground"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        // Must be from 1 to 4, because world - 1 indexes the two four-entry tables: world 3 takes
        // entry 2 of each.
        int world = argInt(a, "world", 1);
        static const uint32_t tops[] = {0x3a6ea8, 0xe89a4a, 0x9fd0ee, 0x2f5a4a};
        static const uint32_t bottoms[] = {0x7fb0d8, 0xf6d08a, 0xe6f4fb, 0x6aa890};
        skyGradient(cr, w, h, hex(tops[world - 1]), hex(bottoms[world - 1]));
        // The ground line. Scenery is measured upwards from it in fixed units, while the line
        // itself moves with the box height.
        double gy = h * 0.72;
        if (world == 1) {
            for (int i = 0; i < 9; ++i) {
                // Buildings are 40 to 70 wide but stand 52 apart, so a wide one is partly covered
                // by the next. Each runs 10 units below the ground line.
                double bw = 40 + jitter(i, 7) * 30, bh = 120 + jitter(i, 8) * 160, x = i * 52 - 10;
                cairo_rectangle(cr, x, gy - bh, bw, bh + 10);
                flat(cr, hex(0x33405a), 2);
                // One row of windows per full 26 units of height: 120 gives 4 rows, the last
                // ending 98 below the roof. The lowest row ends at least 6 above the ground line.
                // At the minimum width of 40 the two columns still have 8 units between them.
                for (int k = 0; k < int(bh / 26); ++k) {
                    cairo_rectangle(cr, x + 8, gy - bh + 10 + k * 26, 8, 10);
                    cairo_rectangle(cr, x + bw - 16, gy - bh + 10 + k * 26, 8, 10);
                }
                // Fills the windows of one building together, as the loop above only gathers their
                // rectangles.
                setColor(cr, hex(0xffe27a), 0.85);
                cairo_fill(cr);
            }
        } else if (world == 2) {
            for (int i = 0; i < 8; ++i) {
                double x = i * 60 + 10;
                // Each triangle is 70 wide at a spacing of 60, so neighbours overlap by 10 at the
                // foot and leave no gaps.
                polygon(cr, {x, gy - 120 - jitter(i, 2) * 60, x + 35, gy, x - 35, gy});
                flat(cr, hex(0x2f6a32), 2);
            }
        } else if (world == 3) {
            polygon(cr, {0, gy, 140, gy - 230, 290, gy});
            flat(cr, hex(0xf4faff), 2);
            // The second peak is drawn over the first where they overlap, between x 200 and 290.
            polygon(cr, {200, gy, 340, gy - 180, 460, gy});
            flat(cr, hex(0xdcecf6), 2);
        } else {
            for (int i = 0; i < 5; ++i) {
                // Odd columns stand 40 lower, and the circles must use the same shift to stay on
                // them. Their x of 55 is the column's left edge, 20, plus half its width of 70.
                roundedRect(cr, 20 + i * 90, gy - 200 + (i % 2) * 40, 70, 220, 8);
                flat(cr, hex(0x3a4a52), 2);
                for (int k = 0; k < 5; ++k) {
                    ellipse(cr, 55 + i * 90, gy - 170 + (i % 2) * 40 + k * 36, 9, 9);
                    flat(cr, k % 2 ? hex(0x8be04e) : hex(0xe65bd0), 1.4);
                }
            }
        }
        // The ground has to follow the scenery, because it hides the lower ends that reach below
        // gy. On odd columns of the last world it also hides the fifth circle, centred at gy + 14.
        cairo_rectangle(cr, 0, gy, w, h - gy);
        setColor(cr, world == 3 ? hex(0xf4faff) : world == 2 ? hex(0x8a6a3a) : hex(0x3a3d44));
        cairo_fill(cr);
        // A thin dark veil over the finished picture; drawn any earlier, it would leave later
        // shapes undimmed.
        cairo_rectangle(cr, 0, 0, w, h);
        setColor(cr, kInk, 0.15);
        cairo_fill(cr);
    };
    t["windmill"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        // Only the sails: the game turns this image about its centre.
        double cx = w / 2, cy = h / 2;
        for (int i = 0; i < 4; ++i) {
            // Each sail is drawn pointing up in its own rotated frame. Without the save and
            // restore the translations and turns would add up from sail to sail.
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, i * M_PI / 2);
            limb(cr, 0, 0, 0, -w * 0.46, 8, hex(0x6b4a2b), 2);
            roundedRect(cr, 6, -w * 0.46, 50, w * 0.36, 4);
            flat(cr, hex(0xf1e7cf), 2.5);
            // Steps of 0.09 w divide the sail's length of 0.36 w into four equal panels with three
            // bars.
            for (int k = 1; k < 4; ++k) {
                cairo_move_to(cr, 6, -w * 0.46 + k * w * 0.09);
                cairo_line_to(cr, 56, -w * 0.46 + k * w * 0.09);
            }
            stroke(cr, 1.5, hex(0x8a6a3a));
            cairo_restore(cr);
        }
        // The hub comes last to cover the place where the four arms meet.
        ellipse(cr, cx, cy, 16, 16);
        shaded(cr, hex(0x6b4a2b), 2.5, 5);
    };
    t["loadingText"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        TextStyle st;
        st.outlineWidth = 2.5;
        drawText(cr, "Loading...", w / 2, h / 2, w - 6, h * 0.45, st);
    };
    t["lock"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        // An arc from pi to 2 pi is the upper half, as y points down. It ends at 0.5 w + 0.3 w,
        // which is where the line down at 0.8 w continues.
        cairo_arc(cr, w / 2, h * 0.4, w * 0.3, M_PI, 2 * M_PI);
        cairo_line_to(cr, w * 0.8, h * 0.5);
        stroke(cr, 7);
        // The arc is traced again for a second, narrower stroke: 4 over 7 leaves a rim of 1.5 on
        // either side.
        cairo_arc(cr, w / 2, h * 0.4, w * 0.3, M_PI, 2 * M_PI);
        cairo_line_to(cr, w * 0.8, h * 0.5);
        cairo_move_to(cr, w * 0.2, h * 0.4);
        cairo_line_to(cr, w * 0.2, h * 0.5);
        stroke(cr, 4, kMetal);
        // The body starts at 0.45 h and so covers the shackle's ends, which stop at 0.5 h.
        roundedRect(cr, 2, h * 0.45, w - 4, h * 0.53, 5);
        shaded(cr, kGold, 1.6, 5);
        ellipse(cr, w / 2, h * 0.66, 4, 4);
        setColor(cr, kInk);
        cairo_fill(cr);
        cairo_rectangle(cr, w / 2 - 1.5, h * 0.66, 3, 8);
        cairo_fill(cr);
    };
    t["fadedStar"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        starPath(cr, w / 2, h / 2 + 2, w / 2 - 2, w / 4.5, 0);
        setColor(cr, kInk, 0.4);
        // Keeps the path after filling, so the outline follows the same star.
        cairo_fill_preserve(cr);
        stroke(cr, 2, hex(0xffffff), 0.6);
    };
    t["mulchCoinLoose"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        if (argBool(a, "stack")) {
            for (int i = 0; i < 3; ++i) {
                // Three flat coins 12 apart, the middle one 3 higher; the coin facing the viewer
                // is then drawn over them. These sizes are fixed, whereas the single coin fills
                // its box up to a margin of 1.5.
                ellipse(cr, w / 2 - 12 + i * 12, h - 9 - (i % 2) * 3, 11, 6);
                shaded(cr, kGold, 1.2, 2);
            }
            coin(cr, w / 2, h / 2 - 4, 11, 1);
        } else {
            coin(cr, w / 2, h / 2, std::min(w, h) / 2 - 1.5, 1);
        }
    };
    t["spinArrows"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        double cx = w / 2, cy = h / 2, r = w * 0.36;
        for (int i = 0; i < 2; ++i) {
            // Each arc covers half a turn less 0.6 radians, which leaves room for an arrowhead
            // before the other arc begins.
            double a0 = i * M_PI + 0.3, a1 = a0 + M_PI - 0.6;
            cairo_arc(cr, cx, cy, r, a0, a1);
            stroke(cr, 20);
            cairo_arc(cr, cx, cy, r, a0, a1);
            stroke(cr, 14, hex(0xffffff));
            double ex = cx + std::cos(a1) * r, ey = cy + std::sin(a1) * r;
            // The unit tangent in the direction of growing angle, clockwise on screen. The head's
            // tip lies 26 along it, and its base extends 20 to each side of the arc's end.
            double tx = -std::sin(a1), ty = std::cos(a1);
            polygon(cr, {ex + std::cos(a1) * 20, ey + std::sin(a1) * 20, ex + tx * 26, ey + ty * 26,
                         ex - std::cos(a1) * 20, ey - std::sin(a1) * 20});
            flat(cr, hex(0xffffff), 3);
        }
    };
    t["labBackground"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        skyGradient(cr, w, h, hex(0x2f3a40), hex(0x1e262b));
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 7; ++c) {
                // Tiles of 44 at a spacing of 48 leave joints of 4. Odd rows shift by 24, half a
                // spacing, like brickwork, and the row count and column count are fixed whatever
                // the box size.
                roundedRect(cr, c * 48 + (r % 2) * 24 - 10, r * 48 + 4, 44, 44, 4);
                setColor(cr, hex(0x3e4c56), 0.5);
                cairo_fill(cr);
            }
    };
    t["cloud"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        cloudShape(cr, w, h);
        // One fill for the whole shape keeps the translucent white even; filling puff by puff
        // would build up where they overlap.
        setColor(cr, hex(0xffffff), 0.75);
        cairo_fill(cr);
    };
    t["mountains"] = [](cairo_t* cr, double, double h, const nlohmann::json&) {
        // The x positions are fixed, from -20 to 340, and only the heights follow the box. That is
        // why the width goes unused.
        polygon(cr, {-20, h, 60, h * 0.6, 140, h * 0.72, 220, h * 0.5, 340, h});
        flat(cr, hex(0x4a5a8a), 2);
        // Each snow cap begins at a summit of the ridge above, (60, 0.6 h) and (220, 0.5 h), so
        // the ridge and its caps have to change together.
        polygon(cr, {60, h * 0.6, 80, h * 0.63, 70, h * 0.66, 50, h * 0.64});
        polygon(cr, {220, h * 0.5, 245, h * 0.55, 228, h * 0.58, 200, h * 0.54});
        setColor(cr, hex(0xf4faff));
        cairo_fill(cr);
        polygon(cr, {-20, h, 100, h * 0.78, 200, h * 0.84, 340, h * 0.74, 340, h});
        flat(cr, hex(0x2f3f66), 2);
    };
    t["sky"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        skyGradient(cr, w, h, hex(0x1a1f4a), hex(0x6a5aa8));
        for (int i = 0; i < 60; ++i) {
            // Position, size and brightness each have their own seed, so they vary independently.
            // Radii run from 0.5 to 1.7, and the 0.7 factor keeps the stars' centres in the upper
            // part of the sky.
            double r = 0.5 + jitter(i, 5) * 1.2;
            ellipse(cr, jitter(i, 6) * w, jitter(i, 7) * h * 0.7, r, r);
            setColor(cr, hex(0xffffff), 0.4 + 0.5 * jitter(i, 8));
            cairo_fill(cr);
        }
        ellipse(cr, w * 0.78, h * 0.14, 24, 24);
        flat(cr, hex(0xfff3c0), 1.5);
    };
    t["shootingStar"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        // The streak fades in from clear at the left to solid white at the right, its leading end.
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 1);
        cairo_set_source(cr, g);
        roundedRect(cr, 0, 0, w, h, h / 2);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    };
    t["zombieHand"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        // The tutorial's pointing zombie hand, finger up.
        const Rgb skin = hex(0x93c95f);
        roundedRect(cr, w * 0.25, h * 0.72, w * 0.5, h * 0.27, 6);
        shaded(cr, hex(0x6f86b5), 2, 6);  // sleeve
        roundedRect(cr, w * 0.18, h * 0.38, w * 0.64, h * 0.4, 18);
        shaded(cr, skin, 2, 8);
        // The finger reaches down over the palm, and the three knuckles then cover its lower end,
        // so the order of these shapes matters.
        roundedRect(cr, w * 0.38, 4, w * 0.24, h * 0.5, w * 0.12);
        shaded(cr, skin, 2, 5);
        for (int i = 0; i < 3; ++i) {
            roundedRect(cr, w * 0.22 + i * w * 0.19, h * 0.36, w * 0.17, h * 0.16, 6);
            shaded(cr, skin, 1.8, 3);
        }
        ellipse(cr, w * 0.5, 14, 7, 6);
        flat(cr, hex(0xc8e6a0), 1.4);
        ellipse(cr, w * 0.32, h * 0.6, 6, 4);
        setColor(cr, shade(skin, 0.7));
        cairo_fill(cr);
    };
    t["splat"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        std::string c = argStr(a, "color");
        // Any other colour name, or none, gives the blood colour.
        Rgb col = c == "pink" ? hex(0xe85a8a) : c == "acid" ? hex(0x9be33a) : c == "zombie" ? hex(0x6e8a2a) : kBlood;
        // The seed is the width plus the height, so the size picks the outline: 64 by 64 gives
        // 128. Splats of one size share a shape across colours.
        splat(cr, w, h, col, int(w + h));
    };
    t["confettiBurst"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        Rgb cols[] = {hex(0xf0508a), hex(0x4fb3f0), hex(0xffe04a), hex(0x6cc24a), hex(0xa07cd0)};
        for (int i = 0; i < 40; ++i) {
            // Distances run from 12 to w / 2 - 6; at a width of 100 that is 12 to 44. The 6 left
            // over is more than a piece's half diagonal of about 3.4, so no turned piece crosses
            // the side edges.
            double a = jitter(i, 1) * 2 * M_PI, d = 12 + jitter(i, 2) * (w / 2 - 18);
            double x = w / 2 + std::cos(a) * d, y = h / 2 + std::sin(a) * d;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, jitter(i, 3) * 6);
            cairo_rectangle(cr, -3, -1.5, 6, 3);
            setColor(cr, cols[i % 5]);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    };
    t["confetti"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        // Chooses both shape and colour and counts from 1, since step - 1 indexes the colours.
        // Step 4 would be a rectangle again, in the first colour.
        int step = argInt(a, "step", 1);
        Rgb cols[] = {hex(0xf0508a), hex(0x4fb3f0), hex(0xffe04a)};
        if (step == 2) ellipse(cr, w / 2, h / 2, w / 2 - 1, h / 2 - 1);
        else if (step == 3) starPath(cr, w / 2, h / 2 + 0.5, w / 2 - 0.5, w / 4.5, 0);
        else roundedRect(cr, 1, 2, w - 2, h - 4, 1);
        flat(cr, cols[(step - 1) % 3], 0.8);
    };
    t["electroBurst"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        double cx = w / 2, cy = h / 2;
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, w / 2);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.8, 0.95, 1, 0.8);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.3, 0.6, 1, 0);
        cairo_set_source(cr, g);
        // cairo_paint covers the whole clip area, but the gradient is fully clear from radius w /
        // 2 outwards, so only the round glow shows.
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        for (int i = 0; i < 8; ++i) {
            double a = i * M_PI / 4 + jitter(i, 2) * 0.4;
            cairo_move_to(cr, cx, cy);
            double px = cx, py = cy;
            for (int k = 1; k <= 5; ++k) {
                // Five points 0.09 w apart, swung 0.2 radians to alternate sides, make the zigzag;
                // the arm ends at 0.45 w, inside the box.
                double d = k * w * 0.09;
                px = cx + std::cos(a + (k % 2 ? 0.2 : -0.2)) * d;
                py = cy + std::sin(a + (k % 2 ? 0.2 : -0.2)) * d;
                cairo_line_to(cr, px, py);
            }
            // A copy of the path lets the wide blue halo and the narrow white core follow the same
            // line. Appending copies the data, so the copy can be freed before the second stroke.
            cairo_path_t* p = cairo_copy_path(cr);
            stroke(cr, 6, hex(0x4aa8ff), 0.6);
            cairo_append_path(cr, p);
            cairo_path_destroy(p);
            stroke(cr, 2.5, hex(0xffffff));
        }
    };
    t["jumpSwish"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        ellipse(cr, w / 2, h / 2, w / 2 - 1, h / 2 - 1);
        ellipse(cr, w / 2, h / 2 - 2, w / 2 - 5, h / 2 - 3);
        // Even-odd filling cuts the inner ellipse out of the outer one. Both have their top at y =
        // 1 while their bottoms are at h - 5 and h - 1, so the ring tapers from 4 units at the
        // bottom to nothing at the top.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        setColor(cr, hex(0xffffff), 0.85);
        cairo_fill(cr);
    };
    t["magicFlash"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        // White, so the game can tint it any colour.
        starPath(cr, w / 2, h / 2, w / 2 - 1, w / 6, 0);
        setColor(cr, hex(0xffffff), 0.95);
        cairo_fill(cr);
        starPath(cr, w / 2, h / 2, w / 3, w / 9, M_PI / 5);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
    };
    t["magicSpark"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        cairo_move_to(cr, w / 2, 0.5);
        // Both control points of each side coincide near the centre, which bends the side inwards
        // and gives four sharp points. The last curve returns to the start, so the outline is
        // already closed.
        cairo_curve_to(cr, w * 0.6, h * 0.4, w * 0.6, h * 0.4, w - 0.5, h / 2);
        cairo_curve_to(cr, w * 0.6, h * 0.6, w * 0.6, h * 0.6, w / 2, h - 0.5);
        cairo_curve_to(cr, w * 0.4, h * 0.6, w * 0.4, h * 0.6, 0.5, h / 2);
        cairo_curve_to(cr, w * 0.4, h * 0.4, w * 0.4, h * 0.4, w / 2, 0.5);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
    };
    t["smoke"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        for (auto [x, y, r] : {std::tuple{0.3, 0.6, 0.22}, {0.5, 0.4, 0.28}, {0.7, 0.6, 0.22}, {0.5, 0.7, 0.22}}) {
            ellipse(cr, w * x, h * y, w * r, h * r);
        }
        setColor(cr, hex(0xe6e2dc), 0.9);
        cairo_fill(cr);
        ellipse(cr, w * 0.42, h * 0.38, w * 0.12, h * 0.08);
        setColor(cr, hex(0xffffff), 0.8);
        cairo_fill(cr);
    };
    t["snowFlake"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        ellipse(cr, w / 2, h / 2, w / 2 - 2, h / 2 - 2);
        shaded(cr, hex(0xffffff), 1.2, 3);
    };
    t["sweat"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        cairo_move_to(cr, w - 1, h / 2);
        // The point is at the right and the round end at the left. The second curve mirrors the
        // first about h / 2, so edit them as a pair.
        cairo_curve_to(cr, w * 0.5, 1, 1, 2, 2, h / 2);
        cairo_curve_to(cr, 1, h - 2, w * 0.5, h - 1, w - 1, h / 2);
        shaded(cr, hex(0x8fd3ff), 1.0, 2);
    };
    t["shadow"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        // Black, soft-edged, filling its box as an ellipse. The square one
        // is scaled and tinted by the game; the zombies' are baked at the
        // size and alpha they are shown at, so they are drawn texel for pixel.
        const double alpha = a.value("alpha", 1.0);
        cairo_save(cr);
        // Squashes a circle of radius w / 2 into the box: for 80 by 20 the centre's y of 40
        // becomes 10 and the vertical radius 10. This has to precede cairo_set_source, which fixes
        // the pattern to the coordinates then in force.
        cairo_scale(cr, 1, h / w);
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, w / 2, 0, w / 2, w / 2, w / 2);
        cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, alpha);
        cairo_pattern_add_color_stop_rgba(g, 0.7, 0, 0, 0, 0.9 * alpha);
        cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    };
    t["hudDock"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        cairo_rectangle(cr, 0, 6, w, h - 6);
        setColor(cr, hex(0x2f3a40), 0.9);
        cairo_fill(cr);
        // Ends at y = 7, one unit into the panel below, so no seam shows between them.
        cairo_rectangle(cr, 0, 2, w, 5);
        setColor(cr, hex(0x5a6a74));
        cairo_fill(cr);
    };
    t["bumperPost"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        // The darker ellipse sits 4 units lower than the red one, and the part left showing gives
        // the post its height.
        ellipse(cr, w / 2, h / 2 + 3, w / 2 - 2, h / 2 - 5);
        flat(cr, hex(0x8a1a14), 1.6);
        ellipse(cr, w / 2, h / 2 - 1, w / 2 - 3, h / 2 - 6);
        shaded(cr, hex(0xe53935), 1.6, 8);
        ellipse(cr, w / 2, h / 2 - 1, w * 0.28, h * 0.22);
        shaded(cr, hex(0xffe04a), 1.4, 4);
        starPath(cr, w / 2, h / 2 - 1, 9, 4, 0);
        flat(cr, hex(0xffffff), 1.0);
    };
    t["hazardTile"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        // Seamless tiles: nothing crosses the edges.
        if (argStr(a, "kind") == "ice") {
            setColor(cr, hex(0xa8dcf5));
            cairo_paint(cr);
            cairo_move_to(cr, w * 0.15, h * 0.4);
            cairo_line_to(cr, w * 0.45, h * 0.12);
            cairo_move_to(cr, w * 0.5, h * 0.85);
            cairo_line_to(cr, w * 0.85, h * 0.5);
            stroke(cr, w * 0.06, hex(0xffffff), 0.8);
        } else {
            setColor(cr, hex(0x7fd13b));
            cairo_paint(cr);
            for (auto [x, y, r] : {std::tuple{0.25, 0.3, 0.12}, {0.7, 0.25, 0.08}, {0.55, 0.7, 0.14}, {0.2, 0.8, 0.06}}) {
                // Both radii come from w, so the bubbles are round even if the box is not square.
                ellipse(cr, w * x, h * y, w * r, w * r);
                setColor(cr, hex(0xb8f07a));
                cairo_fill_preserve(cr);
                stroke(cr, 1, hex(0x4f9a1f), 0.8);
            }
        }
    };
}

}  // namespace artdraw
