#pragma once
// Vector shapes: rectangles (optionally rounded), circles and lines.

#include <vector>

#include "engine/display/displayObject.h"

namespace eng {

/// A filled rectangle with an optional outline (stroke inside the edge's
/// centre line, as wide as strokeWidth) and optional rounded corners.
class RectShape : public DisplayObject {
public:
    RectShape(double w, double h, double cornerRadius = 0);
    double cornerRadius() const { return radius_; }
    void setCornerRadius(double r) { radius_ = r < 0 ? 0 : r; }
    void draw(Renderer& r, const Affine& world, float alpha) const override;

private:
    double radius_;
};

/// A filled circle with an optional outline; its box is the diameter.
class CircleShape : public DisplayObject {
public:
    explicit CircleShape(double radius);
    double radius() const { return width_ / 2; }
    void setRadius(double r) { width_ = height_ = 2 * r; }
    bool hitLocal(double lx, double ly) const override;
    void draw(Renderer& r, const Affine& world, float alpha) const override;
};

/// A polyline drawn with the stroke colour and width (default white, 1).
/// Its position is its first point; further points are relative to it.
class LineShape : public DisplayObject {
public:
    LineShape(double dx, double dy);
    /// Adds a point, relative to the first.
    void append(double dx, double dy);
    Rect localBounds() const override;
    void draw(Renderer& r, const Affine& world, float alpha) const override;

private:
    std::vector<Point> points_;
};

using RectPtr = std::shared_ptr<RectShape>;
using CirclePtr = std::shared_ptr<CircleShape>;
using LinePtr = std::shared_ptr<LineShape>;

} // namespace eng
