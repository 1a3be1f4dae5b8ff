/*
 * Collects a frame's triangles and gets them to the screen or an offscreen surface by one of two
 * routes: written straight into the target pixels, or batched for SDL_RenderGeometry. Work runs
 * between beginFrame and endFrame, and drawTriangles picks the route for each draw. Because the
 * routes share one target, each has to finish before the other starts: flush and syncSdl drain
 * SDL's side before direct writes, and finishClear settles the postponed black fill before SDL
 * draws. Clips live in a stack here and are compared per batch, so pushing or popping one costs no
 * SDL call by itself.
 */
#include "engine/render/renderer.h"

#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cstring>

#include "engine/core/console.h"
#include "engine/render/softRaster.h"
#include "engine/render/texture.h"

namespace eng {

// A failure still returns an object, but with renderer_ null: drawing then does nothing and
// readPixels gives null. Callers can tell by sdl() being null. createForWindow differs, returning
// null itself.
std::unique_ptr<Renderer> Renderer::createOffscreen(int w, int h) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->width_ = std::max(1, w);
    r->height_ = std::max(1, h);
    r->target_ = SDL_CreateRGBSurfaceWithFormat(0, r->width_, r->height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->target_) {
        print(std::string("cannot make the offscreen frame: ") + SDL_GetError());
        return r;
    }
    r->renderer_ = SDL_CreateSoftwareRenderer(r->target_);
    if (!r->renderer_) {
        print(std::string("cannot make the software renderer: ") + SDL_GetError());
        return r;
    }
    detail::registerRenderer(r->renderer_);
    r->isSoftware_ = true;
    return r;
}

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->window_ = window;
    // With no display (SDL's offscreen video), a GL renderer would be Mesa's
    // drawing on the CPU: slower than our rasteriser on the window's surface,
    // a third of a second to start and a hundred megabytes to hold. Unless
    // SDL was told which renderer to use, draw in software there.
    const char* video = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool noDisplay = video && std::strcmp(video, "offscreen") == 0 && !(asked && *asked);
    if (!noDisplay) r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    // Reached with no renderer either because the accelerated one was skipped or because its
    // creation failed.
    if (!r->renderer_) {
        // The software renderer draws into the window's own surface; left to
        // itself SDL would show that surface through a GL texture, which is
        // the same hundred megabytes again where GL runs on the CPU.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r->renderer_) {
        print(std::string("cannot make a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    detail::registerRenderer(r->renderer_);
    SDL_RendererInfo info;
    // The renderer is asked what it is, not judged by the branch that made it: SDL's driver hint
    // can select the software renderer even in the accelerated call.
    r->isSoftware_ = SDL_GetRendererInfo(r->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    r->refreshSize();
    return r;
}

// The renderer goes before the surface, since an offscreen renderer draws into target_. The window
// is not destroyed here; it stays its creator's.
Renderer::~Renderer() {
    if (renderer_) {
        detail::unregisterRenderer(renderer_);
        SDL_DestroyRenderer(renderer_);
    }
    if (target_) SDL_FreeSurface(target_);
}

bool Renderer::refreshSize() {
    if (!window_ || !renderer_) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const bool changed = w != width_ || h != height_;
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    return changed;
}

void Renderer::beginFrame() {
    batches_ = 0;
    softQuads_ = 0;
    softFills_ = 0;
    culled_ = 0;
    clips_.clear();
    batchClip_.reset();
    // Must agree with the SDL_RenderSetClipRect(nullptr) below. flush skips setting a clip equal
    // to this record, so a record out of step with SDL would leave a batch drawn under the wrong
    // clip.
    sdlClip_.reset();
    if (!renderer_) return;
    // A software renderer on a window draws into the window's surface, which
    // SDL makes anew after a resize: fetch it each frame.
    windowTarget_ = nullptr;
    if (window_ && isSoftware_) {
        // Only these two 32-bit layouts are accepted, as the rasteriser stores whole 0xAARRGGBB
        // words. With anything else windowTarget_ stays null and the frame takes the SDL path.
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (s && s->format && !SDL_MUSTLOCK(s) &&
            (s->format->format == SDL_PIXELFORMAT_ARGB8888 || s->format->format == SDL_PIXELFORMAT_RGB888))
            windowTarget_ = s;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    covered_.clear();
    // Our rasteriser clears only what the frame's first opaque draws leave
    // uncovered (a level's floor covers it all), when it comes to the first
    // draw that may show what lies beneath.
    clearPending_ = softwareRaster();
    // softwareRaster() looks at windowTarget_, so it can be asked only after the surface has been
    // fetched above.
    if (clearPending_) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // SDL may only have queued the clear; unless syncSdl runs it first, it could land on top of
    // pixels written directly.
    sdlPending_ = true;
}

// For example, a 100 by 60 target with one covered rectangle at (10, 20), 50 wide and 20 high,
// gives the edges 0, 20, 40, 60. The bands 0-20 and 40-60 are filled whole; in 20-40 only x 0-10
// and 60-100 are. With nothing covered, the single band is the whole target.
void Renderer::finishClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    SDL_Surface* target = softTarget();
    if (!target) return;
    // What SDL's own clear would write, in the target's format.
    const Uint32 black = SDL_MapRGBA(target->format, 0, 0, 0, 255);
    // Bands of rows between the covered rectangles' top and bottom edges;
    // in each, the gaps between the rectangles that span it are filled.
    std::vector<int>& edges = clearEdges_;
    edges.assign({0, target->h});
    for (const SDL_Rect& r : covered_) {
        edges.push_back(r.y);
        edges.push_back(r.y + r.h);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<std::pair<int, int>>& spans = clearSpans_;
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        const int top = edges[e], bottom = edges[e + 1];
        spans.clear();
        // Both edges of every covered rectangle are in the list, so a rectangle either spans a
        // band completely or misses it; there is no partial case to handle.
        for (const SDL_Rect& r : covered_)
            if (r.y <= top && r.y + r.h >= bottom) spans.push_back({r.x, r.x + r.w});
        std::sort(spans.begin(), spans.end());
        int x = 0;
        for (const auto& [from, to] : spans) {
            if (from > x) {
                const SDL_Rect gap{x, top, from - x, bottom - top};
                SDL_FillRect(target, &gap, black);
            }
            // The maximum matters when spans overlap: after 0-60, a span 20-40 must not pull x
            // back to 40, or covered pixels would be blackened.
            x = std::max(x, to);
        }
        if (x < target->w) {
            const SDL_Rect gap{x, top, target->w - x, bottom - top};
            SDL_FillRect(target, &gap, black);
        }
    }
    covered_.clear();
}

// flush comes before the counters are copied so that the last batch is counted. finishClear still
// has work here when the frame held only opaque direct draws, or none at all.
void Renderer::endFrame() {
    flush();
    finishClear();
    batchesLast_ = batches_;
    softQuadsLast_ = softQuads_;
    softFillsLast_ = softFills_;
    culledLast_ = culled_;
    if (!renderer_) return;
    SDL_RenderFlush(renderer_);
    if (window_) SDL_RenderPresent(renderer_);
}

// Needs at least one vertex, which drawTriangles checks first. With the one-pixel margin, a shape
// whose right edge is at x = -0.5 is kept on an unclipped output, and one at -1.5 is dropped.
bool Renderer::missesTarget(const SDL_Vertex* verts, int numVerts) const {
    float x0 = verts[0].position.x, x1 = x0, y0 = verts[0].position.y, y1 = y0;
    for (int i = 1; i < numVerts; ++i) {
        x0 = std::min(x0, verts[i].position.x);
        x1 = std::max(x1, verts[i].position.x);
        y0 = std::min(y0, verts[i].position.y);
        y1 = std::max(y1, verts[i].position.y);
    }
    if (!(x0 <= x1 && y0 <= y1)) return false;  // NaN: let the drawing path decide
    SDL_Rect area{0, 0, width_, height_};
    if (!clips_.empty() && !SDL_IntersectRect(&clips_.back(), &area, &area)) return true;
    const float left = static_cast<float>(area.x) - kCullMargin, top = static_cast<float>(area.y) - kCullMargin;
    const float right = static_cast<float>(area.x + area.w) + kCullMargin;
    const float bottom = static_cast<float>(area.y + area.h) + kCullMargin;
    return x1 < left || y1 < top || x0 > right || y0 > bottom;
}

void Renderer::drawTriangles(Texture* tex, BlendMode blend, const SDL_Vertex* verts, int numVerts,
                             const int* indices, int numIndices) {
    if (!renderer_ || numVerts <= 0 || numIndices <= 0) return;
    if (missesTarget(verts, numVerts)) {
        ++culled_;
        return;
    }
    if (softRaster_ && (!tex || tex->surface)) {
        SDL_Surface* target = softTarget();
        soft::Quad quad;
        if (target && soft::prepareQuad(tex ? tex->surface : nullptr, blend, verts, numVerts, indices, numIndices, quad)) {
            // Draws queued earlier must reach the pixels first: flush hands the batch to SDL, then
            // syncSdl makes SDL carry it out. Swapping the two would let the older batch paint
            // over this quad.
            flush();
            syncSdl();
            SDL_Rect clip{0, 0, target->w, target->h};
            if (!clips_.empty() && !SDL_IntersectRect(&clips_.back(), &clip, &clip)) return;
            if (tex) quad.runs = tex->rowRuns();
            if (clearPending_) {
                SDL_Rect covers;
                // One that draws nothing (a tile just off the frame) lets the clear wait.
                if (!soft::coversOpaquely(quad, clip, covers)) {
                    // This quad may blend with or leave visible what is beneath, so the uncovered
                    // parts must be black before it is drawn.
                    finishClear();
                } else if (!SDL_RectEmpty(&covers)) {
                    // Opaque geometry is not enough for an image: its sampled texels must be solid
                    // too. Once the list is full the clear is done at once, and later quads skip
                    // this bookkeeping.
                    if (covered_.size() < kMaxCovered && (!tex || tex->solidTexels(quad.uMin, quad.uMax, quad.vMin, quad.vMax)))
                        covered_.push_back(covers);
                    else
                        finishClear();
                }
            }
            soft::drawQuad(target, clip, quad);
            ++(tex ? softQuads_ : softFills_);
            return;
        }
    }
    // While the clear is pending nothing of this frame is batched, because this call precedes all
    // batching. Filling later would wipe SDL's drawing.
    finishClear();
    const std::optional<SDL_Rect> clip = clips_.empty() ? std::nullopt : std::optional<SDL_Rect>(clips_.back());
    if (tex != batchTex_ || blend != batchBlend_ || !sameClip(clip, batchClip_)) {
        // Has to run before the batch fields change, since flush draws with the old ones. The
        // texture is kept as a bare pointer, so it must stay alive until its batch is flushed.
        flush();
        batchTex_ = tex;
        batchBlend_ = blend;
        batchClip_ = clip;
    }
    // Indices are shifted to the shared vertex array: with 4 vertices already queued, 0, 1, 2, 0,
    // 2, 3 become 4, 5, 6, 4, 6, 7.
    const int base = static_cast<int>(verts_.size());
    verts_.insert(verts_.end(), verts, verts + numVerts);
    for (int i = 0; i < numIndices; ++i) indices_.push_back(base + indices[i]);
}

// The index order is the one soft::prepareQuad accepts; another split of the quad would draw the
// same shape but always through SDL.
void Renderer::drawQuad(Texture* tex, BlendMode blend, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                        SDL_Color color) {
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{corners[i], color, uv[i]};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(tex, blend, v, 4, idx, 6);
}

void Renderer::flush() {
    if (indices_.empty() || !renderer_) {
        verts_.clear();
        indices_.clear();
        return;
    }
    const SDL_BlendMode mode = batchBlend_ == BlendMode::Add      ? SDL_BLENDMODE_ADD
                               : batchBlend_ == BlendMode::Screen ? kScreenOnSdl
                                                                  : SDL_BLENDMODE_BLEND;
    SDL_Texture* sdlTex = nullptr;
    if (batchTex_) {
        sdlTex = batchTex_->textureFor(renderer_);
        // With no SDL texture to be had, the batch is dropped and not counted.
        if (!sdlTex) {
            verts_.clear();
            indices_.clear();
            return;
        }
        SDL_SetTextureBlendMode(sdlTex, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    // SDL's clip is set only when a batch it draws needs another one.
    if (!sameClip(batchClip_, sdlClip_)) {
        SDL_RenderSetClipRect(renderer_, batchClip_ ? &*batchClip_ : nullptr);
        sdlClip_ = batchClip_;
    }
    SDL_RenderGeometry(renderer_, sdlTex, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    sdlPending_ = true;
    ++batches_;
    verts_.clear();
    indices_.clear();
}

// Each entry is already cut by those below it, so the top alone is the clip in force. Inside (0,
// 0, 100, 100), pushing (80, 80, 50, 50) stores (80, 80, 20, 20). A disjoint one is stored empty
// rather than skipped, which hides its draws and keeps pushes and pops paired.
void Renderer::pushClip(const SDL_Rect& pixelRect) {
    SDL_Rect r = pixelRect;
    if (!clips_.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&clips_.back(), &r, &out)) out = SDL_Rect{0, 0, 0, 0};
        r = out;
    }
    clips_.push_back(r);
}

void Renderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

// No clip matches only no clip; an empty rectangle is different, as it lets nothing through.
bool Renderer::sameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
    if (!a || !b) return !a && !b;
    return SDL_RectEquals(&*a, &*b);
}

// Null for a window until beginFrame has fetched its surface.
SDL_Surface* Renderer::softTarget() const {
    if (!renderer_ || !isSoftware_) return nullptr;
    return target_ ? target_ : windowTarget_;
}

void Renderer::syncSdl() {
    if (!sdlPending_) return;
    SDL_RenderFlush(renderer_);
    sdlPending_ = false;
}

// The offscreen result is a converted copy, so freeing it leaves target_ intact. Null means there
// is no renderer, or the copy or read-back failed.
SDL_Surface* Renderer::readPixels() {
    flush();
    finishClear();
    if (!renderer_) return nullptr;
    SDL_RenderFlush(renderer_);
    if (target_) return SDL_ConvertSurfaceFormat(target_, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool Renderer::savePng(const std::string& path) {
    SDL_Surface* s = readPixels();
    if (!s) {
        print("cannot read the frame to save \"" + path + "\"");
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) print("cannot save \"" + path + "\": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

} // namespace eng
