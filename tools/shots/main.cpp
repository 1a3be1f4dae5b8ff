// shots: pictures of every screen of the game, for people and for tests.
//   shots OUTDIR [--assets DIR] [--only TEXT]
// Renders headless and deterministically, at 640 by 960 pixels, every scene
// and overlay and every level record in the resources (at its first frame and
// after ten seconds of play), and writes labelled contact sheets
// OUTDIR/<sheet>.png with each full-size picture under OUTDIR/<sheet>/.
// The resources are the build's "assets" beside this executable unless
// --assets names them; --only keeps the sheets whose name holds TEXT
// ("scenes", "hats", "lab-lists", "levels-world2", "levels-credits").

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/shots/resources.h"
#include "tools/shots/sheets.h"
#include "tools/shots/shotList.h"

namespace {

int usage() {
    std::cerr << "usage: shots OUTDIR [--assets DIR] [--only TEXT]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, assets, only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--assets" || a == "--only") && i + 1 < argc) {
            (a == "--assets" ? assets : only) = argv[++i];
        } else if (!a.empty() && a[0] != '-' && out.empty()) {
            out = a;
        } else {
            return usage();
        }
    }
    if (out.empty()) return usage();
    try {
        const std::string res = shots::findResources(assets);
        const std::vector<shots::Sheet> sheets = shots::makeShots(res, out, only);
        if (sheets.empty()) {
            std::cerr << "shots: no sheet is named like \"" << only << "\"\n";
            return 1;
        }
        int missing = 0;
        for (const shots::Sheet& sheet : sheets) {
            const std::string png = (std::filesystem::path(out) / (sheet.name + ".png")).string();
            shots::writeSheet(sheet, png, sheet.name == "hats" ? 9 : sheet.name == "lab-lists" ? 5 : 6);
            std::printf("shots: %s (%zu pictures)\n", png.c_str(), sheet.shots.size());
            for (const shots::Shot& s : sheet.shots)
                if (!s.error.empty()) {
                    ++missing;
                    std::fprintf(stderr, "shots: no picture of %s: %s\n", s.label.c_str(), s.error.c_str());
                }
        }
        return missing == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "shots: " << e.what() << "\n";
        return 1;
    }
}
