/*
 * Paints a contact sheet on one cairo surface, whose size is worked out from the number of
 * pictures before anything is drawn. Each picture is read back from the PNG named in its Shot, so
 * those files must be on disk by then. A shot that carries an error, or a file cairo cannot read,
 * fills its cell with the reason and the rest still go on. Failing to write the finished sheet
 * throws.
 */
#include "tools/shots/sheets.h"

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;

namespace shots {

namespace {

constexpr int kCellW = 240, kFullCellH = 360;  ///< a 640 by 960 picture at 3/8
constexpr int kGap = 12, kLabelH = 18, kTitleH = 34;

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

void text(cairo_t* cr, const std::string& s, double x, double y, double size, bool bold = false) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

} // namespace

void writeSheet(const Sheet& sheet, const std::string& pngPath, int columns) {
    const int n = static_cast<int>(sheet.shots.size());
    // Cells as tall as the pictures shown: a sheet of square close-ups has
    // square cells.
    bool allSquare = n > 0;
    // A single shot without a square crop gives the whole sheet tall cells; one added by failed()
    // counts too, as its crop sizes are 0.
    for (const Shot& s : sheet.shots) allSquare = allSquare && s.cropW > 0 && s.cropW == s.cropH;
    const int kCellH = allSquare ? kCellW : kFullCellH;
    // Fewer shots than columns narrow the sheet, and the floor of 1 keeps the divisions below
    // valid when there are no shots.
    const int cols = std::max(1, std::min(columns, n));
    // Rounds up: 7 shots in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = std::max(1, (n + cols - 1) / cols);
    const int w = kGap + cols * (kCellW + kGap);
    const int h = kTitleH + rows * (kCellH + kLabelH + kGap) + kGap;
    SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h), &cairo_surface_destroy);
    cairo_t* cr = cairo_create(out.get());
    cairo_set_source_rgb(cr, 0.95, 0.94, 0.9);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, sheet.title, kGap, 24, 18, true);
    for (int i = 0; i < n; ++i) {
        const Shot& shot = sheet.shots[static_cast<size_t>(i)];
        const double x = kGap + (i % cols) * (kCellW + kGap);
        const double y = kTitleH + (i / cols) * (kCellH + kLabelH + kGap);
        SurfacePtr pic(shot.error.empty() ? cairo_image_surface_create_from_png(shot.file.c_str()) : nullptr,
                       &cairo_surface_destroy);
        // Cairo reports an unreadable file through the surface's status, not with null; null here
        // means the shot already carries an error.
        if (pic && cairo_surface_status(pic.get()) == CAIRO_STATUS_SUCCESS) {
            const bool crop = shot.cropW > 0 && shot.cropH > 0;
            const double pw = crop ? shot.cropW : cairo_image_surface_get_width(pic.get());
            const double ph = crop ? shot.cropH : cairo_image_surface_get_height(pic.get());
            // The smaller ratio fits both ways: 640 by 960 in a tall cell gives 0.375, a 240-pixel
            // square gives 1.
            const double k = std::min(kCellW / pw, kCellH / ph);
            cairo_save(cr);
            // Without the clip a cropped picture would spill over its neighbours, since the paint
            // below covers the whole surface.
            cairo_rectangle(cr, x, y, pw * k, ph * k);
            cairo_clip(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, pic.get(), crop ? -shot.cropX : 0, crop ? -shot.cropY : 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        } else {
            // No picture: a grey cell that says why.
            cairo_rectangle(cr, x, y, kCellW, kCellH);
            cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0.6, 0, 0);
            text(cr, "no picture:", x + 8, y + 20, 11, true);
            const std::string why = shot.error.empty() ? "unreadable " + shot.file : shot.error;
            // Breaks by bytes, not words; the 14th line sits at 38 + 15 * 13 = 233, still inside a
            // square cell.
            for (size_t k = 0, line = 0; k < why.size() && line < 14; k += 38, ++line)
                text(cr, why.substr(k, 38), x + 8, y + 38 + static_cast<double>(15 * line), 10);
        }
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        text(cr, shot.label, x, y + kCellH + 13, 11);
    }
    cairo_destroy(cr);
    cairo_surface_flush(out.get());
    std::error_code ec;
    fs::create_directories(fs::path(pngPath).parent_path(), ec);
    // Written beside the target and then renamed, so a failed write leaves an earlier sheet
    // intact.
    const std::string tmp = pngPath + ".tmp";
    if (cairo_surface_write_to_png(out.get(), tmp.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + pngPath);
    fs::rename(tmp, pngPath, ec);
    if (ec) throw std::runtime_error("cannot write " + pngPath + ": " + ec.message());
}

} // namespace shots
