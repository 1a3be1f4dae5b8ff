/*
 * Draws baked frames and loose pictures onto one captioned PNG, so that the result of a bake can
 * be looked over by eye. The manifest says which textures to open, and each texture's JSON
 * description says where its frames lie. These are gathered into groups of cells, and one layout
 * routine then runs over the groups twice, first to measure the height and then to paint. Cells
 * only borrow their surfaces, which stay alive in a single list until the sheet is written or an
 * exception passes through.
 */
#include "tools/art/bake.h"

#include "tools/art/draw/style.h"

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace artbake {

namespace {

constexpr int kGap = 8;
constexpr int kLabelHeight = 11;
constexpr int kHeaderHeight = 22;

// Every number here is in single-size points, even when `tex` is the double-size texture; the
// scale is applied only while drawing.
struct Cell {
    std::string label;
    int w, h;  // shown size
    // Source: the texture and the stored rectangle within it, placed at
    // (ox, oy) inside the shown box.
    cairo_surface_t* tex = nullptr;
    int sx = 0, sy = 0, sw = 0, sh = 0, ox = 0, oy = 0;
};

struct Group {
    std::string title;
    std::vector<Cell> cells;
};

// Cairo reports a failed read through the status of the surface it returns, not through a null
// pointer. On success the caller must destroy the surface.
cairo_surface_t* loadPng(const fs::path& p) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        throw std::runtime_error("cannot read " + p.string() + " (bake the art first)");
    }
    return s;
}

