#pragma once
// Shared look of all art: dark outlines, flat fills with one step of shading
// (the light comes warm from the top left), and bold outlined lettering.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace artdraw {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

/// 0xRRGGBB to a colour.
Rgb hex(uint32_t rgb);
/// Darker (k < 1) or lighter (k > 1) version of a colour.
Rgb shade(Rgb c, double k);
Rgb mix(Rgb a, Rgb b, double t);

/// The outline colour of everything: a warm near-black.
extern const Rgb kInk;

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);

/// Fills the current path flat, shades its lower right by one step, adds a
/// soft highlight at the upper left, outlines it and clears the path.
/// `lw` is the outline width, `depth` how far the shade reaches in.
void shaded(cairo_t* cr, Rgb base, double lw = 1.2, double depth = -1);
/// Fills the current path flat and outlines it; clears the path.
void flat(cairo_t* cr, Rgb base, double lw = 1.2);
/// Outlines the current path only; clears it.
void stroke(cairo_t* cr, double lw, Rgb c = kInk, double alpha = 1.0);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
/// A closed polygon through the given points (x0, y0, x1, y1, ...).
void polygon(cairo_t* cr, std::initializer_list<double> xy);

struct TextStyle {
    Rgb fill = hex(0xffffff);
    Rgb outline = kInk;
    double outlineWidth = 2.0;  // in points; 0 for none
    bool bold = true;
    bool italic = false;
};

/// Draws `text` centred on (cx, cy), as large as fits in maxW by maxH.
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double maxW, double maxH,
              const TextStyle& style = {});

/// A painter draws one manifest picture into the box (0, 0, w, h).
using Painter = std::function<void(cairo_t* cr, double w, double h, const nlohmann::json& args)>;
using PainterTable = std::map<std::string, Painter>;

// Each family of pictures adds its painters to the table.
void addBrainPainters(PainterTable& t);
void addZombiePainters(PainterTable& t);
void addPropPainters(PainterTable& t);
void addTilePainters(PainterTable& t);
void addHatPainters(PainterTable& t);
void addUiPainters(PainterTable& t);
void addEffectPainters(PainterTable& t);
void addHazardPainters(PainterTable& t);

/// Small helpers for reading painter arguments.
int argInt(const nlohmann::json& a, const char* key, int fallback = 0);
std::string argStr(const nlohmann::json& a, const char* key, const std::string& fallback = "");
bool argBool(const nlohmann::json& a, const char* key, bool fallback = false);

}  // namespace artdraw
