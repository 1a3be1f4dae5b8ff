/*
 * Turns rectangles, circles and polylines into untextured, coloured triangles for the renderer.
 * Rectangles and circles build a closed outline in local coordinates, fill it, then lay the stroke
 * over it, so the stroke covers the edge of the fill. Polylines skip the outline and send one quad
 * per segment. Stroke offsets are added before the transform is applied, so stroke widths scale
 * with the shape.
 */
#include "engine/display/shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/renderer.h"

namespace eng {
namespace {

Uint8 toByte(float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.f + 0.5f); }
SDL_Color toSdl(const Color& c) { return SDL_Color{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

SDL_Vertex vertex(const Affine& m, double x, double y, SDL_Color c) {
    double px, py;
    m.apply(x, y, px, py);
    return SDL_Vertex{SDL_FPoint{static_cast<float>(px), static_cast<float>(py)}, c, SDL_FPoint{0, 0}};
}

// Segments for a curve of `radius` content points drawn at the transform's
// scale: enough to look round, few enough to stay cheap.
int segmentsFor(const Affine& m, double radius, int minimum) {
    // The root of the determinant's size is an average scale that rotation and mirroring leave
    // alone; a stretch of 4 by 1 counts as 2. Radius 50 at scale 2 gives 50 segments.
    const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    return std::clamp(static_cast<int>(radius * scale * 0.5), minimum, 96);
}

// Closed outline around the local box, for rounded rectangles (radius 0
// gives the four corners) and circles.
std::vector<Point> roundedOutline(const Rect& b, double radius, int segsPerCorner) {
    // Limits the radius to half the shorter side so that corners cannot overlap: radius 30 in a
    // 100 by 20 box becomes 10.
    radius = std::min({radius, b.width() / 2, b.height() / 2});
    if (radius <= 0) return {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
    std::vector<Point> pts;
    const double cx[4] = {b.xMax - radius, b.xMax - radius, b.xMin + radius, b.xMin + radius};
    const double cy[4] = {b.yMin + radius, b.yMax - radius, b.yMax - radius, b.yMin + radius};
    // The corners go top right, bottom right, bottom left, top left, with y pointing down. Each
    // arc starts at the angle where the one before it ended, so the points run round the box in
    // one direction and the straight sides are simply the gaps between arcs.
    const double start[4] = {-M_PI / 2, 0, M_PI / 2, M_PI};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= segsPerCorner; ++i) {
            const double a = start[c] + (M_PI / 2) * i / segsPerCorner;
            pts.push_back({cx[c] + radius * std::cos(a), cy[c] + radius * std::sin(a)});
        }
    return pts;
}

// Fills a convex outline as a fan from the box centre, colouring each
// vertex by its place in the box (for gradients).
void fillConvex(Renderer& r, const DisplayObject& o, const Affine& m, const std::vector<Point>& pts, const Rect& b,
                const std::function<Color(double, double)>& colorAt) {
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    // A box without width or height divides by 1 instead of 0 when points become gradient
    // fractions.
    const double w = b.width() > 0 ? b.width() : 1, h = b.height() > 0 ? b.height() : 1;
    const double mx = (b.xMin + b.xMax) / 2, my = (b.yMin + b.yMax) / 2;
    // Only a square-cornered rectangle arrives with four points: a rounded one has at least
    // sixteen and a circle at least twelve.
    if (pts.size() == 4) {
        // A plain rectangle of one colour goes as one quad, which a software
        // renderer fills with its own rasteriser.
        SDL_Vertex corners[4];
        bool oneColour = true;
        for (int i = 0; i < 4; ++i) {
            const Point& p = pts[static_cast<size_t>(i)];
            corners[i] = vertex(m, p.x, p.y, toSdl(colorAt((p.x - b.xMin) / w, (p.y - b.yMin) / h)));
            const SDL_Color& c = corners[i].color;
            const SDL_Color& c0 = corners[0].color;
            // Compares the colours after rounding to bytes, so a gradient too faint to differ in
            // any corner also takes the quad path.
            oneColour = oneColour && c.r == c0.r && c.g == c0.g && c.b == c0.b && c.a == c0.a;
        }
        if (oneColour) {
            static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
            r.drawTriangles(nullptr, o.blendMode(), corners, 4, kQuad, 6);
            return;
        }
    }
    // Vertex 0 is the centre with the colour of the middle of the box, so a gradient blends
    // outwards from there instead of across a single diagonal. The outline points follow from
    // index 1.
    v.push_back(vertex(m, mx, my, toSdl(colorAt(0.5, 0.5))));
    for (const auto& p : pts) v.push_back(vertex(m, p.x, p.y, toSdl(colorAt((p.x - b.xMin) / w, (p.y - b.yMin) / h))));
    const int n = static_cast<int>(pts.size());
    for (int i = 0; i < n; ++i) {
        idx.push_back(0);
        idx.push_back(1 + i);
        // The modulo closes the fan: with four points the last triangle is 0, 4, 1.
        idx.push_back(1 + (i + 1) % n);
    }
    r.drawTriangles(nullptr, o.blendMode(), v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// Strokes a closed convex outline, centred on it, with mitred corners.
void strokeClosed(Renderer& r, BlendMode blend, const Affine& m, const std::vector<Point>& pts, double width,
                  SDL_Color c) {
    const int n = static_cast<int>(pts.size());
    if (n < 2 || width <= 0) return;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    const double hw = width / 2;
    for (int i = 0; i < n; ++i) {
        const Point& p0 = pts[(i + n - 1) % n];
        const Point& p1 = pts[i];
        const Point& p2 = pts[(i + 1) % n];
        auto normal = [](const Point& a, const Point& b) {
            const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
            return len > 1e-9 ? Point{dy / len, -dx / len} : Point{0, 0};
        };
        const Point n1 = normal(p0, p1), n2 = normal(p1, p2);
        Point nm{n1.x + n2.x, n1.y + n2.y};
        const double len = std::hypot(nm.x, nm.y);
        if (len < 1e-9) nm = n2; else { nm.x /= len; nm.y /= len; }
        // The corner offset runs along the mean of both edge normals and must grow by 1/cos of
        // half the turn to keep the stroke's width. At a right angle that is 1 / 0.707, so a
        // stroke of width 2 reaches 1.41 out. The floor of 0.25 stops sharp corners at four times
        // the half width.
        const double cosHalf = std::max(0.25, nm.x * n2.x + nm.y * n2.y);
        const double d = hw / cosHalf;
        v.push_back(vertex(m, p1.x + nm.x * d, p1.y + nm.y * d, c));
        v.push_back(vertex(m, p1.x - nm.x * d, p1.y - nm.y * d, c));
    }
    for (int i = 0; i < n; ++i) {
        // Each point owns two vertices, 2i on one side of the outline and 2i + 1 on the other. The
        // last quad wraps back to vertices 0 and 1.
        const int a = 2 * i, b = 2 * ((i + 1) % n);
        idx.insert(idx.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
    r.drawTriangles(nullptr, blend, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

} // namespace

RectShape::RectShape(double w, double h, double cornerRadius) : radius_(std::max(0.0, cornerRadius)) {
    width_ = w;
    height_ = h;
}

void RectShape::draw(Renderer& r, const Affine& world, float alpha) const {
    const Affine m = world * localTransform();
    const float a = alpha * static_cast<float>(this->alpha());
    const Rect b = localBounds();
    // Radius 20 at scale 1 gives 10 / 2 + 2 = 7 segments per corner, and the least is 3. With
    // radius 0 the count is not used.
    const auto pts = roundedOutline(b, radius_, segmentsFor(m, radius_, 2) / 2 + 2);
    // A gradient is drawn even when the plain fill colour has alpha 0.
    if (fill_.a > 0 || gradient_)
        fillConvex(r, *this, m, pts, b, [&](double u, double v) { return cornerColor(u, v, a); });
    if (strokeWidth_ > 0) {
        // cornerColor is handed the combined alpha, but the stroke colour has to be multiplied by
        // it here, on a copy because draw is const.
        Color s = stroke_;
        s.a *= a;
        strokeClosed(r, blend_, m, pts, strokeWidth_, toSdl(s));
    }
}

CircleShape::CircleShape(double radius) { width_ = height_ = 2 * std::max(0.0, radius); }

// Tests the distance from the centre of the box, so its corners do not count as hits: with radius
// 10, a point 8 right and 8 down gives 128 > 100 and misses. A point exactly on the edge hits.
bool CircleShape::hitLocal(double lx, double ly) const {
    const Rect b = localBounds();
    const double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2, r = width_ / 2;
    return (lx - cx) * (lx - cx) + (ly - cy) * (ly - cy) <= r * r;
}

void CircleShape::draw(Renderer& r, const Affine& world, float alpha) const {
    const Affine m = world * localTransform();
    const float a = alpha * static_cast<float>(this->alpha());
    const Rect b = localBounds();
    const double rad = width_ / 2, cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    const int segs = segmentsFor(m, rad, 12);
    std::vector<Point> pts;
    // Stops before segs because a full turn would repeat the first point; the fill and the stroke
    // both close the outline themselves.
    for (int i = 0; i < segs; ++i) {
        const double t = 2 * M_PI * i / segs;
        pts.push_back({cx + rad * std::cos(t), cy + rad * std::sin(t)});
    }
    if (fill_.a > 0 || gradient_)
        fillConvex(r, *this, m, pts, b, [&](double u, double v) { return cornerColor(u, v, a); });
    if (strokeWidth_ > 0) {
        Color s = stroke_;
        s.a *= a;
        strokeClosed(r, blend_, m, pts, strokeWidth_, toSdl(s));
    }
}

LineShape::LineShape(double dx, double dy) {
    points_ = {{0, 0}, {dx, dy}};
    strokeWidth_ = 1;
    // The points must be stored before this call, since the box is computed from them.
    const Rect b = localBounds();
    width_ = b.width();
    height_ = b.height();
}

void LineShape::append(double dx, double dy) {
    points_.push_back({dx, dy});
    // The stored size has to follow each new point, as it is a copy of what localBounds computes.
    const Rect b = localBounds();
    width_ = b.width();
    height_ = b.height();
}

Rect LineShape::localBounds() const {
    // Starts inside out so that the first point sets all four sides. There is always a point to do
    // so: the constructor stores two and append only adds. A line to (-30, 0) gives xMin -30 and
    // xMax 0; the stroke's width is not included.
    Rect b{1e300, 1e300, -1e300, -1e300};
    for (const auto& p : points_) {
        b.xMin = std::min(b.xMin, p.x); b.yMin = std::min(b.yMin, p.y);
        b.xMax = std::max(b.xMax, p.x); b.yMax = std::max(b.yMax, p.y);
    }
    return b;
}

void LineShape::draw(Renderer& r, const Affine& world, float alpha) const {
    const Affine m = world * localTransform();
    Color s = stroke_;
    s.a *= alpha * static_cast<float>(this->alpha());
    const SDL_Color c = toSdl(s);
    const double hw = strokeWidth_ / 2;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        const Point a = points_[i], b = points_[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        // A segment without length has no direction, and dividing by its length would fail.
        if (len < 1e-9) continue;
        // The segment's direction turned by a quarter and scaled to half the width: from (0, 0) to
        // (30, 40) with width 2 it is (-0.8, 0.6).
        const double nx = -dy / len * hw, ny = dx / len * hw;
        const int base = static_cast<int>(v.size());
        v.push_back(vertex(m, a.x + nx, a.y + ny, c));
        v.push_back(vertex(m, b.x + nx, b.y + ny, c));
        v.push_back(vertex(m, b.x - nx, b.y - ny, c));
        v.push_back(vertex(m, a.x - nx, a.y - ny, c));
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (!idx.empty())
        r.drawTriangles(nullptr, blend_, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

} // namespace eng
