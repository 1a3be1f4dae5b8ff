#pragma once
// Easing curves by name.

#include <functional>
#include <string>

namespace eng::easing {

/// f(t) for t in [0, 1], with f(0) = 0 and f(1) = 1 (Back and Elastic
/// overshoot between).
using Fn = double (*)(double);

/// "linear", and "in", "out", "inOut" followed by Quad, Cubic, Quart, Quint,
/// Sine, Expo, Circ, Back, Elastic or Bounce ("inOutQuad", "outBounce").
/// An unknown name logs one line and gives linear.
Fn byName(const std::string& name);
/// Whether the name is known (no logging).
bool known(const std::string& name);

double linear(double t);

} // namespace eng::easing
