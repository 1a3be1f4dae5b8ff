// Floor and border tiles of the four worlds: street, lumber yard, ice, lab.
// Every floor tile repeats seamlessly: features near an edge are drawn again
// one tile over, so they continue across the seam.

#include "tools/art/draw/shapes.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace artdraw {

namespace {

// Side of a tile in drawing units. The patterns below count on 256: 8 rows of 32, or 4 cells of
// 64, fill it exactly.
constexpr double kTile = 256;

// A small deterministic random source, so every bake draws the same tiles.
struct Rng {
    uint32_t s;
    // A state of zero would stay zero for good, as each step only xors shifted copies of it. The +
    // 1 lets seed 0 start from 1.
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 1) {}
    double next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The low 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
        return (s & 0xffffff) / double(0x1000000);
    }
    double range(double a, double b) { return a + (b - a) * next(); }
};

// Runs `draw` at the tile and at its eight neighbours' offsets.
void wrapped(cairo_t* cr, const std::function<void()>& draw) {
    // A blot centred at x = 250 with radius 10 sticks out to 260; its copy one tile to the left
    // fills 0 to 4, which closes the seam. The restore undoes the shift but not the path, so draw
    // has to fill or stroke what it adds.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            cairo_save(cr);
            cairo_translate(cr, dx * kTile, dy * kTile);
            draw();
            cairo_restore(cr);
        }
}

// The generator comes by reference and moves on with each speck, so changing count also shifts
// whatever the caller picks at random afterwards.
void speckles(cairo_t* cr, Rng& rng, int count, Rgb c, double alpha, double rmin, double rmax) {
    for (int i = 0; i < count; ++i) {
        double x = rng.range(0, kTile), y = rng.range(0, kTile), r = rng.range(rmin, rmax);
        wrapped(cr, [&] {
            ellipse(cr, x, y, r, r * rng.range(0.6, 1.0));
            setColor(cr, c, alpha);
            cairo_fill(cr);
        });
    }
}

void streetFloor(cairo_t* cr) {
    setColor(cr, hex(0x5b5d63));
    // Paint covers the whole clip, which tile has set to the square, so the base colour needs no
    // rectangle.
    cairo_paint(cr);
    Rng rng(1);
    speckles(cr, rng, 500, hex(0x6e7178), 0.8, 0.6, 1.8);
    speckles(cr, rng, 400, hex(0x46484d), 0.8, 0.5, 1.5);
    // Cracks and a stain or two.
    for (int i = 0; i < 3; ++i) {
        double x = rng.range(0, kTile), y = rng.range(0, kTile);
        // Position and direction are picked before wrapped runs, so the nine copies show the same
        // crack and meet at the seams.
        double a = rng.range(0, 6.28);
        wrapped(cr, [&] {
            cairo_move_to(cr, x, y);
            double px = x, py = y;
            // Five steps of 12 units, each turned 0.6 radians further than the last, make a
            // curling crack at most 60 long.
            for (int k = 0; k < 5; ++k) {
                px += std::cos(a + k * 0.6) * 12;
                py += std::sin(a + k * 0.6) * 12;
                cairo_line_to(cr, px, py);
            }
            stroke(cr, 1.4, hex(0x2e2f33), 0.8);
        });
    }
    for (int i = 0; i < 2; ++i) {
        double x = rng.range(0, kTile), y = rng.range(0, kTile);
        wrapped(cr, [&] {
            ellipse(cr, x, y, 22, 14);
            setColor(cr, hex(0x3a3b40), 0.35);
            cairo_fill(cr);
        });
    }
    // A worn painted lane line across the middle.
    for (int i = 0; i < 4; ++i) {
        // Dashes start at 8, 72, 136 and 200 and are 40 long. The gap between them is 24, and so
        // is the gap over the seam: 16 after the last plus 8 before the first. No wrapping is
        // needed.
        roundedRect(cr, 8 + i * 64, 124, 40, 8, 2);
        setColor(cr, hex(0xe8d36a), 0.75);
        cairo_fill(cr);
    }
}

void brickWall(cairo_t* cr, bool vertical) {
    // Rows of bricks; for the columns the rows run down the tile.
    cairo_save(cr);
    if (vertical) {
        // Together these two steps send a point (u, v) to (256 - v, u), so the turned wall lands
        // on the same square.
        cairo_translate(cr, kTile, 0);
        cairo_rotate(cr, M_PI / 2);
    }
    setColor(cr, hex(0x5a2e24));
    cairo_paint(cr);
    Rng rng(7);
    const double bw = 64, bh = 32;
    for (int r = 0; r < 8; ++r)
        for (int c = -1; c < 5; ++c) {
            // Odd rows are moved by half a brick, 32 units. Starting at c = -1 puts a brick from
            // -32 to 32 there, which fills the gap at the left edge.
            double x = c * bw + (r % 2) * bw / 2, y = r * bh;
            roundedRect(cr, x + 2, y + 2, bw - 4, bh - 4, 3);
            shaded(cr, mix(hex(0xa4503a), hex(0x8a3f2d), rng.next()), 1.2, 5);
        }
    cairo_restore(cr);
}

