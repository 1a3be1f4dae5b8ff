#pragma once
// Where the picture tool finds the game's baked resources: named on the
// command line, or the build's "assets" folder beside the tool's own
// executable (never the working folder).

#include <string>

namespace shots {

/// The folder to use: `given` when not empty, else `<tool>/../../assets`
/// (the tool lives in <build>/tools/shots). Throws std::runtime_error, with a
/// message that says what is missing and how to name it, when the folder
/// lacks the game's art or level records.
std::string findResources(const std::string& given);

/// The folder of the running executable.
std::string executableDir();

} // namespace shots
