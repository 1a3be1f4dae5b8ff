// The hats, each drawn upright and then seated in the 92 by 92 square that the
// game lays centred over the brain, so that it sits on the brain's head (see
// `seats` below; the baker stores the square with its top to the right).

#include "tools/art/draw/shapes.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace artdraw {

namespace {

using namespace palette;
using HatFn = std::function<void(cairo_t*)>;
constexpr double C = 46;  // centre of the square

void cone(cairo_t* cr, double tipX, double tipY, double baseL, double baseR, double baseY, Rgb c) {
    cairo_move_to(cr, tipX, tipY);
    cairo_curve_to(cr, (tipX + baseR) / 2 + 2, (tipY + baseY) / 2, baseR, baseY - 4, baseR, baseY);
    cairo_curve_to(cr, (baseL + baseR) / 2 + 6, baseY + 5, (baseL + baseR) / 2 - 6, baseY + 5, baseL, baseY);
    cairo_curve_to(cr, baseL, baseY - 4, (tipX + baseL) / 2 - 2, (tipY + baseY) / 2, tipX, tipY);
    cairo_close_path(cr);
    shaded(cr, c, 1.4, 5);
}

// Callers draw the brim before the crown, which then covers its middle and seems to stand on it.
void brim(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c) {
    ellipse(cr, cx, cy, rx, ry);
    shaded(cr, c, 1.4, ry * 0.6);
}

// Builds the table on the first call and hands out the same one afterwards. Names are
// case-sensitive keys that have to match seats(), because the painter needs an entry in both. A
// drawing may choose its own size and place and may leave the 0 to 92 range, as the painter
// measures it and fits it to its seat. It is run twice for that, so it should draw the same thing
// both times and depend on nothing but the context.
const std::map<std::string, HatFn>& hats() {
    static const std::map<std::string, HatFn> t = {
        {"PartyHat", [](cairo_t* cr) {
             // Works about a local origin at (50, 22), tilted 0.25 radians, so the numbers below
             // describe an upright cone.
             cairo_save(cr);
             cairo_translate(cr, C + 4, 22);
             cairo_rotate(cr, 0.25);
             cone(cr, 0, -20, -13, 13, 10, hex(0x4fb3f0));
             cairo_save(cr);
             // The clip holds the slanted stripes inside the cone's three corners. A restore lifts
             // the clip, hence the inner save, and it has to go before the pompom, which stands
             // above the tip.
             polygon(cr, {0, -20, 13, 10, -13, 10});
             cairo_clip(cr);
             for (int i = 0; i < 4; ++i) {
                 cairo_move_to(cr, -20, -12 + i * 7);
                 cairo_line_to(cr, 20, -16 + i * 7);
             }
             stroke(cr, 3, hex(0xffe04a));
             cairo_restore(cr);
             ellipse(cr, 0, -21, 4.5, 4.5);
             flat(cr, hex(0xf0508a), 1.2);
             cairo_restore(cr);
         }},
        {"NinjaMask", [](cairo_t* cr) {
             roundedRect(cr, 6, 40, 80, 15, 5);
             // Under the even-odd rule the ellipses inside the strip count twice and stay
             // unpainted, which leaves eye holes. The rule goes back to winding afterwards because
             // it stays on the context and would change later fills that overlap themselves.
             ellipse(cr, C - 10, 49, 6.5, 5);
             ellipse(cr, C + 10, 49, 6.5, 5);
             cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
             shaded(cr, hex(0x2c2c38), 1.4, 4);
             cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
             polygon(cr, {84, 44, 91, 36, 90, 46});
             flat(cr, hex(0x2c2c38), 1.2);
             polygon(cr, {84, 50, 91, 58, 88, 49});
             flat(cr, hex(0x2c2c38), 1.2);
         }},
        {"BaconToupee", [](cairo_t* cr) {
             // Two rashers, the second 7 lower and over the first. The top edge runs right in four
             // waves of 14, from x 18 to 74, and the second loop counts down to bring the lower
             // edge back the same way, so both form one closed strip. Changing the wave count
             // means changing both loops.
             for (int s = 0; s < 2; ++s) {
                 double y = 16 + s * 7;
                 cairo_move_to(cr, 18, y + 4);
                 for (int i = 0; i < 4; ++i)
                     cairo_curve_to(cr, 18 + i * 14 + 5, y - 4, 18 + i * 14 + 9, y + 8, 18 + (i + 1) * 14, y + 2);
                 cairo_line_to(cr, 74, y + 8);
                 for (int i = 4; i > 0; --i)
                     cairo_curve_to(cr, 18 + i * 14 - 5, y + 14, 18 + i * 14 - 9, y + 2, 18 + (i - 1) * 14, y + 9);
                 cairo_close_path(cr);
                 shaded(cr, s ? hex(0xc9423a) : hex(0xd9574c), 1.3, 3);
                 cairo_move_to(cr, 20, y + 6);
                 for (int i = 0; i < 4; ++i)
                     cairo_curve_to(cr, 20 + i * 13.5 + 5, y + 1, 20 + i * 13.5 + 9, y + 10, 20 + (i + 1) * 13.5, y + 5);
                 stroke(cr, 1.6, hex(0xf6c9b8));
             }
         }},
        {"CoffeeCup", [](cairo_t* cr) {
             polygon(cr, {C - 13, 10, C + 13, 10, C + 10, 32, C - 10, 32});
             shaded(cr, hex(0xf4f1ea), 1.4, 4);
             // A half circle stroked at 4.2 and again at 2.2 leaves a line of 1 along both edges
             // of the handle.
             cairo_arc(cr, C + 14, 19, 6, -M_PI / 2, M_PI / 2);
             stroke(cr, 4.2);
             cairo_arc(cr, C + 14, 19, 6, -M_PI / 2, M_PI / 2);
             stroke(cr, 2.2, hex(0xf4f1ea));
             ellipse(cr, C, 10, 13, 3.5);
             flat(cr, hex(0x6b3d1f), 1.2);
             cairo_rectangle(cr, C - 11, 17, 22, 6);
             setColor(cr, hex(0xc9423a));
             cairo_fill(cr);
             // The steam rises to y -3, above the square; the painter's measuring takes that in as
             // part of the cup's height.
             for (double x : {C - 5, C + 4}) {
                 cairo_move_to(cr, x, 6);
                 cairo_curve_to(cr, x - 4, 2, x + 4, 0, x, -3);
                 stroke(cr, 1.4, hex(0xffffff), 0.8);
             }
         }},
        {"FootballHelmet", [](cairo_t* cr) {
             cairo_move_to(cr, 8, 44);
             cairo_curve_to(cr, 6, 4, 86, 4, 84, 44);
             cairo_curve_to(cr, 70, 36, 22, 36, 8, 44);
             cairo_close_path(cr);
             shaded(cr, hex(0xc9302c), 1.5, 7);
             cairo_move_to(cr, C, 9);
             cairo_curve_to(cr, C - 1, 20, C + 1, 30, C, 37);
             stroke(cr, 5, hex(0xffffff));
             for (double x : {12.0, 80.0}) {
                 ellipse(cr, x, 40, 5, 5);
                 flat(cr, hex(0xd8d8d8), 1.1);
             }
         }},
        {"TopHat", [](cairo_t* cr) {
             brim(cr, C, 30, 28, 6, hex(0x26222b));
             roundedRect(cr, C - 17, 0, 34, 31, 3);
             shaded(cr, hex(0x2e2934), 1.4, 5);
             cairo_rectangle(cr, C - 17, 21, 34, 6);
             setColor(cr, hex(0xc9302c));
             cairo_fill(cr);
             cairo_rectangle(cr, C - 17, 21, 34, 6);
             stroke(cr, 1.2);
         }},
        {"Thimble", [](cairo_t* cr) {
             cairo_move_to(cr, 41, 49);
             cairo_line_to(cr, 43, 30);
             cairo_curve_to(cr, 44, 25, 58, 25, 59, 30);
             cairo_line_to(cr, 61, 49);
             cairo_curve_to(cr, 56, 51, 46, 51, 41, 49);
             cairo_close_path(cr);
             shaded(cr, kMetal, 1.2, 3);
             for (int r = 0; r < 3; ++r)
                 for (int c = 0; c < 3; ++c) {
                     ellipse(cr, 46 + c * 4.5 + (r % 2) * 2, 33 + r * 4.5, 0.9, 0.9);
                     setColor(cr, kMetalDark);
                     cairo_fill(cr);
                 }
             cairo_move_to(cr, 41.5, 46);
             cairo_curve_to(cr, 46, 48, 56, 48, 60.5, 46);
             stroke(cr, 1.0, kMetalDark);
         }},
        {"TrafficCone", [](cairo_t* cr) {
             roundedRect(cr, C - 18, 30, 36, 6, 2);
             flat(cr, hex(0xd9571f), 1.3);
             polygon(cr, {C - 3, 0, C + 3, 0, C + 13, 31, C - 13, 31});
             shaded(cr, hex(0xf47a2a), 1.3, 4);
             // The band's corners follow the cone's sides, whose half width grows from 3 at y 0 to
             // 13 at y 31: at y 11 that is about 6.5 and at y 18 about 8.8, drawn as 9.
             polygon(cr, {C - 6.5, 11, C + 6.5, 11, C + 9, 18, C - 9, 18});
             flat(cr, hex(0xffffff), 0.9);
         }},
        {"Vampire", [](cairo_t* cr) {
             // Slick black hair with a widow's peak, and a high cape collar.
             polygon(cr, {4, 58, 0, 30, 14, 46});
             flat(cr, hex(0x8a1624), 1.3);
             polygon(cr, {88, 58, 92, 30, 78, 46});
             flat(cr, hex(0x8a1624), 1.3);
             cairo_move_to(cr, 9, 38);
             cairo_curve_to(cr, 6, 8, 86, 8, 83, 38);
             cairo_curve_to(cr, 70, 26, 56, 26, C, 40);
             cairo_curve_to(cr, 36, 26, 22, 26, 9, 38);
             cairo_close_path(cr);
             shaded(cr, hex(0x2a2233), 1.4, 6);
             cairo_move_to(cr, 30, 18);
             cairo_curve_to(cr, 40, 14, 52, 14, 62, 18);
             stroke(cr, 1.5, hex(0x6a5a80));
         }},
        {"ToadyHat", [](cairo_t* cr) {
             ellipse(cr, C, 22, 20, 13);
             shaded(cr, hex(0x5fb54a), 1.4, 5);
             for (double x : {C - 10, C + 10}) {
                 ellipse(cr, x, 11, 6, 6);
                 flat(cr, hex(0x5fb54a), 1.3);
                 ellipse(cr, x, 11, 3.5, 3.5);
                 flat(cr, hex(0xffffff), 0.9);
                 ellipse(cr, x + 0.8, 11.5, 1.6, 1.6);
                 setColor(cr, kInk);
                 cairo_fill(cr);
             }
             cairo_move_to(cr, C - 9, 25);
             cairo_curve_to(cr, C - 4, 30, C + 4, 30, C + 9, 25);
             stroke(cr, 1.4);
             for (double x : {C - 19, C + 19}) {
                 ellipse(cr, x, 32, 6, 3);
                 flat(cr, hex(0x4a9a3a), 1.1);
             }
         }},
        {"Sombrero", [](cairo_t* cr) {
             brim(cr, C, 30, 44, 9, hex(0xe8c063));
             ellipse(cr, C, 29, 32, 5);
             stroke(cr, 1.2, hex(0xc9302c));
             cairo_move_to(cr, C - 15, 29);
             cairo_curve_to(cr, C - 15, 6, C + 15, 6, C + 15, 29);
             cairo_close_path(cr);
             shaded(cr, hex(0xf0cc70), 1.4, 5);
             cairo_rectangle(cr, C - 15, 22, 30, 5);
             setColor(cr, hex(0x3a9a5a));
             cairo_fill(cr);
             for (int i = 0; i < 5; ++i) {
                 ellipse(cr, C - 12 + i * 6, 24.5, 1.4, 1.4);
                 setColor(cr, hex(0xc9302c));
                 cairo_fill(cr);
             }
         }},
        {"SpaceHelmet", [](cairo_t* cr) {
             ellipse(cr, C, C + 2, 44, 41);
             // The glass is filled at 0.28 so that what lies beneath shows through, and the path
             // is kept to outline the same ellipse. The arc from 198 to 261 degrees puts the glint
             // at the upper left.
             setColor(cr, hex(0xbfe8ff), 0.28);
             cairo_fill_preserve(cr);
             stroke(cr, 1.8);
             ellipse(cr, C, C + 2, 41, 38);
             stroke(cr, 2.2, hex(0xffffff), 0.6);
             cairo_arc(cr, C, C + 2, 34, M_PI * 1.1, M_PI * 1.45);
             stroke(cr, 4, hex(0xffffff), 0.85);
             roundedRect(cr, C - 28, 80, 56, 10, 4);
             shaded(cr, kMetal, 1.3, 3);
         }},
        {"WizardHat", [](cairo_t* cr) {
             brim(cr, C, 31, 26, 6, hex(0x3b4fb8));
             cone(cr, C + 10, -1, C - 16, C + 16, 30, hex(0x4a5fd0));
             starPath(cr, C - 2, 17, 5, 2.2, 0.2);
             flat(cr, hex(0xffe04a), 0.9);
             starPath(cr, C + 8, 8, 3, 1.3, 0);
             flat(cr, hex(0xffe04a), 0.8);
         }},
        {"8bitHat", [](cairo_t* cr) {
             // A cap made of big square pixels.
             const char* rows[] = {"..RRRRR...", ".RRRRRRRR.", ".RRRRRRRRR", "KKRRRRRRRR", ".KKKKKKKK."};
             double px = 6;
             for (int r = 0; r < 5; ++r)
                 for (int c = 0; c < 10; ++c) {
                     char ch = rows[r][c];
                     if (ch == '.') continue;
                     cairo_rectangle(cr, C - 30 + c * px, 4 + r * px, px, px);
                     setColor(cr, ch == 'R' ? hex(0xd9332b) : hex(0x8a1a14));
                     cairo_fill(cr);
                 }
             // The outlines wait for a second pass, since a neighbour's fill painted afterwards
             // would cover half of a line already drawn.
             for (int r = 0; r < 5; ++r)
                 for (int c = 0; c < 10; ++c)
                     if (rows[r][c] != '.') {
                         cairo_rectangle(cr, C - 30 + c * px, 4 + r * px, px, px);
                         stroke(cr, 0.6, kInk, 0.5);
                     }
         }},
        {"Cowboy", [](cairo_t* cr) {
             cairo_move_to(cr, 4, 24);
             cairo_curve_to(cr, 20, 38, 72, 38, 88, 24);
             cairo_curve_to(cr, 80, 34, 12, 34, 4, 24);
             cairo_curve_to(cr, 20, 44, 72, 44, 88, 24);
             cairo_close_path(cr);
             shaded(cr, hex(0x9a6334), 1.4, 4);
             // Both humps end at (46, 12), lower than their control points at y 6, and that dip
             // makes the crease.
             cairo_move_to(cr, C - 17, 31);
             cairo_curve_to(cr, C - 20, 6, C - 6, 6, C, 12);
             cairo_curve_to(cr, C + 6, 6, C + 20, 6, C + 17, 31);
             cairo_close_path(cr);
             shaded(cr, hex(0xa87240), 1.4, 5);
             cairo_rectangle(cr, C - 17, 24, 34, 4);
             setColor(cr, hex(0x4a2e16));
             cairo_fill(cr);
         }},
        {"PoolFloat", [](cairo_t* cr) {
             ellipse(cr, C, 30, 40, 16);
             ellipse(cr, C, 30, 22, 7);
             // The rule stays even-odd until the end because the fill and the clip both need the
             // hole left open.
             cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
             // The ring is used three times, for the white base, the clip and the outline, and
             // each use clears the path, so a copy is appended again. It is freed once, after the
             // last append.
             cairo_path_t* p = cairo_copy_path(cr);
             setColor(cr, hex(0xffffff));
             cairo_fill(cr);
             cairo_save(cr);
             cairo_append_path(cr, p);
             cairo_clip(cr);
             // Red wedges of 45 degrees start at each quarter turn, leaving white ones of the same
             // angle between them. Their radius of 50 passes the ring's 40, and the clip trims the
             // rest.
             for (int i = 0; i < 4; ++i) {
                 double a = i * M_PI / 2;
                 cairo_move_to(cr, C, 30);
                 cairo_arc(cr, C, 30, 50, a, a + M_PI / 4);
                 cairo_close_path(cr);
                 setColor(cr, hex(0xf05a5a));
                 cairo_fill(cr);
             }
             cairo_restore(cr);
             cairo_append_path(cr, p);
             cairo_path_destroy(p);
             stroke(cr, 1.5);
             cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
         }},
        {"ChefHat", [](cairo_t* cr) {
             roundedRect(cr, C - 16, 20, 32, 14, 3);
             shaded(cr, hex(0xf7f7f2), 1.4, 4);
             for (double x : {C - 12, C, C + 12}) {
                 ellipse(cr, x, 12, 10, 10);
                 shaded(cr, hex(0xffffff), 1.4, 4);
             }
             cairo_move_to(cr, C - 8, 24);
             cairo_line_to(cr, C - 8, 32);
             cairo_move_to(cr, C + 8, 24);
             cairo_line_to(cr, C + 8, 32);
             stroke(cr, 1.0, hex(0xc9c9c0));
         }},
        {"Hamburger", [](cairo_t* cr) {
             // The layers go from the bottom up, so the patty laps over the lower bun and the top
             // bun over the lettuce.
             roundedRect(cr, C - 20, 26, 40, 7, 3);
             flat(cr, hex(0xe2a65a), 1.3);
             roundedRect(cr, C - 22, 20, 44, 7, 3);
             flat(cr, hex(0x6b3d1f), 1.3);
             cairo_move_to(cr, C - 23, 20);
             for (int i = 0; i < 6; ++i) cairo_line_to(cr, C - 23 + i * 9 + 4.5, 15 + (i % 2) * 3);
             cairo_line_to(cr, C + 23, 20);
             cairo_close_path(cr);
             flat(cr, hex(0x6cc24a), 1.1);
             cairo_move_to(cr, C - 21, 18);
             cairo_curve_to(cr, C - 21, -2, C + 21, -2, C + 21, 18);
             cairo_close_path(cr);
             shaded(cr, hex(0xeaa64e), 1.4, 5);
             for (int i = 0; i < 6; ++i) {
                 ellipse(cr, C - 12 + i * 5, 8 + (i % 2) * 3, 1.2, 0.7);
                 setColor(cr, hex(0xfff3d0));
                 cairo_fill(cr);
             }
         }},
        {"HorseArmor", [](cairo_t* cr) {
             cairo_move_to(cr, 10, 42);
             cairo_curve_to(cr, 8, 6, 84, 6, 82, 42);
             cairo_line_to(cr, 70, 38);
             cairo_curve_to(cr, 60, 30, 32, 30, 22, 38);
             cairo_close_path(cr);
             shaded(cr, kMetal, 1.5, 7);
             cairo_move_to(cr, C, 11);
             cairo_line_to(cr, C, 30);
             stroke(cr, 3, shade(kMetal, 1.2));
             for (double x : {18.0, 74.0}) bolt(cr, x, 32, 3);
             // A red plume.
             cairo_move_to(cr, C, 12);
             cairo_curve_to(cr, C - 6, 0, C + 12, -2, C + 16, 6);
             cairo_curve_to(cr, C + 8, 4, C + 4, 8, C, 12);
             flat(cr, hex(0xd9332b), 1.2);
         }},
        {"Devil", [](cairo_t* cr) {
             // Sideways offsets are multiplied by s, which makes the left horn a mirror image of
             // the right one: the tips lie at x 20 and 72, both 26 from the centre. An offset
             // added without s would break the match.
             for (int s : {-1, 1}) {
                 double x = C + s * 18;
                 cairo_move_to(cr, x - s * 7, 24);
                 cairo_curve_to(cr, x - s * 6, 12, x + s * 2, 6, x + s * 8, 2);
                 cairo_curve_to(cr, x + s * 6, 10, x + s * 8, 18, x + s * 6, 26);
                 cairo_close_path(cr);
                 shaded(cr, hex(0xd9332b), 1.4, 3);
             }
         }},
        {"Rocket", [](cairo_t* cr) {
             for (int s : {-1, 1}) {
                 double x = C + s * 30;
                 // The flames go first so that the boosters' outline covers their flat tops. The
                 // right flame ends at y 78 and the left one at y 74.
                 polygon(cr, {x - 4, 64, x, s > 0 ? 78.0 : 74.0, x + 4, 64});
                 flat(cr, hex(0xffb020), 1.0);
                 roundedRect(cr, x - 6, 30, 12, 34, 4);
                 shaded(cr, kMetal, 1.3, 3);
                 polygon(cr, {x - 6, 32, x, 18, x + 6, 32});
                 flat(cr, hex(0xd9332b), 1.3);
                 cairo_rectangle(cr, x - 6, 50, 12, 4);
                 setColor(cr, hex(0xd9332b));
                 cairo_fill(cr);
             }
             limb(cr, C - 24, 46, C + 24, 46, 3, hex(0x5a5a66), 1.0);
         }},
        {"Halo", [](cairo_t* cr) {
             // The inner ellipse is a hole under the even-odd rule. The ring is 6 wide at the
             // sides but 2.5 at front and back, which makes it look tilted.
             ellipse(cr, C, 10, 24, 6);
             ellipse(cr, C, 10, 18, 3.5);
             cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
             flat(cr, hex(0xffe04a), 1.3);
             cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
         }},
        {"3DGlasses", [](cairo_t* cr) {
             for (int s : {-1, 1}) {
                 // The lenses are laid first and slightly too large: the left one spans x 27 to 45
                 // while the frame's opening spans 28 to 44, so the frame hides their edges.
                 roundedRect(cr, C + s * 10 - 9, 43, 18, 12, 3);
                 setColor(cr, s < 0 ? hex(0xe53935) : hex(0x1e88e5), 0.8);
                 cairo_fill_preserve(cr);
                 // This stroke is too thin to matter as a line; it clears the path kept by the
                 // fill, which would otherwise join the frame's path and upset its even-odd holes.
                 stroke(cr, 0.01);
             }
             roundedRect(cr, C - 21, 41, 42, 16, 4);
             roundedRect(cr, C - 18, 44, 16, 10, 2);
             roundedRect(cr, C + 2, 44, 16, 10, 2);
             cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
             flat(cr, hex(0xf4f1ea), 1.2);
             cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
             limb(cr, C - 21, 45, 8, 42, 2, hex(0xf4f1ea), 0.8);
             limb(cr, C + 21, 45, 84, 42, 2, hex(0xf4f1ea), 0.8);
         }},
        {"Bow", [](cairo_t* cr) {
             double x = C + 20, y = 18;
             for (int s : {-1, 1}) {
                 cairo_move_to(cr, x, y);
                 cairo_curve_to(cr, x + s * 6, y - 12, x + s * 16, y - 8, x + s * 15, y);
                 cairo_curve_to(cr, x + s * 16, y + 8, x + s * 6, y + 12, x, y);
                 shaded(cr, hex(0xf05a9a), 1.3, 3);
             }
             ellipse(cr, x, y, 4, 4);
             flat(cr, hex(0xd9437f), 1.2);
         }},
        {"Bandage", [](cairo_t* cr) {
             cairo_move_to(cr, 10, 30);
             cairo_curve_to(cr, 30, 18, 62, 18, 82, 30);
             cairo_line_to(cr, 80, 40);
             cairo_curve_to(cr, 62, 29, 30, 29, 12, 40);
             cairo_close_path(cr);
             shaded(cr, hex(0xf6f2e4), 1.3, 3);
             roundedRect(cr, C + 8, 8, 14, 22, 3);
             flat(cr, hex(0xf0e0c8), 1.2);
             ellipse(cr, C + 15, 19, 3, 4);
             setColor(cr, palette::kBlood, 0.7);
             cairo_fill(cr);
         }},
        {"LadyBug", [](cairo_t* cr) {
             ellipse(cr, C, 14, 7, 5);
             flat(cr, kInk, 1.0);
             ellipse(cr, C, 25, 14, 12);
             shaded(cr, hex(0xe53935), 1.4, 4);
             cairo_move_to(cr, C, 14);
             cairo_line_to(cr, C, 37);
             stroke(cr, 1.3);
             for (auto [dx, dy] : {std::pair{-7.0, 21.0}, {7.0, 21.0}, {-8.0, 29.0}, {8.0, 29.0}, {-3.0, 33.0}, {3.0, 33.0}}) {
                 ellipse(cr, C + dx, dy, 2.2, 2.2);
                 setColor(cr, kInk);
                 cairo_fill(cr);
             }
             for (int s : {-1, 1}) {
                 cairo_move_to(cr, C + s * 3, 10);
                 cairo_line_to(cr, C + s * 7, 4);
                 stroke(cr, 1.0);
             }
         }},
        {"Beanie", [](cairo_t* cr) {
             // The propeller beanie.
             cairo_move_to(cr, C - 24, 30);
             cairo_curve_to(cr, C - 24, 6, C + 24, 6, C + 24, 30);
             cairo_close_path(cr);
             // The dome is kept in p to be used as fill, clip and outline in turn. The outline is
             // stroked after the clip is lifted, since the clip would cut away its outer half, and
             // after the panels, which would cover the inner one.
             cairo_path_t* p = cairo_copy_path(cr);
             setColor(cr, hex(0xffe04a));
             cairo_fill(cr);
             cairo_save(cr);
             cairo_append_path(cr, p);
             cairo_clip(cr);
             Rgb cols[] = {hex(0xd9332b), hex(0x1e88e5), hex(0x43a047)};
             for (int i = 0; i < 3; ++i) {
                 // Panels fan out from (46, 0) to bases 10 wide at x 16, 36 and 56, so yellow
                 // shows in strips between them. They overshoot the dome, and the clip trims them.
                 polygon(cr, {C, 0, C - 30 + i * 20, 32, C - 20 + i * 20, 32});
                 setColor(cr, cols[i]);
                 cairo_fill(cr);
             }
             cairo_restore(cr);
             cairo_append_path(cr, p);
             cairo_path_destroy(p);
             stroke(cr, 1.4);
             limb(cr, C, 11, C, 4, 1.5, kMetalDark, 0.7);
             ellipse(cr, C - 9, 3, 9, 2.5);
             flat(cr, hex(0xd9332b), 1.0);
             ellipse(cr, C + 9, 3, 9, 2.5);
             flat(cr, hex(0x1e88e5), 1.0);
         }},
        {"MinersHelm", [](cairo_t* cr) {
             brim(cr, C, 31, 28, 5, hex(0xe0a920));
             cairo_move_to(cr, C - 22, 31);
             cairo_curve_to(cr, C - 22, 4, C + 22, 4, C + 22, 31);
             cairo_close_path(cr);
             shaded(cr, hex(0xf2c230), 1.4, 5);
             roundedRect(cr, C - 7, 12, 14, 11, 3);
             flat(cr, kMetalDark, 1.2);
             ellipse(cr, C, 17.5, 4.5, 4.5);
             flat(cr, hex(0xfff7b0), 1.0);
         }},
        {"Pirate", [](cairo_t* cr) {
             cairo_move_to(cr, 6, 30);
             cairo_curve_to(cr, 20, 0, 72, 0, 86, 30);
             cairo_curve_to(cr, 70, 22, 22, 22, 6, 30);
             cairo_close_path(cr);
             shaded(cr, hex(0x2a2630), 1.4, 5);
             cairo_move_to(cr, 8, 29);
             cairo_curve_to(cr, 24, 21, 68, 21, 84, 29);
             stroke(cr, 1.6, hex(0xe0b040));
             ellipse(cr, C, 14, 5, 4.5);
             flat(cr, hex(0xf4f1ea), 0.8);
             limb(cr, C - 6, 19, C + 6, 23, 1.2, hex(0xf4f1ea), 0.5);
             limb(cr, C + 6, 19, C - 6, 23, 1.2, hex(0xf4f1ea), 0.5);
         }},
        {"FlowerPot", [](cairo_t* cr) {
             // The stem goes in before the pot, which covers its foot: the stem ends at y 18 and
             // the rim starts at y 14.
             limb(cr, C, 18, C, 2, 1.6, hex(0x43a047), 0.8);
             for (int i = 0; i < 5; ++i) {
                 // The petals stand 72 degrees apart and 5 from the middle, so their centres are
                 // about 5.9 apart; with a radius of 3.6 they overlap into one flower.
                 double a = i * 2 * M_PI / 5;
                 ellipse(cr, C + std::cos(a) * 5, 2 + std::sin(a) * 5, 3.6, 3.6);
                 flat(cr, hex(0xf06292), 1.0);
             }
             ellipse(cr, C, 2, 2.6, 2.6);
             flat(cr, hex(0xffe04a), 0.8);
             polygon(cr, {C - 14, 16, C + 14, 16, C + 10, 34, C - 10, 34});
             shaded(cr, hex(0xc8643a), 1.4, 4);
             roundedRect(cr, C - 16, 14, 32, 6, 2);
             flat(cr, hex(0xd8744a), 1.2);
         }},
        {"RiceHat", [](cairo_t* cr) {
             polygon(cr, {C, 2, C + 40, 30, C - 40, 30});
             shaded(cr, hex(0xe8cf8a), 1.4, 5);
             // The hat's sides move out 10 for each 7 down, so these ends land on them: the second
             // line runs from x 26 to 66 at y 16.
             for (int i = 1; i < 4; ++i) {
                 cairo_move_to(cr, C - 10 * i, 2 + 7 * i);
                 cairo_line_to(cr, C + 10 * i, 2 + 7 * i);
             }
             stroke(cr, 0.9, hex(0xb89a50));
         }},
        {"Pumpkin", [](cairo_t* cr) {
             limb(cr, C, 8, C + 3, 2, 3, hex(0x5a7a2a), 0.9);
             // The middle segment is listed last so that it overlaps both outer ones; dx == 0 also
             // makes it wider and lighter. The comparison is exact because the values are
             // literals.
             for (double dx : {-14.0, 14.0, 0.0}) {
                 ellipse(cr, C + dx, 27, dx == 0 ? 15 : 13, 19);
                 shaded(cr, dx == 0 ? hex(0xf5891f) : hex(0xe6781a), 1.4, 5);
             }
             for (int s : {-1, 1}) {
                 polygon(cr, {C + s * 12, 18, C + s * 5, 25, C + s * 16, 25});
                 flat(cr, hex(0xffe04a), 1.0);
             }
             cairo_move_to(cr, C - 14, 33);
             cairo_line_to(cr, C - 9, 37);
             cairo_line_to(cr, C - 4, 34);
             cairo_line_to(cr, C + 1, 38);
             cairo_line_to(cr, C + 6, 34);
             cairo_line_to(cr, C + 14, 33);
             cairo_line_to(cr, C + 6, 41);
             cairo_line_to(cr, C - 6, 41);
             cairo_close_path(cr);
             flat(cr, hex(0xffe04a), 1.0);
         }},
        {"WitchHat", [](cairo_t* cr) {
             brim(cr, C, 31, 30, 6, hex(0x2a2233));
             cairo_move_to(cr, C - 16, 30);
             // The right edge starts back down from (68, 10) rather than from the top at (58, 0),
             // which gives the hat its drooping tip.
             cairo_curve_to(cr, C - 8, 18, C - 4, 8, C + 12, 0);
             cairo_curve_to(cr, C + 24, 2, C + 26, 8, C + 22, 10);
             cairo_curve_to(cr, C + 12, 8, C + 10, 16, C + 16, 30);
             cairo_close_path(cr);
             shaded(cr, hex(0x3a2f46), 1.4, 5);
             cairo_rectangle(cr, C - 15, 24, 31, 5);
             setColor(cr, hex(0x9c4dcc));
             cairo_fill(cr);
             roundedRect(cr, C - 3, 23, 7, 7, 1);
             stroke(cr, 1.4, hex(0xffe04a));
         }},
        {"Crown", [](cairo_t* cr) {
             polygon(cr, {C - 20, 30, C - 22, 8, C - 11, 18, C, 4, C + 11, 18, C + 22, 8, C + 20, 30});
             shaded(cr, kGold, 1.4, 5);
             for (double x : {C - 22, C, C + 22}) {
                 // The beads have to sit on the tips of the outline above: y 4 at the centre, y 8
                 // at the sides.
                 ellipse(cr, x, x == C ? 4 : 8, 2.6, 2.6);
                 flat(cr, hex(0xfff3b0), 0.8);
             }
             ellipse(cr, C, 23, 3.5, 3.5);
             flat(cr, hex(0xd9332b), 1.0);
             ellipse(cr, C - 12, 24, 2.5, 2.5);
             flat(cr, hex(0x1e88e5), 0.8);
             ellipse(cr, C + 12, 24, 2.5, 2.5);
             flat(cr, hex(0x43a047), 0.8);
         }},
        {"RobotHead", [](cairo_t* cr) {
             limb(cr, C, 14, C, 3, 1.6, kMetalDark, 0.8);
             ellipse(cr, C, 3, 3, 3);
             flat(cr, hex(0xd9332b), 1.0);
             roundedRect(cr, 8, 14, 76, 54, 6);
             shaded(cr, hex(0xa9b4bf), 1.6, 7);
             roundedRect(cr, 18, 36, 56, 22, 4);
             setColor(cr, hex(0x1c2a33), 0.55);
             cairo_fill_preserve(cr);
             stroke(cr, 1.3);
             for (double x : {14.0, 78.0}) bolt(cr, x, 22, 2.5);
             for (int i = 0; i < 4; ++i) {
                 cairo_rectangle(cr, 30 + i * 9, 62, 5, 3);
                 setColor(cr, kMetalDark);
                 cairo_fill(cr);
             }
         }},
        {"Microwave", [](cairo_t* cr) {
             roundedRect(cr, 6, 6, 80, 46, 4);
             shaded(cr, hex(0xeef0f0), 1.6, 6);
             roundedRect(cr, 12, 12, 52, 34, 3);
             flat(cr, hex(0x2f3a40), 1.3);
             roundedRect(cr, 16, 16, 44, 26, 2);
             setColor(cr, hex(0xffd060), 0.45);
             cairo_fill(cr);
             for (int i = 0; i < 3; ++i) {
                 ellipse(cr, 76, 18 + i * 9, 3, 3);
                 flat(cr, kMetal, 0.9);
             }
             cairo_rectangle(cr, 70, 42, 12, 4);
             setColor(cr, hex(0x5ad05a));
             cairo_fill(cr);
         }},
        {"CatEars", [](cairo_t* cr) {
             for (int s : {-1, 1}) {
                 polygon(cr, {C + s * 10, 24, C + s * 26, 2, C + s * 32, 28});
                 shaded(cr, hex(0x4a3a36), 1.4, 3);
                 polygon(cr, {C + s * 15, 23, C + s * 25, 9, C + s * 28, 25});
                 flat(cr, hex(0xf5a3bf), 0.8);
             }
             cairo_move_to(cr, C - 30, 29);
             cairo_curve_to(cr, C - 10, 22, C + 10, 22, C + 30, 29);
             stroke(cr, 3, hex(0x4a3a36));
         }},
    };
    return t;
}

}  // namespace

