#pragma once
// Writes small PNG files for tests (the engine never ships test art).

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <string>

namespace testimg {

/// A w by h PNG filled with one ARGB colour; returns the path.
inline std::string solidPng(const std::string& path, int w, int h, uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

} // namespace testimg
