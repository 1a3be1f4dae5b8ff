#pragma once
// The headless harness every engine and game test stands on.

#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/runtime.h"
#include "engine/input/touch.h"

namespace eng::testing {

/// A headless runtime with a seeded random source, captured console, a
/// fresh temporary documents folder (deleted afterwards) and the build's
/// asset folder as resources. Steps virtual frames; never sleeps.
class Harness {
public:
    explicit Harness(uint32_t seed = 1, int pixelW = 640, int pixelH = 960);
    ~Harness();

    Runtime& runtime() { return *rt_; }
    /// Steps n frames of 1/30 s.
    void step(int n = 1);
    /// Steps until `ms` of virtual time have passed (rounded up to frames).
    void stepMillis(double ms);
    /// Queues a touch at content coordinates and steps one frame.
    void touch(TouchPhase phase, double x, double y);
    /// A began and an ended touch at one point, one frame each.
    void tap(double x, double y);
    /// A full drag: began, moved in `steps` moves, ended.
    void drag(double x1, double y1, double x2, double y2, int steps = 4);

    const std::vector<std::string>& lines() const;
    bool logged(const std::string& fragment) const;
    void clearLines();

    /// Draws the stage and saves it; false when it could not be written.
    bool renderPng(const std::string& path);
    /// Draws the stage and returns its pixels (ARGB8888; caller frees).
    SDL_Surface* renderPixels();
    /// Draws and reads one pixel as 0xAARRGGBB at pixel coordinates.
    static uint32_t pixel(SDL_Surface* s, int px, int py);

    const std::string& documentsDir() const { return docs_; }

private:
    std::string docs_;
    std::unique_ptr<Runtime> rt_;
};

} // namespace eng::testing