namespace {

// Where each hat sits on the level's brain, drawn upright: the brain fills
// x 14.5..77.5 and y 7..85 of the square (its forehead, under the hat, from y 7
// to about 30; its eyes at y 40). Zones are in those brain units and `onBrain`
// is 1 + the catalogue's `brainOffset.scale`, by which the game grows the
// hat, so the picture is drawn that much smaller about the brain's centre.
// Every zone lies above the centre: the hat is worn, not hung under the chin.
struct Seat {
    // Corners of the zone, with x0 < x1 and y0 < y1, as the painter divides their distance by the
    // size of the drawing.
    double x0, y0, x1, y1;
    // Stays 1 for entries that give just four numbers. It is a divisor, so it has to be above 0;
    // below 1, as for the space helmet, the zone grows instead of shrinking.
    double onBrain = 1;
};

// Zones are given as they should look in the game, after its scaling, so one may pass the square:
// the thimble's y0 is -10, and dividing by 2.8 about the centre brings it back to 26. Each key
// needs a drawing of the same name in hats().
const std::map<std::string, Seat>& seats() {
    static const std::map<std::string, Seat> t = {
        {"PartyHat", {34, 2, 62, 28}},          {"NinjaMask", {12, 32, 80, 46, 1.25}},
        {"BaconToupee", {18, 3, 74, 24, 1.3}},  {"CoffeeCup", {32, 2, 62, 27}},
        {"FootballHelmet", {12, 3, 80, 34}},    {"TopHat", {24, 2, 68, 29}},
        {"Thimble", {22, -10, 70, 28, 2.8}},    {"TrafficCone", {32, 2, 60, 28}},
        {"Vampire", {12, 4, 80, 32}},           {"ToadyHat", {24, 2, 68, 28}},
        {"Sombrero", {4, 8, 88, 30}},           {"SpaceHelmet", {5, 2, 87, 78, 0.95}},
        {"WizardHat", {22, 2, 70, 30}},         {"8bitHat", {18, 3, 74, 28}},
        {"Cowboy", {10, 3, 82, 28, 1.2}},       {"PoolFloat", {10, 4, 82, 34}},
        {"ChefHat", {24, 2, 68, 30}},           {"Hamburger", {24, 2, 68, 28}},
        {"HorseArmor", {12, 3, 80, 32}},        {"Devil", {16, 3, 76, 24}},
        {"Rocket", {8, 4, 84, 44}},             {"Halo", {28, 2, 64, 10}},
        {"3DGlasses", {14, 32, 78, 46}},  {"Bow", {50, 4, 74, 18}},
        {"Bandage", {14, 12, 78, 30}},          {"LadyBug", {36, 2, 58, 22, 1.2}},
        {"Beanie", {18, 2, 74, 28}},            {"MinersHelm", {16, 3, 76, 30}},
        {"Pirate", {8, 3, 84, 28, 1.15}},       {"FlowerPot", {32, 2, 60, 28}},
        {"RiceHat", {8, 3, 84, 28}},            {"Pumpkin", {22, 2, 70, 34}},
        {"WitchHat", {16, 2, 76, 30}},          {"Crown", {22, 2, 70, 22, 1.5}},
        {"RobotHead", {12, 2, 80, 40}},         {"Microwave", {10, 2, 82, 40, 1.3}},
        {"CatEars", {14, 3, 78, 24}},
    };
    return t;
}

}  // namespace

