#pragma once
// Lays a sheet's pictures out in rows, each scaled down with its label under
// it, and writes the whole as one PNG.

#include <string>

#include "tools/shots/shotList.h"

namespace shots {

/// Throws std::runtime_error when the sheet cannot be written.
void writeSheet(const Sheet& sheet, const std::string& pngPath, int columns);

} // namespace shots
