/*
 * Turns shapes and words into cairo drawing in one common look. The shape helpers add to the
 * current path and paint nothing; shaded, flat or stroke then paints that path and clears it, so
 * the two steps must come in that order. Colours are plain values built by hex, shade and mix, and
 * they reach cairo through setColor. Text takes its own route, from a Pango layout to outlined and
 * filled glyphs. What one call leaves for the next lives in the cairo context: path, source, line
 * settings and fill rule.
 */
#include "tools/art/draw/style.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace artdraw {

const Rgb kInk = {0.13, 0.08, 0.09};

Rgb hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

Rgb shade(Rgb c, double k) {
    // Up to 1 the channels are multiplied, so hues stay; above 1 the excess is the share of warm
    // white mixed in. A k of 1.5 goes half way, and 2 or more gives warm white itself.
    if (k <= 1) return {c.r * k, c.g * k, c.b * k};
    double t = std::min(1.0, k - 1);
    return mix(c, hex(0xfff6e0), t);  // lighten towards warm white
}

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void shaded(cairo_t* cr, Rgb base, double lw, double depth) {
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    // A negative depth means 18% of the shorter side, but at least 1: a 40 by 20 shape gets 3.6.
    if (depth < 0) depth = std::max(1.0, std::min(x2 - x1, y2 - y1) * 0.18);
    // Fills and clips use up the path, so a copy serves the later passes and the final outline.
    cairo_path_t* path = cairo_copy_path(cr);
    setColor(cr, base);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // The shade: the shape minus itself moved towards the light.
    cairo_new_path(cr);
    cairo_rectangle(cr, x1 - 100, y1 - 100, x2 - x1 + 200, y2 - y1 + 200);
    // The rectangle is already in the path and stays put; the move affects just the shape appended
    // next. Even-odd then fills what lies between the two, and the clip leaves a band at the lower
    // right.
    cairo_translate(cr, -depth, -depth);
    cairo_append_path(cr, path);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, shade(base, 0.74));
    cairo_fill(cr);
    cairo_restore(cr);
    // A soft warm highlight near the upper left.
    cairo_save(cr);
    // The restore above brought back the caller's fill rule, so a ring drawn with even-odd keeps
    // its hole in this clip too.
    cairo_append_path(cr, path);
    cairo_clip(cr);
    double hx = x1 + (x2 - x1) * 0.3, hy = y1 + (y2 - y1) * 0.28;
    double hr = std::max(x2 - x1, y2 - y1) * 0.35;
    cairo_pattern_t* g = cairo_pattern_create_radial(hx, hy, 0, hx, hy, hr);
    Rgb hl = shade(base, 1.5);
    cairo_pattern_add_color_stop_rgba(g, 0, hl.r, hl.g, hl.b, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, hl.r, hl.g, hl.b, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    stroke(cr, lw);
}

void flat(cairo_t* cr, Rgb base, double lw) {
    setColor(cr, base);
    cairo_fill_preserve(cr);
    stroke(cr, lw);
}

void stroke(cairo_t* cr, double lw, Rgb c, double alpha) {
    // No outline still has to clear the path, or the shape would leak into the next drawing.
    if (lw <= 0) {
        cairo_new_path(cr);
        return;
    }
    cairo_set_line_width(cr, lw);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, c, alpha);
    cairo_stroke(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limiting the radius to half the shorter side lets callers ask for a pill by passing a large
    // r.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path the first arc would be joined by a line to wherever the path stood.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero radius would give cairo a matrix it can't invert and put the context into an error
    // state; such an ellipse adds nothing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // The path outlives the restore, while the scale doesn't, so a later outline has even width.
    cairo_restore(cr);
}

void polygon(cairo_t* cr, std::initializer_list<double> xy) {
    auto it = xy.begin();
    bool first = true;
    while (it != xy.end()) {
        double x = *it++;
        // A last x without its y is dropped.
        if (it == xy.end()) break;
        double y = *it++;
        if (first) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double maxW, double maxH,
              const TextStyle& style) {
    if (text.empty()) return;
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    if (style.italic) pango_font_description_set_style(font, PANGO_STYLE_ITALIC);
    // Lay out at a reference size, then scale the whole text to fit the box.
    const double ref = 40;
    pango_font_description_set_absolute_size(font, ref * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, text.c_str(), -1);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    double pad = style.outlineWidth;
    double tw = ink.width + 2 * pad * 0 + 1, th = logical.height * 0.78;
    // The tighter side decides, after room for the outline on both sides. With maxW 100, outline 2
    // and tw 192 the width allows 96 / 192 = 0.5.
    double k = std::min((maxW - 2 * pad) / tw, (maxH - 2 * pad) / th);
    k = std::max(k, 0.01);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, k, k);
    // Centring on the ink box, not the logical one, puts the visible letters on (cx, cy).
    cairo_translate(cr, -(ink.x + ink.width / 2.0), -(ink.y + ink.height / 2.0));
    pango_cairo_layout_path(cr, layout);
    if (style.outlineWidth > 0) {
        // Dividing by k cancels the scale. The width is doubled because the fill, painted
        // afterwards, hides the inner half of the line.
        cairo_set_line_width(cr, 2 * style.outlineWidth / k);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, style.outline);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
    pango_font_description_free(font);
    g_object_unref(layout);
}

int argInt(const nlohmann::json& a, const char* key, int fallback) {
    // The contains test must come before a[key]: on a const object that operator needs the key to
    // exist. A fractional number is cut to an int.
    if (a.is_object() && a.contains(key) && a[key].is_number()) return a[key].get<int>();
    return fallback;
}

std::string argStr(const nlohmann::json& a, const char* key, const std::string& fallback) {
    if (a.is_object() && a.contains(key) && a[key].is_string()) return a[key].get<std::string>();
    return fallback;
}

bool argBool(const nlohmann::json& a, const char* key, bool fallback) {
    if (a.is_object() && a.contains(key) && a[key].is_boolean()) return a[key].get<bool>();
    return fallback;
}

}  // namespace artdraw
