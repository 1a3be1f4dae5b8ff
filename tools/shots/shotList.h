#pragma once
// What the picture tool shows: every scene and overlay of the game, and every
// level record in the resources at its first frame and after ten seconds of
// play, grouped into sheets.

#include <string>
#include <vector>

namespace shots {

struct Shot {
    std::string label;
    std::string file;   ///< the full-size picture, written under the sheet's folder
    std::string error;  ///< why there is no picture (empty when there is one)
    /// The part of the picture the sheet shows, in pixels; all of it when empty.
    int cropX = 0, cropY = 0, cropW = 0, cropH = 0;
};

struct Sheet {
    std::string name;   ///< file name without ".png"
    std::string title;
    std::vector<Shot> shots;
};

/// Renders every picture into `outDir/<sheet name>/`. `only`, when not empty,
/// keeps the sheets whose name contains it. A picture that cannot be made is
/// kept as a shot with its error; the others go on.
std::vector<Sheet> makeShots(const std::string& resourceDir, const std::string& outDir, const std::string& only);

} // namespace shots