void tileBoard(cairo_t* cr, double x, double y, double w, double h, Rgb c) {
    roundedRect(cr, x, y, w, h, std::min(w, h) * 0.15);
    shaded(cr, c, 1.4, std::min(w, h) * 0.22);
    cairo_save(cr);
    setColor(cr, shade(c, 0.75));
    cairo_set_line_width(cr, 1.0);
    // The grain follows the longer side: two lines, at one and two thirds of the shorter one, each
    // bending 1.5 units one way and then the other.
    bool along = w >= h;
    for (int i = 1; i < 3; ++i) {
        if (along) {
            cairo_move_to(cr, x + w * 0.08, y + h * i / 3.0);
            cairo_curve_to(cr, x + w * 0.4, y + h * i / 3.0 - 1.5, x + w * 0.6, y + h * i / 3.0 + 1.5, x + w * 0.9,
                           y + h * i / 3.0);
        } else {
            cairo_move_to(cr, x + w * i / 3.0, y + h * 0.08);
            cairo_curve_to(cr, x + w * i / 3.0 - 1.5, y + h * 0.4, x + w * i / 3.0 + 1.5, y + h * 0.6, x + w * i / 3.0,
                           y + h * 0.9);
        }
    }
    // Both grain lines are in one path by now and are stroked together.
    cairo_stroke(cr);
    cairo_restore(cr);
}

void planksFloor(cairo_t* cr) {
    const double ph = 32;
    Rng rng(3);
    for (int r = 0; r < 8; ++r) {
        // Shifts the boards row by row, 0, 97, 194, then 291 - 256 = 35, so that board ends in
        // neighbouring rows don't line up.
        double offset = (r * 97) % 256;
        for (int c = -1; c < 2; ++c) {
            double x = c * 128 + offset - 128;
            // The colour is picked outside wrapped, so a board cut by the seam has the same tint
            // on both sides.
            Rgb col = mix(hex(0xc08a52), hex(0xa87240), rng.next());
            wrapped(cr, [&] {
                tileBoard(cr, x + 1, r * ph + 1, 126, ph - 2, col);
            });
        }
    }
}

void logWall(cairo_t* cr) {
    // Upright logs side by side, seen from above as a stockade.
    setColor(cr, hex(0x3b2716));
    cairo_paint(cr);
    Rng rng(11);
    for (int i = 0; i < 6; ++i) {
        double x = i * kTile / 6;
        Rgb c = mix(hex(0x8a5a30), hex(0x74491f), rng.next());
        // The log runs from -20 to 276. Its rounded ends fall outside the tile's clip, so logs in
        // stacked tiles join into one long trunk.
        roundedRect(cr, x + 2, -20, kTile / 6 - 4, kTile + 40, 20);
        shaded(cr, c, 1.6, 8);
        for (int k = 0; k < 3; ++k) {
            // A knot reaches 6 up and down, so with y from 20 to 230 it stays clear of the seams
            // and needs no copies.
            double y = rng.range(20, 230);
            ellipse(cr, x + kTile / 12, y, 4, 6);
            stroke(cr, 1.2, shade(c, 0.6));
        }
    }
}

void snowFloor(cairo_t* cr) {
    setColor(cr, hex(0xdff2fb));
    cairo_paint(cr);
    Rng rng(5);
    // Patches of glassy ice under the snow.
    for (int i = 0; i < 5; ++i) {
        // Place and size are fixed before wrapped, so the parts of a patch on either side of a
        // seam fit together.
        double x = rng.range(0, kTile), y = rng.range(0, kTile), rx = rng.range(25, 45), ry = rng.range(15, 30);
        wrapped(cr, [&] {
            ellipse(cr, x, y, rx, ry);
            setColor(cr, hex(0xb8e2f5));
            cairo_fill(cr);
            cairo_move_to(cr, x - rx * 0.5, y - ry * 0.2);
            cairo_line_to(cr, x - rx * 0.1, y - ry * 0.5);
            stroke(cr, 2.5, hex(0xffffff), 0.8);
        });
    }
    // The flecks come last, so they lie over the ice patches as well as the snow.
    speckles(cr, rng, 160, hex(0xffffff), 0.9, 0.8, 2.0);
    speckles(cr, rng, 90, hex(0xa9d6ec), 0.7, 0.6, 1.4);
}

