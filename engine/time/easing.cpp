/*
 * Maps curve names to plain function pointers, so a caller looks a name up once and then calls the
 * curve directly on each frame. The curves are stateless and expect t within 0 to 1; they do not
 * clamp it themselves. The "in" forms start slowly, the "out" forms mirror them, and the "inOut"
 * forms join a half-size copy of each at t = 0.5. Guards at the ends return exact values where the
 * formula would miss 0 or 1.
 */
#include "engine/time/easing.h"

#include <cmath>
#include <map>

#include "engine/core/console.h"

namespace eng::easing {
namespace {

// Depth of the overshoot: with this value inBack dips to about -0.1 near t = 0.42 before rising to
// 1.
constexpr double kBack = 1.70158;
// Each half of inOutBack is drawn at half height, so a larger factor is needed to keep the dip
// near -0.1.
constexpr double kBackInOut = kBack * 1.525;
// Angle per unit of 10t, giving one swing every 3 units, or 0.3 of the whole time.
constexpr double kElastic = 2 * M_PI / 3;
// Used with 20t, so one swing takes 4.5 / 20 = 0.225 of the time.
constexpr double kElasticInOut = 2 * M_PI / 4.5;

double inQuad(double t) { return t * t; }
double outQuad(double t) { return 1 - (1 - t) * (1 - t); }
double inOutQuad(double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }
double inCubic(double t) { return t * t * t; }
double outCubic(double t) { return 1 - std::pow(1 - t, 3); }
double inOutCubic(double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }
double inQuart(double t) { return t * t * t * t; }
double outQuart(double t) { return 1 - std::pow(1 - t, 4); }
// The factor is 2 to the power n - 1, so that the first half ends at 0.5: here 8 * 0.5^4 = 0.5.
// The quintic needs 16 for the same reason.
double inOutQuart(double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2; }
double inQuint(double t) { return std::pow(t, 5); }
double outQuint(double t) { return 1 - std::pow(1 - t, 5); }
double inOutQuint(double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2; }
// In floating point cos(M_PI / 2) is about 6e-17, not 0, which would leave the end a hair below 1.
double inSine(double t) { return t >= 1 ? 1 : 1 - std::cos(t * M_PI / 2); }
double outSine(double t) { return std::sin(t * M_PI / 2); }
double inOutSine(double t) { return -(std::cos(M_PI * t) - 1) / 2; }
// Without the guard the curve would start at 2^-10, about 0.001, and the property would jump.
double inExpo(double t) { return t <= 0 ? 0 : std::pow(2, 10 * t - 10); }
double outExpo(double t) { return t >= 1 ? 1 : 1 - std::pow(2, -10 * t); }
double inOutExpo(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
}
// Beyond t = 1 the root's argument turns negative and the result is NaN, so callers must keep t in
// range.
double inCirc(double t) { return 1 - std::sqrt(1 - t * t); }
double outCirc(double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }
double inOutCirc(double t) {
    return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
}
double inBack(double t) { return (kBack + 1) * t * t * t - kBack * t * t; }
double outBack(double t) { return 1 + (kBack + 1) * std::pow(t - 1, 3) + kBack * std::pow(t - 1, 2); }
double inOutBack(double t) {
    return t < 0.5 ? (std::pow(2 * t, 2) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                   : (std::pow(2 * t - 2, 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
}
double inElastic(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * kElastic);
}
double outElastic(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // The 0.75 shift makes the sine -1 at t = 0, so the curve leaves from 0; at t = 1 the formula
    // alone would give about 1.0005.
    return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * kElastic) + 1;
}
double inOutElastic(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * kElasticInOut)) / 2
                   : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * kElasticInOut)) / 2 + 1;
}
// Four parabolas that meet at 1, where the ball hits the floor. Since n is d squared, the first
// reaches 1 at t = 1/d. The second is centred on 1.5/d and at 0.5/d to either side gives 0.25 +
// 0.75 = 1; the later ones follow the same pattern with smaller hops.
double outBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5 / d; return n * t * t + 0.75; }
    if (t < 2.5 / d) { t -= 2.25 / d; return n * t * t + 0.9375; }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}
double inBounce(double t) { return 1 - outBounce(1 - t); }
double inOutBounce(double t) { return t < 0.5 ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2; }

const std::map<std::string, Fn>& table() {
    // Built on the first lookup, so it is ready even when called from another file's static
    // initializer.
    static const std::map<std::string, Fn> t = {
        {"linear", linear},
        {"inQuad", inQuad}, {"outQuad", outQuad}, {"inOutQuad", inOutQuad},
        {"inCubic", inCubic}, {"outCubic", outCubic}, {"inOutCubic", inOutCubic},
        {"inQuart", inQuart}, {"outQuart", outQuart}, {"inOutQuart", inOutQuart},
        {"inQuint", inQuint}, {"outQuint", outQuint}, {"inOutQuint", inOutQuint},
        {"inSine", inSine}, {"outSine", outSine}, {"inOutSine", inOutSine},
        {"inExpo", inExpo}, {"outExpo", outExpo}, {"inOutExpo", inOutExpo},
        {"inCirc", inCirc}, {"outCirc", outCirc}, {"inOutCirc", inOutCirc},
        {"inBack", inBack}, {"outBack", outBack}, {"inOutBack", inOutBack},
        {"inElastic", inElastic}, {"outElastic", outElastic}, {"inOutElastic", inOutElastic},
        {"inBounce", inBounce}, {"outBounce", outBounce}, {"inOutBounce", inOutBounce},
    };
    return t;
}

} // namespace

double linear(double t) { return t; }

Fn byName(const std::string& name) {
    // An empty name means linear without a log line, although known("") is false.
    if (name.empty()) return linear;
    auto it = table().find(name);
    if (it != table().end()) return it->second;
    print("unknown easing \"" + name + "\", using linear");
    return linear;
}

bool known(const std::string& name) { return table().count(name) > 0; }

} // namespace eng::easing
