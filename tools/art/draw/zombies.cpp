// The four zombie kinds, their poses and their body parts, and the guts.

#include "tools/art/draw/shapes.h"

#include <cmath>

namespace artdraw {

namespace {

// How a kind is built, in points at scale 1 (feet at y = 0, up is negative).
struct KindLook {
    Rgb skin, shirt, pants, shoe;
    double height;     // feet to top of head
    double headR;      // head radius
    double torsoW;     // across the shoulders
    double bellyR;     // 0 for no belly
    double legLen, legW, armW;
    // Used as the horizontal scale factor in figure(), so 1 keeps the forward-facing drawing and
    // -1 mirrors it.
    int facing;        // -1 left, 1 right
};

// The values fill KindLook in declaration order: four colours, then height, head radius, torso
// width, belly radius, leg length and width, arm width and facing. Reordering the fields means
// reordering every row. For Normal, 44 is the height, 7.5 the head radius and 13 the leg length.
KindLook lookOf(ZombieKind k) {
    switch (k) {
        case ZombieKind::Normal:
            return {hex(0x93c95f), hex(0x6f86b5), hex(0x6b5443), hex(0x3e3028), 44, 7.5, 12, 0, 13, 4.5, 3.6, -1};
        case ZombieKind::Bumper:
            return {hex(0xb5c75a), hex(0xe9e4cf), hex(0x4f6da8), hex(0x3e3028), 63, 9, 20, 16, 16, 7, 5.5, 1};
        case ZombieKind::Runner:
            return {hex(0x9ed6b0), hex(0xe98a33), hex(0x4a4f6a), hex(0x2f2a33), 53, 7, 10, 0, 21, 3.6, 3.0, -1};
        case ZombieKind::Tenderizer:
            return {hex(0x6f9c56), hex(0xf1efe6), hex(0x5c4a5e), hex(0x2f2a33), 76, 10.5, 30, 0, 19, 8, 8, -1};
    }
    // Reached only for a value with no case above, so a new kind needs its own row: here every
    // number is 0, including the facing that figure() scales by.
    return {};
}

// One pose of the figure, all angles in radians.
struct Pose {
    // figure() gives the back leg the negated value, so one number opens the whole stride.
    double legSwing = 0;   // front leg forward (+) or back (-)
    // Since y grows downward, negative values raise the body. The shoulders and head move by the
    // full amount and the hips by half.
    double bob = 0;        // body lift
    // Not an angle: figure() multiplies it by the head radius to get a sideways shift, so 0.35 on
    // a radius of 7.5 moves the torso top about 2.6 points.
    double lean = 0;       // forward lean of the torso top
    double armFront = 0;   // angle of the arms from straight forward; + raises them
    // Same convention as armFront. The back arm has no reach of its own; figure() draws it at a
    // fixed 0.92.
    double armBack = 0;
    double armReach = 1;   // length factor of the front arm
    int mood = 0;          // 0 hungry, 1 chomp open, 2 dazed, 3 scared, 4 angry, 5 squashed
    double squash = 1;     // vertical squash of the whole figure
    double tilt = 0;       // whole-body tilt
    double starTurn = 0;   // dazed: how far the stars have circled
};

// Paints from back to front: far leg, far arm, torso and clothing, near leg, head, near arm. That
// order is what makes the parts overlap correctly. Everything up to the restore is in unscaled
// points with the feet at the origin; the dazed stars come after it in the caller's coordinates.
void figure(cairo_t* cr, ZombieKind kind, const Pose& p, double cx, double feetY, double scale) {
    KindLook L = lookOf(kind);
    cairo_save(cr);
    cairo_translate(cr, cx, feetY);
    // The origin is already at the feet, so squashing and mirroring leave the ground point in
    // place. The tilt is set after this and so acts on the unmirrored figure: a positive tilt
    // leans the body forward whichever way the kind faces.
    cairo_scale(cr, scale * L.facing, scale * p.squash);  // draw facing +x ("forward" = +x)
    cairo_rotate(cr, p.tilt);
    const double ol = 1.0;
    // Half the bob, so the legs absorb part of the lift while the feet stay near the ground. With
    // a bob of -1.5, Normal's hips go from -13 to -13.75.
    double hipY = -L.legLen + p.bob * 0.5;
    // Takes the head's diameter off the height, then drops 1.5 so that the neck area overlaps.
    // Normal without bob: -(44 - 15) + 1.5 = -27.5, which puts the head centre at -33.875.
    double shoulderY = -(L.height - 2 * L.headR) + 1.5 + p.bob;
    double headY = shoulderY - L.headR * 0.85;
    double leanX = p.lean * L.headR;

    // Back leg and back arm sit behind the torso, a little darker.
    auto leg = [&](double swing, Rgb pants) {
        // The foot swings on an arc around the hip: fx is the step forward and fy, which is 0 or
        // negative, is how far the arc lifts it. For Normal at a swing of 0.45, fx is about 5.7
        // and fy about -1.3.
        double fx = std::sin(swing) * L.legLen, fy = -L.legLen + std::cos(swing) * L.legLen;
        // The hip offset cancels the leg length, leaving fy plus half the bob minus 1.5. The min
        // keeps the ankle at least 1.5 above the ground line even if a pose pushes the body down.
        limb(cr, 0, hipY, fx, std::min(-1.5, fy + hipY + L.legLen - 1.5), L.legW, pants, ol);
        ellipse(cr, fx + L.legW * 0.35, std::min(-1.5, fy + hipY + L.legLen - 1.5), L.legW * 0.75, L.legW * 0.45);
        flat(cr, L.shoe, ol);
    };
    // Draws the arm as two halves meeting at the midpoint, upper half in the sleeve colour and
    // lower half in skin, with the hand over the end. The sine is subtracted because up is
    // negative, so a positive angle raises the hand.
    auto arm = [&](double angle, double reach, Rgb skin, double sy) {
        // Base length per kind, stretched by the pose. The Tenderizer's punch at reach 2.55 gives
        // 24 * 2.55 = 61.2 points.
        double len = (kind == ZombieKind::Tenderizer ? 24 : kind == ZombieKind::Runner ? 17 : 15) * reach;
        // The shoulder follows most of the torso's lean; without this the arms would detach from a
        // body that bends forward.
        double sx = leanX * 0.8 + L.torsoW * 0.15;
        double ex = sx + std::cos(angle) * len, ey = sy - std::sin(angle) * len;
        // The Tenderizer is bare-armed, so its upper half takes the skin passed in, which is
        // already darkened for the back arm.
        Rgb sleeve = kind == ZombieKind::Tenderizer ? skin : L.shirt;
        limb(cr, sx, sy + 1, (sx + ex) / 2, (sy + 1 + ey) / 2, L.armW + 0.6, sleeve, ol);
        limb(cr, (sx + ex) / 2, (sy + 1 + ey) / 2, ex, ey, L.armW, skin, ol);
        double handR = kind == ZombieKind::Tenderizer ? L.armW * 0.85 : L.armW * 0.62;
        ellipse(cr, ex, ey, handR, handR);
        flat(cr, skin, ol);
    };
    // Opposite swing to the front leg drawn later, so the two legs always part symmetrically
    // around the hip.
    leg(-p.legSwing, shade(L.pants, 0.8));
    arm(p.armBack, 0.92, shade(L.skin, 0.82), shoulderY + 2);

    // Torso: a rounded trunk from the hips to the shoulders, leaning forward.
    double tw = L.torsoW;
    // Only the shoulder points include leanX; the hip points stay put, so the trunk bends instead
    // of sliding. The bottom edge reaches 2 below the hips to cover the tops of the legs.
    cairo_move_to(cr, -tw * 0.42, hipY + 2);
    cairo_curve_to(cr, -tw * 0.55, (hipY + shoulderY) / 2, -tw * 0.5 + leanX, shoulderY - 1, leanX * 0.6,
                   shoulderY - 1.5);
    cairo_curve_to(cr, tw * 0.5 + leanX, shoulderY - 1, tw * 0.55, (hipY + shoulderY) / 2, tw * 0.42, hipY + 2);
    cairo_close_path(cr);
    shaded(cr, L.shirt, ol * 1.1, tw * 0.2);
    // A radius of 0 means no belly. It is painted in skin colour over the shirt, so it shows as
    // bare flesh bulging out.
    if (L.bellyR > 0) {
        ellipse(cr, tw * 0.18, (hipY + shoulderY) / 2 + 5, L.bellyR, L.bellyR * 0.95);
        shaded(cr, L.skin, ol * 1.1, L.bellyR * 0.3);
        ellipse(cr, tw * 0.3, (hipY + shoulderY) / 2 + 7, 1.2, 1.6);  // belly button
        setColor(cr, shade(L.skin, 0.5));
        cairo_fill(cr);
    }
    if (kind == ZombieKind::Tenderizer) {
        // A butcher's apron with old stains.
        roundedRect(cr, -tw * 0.25, shoulderY + 6, tw * 0.55, hipY - shoulderY - 2, 3);
        flat(cr, hex(0xdcd6c8), ol * 0.8);
        ellipse(cr, tw * 0.05, shoulderY + 14, 2.5, 3.5);
        ellipse(cr, -tw * 0.08, hipY - 6, 2, 1.6);
        setColor(cr, palette::kBlood, 0.75);
        cairo_fill(cr);
    } else if (kind == ZombieKind::Runner) {
        // Each move_to starts a separate line in the same path, so the single stroke after the
        // loop paints all three stripes.
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, -tw * 0.48, shoulderY + 6 + i * 7);
            cairo_line_to(cr, tw * 0.48 + leanX * 0.3, shoulderY + 6 + i * 7);
        }
        stroke(cr, 2.2, shade(L.shirt, 0.7));
    } else if (kind == ZombieKind::Normal) {
        // A torn hem.
        cairo_move_to(cr, -tw * 0.4, hipY + 1);
        // Zigzag across the hem: the points sit at -0.3, -0.1, 0.1 and 0.3 of the torso width,
        // alternating between 2 and 4 above the hips.
        for (int i = 0; i < 4; ++i) cairo_line_to(cr, -tw * 0.4 + (i + 0.5) * tw * 0.2, hipY - 2 - (i % 2) * 2);
        stroke(cr, 0.8);
    }
    leg(p.legSwing, L.pants);
    // Facing is 1 here because the mirroring is already in the transform; passing L.facing would
    // flip left-facing kinds twice.
    zombieHead(cr, kind, leanX + L.headR * 0.2, headY, L.headR, 1, p.mood);
    // Last of the body parts, so the near arm passes in front of both torso and head.
    arm(p.armFront, p.armReach, L.skin, shoulderY + 3);
    cairo_restore(cr);