void iceWall(cairo_t* cr, double width) {
    // A wall of packed snow and ice blocks.
    setColor(cr, hex(0x6fa9c9));
    cairo_rectangle(cr, 0, 0, width, kTile);
    cairo_fill(cr);
    Rng rng(13);
    for (int r = 0; r < 4; ++r)
        for (int c = -1; c < 3; ++c) {
            // Two blocks span the width, and odd rows are moved by half a block. With a width of
            // 256 the blocks are 128 wide and the shift is 64.
            double bw = width / 2, x = c * bw + (r % 2) * bw / 2, y = r * 64;
            cairo_save(cr);
            cairo_rectangle(cr, 0, 0, width, kTile);
            cairo_clip(cr);
            roundedRect(cr, x + 3, y + 3, bw - 6, 58, 10);
            shaded(cr, mix(hex(0xcdeefc), hex(0xb2def3), rng.next()), 1.6, 10);
            cairo_move_to(cr, x + 14, y + 14);
            cairo_line_to(cr, x + 40, y + 10);
            stroke(cr, 3, hex(0xffffff), 0.8);
            cairo_restore(cr);
        }
}

void labFloor(cairo_t* cr) {
    setColor(cr, hex(0x9aa6ad));
    cairo_paint(cr);
    Rng rng(9);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            roundedRect(cr, c * 64 + 2, r * 64 + 2, 60, 60, 4);
            // Four cells per side is an even number, so the chequered pattern carries on across
            // the seam.
            Rgb base = ((r + c) % 2) ? hex(0xe6ecef) : hex(0xd4dde2);
            setColor(cr, base);
            cairo_fill(cr);
            // A slightly darker strip over the lowest 18 units; 44 + 18 = 62 is the slab's own
            // lower edge.
            cairo_rectangle(cr, c * 64 + 2, r * 64 + 44, 60, 18);
            setColor(cr, shade(base, 0.92));
            cairo_fill(cr);
        }
    // A few chemical stains.
    for (int i = 0; i < 3; ++i) {
        double x = rng.range(0, kTile), y = rng.range(0, kTile);
        Rgb c = i == 1 ? hex(0xc36ad9) : hex(0x8bd65a);
        wrapped(cr, [&] {
            // Both blots go into one path and are filled once, so the translucent colour doesn't
            // double where they overlap.
            ellipse(cr, x, y, 10, 7);
            ellipse(cr, x + 9, y + 5, 5, 4);
            setColor(cr, c, 0.35);
            cairo_fill(cr);
        });
    }
}

void metalWall(cairo_t* cr, double width) {
    setColor(cr, hex(0x39414a));
    cairo_rectangle(cr, 0, 0, width, kTile);
    cairo_fill(cr);
    for (int r = 0; r < 2; ++r) {
        roundedRect(cr, 6, r * 128 + 4, width - 12, 120, 6);
        shaded(cr, hex(0x7d8a96), 1.6, 10);
        for (double x : {16.0, width - 16})
            for (double y : {r * 128 + 14.0, r * 128 + 114.0}) bolt(cr, x, y, 4);
        // Hazard stripes along the panel.
        cairo_save(cr);
        cairo_rectangle(cr, width * 0.3, r * 128 + 20, width * 0.4, 88);
        cairo_clip(cr);
        setColor(cr, hex(0xf2c230));
        cairo_paint(cr);
        setColor(cr, hex(0x2b2b30));
        // A stripe drops 40 units on its way across, so the count starts above the window: the one
        // at k = -2 begins 48 above it and enters at the upper right. Stripes are 12 thick and 24
        // apart, half dark and half yellow.
        for (int k = -3; k < 8; ++k) {
            double y = r * 128 + 20 + k * 24;
            polygon(cr, {width * 0.3, y, width * 0.7, y + 40, width * 0.7, y + 52, width * 0.3, y + 12});
            cairo_fill(cr);
        }
        cairo_restore(cr);
        // Outlined after the restore, because the stripe clip would cut off the outer half of the
        // line.
        cairo_rectangle(cr, width * 0.3, r * 128 + 20, width * 0.4, 88);
        stroke(cr, 1.4);
    }
}

void floorFor(cairo_t* cr, int world) {
    switch (world) {
        case 1: streetFloor(cr); break;
        case 2: planksFloor(cr); break;
        case 3: snowFloor(cr); break;
        default: labFloor(cr); break;
    }
}

