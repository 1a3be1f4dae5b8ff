#pragma once
// Small geometric, formatting and ordering helpers shared by the whole game.
//
// Angles are degrees, measured from +x toward +y (down the screen), so a
// positive angle turns clockwise. Several helpers keep deliberately rough
// constants (pi as 3.14159265358, 0.0175, 57.2958); callers rely on them.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/display/displayObject.h"

namespace game::calc {

/// A point or vector of two numbers.
struct Vec2 {
    double x = 0;
    double y = 0;
};

/// Aim of a drag: a = atan2(y2 - y1, x2 - x1) in degrees; gives
/// a - previousAngle - 180 (previousAngle counts as 1 when unset) and then
/// stores a in previousAngle. Callers reset previousAngle to 1 around each
/// call, so in play the result is a - 181.
double getRotation(std::optional<double>& previousAngle, double x1, double y1, double x2, double y2);

/// Rotation that turns an image drawn pointing up so it points from a to b:
/// 90 for b straight right, -90 straight left, 0 straight above, 180 below.
/// Two equal points give 0.
double angleBetween(Vec2 a, Vec2 b);

double getDistance(double x1, double y1, double x2, double y2);

/// min(hi, max(lo, v)): when lo is above hi, hi wins.
double clamp(double v, double lo, double hi);

double inverse(double v);

/// The vector from (x1, y1) to (x2, y2) scaled so that its larger component
/// has size m (so its length is between m and m * sqrt 2). A zero component
/// does not limit the scale; two equal points, or m of 0, give (0, 0).
Vec2 getPushVector(double x1, double y1, double x2, double y2, double m);

/// d * 0.0175 and r * 57.2958 (the sweat drops' rough factors).
double degToRad(double d);
double radToDeg(double r);

/// Thousands separators in the whole part: "1234567" -> "1,234,567",
/// "-1234" -> "-1,234", "1234.5678" -> "1,234.5678". A number is first
/// written with at most 14 significant digits and no trailing zeros.
std::string addCommas(double n);
std::string addCommas(const std::string& text);

/// v raised to the next multiple of step (floored remainder); v when step is
/// 0 or v is a multiple: roundUp(37, 4) = 40, roundUp(-5, 4) = -4.
double roundUp(double v, double step);

/// Rounds half up: roundTo(2.25, 1) = 2.3, roundTo(-2.5, 0) = -2.
double roundTo(double v, int places);

/// Lab order: by `priceValue` rising, every entry of price 0 after the others.
template <class T>
bool sortPrice(const T& a, const T& b) {
    if (a.priceValue == 0) return false;
    if (b.priceValue == 0) return true;
    return a.priceValue < b.priceValue;
}

/// Draw order by y rising (lower on screen drawn over), and the reverse.
bool sortDepth(const eng::ObjectPtr& a, const eng::ObjectPtr& b);
bool sortDepthReverse(const eng::ObjectPtr& a, const eng::ObjectPtr& b);

/// Number of keys (or elements) of a record; prints "tableSize: " and it.
size_t tableSize(const nlohmann::json& t);

/// Whether the object's position lies strictly inside the half-screen box
/// around the camera position.
bool isOnScreen(const eng::DisplayObject& obj);

} // namespace game::calc
