/*
 * Renders a string with SDL_ttf into a texture and sizes the object's box to match. Every change
 * of text or size goes through rebuild(), which takes a font from a cache shared by all texts,
 * draws in white and hands the result to the image base. Fonts are opened at screen pixels, while
 * the box is kept in content units, so measurements are divided by the screen scale.
 */
#include "engine/display/text.h"

#include <SDL2/SDL_ttf.h>
#include <cmath>
#include <map>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/render/texture.h"

#ifndef CRANIDOO_FONT_DIR
#define CRANIDOO_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace eng {
namespace detail {

namespace {
// Open fonts by file and pixel size; closed by the runtime before the font
// library shuts down.
std::map<std::pair<std::string, int>, TTF_Font*>& fonts() {
    static std::map<std::pair<std::string, int>, TTF_Font*> m;
    return m;
}

TTF_Font* font(const std::string& name, int px) {
    std::string family = name;
    if (family != "DejaVuSans" && family != "DejaVuSans-Bold") {
        print("unknown font \"" + name + "\", using DejaVuSans");
        family = "DejaVuSans";
    }
    // Built after the fallback, so an unknown name shares the entry of DejaVuSans.
    const auto key = std::make_pair(family, px);
    if (auto it = fonts().find(key); it != fonts().end()) return it->second;
    const std::string path = std::string(CRANIDOO_FONT_DIR) + "/" + family + ".ttf";
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    if (!f) {
        print("cannot open font \"" + path + "\": " + TTF_GetError());
        // A failure is not cached; the next rebuild tries to open the file again.
        return nullptr;
    }
    fonts()[key] = f;
    return f;
}
} // namespace

void closeFonts() {
    for (auto& [key, f] : fonts()) TTF_CloseFont(f);
    // Drops the closed pointers, which font() would otherwise hand out again.
    fonts().clear();
}

} // namespace detail

Text::Text(TextOptions options) : options_(std::move(options)) {
    rebuild();
    setPosition(options_.x, options_.y);
}

void Text::setText(const std::string& text) {
    if (text == options_.text) return;
    options_.text = text;
    rebuild();
}

void Text::setFontSize(double size) {
    options_.size = size;
    rebuild();
}

void Text::rebuild() {
    const double scale = hasRuntime() ? rt().screen().scale() : 1.0;
    // Size 14 at scale 2 opens the font at 28 pixels; the floor of 1 covers sizes that round to
    // nothing.
    const int px = std::max(1, static_cast<int>(std::lround(options_.size * scale)));
    TTF_Font* f = detail::font(options_.font, px);
    // Dropped before the early returns, so empty or failed text does not keep showing the old
    // pixels.
    texture_.reset();
    width_ = options_.width;
    // One line's height, so an empty text still has a box as tall as a line.
    height_ = f ? TTF_FontLineSkip(f) / scale : options_.size;
    if (!f || options_.text.empty()) return;
    // The alignment is stored in the font, which other texts share, so it is set before each
    // render.
    TTF_SetFontWrappedAlign(f, options_.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                               : options_.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_LEFT);
    // A wrap length of 0 makes SDL_ttf break only at newlines.
    const Uint32 wrapPx = options_.width > 0 ? static_cast<Uint32>(options_.width * scale) : 0;
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, options_.text.c_str(), SDL_Color{255, 255, 255, 255}, wrapPx);
    if (!s) {
        print("cannot render text \"" + options_.text + "\": " + TTF_GetError());
        return;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return;
    auto tex = TextureCache::fromSurface(argb, scale);
    tex->path = "text \"" + options_.text.substr(0, 24) + "\"";
    const double tw = argb->w / scale, th = argb->h / scale;
    height_ = th;
    Rect inner{0, 0, 1, 1};
    if (options_.width > 0 && tw < options_.width) {
        // The box is the given width; the rendered lines sit in it by alignment.
        const double spare = (options_.width - tw) / options_.width;
        const double left = options_.align == TextAlign::Center ? spare / 2
                            : options_.align == TextAlign::Right ? spare
                                                                 : 0;
        inner = Rect{left, 0, left + tw / options_.width, 1};
    } else {
        width_ = tw;
    }
    setSource(tex, 0, 0, argb->w, argb->h, inner);
}

} // namespace eng
