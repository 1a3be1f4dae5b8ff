#pragma once
// Drawing the display list with SDL2's renderer.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/display/types.h"

namespace eng {

struct Texture;

/// Turns display objects into batched SDL_RenderGeometry calls. Consecutive
/// triangles with the same texture, blend mode and clip are sent in one call.
/// Works on a window's renderer or, headless, on a software renderer that
/// draws into a surface (which can then be saved as PNG).
/// On a software renderer, single-coloured quads (every image and sprite,
/// and plain filled rectangles) skip SDL and go through soft::drawQuad
/// straight into the target pixels, with the clip passed down, after SDL has
/// finished what it has queued, so drawing order holds. Clips are kept here
/// and handed to SDL only with a batch that SDL draws, so clipped groups of
/// such quads never touch SDL at all. An accelerated renderer always takes
/// the SDL path. Draws whose vertices all lie outside the output or the clip
/// are dropped on either path.
class Renderer {
public:
    /// A software renderer over an offscreen surface of w by h pixels.
    static std::unique_ptr<Renderer> createOffscreen(int w, int h);
    /// Wraps an existing renderer (of a window); not owned by the caller.
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window);
    ~Renderer();

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    /// Re-reads the output size (window resized); true when it changed.
    bool refreshSize();

    /// Starts a frame, cleared to black.
    void beginFrame();
    /// Sends the last batch and, for a window, presents.
    void endFrame();

    /// Queues triangles. `tex` null draws untextured. Positions are pixels.
    void drawTriangles(Texture* tex, BlendMode blend, const SDL_Vertex* verts, int numVerts,
                       const int* indices, int numIndices);
    /// A textured quad: corners in pixel space (tl, tr, br, bl), uv in 0..1.
    void drawQuad(Texture* tex, BlendMode blend, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                  SDL_Color color);

    /// Clip rectangles in pixels, nested by intersection.
    void pushClip(const SDL_Rect& pixelRect);
    void popClip();

    /// Number of SDL_RenderGeometry calls in the last frame (for tests/bench).
    int batchesLastFrame() const { return batchesLast_; }
    /// Textured quads our own rasteriser drew in the last frame (for tests/bench).
    int softQuadsLastFrame() const { return softQuadsLast_; }
    /// Untextured one-colour quads (filled rectangles) it drew.
    int softFillsLastFrame() const { return softFillsLast_; }

    /// Draws skipped whole in the last frame because every vertex lay
    /// outside the target (or the clip): for tests and benches.
    int culledLastFrame() const { return culledLast_; }

    /// True when textured quads go through our own rasteriser (engine/render/
    /// softRaster.h) instead of SDL_RenderGeometry: only on a software
    /// renderer whose target pixels we can reach. On by default there.
    bool softwareRaster() const { return softRaster_ && softTarget() != nullptr; }
    /// Turns our rasteriser off (or back on) so tests can draw the same scene
    /// through SDL's own path and compare.
    void setSoftwareRaster(bool on) { softRaster_ = on; }

    /// The pixels of the last frame (offscreen: the surface; window: read back).
    /// The caller frees the returned surface.
    SDL_Surface* readPixels();
    bool savePng(const std::string& path);

    SDL_Renderer* sdl() const { return renderer_; }

private:
    Renderer() = default;
    void flush();
    static bool sameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b);
    /// The surface a software renderer draws into, when its pixels can be
    /// written directly (ARGB8888 or XRGB8888); null otherwise.
    SDL_Surface* softTarget() const;
    /// Lets SDL finish its queued drawing before we write pixels ourselves.
    void syncSdl();
    /// Clears to black what the frame's opaque draws so far left uncovered,
    /// if the clear is still pending: before any draw that may show what
    /// lies beneath, and before the frame is shown or read.
    void finishClear();
    /// True when the bounding box of `verts` lies wholly outside the output
    /// (and the current clip), so no pixel could change: the draw is dropped
    /// before any per-pixel work or batching.
    bool missesTarget(const SDL_Vertex* verts, int numVerts) const;

    /// Slack (pixels) kept around the output when culling, so fill rules
    /// that differ at the very edge never lose a pixel.
    static constexpr float kCullMargin = 1.0f;

    SDL_Renderer* renderer_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Surface* target_ = nullptr;  ///< offscreen only
    SDL_Surface* windowTarget_ = nullptr;  ///< a software window's surface, this frame
    int width_ = 0, height_ = 0;

    Texture* batchTex_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Normal;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<SDL_Rect> clips_;
    std::optional<SDL_Rect> batchClip_;  ///< the clip of the batch being gathered
    std::optional<SDL_Rect> sdlClip_;    ///< the clip SDL has now
    int batches_ = 0, batchesLast_ = 0;
    int softQuads_ = 0, softQuadsLast_ = 0;
    int softFills_ = 0, softFillsLast_ = 0;
    int culled_ = 0, culledLast_ = 0;
    bool softRaster_ = true;
    bool isSoftware_ = false;     ///< the SDL renderer is the software one
    bool sdlPending_ = false;     ///< SDL may hold drawing not yet in the pixels
    /// The frame is not cleared yet: so far only draws that cover their
    /// rectangles opaquely (covered_) went down, on our rasteriser's target.
    bool clearPending_ = false;
    std::vector<SDL_Rect> covered_;
    /// finishClear's scratch, kept so that a frame allocates nothing.
    std::vector<int> clearEdges_;
    std::vector<std::pair<int, int>> clearSpans_;
    /// Covered rectangles kept before the rest is cleared anyway (a level's
    /// floor is about a dozen tiles).
    static constexpr size_t kMaxCovered = 32;
    /// Screen blending weighted by alpha, d + s*a*(1 - d), needs a destination
    /// factor of (1 - s*a), which SDL's blend factors cannot express for
    /// straight alpha ((1 - s) alone turns see-through edges black). SDL's own
    /// paths use additive, the nearest look that keeps see-through pixels
    /// see-through; our software rasteriser screens exactly.
    static constexpr SDL_BlendMode kScreenOnSdl = SDL_BLENDMODE_ADD;
};

} // namespace eng
