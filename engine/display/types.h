#pragma once
// Small value types of the display list.

#include <cmath>

namespace eng {

/// A colour with channels 0..1 (the game converts from its 0..255 values).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static Color gray(float level, float alpha = 1) { return {level, level, level, alpha}; }
    /// From 0..255 channels.
    static Color bytes(int r, int g, int b, int a = 255) {
        return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f, static_cast<float>(b) / 255.f,
                static_cast<float>(a) / 255.f};
    }
};

/// Axis-aligned rectangle by its edges, in content points unless noted.
struct Rect {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double width() const { return xMax - xMin; }
    double height() const { return yMax - yMin; }
    bool contains(double x, double y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
    bool empty() const { return xMax <= xMin || yMax <= yMin; }
};

/// How an object's pixels combine with what is beneath.
enum class BlendMode { Normal, Add, Screen };

/// Where a two-colour gradient runs from its first colour to its second.
enum class GradientDirection { Down, Up, Right, Left };

/// 2D affine transform: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    /// Translate, then rotate clockwise (degrees; y points down), then scale.
    static Affine make(double x, double y, double rotationDeg, double sx, double sy) {
        const double r = rotationDeg * M_PI / 180.0;
        const double cs = std::cos(r), sn = std::sin(r);
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }
    Affine operator*(const Affine& o) const {  // this after o
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    void apply(double x, double y, double& ox, double& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
    /// False when the transform is degenerate (a scale of 0).
    bool invert(Affine& out) const {
        const double det = a * d - b * c;
        if (std::fabs(det) < 1e-12) return false;
        const double id = 1.0 / det;
        out = {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
        return true;
    }
};

} // namespace eng