// `y` is the baseline of the text, not its top.
void label(cairo_t* cr, const std::string& text, double x, double y, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// A light checkerboard shows which parts of a frame are transparent.
void checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.80, 0.80, 0.82);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.70, 0.70, 0.73);
    // Odd rows start one square in: for a width of 20, row 0 has squares at 0 and 12, row 1 at 6
    // and 18. The clip cuts the last one to 2 points.
    for (int j = 0; j * 6 < h; ++j)
        for (int i = (j % 2); i * 6 < w; i += 2) cairo_rectangle(cr, x + i * 6, y + j * 6, 6, 6);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void writeContactSheet(const nlohmann::json& manifest, const std::string& assetDir, const std::string& outPng,
                       const std::string& filter, int scale, int sheetWidth) {
    scale = scale == 2 ? 2 : 1;
    const int kSheetWidth = std::max(200, sheetWidth);  // points; frames flow in rows across it
    std::vector<cairo_surface_t*> owned;
    std::vector<Group> groups;
    try {
        for (const auto& a : manifest.at("atlases")) {
            std::string mod = a.at("module");
            if (!filter.empty() && mod.find(filter) == std::string::npos) continue;
            std::string base = (fs::path(assetDir) / modulePath(mod)).string();
            cairo_surface_t* tex = loadPng(base + (scale == 2 ? "@2x.png" : ".png"));
            // Listed before the description is parsed, so that a parse error still frees the
            // texture.
            owned.push_back(tex);
            std::ifstream in(base + ".json");
            nlohmann::json desc = nlohmann::json::parse(in);
            Group g{mod + "  (" + std::to_string(a.at("texture")[0].get<int>()) + " x " +
                        std::to_string(a.at("texture")[1].get<int>()) + ")",
                    {}};
            for (auto& [name, number] : desc.at("frameIndex").items()) {
                // Frame numbers count from 1, list positions from 0.
                const auto& r = desc["sheet"]["frames"].at(number.get<int>() - 1);
                Cell c;
                // The number must come first, because the sort below reads it back from the label.
                c.label = std::to_string(number.get<int>()) + " " + name;
                c.tex = tex;
                c.sx = r["x"];
                c.sy = r["y"];
                c.sw = r["width"];
                c.sh = r["height"];
                // Only trimmed frames carry the source keys; for others the shown box is the
                // stored rectangle itself.
                c.w = r.value("sourceWidth", c.sw);
                c.h = r.value("sourceHeight", c.sh);
                c.ox = r.value("sourceX", 0);
                c.oy = r.value("sourceY", 0);
                g.cells.push_back(c);
            }
            // The JSON object yields names alphabetically; this restores number order, with 9
            // before 10.
            std::sort(g.cells.begin(), g.cells.end(),
                      [](const Cell& x, const Cell& y) { return std::stoi(x.label) < std::stoi(y.label); });
            groups.push_back(std::move(g));
        }
        Group loose{"loose images", {}};
        for (const auto& i : manifest.value("images", nlohmann::json::array())) {
            std::string path = i.at("path");
            if (!filter.empty() && path.find(filter) == std::string::npos) continue;
            std::string file = path;
            if (scale == 2) file.insert(file.size() - 4, "@2x");
            cairo_surface_t* img = loadPng(fs::path(assetDir) / file);
            owned.push_back(img);
            Cell c;
            c.label = path;
            c.tex = img;
            c.w = c.sw = i.at("size")[0];
            c.h = c.sh = i.at("size")[1];
            loose.cells.push_back(c);
        }
        if (!loose.cells.empty()) groups.push_back(std::move(loose));

        // First pass lays out, second draws.
        auto layout = [&](cairo_t* cr) {
            double y = kGap;
            for (const auto& g : groups) {
                if (cr) {
                    cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
                    label(cr, g.title, kGap, y + 15, 14);
                }
                y += kHeaderHeight;
                double x = kGap, rowH = 0;
                for (const auto& c : g.cells) {
                    // Caption width is estimated, since the measuring pass has no context to ask:
                    // 20 characters take 112 points, and 30 would take 168 but are held to 150.
                    double cw = std::max<double>(c.w, std::min<double>(150, static_cast<double>(c.label.size()) * 5.6));
                    // The second condition keeps a cell wider than the sheet from wrapping when it
                    // already starts a row, which would leave an empty row above it.
                    if (x + cw > kSheetWidth - kGap && x > kGap) {
                        x = kGap;
                        y += rowH + kGap;
                        rowH = 0;
                    }
                    if (cr) {
                        checker(cr, x, y, c.w, c.h);
                        cairo_save(cr);
                        // The clip keeps neighbouring frames of the same texture out of the
                        // picture.
                        cairo_rectangle(cr, x + c.ox, y + c.oy, c.sw, c.sh);
                        cairo_clip(cr);
                        cairo_translate(cr, x + c.ox, y + c.oy);
                        // Undoes the sheet's own scale, so that texture pixels land one to one. At
                        // scale 2 a frame stored at x 50 starts at texture pixel 100.
                        cairo_scale(cr, 1.0 / scale, 1.0 / scale);
                        cairo_set_source_surface(cr, c.tex, -c.sx * scale, -c.sy * scale);
                        cairo_paint(cr);
                        cairo_restore(cr);
                        cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
                        label(cr, c.label, x, y + c.h + 9, 8.5);
                    }
                    x += cw + kGap;
                    rowH = std::max<double>(rowH, c.h + kLabelHeight);
                }
                // Wrapping adds only the rows before it, so the last row's height is added here.
                y += rowH + kGap * 2;
            }
            return y;
        };
        // With no matching cells the layout returns 8, giving a blank sheet 16 points high.
        int height = static_cast<int>(layout(nullptr)) + kGap;
        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSheetWidth * scale, height * scale);
        owned.push_back(sheet);
        cairo_t* cr = cairo_create(sheet);
        cairo_scale(cr, scale, scale);
        cairo_set_source_rgb(cr, 0.95, 0.94, 0.90);
        cairo_paint(cr);
        layout(cr);
        cairo_destroy(cr);
        if (cairo_surface_write_to_png(sheet, outPng.c_str()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot write " + outPng);
    } catch (...) {
        for (auto* s : owned) cairo_surface_destroy(s);
        throw;
    }
    for (auto* s : owned) cairo_surface_destroy(s);
}

}  // namespace artbake