    // The transform has been restored, so positions and sizes must be multiplied by the scale by
    // hand. This also keeps the circling direction the same for kinds facing left and right.
    if (p.mood == 2) {
        // Dazed: little stars circling the head (drawn unmirrored).
        double hy = feetY - (L.height + 3) * scale * p.squash;
        // Three stars 120 degrees apart on a flattened ellipse, 1.5 head radii wide and 0.35 high,
        // which reads as a ring seen from the side.
        for (int i = 0; i < 3; ++i) {
            double a = p.starTurn + i * 2 * M_PI / 3;
            double sx = cx + std::cos(a) * L.headR * 1.5 * scale, sy = hy + std::sin(a) * L.headR * 0.35 * scale;
            starPath(cr, sx, sy, 3.2 * scale, 1.4 * scale, a);
            flat(cr, hex(0xffe45c), 0.7 * scale);
        }
    }
}

}  // namespace

// Draws the head centred on (cx, cy), always as if looking toward +x, and lets the scale by facing
// mirror it. Facing must be 1 or -1. Proportions follow r, so the same code serves full figures,
// severed heads and icons.
void zombieHead(cairo_t* cr, ZombieKind kind, double cx, double cy, double r, int facing, int mood) {
    KindLook L = lookOf(kind);
    // The outline grows with the head but never gets thinner than 0.8, which takes effect for
    // radii below about 6.2.
    double lw = std::max(0.8, r * 0.13);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, facing, 1);
    // Later features are placed by rx and ry instead of r, so they follow the Runner's narrow,
    // tall skull and the Tenderizer's slightly broad one.
    double rx = kind == ZombieKind::Tenderizer ? r * 1.05 : kind == ZombieKind::Runner ? r * 0.85 : r;
    double ry = kind == ZombieKind::Runner ? r * 1.12 : r;
    ellipse(cr, 0, 0, rx, ry);
    shaded(cr, L.skin, lw, r * 0.3);
    // Hair or scalp detail.
    if (kind == ZombieKind::Normal) {
        cairo_move_to(cr, -rx * 0.6, -ry * 0.7);
        cairo_line_to(cr, -rx * 0.3, -ry * 1.15);
        cairo_line_to(cr, -rx * 0.05, -ry * 0.8);
        cairo_line_to(cr, rx * 0.15, -ry * 1.2);
        cairo_line_to(cr, rx * 0.35, -ry * 0.85);
        stroke(cr, lw * 0.9);
        ellipse(cr, -rx * 0.35, -ry * 0.2, rx * 0.2, ry * 0.15);  // a rotten patch
        setColor(cr, shade(L.skin, 0.7));
        cairo_fill(cr);
    } else if (kind == ZombieKind::Runner) {
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, -rx * 0.4 + i * rx * 0.35, -ry * 0.85);
            cairo_line_to(cr, -rx * 0.3 + i * rx * 0.35, -ry * 1.35);
        }
        stroke(cr, lw * 0.9);
    } else if (kind == ZombieKind::Tenderizer) {
        ellipse(cr, -rx * 0.1, -ry * 0.72, rx * 0.8, ry * 0.35);  // flat-top stubble
        setColor(cr, shade(L.skin, 0.55));
        cairo_fill(cr);
    }
    // Centre of the face, shifted toward the front of the head. Eyes, mouth and moustache are all
    // placed relative to ex.
    double ex = rx * 0.42, ey = -ry * 0.08;
    // Eyes, on the side the head faces.
    auto eyeDot = [&](double x, double y, double er, bool wide) {
        ellipse(cr, x, y, er, er * (wide ? 1.25 : 1));
        flat(cr, mood == 3 || wide ? hex(0xffffff) : hex(0xf5f1a0), lw * 0.7);
        ellipse(cr, x + er * 0.25, y + (wide ? 0 : er * 0.1), er * 0.42, er * 0.42);
        setColor(cr, kInk);
        cairo_fill(cr);
    };
    // Dazed eyes are crosses: both are gathered in one path and stroked together. This branch also
    // skips the brow, even for the Tenderizer.
    if (mood == 2) {
        for (double x : {ex - rx * 0.3, ex + rx * 0.3}) {
            double er = rx * 0.17;
            cairo_move_to(cr, x - er, ey - er);
            cairo_line_to(cr, x + er, ey + er);
            cairo_move_to(cr, x + er, ey - er);
            cairo_line_to(cr, x - er, ey + er);
        }
        stroke(cr, lw);
    } else {
        bool wide = mood == 3;
        eyeDot(ex - rx * 0.28, ey, rx * (wide ? 0.22 : 0.2), wide);
        // The eye nearer the front edge is a little smaller and lower, giving a three-quarter
        // view.
        eyeDot(ex + rx * 0.28, ey + ry * 0.02, rx * (wide ? 0.2 : 0.17), wide);
        // A single slanting brow, lower at the front. The Tenderizer wears it in every mood but
        // dazed, so it looks cross even when merely hungry.
        if (mood == 4 || kind == ZombieKind::Tenderizer) {
            cairo_move_to(cr, ex - rx * 0.5, ey - ry * 0.38);
            cairo_line_to(cr, ex + rx * 0.45, ey - ry * 0.18);
            stroke(cr, lw * 1.4);
        }
    }
    double my = ry * 0.5;
    // Only chomping and scared have open mouths; every other mood, dazed included, falls through
    // to the crooked line.
    if (mood == 1) {
        ellipse(cr, ex, my, rx * 0.3, ry * 0.3);
        flat(cr, hex(0x5a1626), lw * 0.8);
        for (double x : {ex - rx * 0.15, ex + rx * 0.1}) {
            // Points are x, y pairs. Each tooth hangs from just inside the top of the mouth and
            // points down.
            polygon(cr, {x - rx * 0.07, my - ry * 0.28, x + rx * 0.07, my - ry * 0.28, x, my - ry * 0.12});
            flat(cr, hex(0xffffff), lw * 0.4);
        }
    } else if (mood == 3) {
        ellipse(cr, ex, my + ry * 0.02, rx * 0.16, ry * 0.22);
        flat(cr, hex(0x5a1626), lw * 0.8);
    } else {
        cairo_move_to(cr, ex - rx * 0.3, my);
        cairo_line_to(cr, ex - rx * 0.1, my - ry * 0.08);
        cairo_line_to(cr, ex + rx * 0.1, my + ry * 0.04);
        cairo_line_to(cr, ex + rx * 0.35, my - ry * 0.05);
        stroke(cr, lw);
    }
    if (kind == ZombieKind::Tenderizer) {
        // The moustache: a big bushy handlebar.
        double my2 = my - ry * 0.2;
        // Runs from the middle over the top to one tip, back along the underside, then does the
        // mirror image on the other side. It is painted after the mouth so that it covers its
        // upper edge.
        cairo_move_to(cr, ex, my2 - ry * 0.08);
        cairo_curve_to(cr, ex - rx * 0.4, my2 - ry * 0.25, ex - rx * 0.75, my2, ex - rx * 0.7, my2 + ry * 0.25);
        cairo_curve_to(cr, ex - rx * 0.5, my2 + ry * 0.05, ex - rx * 0.2, my2 + ry * 0.12, ex, my2 + ry * 0.05);
        cairo_curve_to(cr, ex + rx * 0.2, my2 + ry * 0.12, ex + rx * 0.5, my2 + ry * 0.05, ex + rx * 0.7,
                       my2 + ry * 0.25);
        cairo_curve_to(cr, ex + rx * 0.75, my2, ex + rx * 0.4, my2 - ry * 0.25, ex, my2 - ry * 0.08);
        cairo_close_path(cr);
        flat(cr, hex(0x2b1d16), lw * 0.6);
    }
    cairo_restore(cr);
}

