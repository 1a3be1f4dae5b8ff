// iconbake: the game's desktop icon, drawn with the game's own brain, at the
// sizes desktops look for.
//   iconbake --out dir    writes dir/hicolor/<n>x<n>/apps/cranidoo.png

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/art/draw/artDraw.h"
#include "tools/art/draw/style.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr double kBrainWidth = 78;      // the brain's width at scale 1
constexpr double kBrainShare = 0.78;    // of the badge's width
constexpr double kCornerShare = 0.22;   // badge corner radius, of its size

bool drawIcon(int size, const std::filesystem::path& file) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    // A dark green badge, the colour of the first world's streets at night.
    const double inset = size * 0.03;
    artdraw::roundedRect(cr, inset, inset, size - 2 * inset, size - 2 * inset, size * kCornerShare);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, size);
    cairo_pattern_add_color_stop_rgb(fill, 0, 0.20, 0.36, 0.22);
    cairo_pattern_add_color_stop_rgb(fill, 1, 0.08, 0.17, 0.10);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    artdraw::drawBrain(cr, size / 2.0, size / 2.0, size * kBrainShare / kBrainWidth, artdraw::Face::Happy);
    cairo_destroy(cr);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const bool ok = cairo_surface_write_to_png(s, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--out") {
        std::fprintf(stderr, "usage: iconbake --out dir\n");
        return 2;
    }
    const std::filesystem::path out = argv[2];
    for (int size : kSizes) {
        const std::string px = std::to_string(size);
        const auto file = out / "hicolor" / (px + "x" + px) / "apps" / "cranidoo.png";
        if (!drawIcon(size, file)) {
            std::fprintf(stderr, "iconbake: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