void addHatPainters(PainterTable& t) {
    // Looks up drawing and seat, draws the hat once to measure it, then sets up the transform and
    // draws it again on the real canvas. A name missing from either table throws before a surface
    // is made, so nothing is left to free.
    t["hat"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        const std::string name = argStr(a, "hat");
        auto it = hats().find(name);
        auto seat = seats().find(name);
        if (it == hats().end() || seat == seats().end())
            throw std::runtime_error("no hat drawing named \"" + name + "\"");
        // Measure the drawing, then scale it to its seat (keeping its shape),
        // centred across and resting on the seat's lower edge.
        cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        cairo_t* m = cairo_create(rec);
        it->second(m);
        cairo_destroy(m);
        double ix, iy, iw, ih;
        // The ink box takes in line widths and can start at negative coordinates, which is why ix
        // and iy are needed as well as the size.
        cairo_recording_surface_ink_extents(rec, &ix, &iy, &iw, &ih);
        cairo_surface_destroy(rec);
        const Seat& st = seat->second;
        // Undoes the growth the game applies about the centre. The crown's zone of x 22 to 70 and
        // y 2 to 22 at 1.5 becomes x 30 to 62 and y about 16.7 to 30.
        auto toSquare = [&](double q) { return C + (q - C) / st.onBrain; };
        const double x0 = toSquare(st.x0), y0 = toSquare(st.y0), x1 = toSquare(st.x1), y1 = toSquare(st.y1);
        // The smaller ratio fits both ways without distortion. A drawing 60 by 30 in a zone 44 by
        // 27 gives the lesser of 0.73 and 0.9; it becomes 44 by 22, with 5 spare above it. The
        // drawing has to leave some ink, since iw and ih are divisors.
        const double k = std::min((x1 - x0) / iw, (y1 - y0) / ih);
        // Cairo applies the latest call to the points first: a hat point is scaled by k, shifted
        // to its seat, then taken from the 92 square to the canvas. Moving the shift after the
        // scaling by k would scale the shift as well.
        cairo_scale(cr, w / 92.0, h / 92.0);
        // This sends the middle of the ink box to the middle of the zone and its lower edge to y1;
        // k is multiplied in because the shift is in square units.
        cairo_translate(cr, (x0 + x1) / 2 - k * (ix + iw / 2), y1 - k * (iy + ih));
        cairo_scale(cr, k, k);
        // Line widths shrink or grow with k too, so a 1.4 outline at k 0.5 comes out 0.7 wide in
        // the square.
        it->second(cr);
    };
}

}  // namespace artdraw
