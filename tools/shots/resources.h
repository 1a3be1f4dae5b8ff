#pragma once
// Where the picture tool finds the game's baked resources: named on the
// command line, or the build's "assets" folder above the tool's own
// executable (never the working folder).

#include <string>

namespace shots {

/// The folder to use: `given` when not empty, else the nearest "assets"
/// folder above the executable (the tool lives in <build>/tools/shots).
/// Throws std::runtime_error, with a message that says what is missing and
/// how to name it, when there is none or it lacks the game's art or levels.
std::string findResources(const std::string& given);

} // namespace shots