namespace {

// Turns a pose and a 1-based step into figure settings. Fields a case does not set keep their Pose
// defaults. The Tenderizer's punching arms are not set here; drawZombie() fills them in
// afterwards.
Pose poseFor(ZombieKind kind, ZombiePose pose, int step) {
    Pose p;
    // Walk phase: six steps make a full circle, so step 7 would equal step 1.
    double ph = 2 * M_PI * (step - 1) / 6.0;
    switch (pose) {
        case ZombiePose::Walk:
            // The sine over the six steps is 0, 0.87, 0.87, 0, -0.87, -0.87, so steps 2 and 3
            // share one leg position. In the shamble, the offset arm phases below still tell those
            // frames apart.
            p.legSwing = std::sin(ph) * (kind == ZombieKind::Runner ? 0.75 : 0.45);
            // Highest when the legs pass each other and lower at full stride: -1.5 at step 1,
            // -0.75 at step 2.
            p.bob = -std::fabs(std::cos(ph)) * 1.5;
            p.lean = kind == ZombieKind::Runner ? 0.5 : 0.35;
            if (kind == ZombieKind::Runner) {
                // Fleeing: arms thrown up in panic.
                p.armFront = 1.2 + std::sin(ph) * 0.35;
                p.armBack = 1.5 - std::sin(ph) * 0.35;
                p.mood = 3;
            } else if (kind == ZombieKind::Tenderizer) {
                // Negative angles keep the arms hanging low, and the opposite signs swing them
                // against each other.
                p.armFront = -0.9 + std::sin(ph) * 0.25;
                p.armBack = -1.2 - std::sin(ph) * 0.25;
                p.mood = 4;
            } else {
                // The shamble: arms out in front, swaying out of step.
                p.armFront = 0.05 + std::sin(ph + 1) * 0.12;
                p.armBack = 0.15 + std::sin(ph + 2.5) * 0.12;
                p.tilt = std::sin(ph) * 0.05;
            }
            break;
        case ZombiePose::Chomp: {
            // Step 2 is the full bite with the mouth open; any other step is the half-way lunge
            // with the mouth shut. The lean is 0.7 against 0.35.
            double k = step == 2 ? 1 : 0.5;
            p.lean = 0.7 * k;
            p.armFront = 0.35 * k;
            p.armBack = 0.45 * k;
            p.mood = step == 2 ? 1 : 0;
            p.legSwing = 0.2;
            break;
        }
        case ZombiePose::Dazed:
            // Sway and stars share a ten-step cycle, so the animation loops without a jump after
            // step 10.
            p.tilt = std::sin(2 * M_PI * (step - 1) / 10.0) * 0.14;
            p.armFront = -1.1;
            p.armBack = -0.8;
            p.starTurn = 2 * M_PI * (step - 1) / 10.0;
            p.mood = 2;
            p.legSwing = 0.15;
            break;
        case ZombiePose::Punch:
            p.mood = 4;
            p.lean = 0.3;
            p.legSwing = 0.3;
            break;
        case ZombiePose::Fear:
            // Beyond a quarter turn (about 1.57), so the hands go up and slightly behind the head.
            p.armFront = 1.9;
            p.armBack = 2.1;
            p.mood = 3;
            p.tilt = step == 1 ? -0.05 : 0.05;
            p.bob = step == 1 ? 0 : -1;
            break;
        case ZombiePose::Jump:
            p.legSwing = 0.6;
            p.armFront = 1.0;
            p.armBack = 1.2;
            p.lean = 0.6;
            p.mood = 1;
            p.bob = -3;
            break;
        case ZombiePose::Impact:
            p.squash = 0.9;
            p.armFront = 1.6;
            p.armBack = 1.9;
            // The dazed mood also brings up the circling stars, whose height takes the squash into
            // account.
            p.mood = 2;
            p.tilt = -0.12;
            break;
    }
    return p;
}

// Kind scale so the walk frames fill their shown size.
double kindScale(ZombieKind) { return 1.0; }

}  // namespace

