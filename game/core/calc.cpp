/*
 * Small numeric, text and ordering helpers with no changing state of their own. getRotation is the
 * exception in spirit, since it leaves its angle in the caller's optional for the next call. The
 * number form of addCommas goes through formatNumber and then shares the text form's loop.
 */
#include "game/core/calc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>

#include "engine/core/console.h"
#include "game/core/globals.h"

namespace game::calc {

namespace {
constexpr double kRoughPi = 3.14159265358;
}

double getRotation(std::optional<double>& previousAngle, double x1, double y1, double x2, double y2) {
    const double a = std::atan2(y2 - y1, x2 - x1) * 180.0 / kRoughPi;
    // The old angle must be read before it is overwritten. From (0, 0) to (0, 10) with nothing
    // stored, a is about 90 and the result about 90 - 1 - 180 = -91.
    const double p = previousAngle.value_or(1.0);
    previousAngle = a;
    return a - p - 180.0;
}

double angleBetween(Vec2 a, Vec2 b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // The arc tangent of dy / dx has no answer straight above or below; the
    // limits of the formula from either side are 0 (above) and 180 (below).
    if (dx == 0) return dy > 0 ? 180.0 : 0.0;
    // The arc tangent only covers -90 to 90, so the side b lies on picks the shift. From (0, 0), b
    // at (10, 10) gives 45 + 90 = 135, and b at (-10, 10) gives -45 - 90 = -135.
    const double t = std::atan(dy / dx) * 180.0 / M_PI;
    return a.x < b.x ? t + 90.0 : t - 90.0;
}

double getDistance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double clamp(double v, double lo, double hi) { return std::min(hi, std::max(lo, v)); }

// Zero gives an infinity under IEEE arithmetic, not an error.
double inverse(double v) { return 1.0 / v; }

Vec2 getPushVector(double x1, double y1, double x2, double y2, double m) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // Equal points have no direction: push nowhere rather than divide by 0.
    if (dx == 0 && dy == 0) return {0, 0};
    // Infinity stands for "no limit yet"; the check above ensures that at least one component
    // replaces it. For (3, 4) and m = 10 the limits are 3.33 and 2.5, so s = 2.5 and the result is
    // (7.5, 10).
    double s = std::numeric_limits<double>::infinity();
    if (dx != 0) s = std::min(s, m / std::abs(dx));
    if (dy != 0) s = std::min(s, m / std::abs(dy));
    return {dx * s, dy * s};
}

double degToRad(double d) { return d * 0.0175; }
double radToDeg(double r) { return r * 57.2958; }

// From 1e15 up formatNumber switches to an exponent, and "1e+15" has too few leading digits to
// gain a comma.
std::string addCommas(double n) { return addCommas(formatNumber(n)); }

std::string addCommas(const std::string& text) {
    static const std::regex leadingDigits("^(-?[0-9]+)([0-9]{3})");
    std::string s = text;
    // Each pass adds one comma, before the last three digits of the leading run: "1234567",
    // "1234,567", "1,234,567". The loop ends when the run is too short to match and the text stays
    // the same.
    for (;;) {
        std::string next = std::regex_replace(s, leadingDigits, "$1,$2", std::regex_constants::format_first_only);
        if (next == s) return s;
        s = std::move(next);
    }
}

double roundUp(double v, double step) {
    if (step == 0) return v;
    // Flooring keeps the remainder from going negative for a positive step: for -5 and 4 it is -5
    // + 8 = 3, so the result is -5 + 4 - 3 = -4.
    const double r = v - std::floor(v / step) * step;
    if (r == 0) return v;
    return v + step - r;
}

double roundTo(double v, int places) {
    // Negative places round to tens and up: 26 with -1 becomes floor(2.6 + 0.5) = 3, then 30.
    const double f = std::pow(10.0, places);
    return std::floor(v * f + 0.5) / f;
}

// The comparison must stay strict: std::sort needs equal depths to compare false both ways.
bool sortDepth(const eng::ObjectPtr& a, const eng::ObjectPtr& b) { return a->y() < b->y(); }
bool sortDepthReverse(const eng::ObjectPtr& a, const eng::ObjectPtr& b) { return a->y() > b->y(); }

size_t tableSize(const nlohmann::json& t) {
    // The type test matters because json's size() answers 1 for a plain number or string.
    const size_t n = (t.is_object() || t.is_array()) ? t.size() : 0;
    eng::print("tableSize: " + std::to_string(n));
    return n;
}

bool isOnScreen(const eng::DisplayObject& obj) {
    return camera.x - halfW < obj.x() && obj.x() < camera.x + halfW && camera.y - halfH < obj.y() &&
           obj.y() < camera.y + halfH;
}

} // namespace game::calc