void tile(cairo_t* cr, int world, const std::string& part) {
    // This clip, and the turn made for some parts below, stay in the context after the return. A
    // caller that goes on drawing has to save and restore around the call, as drawFloorTile does.
    cairo_rectangle(cr, 0, 0, kTile, kTile);
    cairo_clip(cr);
    if (part == "floor") {
        floorFor(cr, world);
        return;
    }
    if (world == 1) {
        if (part == "horz") brickWall(cr, false);
        else if (part == "vert") brickWall(cr, true);
        else {
            // The cap on top of a wall column: a stone pillar head.
            roundedRect(cr, 8, 96, 240, 152, 18);
            shaded(cr, hex(0x9c9a92), 2.0, 16);
            roundedRect(cr, 28, 116, 200, 112, 12);
            stroke(cr, 2.0, hex(0x6e6c66));
        }
        return;
    }
    if (world == 2) {
        if (part == "vert") logWall(cr);
        else if (part == "horz_tile") {
            cairo_translate(cr, kTile, 0);
            cairo_rotate(cr, M_PI / 2);
            // In turned coordinates this keeps v from 20 to 236, which is x from 20 to 236 in the
            // tile. The logs lie across it, and 20 units stay clear at the left and right.
            cairo_rectangle(cr, 0, 20, kTile, 216);
            cairo_clip(cr);
            logWall(cr);
        } else if (part == "cap") {
            ellipse(cr, 128, 170, 110, 70);
            shaded(cr, hex(0x8a5a30), 2.0, 14);
            ellipse(cr, 128, 165, 80, 48);
            flat(cr, hex(0xe0b77a), 1.6);
            ellipse(cr, 128, 165, 45, 27);
            stroke(cr, 1.4, hex(0x8a5a30));
        } else {
            // Corner: a big sawn stump at the top of the column.
            ellipse(cr, 128, 150, 118, 100);
            shaded(cr, hex(0x74491f), 2.0, 16);
            ellipse(cr, 128, 140, 96, 78);
            flat(cr, hex(0xe0b77a), 1.8);
            for (double r : {60.0, 34.0, 12.0}) {
                ellipse(cr, 128, 140, r * 1.2, r);
                stroke(cr, 1.6, hex(0xa87240));
            }
        }
        return;
    }
    if (world == 3) {
        if (part == "vert") iceWall(cr, kTile);
        else {
            // A snow drift heaped at the top of the column; the upper part stays clear.
            cairo_move_to(cr, 2, 256);
            cairo_curve_to(cr, 0, 150, 60, 86, 128, 86);
            cairo_curve_to(cr, 200, 86, 256, 150, 254, 256);
            cairo_close_path(cr);
            shaded(cr, hex(0xf2fbff), 2.0, 18);
            ellipse(cr, 90, 130, 30, 12);
            setColor(cr, hex(0xffffff), 0.9);
            cairo_fill(cr);
        }
        return;
    }
    // Drawn 250 wide, so the last 6 units at the right stay unpainted.
    if (part == "vert") metalWall(cr, 250);
    else {
        // Corner block: a heavy riveted plate.
        setColor(cr, hex(0x39414a));
        cairo_paint(cr);
        roundedRect(cr, 6, 6, 244, 244, 12);
        shaded(cr, hex(0x6b7884), 2.0, 18);
        roundedRect(cr, 40, 40, 176, 176, 10);
        flat(cr, hex(0x56616b), 1.6);
        for (double x : {22.0, 234.0})
            for (double y : {22.0, 234.0}) bolt(cr, x, y, 6);
        starPath(cr, 128, 128, 40, 40, 0);
        cairo_new_path(cr);
        ellipse(cr, 128, 128, 34, 34);
        flat(cr, hex(0xf2c230), 1.6);
        polygon(cr, {128, 104, 148, 140, 108, 140});
        flat(cr, hex(0x2b2b30), 1.0);
    }
}

}  // namespace

void drawFloorTile(cairo_t* cr, int world, double x, double y, double scale) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // Worlds outside 1 to 4 are pulled to the nearest one. The floor covers a square of 256 *
    // scale.
    tile(cr, std::max(1, std::min(4, world)), "floor");
    cairo_restore(cr);
}

void addTilePainters(PainterTable& t) {
    t["tile"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        // Fits the 256 unit square to the picture, each axis by itself: 128 by 64 gives scales of
        // 0.5 and 0.25.
        cairo_scale(cr, w / kTile, h / kTile);
        tile(cr, argInt(a, "world", 1), argStr(a, "part", "floor"));
    };
}

}  // namespace artdraw