// Places the figure with its feet at (cx, feetY). The Tenderizer's punch replaces the arm and lean
// values after poseFor(); other kinds asked to punch keep their arms straight out.
void drawZombie(cairo_t* cr, ZombieKind kind, ZombiePose pose, int step, double cx, double feetY, double scale) {
    Pose p = poseFor(kind, pose, step);
    if (pose == ZombiePose::Punch && kind == ZombieKind::Tenderizer) {
        // Wind up, then a long straight punch and back.
        static const double reach[] = {0.9, 0.7, 1.3, 2.0, 2.55, 2.3};
        // Paired with reach by index. Step 2 pulls the fist in and down (0.7, -1.2); step 5 is the
        // full hit (2.55, 0.08), almost level.
        static const double angle[] = {-0.6, -1.2, -0.2, 0.05, 0.08, 0.05};
        // Clamps out-of-range steps to the first or last frame, so the table index stays within 0
        // to 5.
        int i = std::max(1, std::min(6, step)) - 1;
        p.armReach = reach[i];
        p.armFront = angle[i];
        p.armBack = -1.0;
        p.lean = 0.2 + 0.15 * i / 5.0;
    }
    figure(cr, kind, p, cx, feetY, scale * kindScale(kind));
}

namespace {

// Exact, lower-case match. Anything else, including an empty name, becomes Normal.
ZombieKind kindByName(const std::string& n) {
    if (n == "bumper") return ZombieKind::Bumper;
    if (n == "runner") return ZombieKind::Runner;
    if (n == "tenderizer") return ZombieKind::Tenderizer;
    return ZombieKind::Normal;
}

// A torn stump: a ragged red end at (x, y).
void stump(cairo_t* cr, double x, double y, double r) {
    ellipse(cr, x, y, r, r * 0.8);
    flat(cr, palette::kZombieFlesh, 0.8);
    ellipse(cr, x, y, r * 0.4, r * 0.35);
    setColor(cr, hex(0xf2e6d0));
    cairo_fill(cr);
}

// Draws a loose part fitted to a w by h box with its origin at the top left. An unrecognised part
// name draws nothing.
void bodyPart(cairo_t* cr, ZombieKind kind, const std::string& part, double w, double h) {
    KindLook L = lookOf(kind);
    if (part == "arm") {
        // The limb runs along the longer side; a square box counts as lying down. For 30 by 12 it
        // goes from (3, 6) to (26, 6), about 5 thick.
        bool tall = h > w;
        double x0 = tall ? w / 2 : 3, y0 = tall ? 3 : h / 2, x1 = tall ? w / 2 : w - 4, y1 = tall ? h - 4 : h / 2;
        double t = std::min(w, h) * 0.42;
        Rgb sleeve = kind == ZombieKind::Tenderizer ? L.skin : L.shirt;
        limb(cr, x0, y0, (x0 + x1) / 2, (y0 + y1) / 2, t, sleeve, 0.9);
        limb(cr, (x0 + x1) / 2, (y0 + y1) / 2, x1, y1, t * 0.85, L.skin, 0.9);
        ellipse(cr, x1, y1, t * 0.6, t * 0.6);
        flat(cr, L.skin, 0.9);
        // Painted last so that the torn end covers the rounded start of the limb.
        stump(cr, x0, y0, t * 0.55);
    } else if (part == "leg") {
        bool tall = h > w;
        double t = std::min(w, h) * 0.45;
        double x0 = tall ? w / 2 : 3, y0 = tall ? 3 : h / 2 - 1;
        double x1 = tall ? w / 2 : w - 5, y1 = tall ? h - 5 : h / 2 - 1;
        limb(cr, x0, y0, x1, y1, t, L.pants, 0.9);
        // The shoe sticks out sideways on an upright leg and sits past the ankle on a lying one.
        ellipse(cr, tall ? x1 + t * 0.3 : x1 + 1, tall ? y1 + 1 : y1 + t * 0.2, t * 0.75, t * 0.5);
        flat(cr, L.shoe, 0.9);
        stump(cr, x0, y0, t * 0.5);
    } else if (part == "head") {
        // The tighter side decides the radius, with extra height left for the hair and the neck
        // stump: 23 by 26 gives 10.
        double r = std::min(w / 2.3, h / 2.6);
        zombieHead(cr, kind, w / 2, h / 2 - r * 0.1, r, -1, 2);
        stump(cr, w / 2, h / 2 + r * 0.95, r * 0.35);
    } else if (part == "stash") {
        double cx = w / 2, cy = h / 2, rx = w / 2 - 1, ry = h / 2 - 1;
        // Mirror-symmetric around the middle, with both ends drooping. The 1 point inset taken
        // from rx and ry leaves room for the outline. Kind plays no part in this shape.
        cairo_move_to(cr, cx, cy - ry * 0.5);
        cairo_curve_to(cr, cx - rx * 0.5, cy - ry, cx - rx, cy - ry * 0.2, cx - rx, cy + ry * 0.8);
        cairo_curve_to(cr, cx - rx * 0.6, cy + ry * 0.1, cx - rx * 0.3, cy + ry * 0.4, cx, cy + ry * 0.2);
        cairo_curve_to(cr, cx + rx * 0.3, cy + ry * 0.4, cx + rx * 0.6, cy + ry * 0.1, cx + rx, cy + ry * 0.8);
        cairo_curve_to(cr, cx + rx, cy - ry * 0.2, cx + rx * 0.5, cy - ry, cx, cy - ry * 0.5);
        cairo_close_path(cr);
        shaded(cr, hex(0x3a2a20), 1.0, 2);
    }
}

}  // namespace

