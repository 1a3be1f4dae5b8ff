/*
 * Draws the intro's picture for a given time, using nothing but that time, so frames can be asked
 * for in any order. The lab scene runs up to the cut and the street scene after it; a vignette,
 * the white flash and the black fades are then laid over either one. Both scenes take their timing
 * from one list of beats, and what looks random comes from a hash of an item's number. Positions
 * follow from formulas over the time since a beat, with no state carried from frame to frame.
 */
#include "tools/movie/storyboard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/art/draw/artDraw.h"
#include "tools/art/draw/style.h"

namespace movie {
namespace {

using artdraw::Face;
using artdraw::ZombieKind;
using artdraw::ZombiePose;

// The picture's size in drawing units; the caller scales them to pixels.
constexpr double kW = 320, kH = 480;
constexpr double kPi = 3.14159265358979323846;

// The story's beats, seconds.
constexpr double kFadeIn = 0.6;
// The beats must stay in rising order: later ones override earlier faces, and differences between
// them are used as divisors.
constexpr double kLookAround = 2.0;
constexpr double kShakeStart = 3.0;
constexpr double kShatter = 3.8;
constexpr double kRunToDoor = 4.3;
constexpr double kStreet = 5.4;       // cut to the street
constexpr double kLanded = 6.1;
constexpr double kZombiesClose = 9.6; // the brain gets cross
constexpr double kTitle = 10.3;
constexpr double kFadeOut = 11.4;

// Where the jar stands, and the lab door the brain flees through.
constexpr double kJarX = 160, kJarY = 250;
constexpr double kDoorX = 292, kDoorY = 150;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// Eases in and out with no speed at either end: 0.25 gives 0.156 and 0.5 gives 0.5. Input is
// clamped, so callers may pass times before the start or after the end.
double smooth(double v) { v = clamp01(v); return v * v * (3 - 2 * v); }
double lerp(double a, double b, double u) { return a + (b - a) * u; }

/// Small deterministic hash noise, so shards and bubbles need no state.
double hash(int i, int salt) {
  // Unsigned arithmetic wraps by definition, so the result is the same everywhere. It lies between
  // 0 and 1 inclusive, and different salts give one item separate numbers for angle, speed, size
  // and so on.
  uint32_t h = uint32_t(i) * 2654435761u ^ uint32_t(salt) * 40503u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return double(h & 0xffff) / 65535.0;
}

void floor(cairo_t* cr, int world, double shiftX) {
  // The remainder keeps the sign of the shift, so the first column starts between -512 and 0 and
  // the left edge stays covered for a drift either way.
  for (double y = -256; y < kH + 256; y += 256)
    for (double x = -256 + std::fmod(shiftX, 256.0); x < kW + 256; x += 256) artdraw::drawFloorTile(cr, world, x, y, 1.0);
}

void vignette(cairo_t* cr, double strength) {
  // Clear up to 120 units from the centre, full strength at 330. The corners lie about 288 out, so
  // they get roughly four fifths of the strength.
  cairo_pattern_t* p = cairo_pattern_create_radial(kW / 2, kH / 2, 120, kW / 2, kH / 2, 330);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, strength);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

/// The specimen jar: glass cylinder of green fluid with a lid, drawn around
/// the brain in two halves (back before the brain, front after).
void jarBack(cairo_t* cr, double x, double y, double t) {
  using namespace artdraw;
  roundedRect(cr, x - 58, y - 70, 116, 140, 18);
  setColor(cr, hex(0x7fe0a0), 0.35);
  cairo_fill(cr);
  // Bubbles rising through the fluid.
  for (int i = 0; i < 9; ++i) {
    double speed = 25 + 25 * hash(i, 1);
    // The remainder wraps each bubble from 66 above the jar's centre back to 62 below it, inside
    // the glass, which reaches 70 each way. The hash term spreads out their starting heights.
    double by = y + 62 - std::fmod(t * speed + 140 * hash(i, 2), 128.0);
    double bx = x - 45 + 90 * hash(i, 3) + 4 * std::sin(t * 3 + i);
    ellipse(cr, bx, by, 2.5 + 2 * hash(i, 4), 2.5 + 2 * hash(i, 4));
    setColor(cr, hex(0xeafff0), 0.7);
    cairo_fill(cr);
  }
}

void jarFront(cairo_t* cr, double x, double y) {
  using namespace artdraw;
  roundedRect(cr, x - 58, y - 70, 116, 140, 18);
  stroke(cr, 3.0, kInk);
  roundedRect(cr, x - 44, y - 60, 10, 110, 5);  // glint
  setColor(cr, hex(0xffffff), 0.35);
  cairo_fill(cr);
  roundedRect(cr, x - 64, y - 86, 128, 20, 6);  // lid
  shaded(cr, hex(0x8a93a0), 2.0);
  roundedRect(cr, x - 66, y + 66, 132, 18, 6);  // base
  shaded(cr, hex(0x5d6672), 2.0);
  // The label with a question mark, as a lab would have it.
  roundedRect(cr, x - 22, y + 30, 44, 24, 4);
  flat(cr, hex(0xf3ead2), 1.5);
  drawText(cr, "?", x, y + 42, 30, 20, TextStyle{hex(0x5a3c2a), kInk, 0, true, false});
}

void shards(cairo_t* cr, double x, double y, double since) {
  using namespace artdraw;
  for (int i = 0; i < 22; ++i) {
    double a = 2 * kPi * hash(i, 7), v = 120 + 180 * hash(i, 8);
    // Each shard flies out in a straight line while the squared term pulls it down ever faster.
    double sx = x + std::cos(a) * v * since * 0.6, sy = y + std::sin(a) * v * since * 0.6 + 120 * since * since;
    double r = 5 + 7 * hash(i, 9), spin = since * (6 * hash(i, 10) - 3);
    cairo_save(cr);
    cairo_translate(cr, sx, sy);
    cairo_rotate(cr, spin + a);
    polygon(cr, {-r, -r * 0.4, r, 0, -r * 0.2, r * 0.7});
    cairo_restore(cr);
    // Cairo does not save the path with the state, so the rotated shape survives the restore.
    // Shards would vanish 1.8 s after the break; the cut comes at 1.6 s, when they are down to a
    // tenth.
    setColor(cr, hex(0xc9f5ff), std::max(0.0, 0.9 - since * 0.5));
    cairo_fill_preserve(cr);
    stroke(cr, 1.0, kInk, std::max(0.0, 0.9 - since * 0.5));
  }
  // The fluid splashing out.
  double s = smooth(since * 3);
  ellipse(cr, x, y + 70, 60 + 50 * s, 14 + 10 * s);
  setColor(cr, hex(0x5fd08a), 0.8 * (1 - clamp01(since - 0.8)));
  cairo_fill(cr);
}

void door(cairo_t* cr, double open) {
  using namespace artdraw;
  roundedRect(cr, kDoorX - 30, kDoorY - 48, 60, 96, 4);
  flat(cr, hex(0x1c2230), 2.5);
  cairo_save(cr);  // the door leaf swings open
  cairo_translate(cr, kDoorX + 30, kDoorY);
  // The origin is on the right edge, so the leaf narrows towards its hinge. It stops at 15 percent
  // of its width, since a scale of 0 would put the cairo context into an error state.
  cairo_scale(cr, 1 - 0.85 * open, 1);
  roundedRect(cr, -60, -48, 60, 96, 4);
  shaded(cr, hex(0x7b8796), 2.5);
  ellipse(cr, -50, 4, 4, 4);
  flat(cr, hex(0xe6c35a), 1.2);
  cairo_restore(cr);
  roundedRect(cr, kDoorX - 26, kDoorY - 74, 52, 20, 3);
  flat(cr, hex(0x2fbf5f), 2);
  drawText(cr, "EXIT", kDoorX, kDoorY - 64, 44, 14);
}

void labScene(cairo_t* cr, double t) {
  floor(cr, 4, 0);
  // Opens from 4.7 s to about 5.03 s, just before the brain arrives at 5.1 s.
  door(cr, smooth((t - kRunToDoor - 0.4) * 3));
  artdraw::drawProp(cr, "chemBarrel", 48, 120, 1.0);
  artdraw::drawProp(cr, "beaker", 60, 380, 1.0);
  artdraw::drawProp(cr, "testTube", 270, 350, 1.0);
  artdraw::drawProp(cr, "beaker", 250, 420, 0.9);
  artdraw::drawProp(cr, "testTube", 36, 300, 0.9);

  // The brain in its jar: bobbing, looking around, then cross, then free.
  double shake = t > kShakeStart && t < kShatter ? 3.0 * std::sin(t * 70) * (t - kShakeStart) / (kShatter - kShakeStart) : 0;
  double bx = kJarX, by = kJarY + 4 * std::sin(t * 2.0);
  Face face = Face::Idle;
  // Blinks for the last 0.15 s of every 1.7 s. The tests below overrule this one and each other,
  // so they must stay in order of time.
  if (std::fmod(t, 1.7) > 1.55) face = Face::Blink;
  if (t > kLookAround) face = Face::LookLeft;
  if (t > kLookAround + 0.5) face = Face::LookRight;
  if (t > kShakeStart) face = Face::Angry;
  // The brain goes between the jar's two halves so that it appears inside the glass.
  if (t < kShatter) {
    jarBack(cr, kJarX + shake, kJarY, t);
    artdraw::drawBrain(cr, bx + shake, by, 1.1, face);
    jarFront(cr, kJarX + shake, kJarY);
    return;
  }
  shards(cr, kJarX, kJarY, t - kShatter);
  // Hop, then bounce in arcs to the door and through it.
  double u = clamp01((t - kRunToDoor) / (kStreet - 0.3 - kRunToDoor));
  double hops = 3;
  // Three hops, each lower than the last: about 37 units at the first peak and 23 at the third.
  double arc = std::fabs(std::sin(u * hops * kPi)) * 40 * (1 - u * 0.5);
  // Swells to 1.25 and back within 0.5 s of the break, so it is at 1 again when the run starts and
  // the size does not jump.
  double pop = t < kRunToDoor ? 1 + 0.25 * std::sin(clamp01((t - kShatter) / 0.5) * kPi) : 1;
  bx = lerp(kJarX, kDoorX, smooth(u));
  by = lerp(kJarY, kDoorY + 10, smooth(u)) - arc;
  // Widest, 1.15, where the brain touches down and narrowest, 0.85, at the top of a hop. The
  // height is scaled by the inverse, which keeps the area. Before the run the factor stays 1.
  double squash = 1 + 0.15 * std::cos(u * hops * 2 * kPi) * (u > 0 ? 1 : 0);
  cairo_save(cr);
  cairo_translate(cr, bx, by);
  cairo_scale(cr, squash, 1 / squash);
  artdraw::drawBrain(cr, 0, 0, 1.1 * pop * (1 - 0.3 * u), t < kRunToDoor ? Face::Happy : Face::Angry);
  cairo_restore(cr);
}

// One zombie's walk in drawing units. The start counts from the beginning of the movie, not of the
// street scene.
struct Walker {
  ZombieKind kind;
  double fromX, fromY, toX, toY;
  double start;  // when it enters
};

// The street's crowd, each shuffling from off screen towards the brain.
const Walker kCrowd[] = {
    {ZombieKind::Normal, -40, 180, 90, 230, 6.0},     {ZombieKind::Runner, 360, 300, 250, 290, 6.6},
    {ZombieKind::Bumper, -50, 420, 80, 360, 7.0},     {ZombieKind::Tenderizer, 370, 440, 230, 370, 7.4},
    {ZombieKind::Normal, 200, -40, 190, 150, 7.8},    {ZombieKind::Normal, 380, 140, 260, 190, 8.2},
    {ZombieKind::Normal, 120, 540, 140, 400, 8.5},    {ZombieKind::Tenderizer, -40, 60, 70, 130, 8.8},
};

void streetScene(cairo_t* cr, double t) {
  double local = t - kStreet;
  floor(cr, 1, -local * 6);
  artdraw::drawProp(cr, "lampPost", 40, 60, 1.0);
  artdraw::drawProp(cr, "trashCan", 285, 90, 1.0);
  artdraw::drawProp(cr, "trafficCone", 30, 300, 1.0);
  artdraw::drawProp(cr, "crate", 290, 230, 1.0);
  artdraw::drawProp(cr, "trafficCone", 260, 455, 0.9);

  // Zombies behind the brain first (higher on the screen), for depth.
  std::vector<const Walker*> order;
  for (const Walker& w : kCrowd) order.push_back(&w);
  // Sorted by where each walk ends, not by the current position, so two zombies never swap layers
  // on the way.
  std::sort(order.begin(), order.end(), [](const Walker* a, const Walker* b) { return a->toY < b->toY; });
  for (const Walker* w : order) {
    if (t < w->start) continue;
    // Each walk takes 3.5 s whatever its length, easing out as the zombie arrives.
    double u = smooth((t - w->start) / 3.5);
    double x = lerp(w->fromX, w->toX, u), y = lerp(w->fromY, w->toY, u);
    bool walking = u < 1.0;
    // Walking runs through steps 1 to 6 at twelve a second: 0.25 s after the start it is step 4.
    // Chomping uses 1 to 3.
    int step = walking ? int((t - w->start) * 12) % 6 + 1 : 1;
    ZombiePose pose = walking ? ZombiePose::Walk : ZombiePose::Chomp;
    if (!walking) step = int(t * 6) % 3 + 1;
    // Comes after the walk or chomp choice to override it; the runner sets off at 6.6 s and is
    // still moving when its fear begins at 9.6 s.
    if (w->kind == ZombieKind::Runner && t > kZombiesClose) pose = ZombiePose::Fear, step = int(t * 4) % 2 + 1;
    // The art faces left (the bumper right); mirror those that walk the other way.
    bool facesLeft = w->kind != ZombieKind::Bumper;
    // A purely vertical walk has no direction of its own, so it is turned towards the middle of
    // the screen.
    bool goesRight = w->toX > w->fromX || (w->toX == w->fromX && x < 160);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Mirrors when art and direction disagree: left-facing art going right, or the bumper going
    // left.
    if (facesLeft == goesRight) cairo_scale(cr, -1, 1);
    artdraw::drawZombie(cr, w->kind, pose, step, 0, 0, 1.0);
    cairo_restore(cr);
  }

  // The brain drops in from the door's side in an arc and lands with a squash.
  double u = clamp01((t - kStreet) / (kLanded - kStreet));
  // The straight path from upper right is lifted by up to 80 units; halfway the brain is at 247.5,
  // 115.
  double bx = lerp(330, 165, u), by = lerp(120, 270, u) - std::sin(u * kPi) * 80;
  double land = clamp01((t - kLanded) / 0.35);
  // Peaks early and dies away, back to 1 after 0.35 s; halfway through it is 1.15.
  double squash = t > kLanded ? 1 + 0.3 * std::sin(land * kPi) * (1 - land) : 1;
  Face face = Face::Happy;
  if (t > kLanded + 0.8) face = Face::LookLeft;
  if (t > kLanded + 1.6) face = Face::LookRight;
  if (t > kLanded + 2.4) face = Face::Hurt;
  if (t > kZombiesClose) face = Face::Angry;
  if (t > kTitle) face = Face::Victory;
  cairo_save(cr);
  cairo_translate(cr, bx, by);
  cairo_scale(cr, squash, 1 / squash);
  artdraw::drawBrain(cr, 0, 0, 1.15, face);
  cairo_restore(cr);

  if (t > kTitle) {
    double drop = smooth((t - kTitle) / 0.5);
    // Begins 0.05 s before the drop ends, so the swell runs on from the landing; it peaks at 1.15
    // and is over 0.75 s after the title's beat.
    double bounce = 1 + 0.15 * std::sin(clamp01((t - kTitle - 0.45) / 0.3) * kPi);
    cairo_save(cr);
    cairo_translate(cr, kW / 2, lerp(-60, 92, drop));
    cairo_scale(cr, bounce, bounce);
    artdraw::drawText(cr, "CRANIDOO", 0, 0, 280, 64,
                      artdraw::TextStyle{artdraw::hex(0xf2a8c0), artdraw::kInk, 4.0, true, false});
    cairo_restore(cr);
  }
}

}  // namespace

void drawFrame(cairo_t* cr, double t) {
  // Clip and state are undone at the end, so the caller's context comes back as it was, scale
  // included.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, kW, kH);
  cairo_clip(cr);
  if (t < kStreet) {
    labScene(cr, t);
    vignette(cr, 0.55);
  } else {
    streetScene(cr, t);
    vignette(cr, 0.4);
  }
  // Fades: in from black, a white flash at the cut, out to black.
  double black = std::max(1 - t / kFadeIn, clamp01((t - kFadeOut) / (kMovieSeconds - kFadeOut - 0.1)));
  // Full white exactly at the cut and half at 0.125 s either side, which hides the jump between
  // scenes.
  double flash = std::max(0.0, 1 - std::fabs(t - kStreet) / 0.25);
  if (flash > 0) {
    cairo_set_source_rgba(cr, 1, 1, 1, flash);
    cairo_paint(cr);
  }
  // Painted last so that it covers everything. The fade out is complete 0.1 s before the movie
  // ends, which leaves the closing frames wholly black.
  if (black > 0) {
    cairo_set_source_rgba(cr, 0, 0, 0, clamp01(black));
    cairo_paint(cr);
  }
  cairo_restore(cr);
}

}  // namespace movie