void addZombiePainters(PainterTable& t) {
    // The "pose" argument does double duty: a name not matched in the chain below is passed to
    // bodyPart() as a part name.
    t["zombie"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        ZombieKind kind = kindByName(argStr(a, "kind"));
        std::string pose = argStr(a, "pose");
        int step = argInt(a, "step", 1);
        // Leaves a margin under the feet so that shoes and outlines fit in the box.
        double feet = h - 2.5;
        if (pose == "walk") drawZombie(cr, kind, ZombiePose::Walk, step, w / 2, feet, 1);
        else if (pose == "chomp") drawZombie(cr, kind, ZombiePose::Chomp, step, w / 2, feet, 1);
        else if (pose == "dazed") drawZombie(cr, kind, ZombiePose::Dazed, step, w / 2, feet, 1);
        else if (pose == "fear") drawZombie(cr, kind, ZombiePose::Fear, step, w / 2, feet, 1);
        else if (pose == "jump") drawZombie(cr, kind, ZombiePose::Jump, step, w / 2, feet - 2, 1);
        else if (pose == "impact") drawZombie(cr, kind, ZombiePose::Impact, step, w / 2, feet, 1);
        else if (pose == "punch") drawZombie(cr, kind, ZombiePose::Punch, step, w - 30, feet, 1);
        else bodyPart(cr, kind, pose, w, h);
    };
    // Here step selects a different piece, not an animation frame. Numbers without a case become
    // chunks of meat.
    t["guts"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        int step = argInt(a, "step", 1);
        const Rgb flesh = palette::kZombieFlesh, bone = hex(0xf1e7cf);
        double cx = w / 2, cy = h / 2;
        switch (step) {
            case 3:
            case 8: {  // a bone
                double y = cy;
                // The far end is 1 lower for step 3 and 2 higher for step 8, so the two bones lie
                // differently. The knobs are drawn afterwards to cover the shaft's ends.
                limb(cr, 5, y, w - 5, y + (step == 8 ? -2 : 1), std::min(h * 0.28, 5.0), bone, 0.9);
                for (double x : {4.0, w - 4.0})
                    for (double dy : {-2.5, 2.5}) {
                        ellipse(cr, x, y + dy, 2.6, 2.6);
                        flat(cr, bone, 0.9);
                    }
                if (step == 8) {
                    ellipse(cr, cx + 3, cy + 3, 5, 3.5);
                    flat(cr, flesh, 0.9);
                }
                break;
            }
            case 2:
            case 4: {  // a loop of gut
                cairo_move_to(cr, cx - w * 0.3, 4);
                cairo_curve_to(cr, w + 2, h * 0.2, -2, h * 0.55, cx + w * 0.2, h * 0.6);
                cairo_curve_to(cr, w - 2, h * 0.7, cx, h, cx - 2, h - 4);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                // The same path is stroked three times, wide to narrow: ink, gut, highlight. The
                // extra 2 leaves a 1 point outline on each side. With a smaller side of 20 the
                // widths are 8.8, 6.8 and 1.6. The preserving strokes keep the path alive for the
                // next pass.
                cairo_set_line_width(cr, std::min(w, h) * 0.34 + 2);
                setColor(cr, kInk);
                cairo_stroke_preserve(cr);
                cairo_set_line_width(cr, std::min(w, h) * 0.34);
                setColor(cr, hex(0xd9738a));
                cairo_stroke_preserve(cr);
                cairo_set_line_width(cr, std::min(w, h) * 0.08);
                setColor(cr, hex(0xf2a5b5));
                cairo_stroke(cr);
                break;
            }
            case 6: {  // an eye
                ellipse(cr, cx, cy + 1, w / 2 - 1.5, h / 2 - 2.5);
                shaded(cr, hex(0xf6f2e6), 1.0, 3);
                ellipse(cr, cx - 1, cy, 4, 4);
                flat(cr, hex(0x6aa84f), 0.8);
                ellipse(cr, cx - 1, cy, 1.8, 1.8);
                setColor(cr, kInk);
                cairo_fill(cr);
                cairo_move_to(cr, cx + 3, h - 3);
                cairo_curve_to(cr, cx + 5, h - 1, cx + 7, h - 2, cx + 6, h - 1);
                stroke(cr, 1.2, palette::kBlood);
                break;
            }
            default: {  // chunks of meat, some with a bone end
                double rx = w / 2 - 2, ry = h / 2 - 2;
                cairo_move_to(cr, cx - rx, cy);
                cairo_curve_to(cr, cx - rx, cy - ry * 1.1, cx + rx * 0.3, cy - ry * 1.2, cx + rx, cy - ry * 0.3);
                cairo_curve_to(cr, cx + rx * 1.1, cy + ry * 0.6, cx + rx * 0.2, cy + ry * 1.1, cx - rx * 0.4,
                               cy + ry * 0.9);
                cairo_curve_to(cr, cx - rx * 0.9, cy + ry * 0.8, cx - rx * 1.05, cy + ry * 0.4, cx - rx, cy);
                cairo_close_path(cr);
                // Step 7 is the green piece and gets a wavy line instead of the bone end.
                shaded(cr, step == 7 ? hex(0x7e9c4c) : flesh, 1.0, 3);
                if (step != 7) {
                    ellipse(cr, cx + rx * 0.35, cy - ry * 0.2, rx * 0.28, ry * 0.28);
                    flat(cr, bone, 0.8);
                } else {
                    cairo_move_to(cr, cx - rx * 0.5, cy);
                    cairo_curve_to(cr, cx - rx * 0.2, cy - ry * 0.5, cx + rx * 0.2, cy + ry * 0.5, cx + rx * 0.5, cy);
                    stroke(cr, 0.9, shade(hex(0x7e9c4c), 0.6));
                }
                break;
            }
        }
    };
    t["zombieIcon"] = [](cairo_t* cr, double w, double h, const nlohmann::json&) {
        // The centre is lowered by 1.5 because the hair rises 1.2 radii above it. In a 30 by 30
        // box the radius is 12 and the hair tips end about 2 points below the top.
        zombieHead(cr, ZombieKind::Normal, w / 2, h / 2 + 1.5, std::min(w, h) / 2 - 3, -1, 0);
    };
    t["creditsFigure"] = [](cairo_t* cr, double w, double h, const nlohmann::json& a) {
        // Each credited person is a friendly zombie of their own size.
        int k = argInt(a, "person", 1);
        ZombieKind kinds[] = {ZombieKind::Normal, ZombieKind::Runner, ZombieKind::Bumper};
        // Kind and walk step both come from the person number: 1 is a Runner at step 2, 2 a Bumper
        // at step 3, 3 a Normal at step 4. The combination repeats after six people.
        ZombieKind kind = kinds[k % 3];
        double nominalH = kind == ZombieKind::Bumper ? 65 : kind == ZombieKind::Runner ? 55 : 45;
        double nominalW = kind == ZombieKind::Bumper ? 44 : kind == ZombieKind::Runner ? 40 : 28;
        // The nominal sizes are the room each kind needs at scale 1; the tighter side sets the
        // scale. A Runner in a box 81 wide and 58 high gets min(1, 2) = 1.
        double s = std::min((h - 3) / nominalH, (w - 1) / nominalW);
        drawZombie(cr, kind, ZombiePose::Walk, 1 + (k % 6), w / 2, h - 1.5, s);
    };
}

}  // namespace artdraw
