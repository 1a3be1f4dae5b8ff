#pragma once
// Our own rasteriser for textured quads on a software renderer.
//
// SDL's software renderer splits every quad into two triangles and walks them
// with general per-pixel barycentrics; with thousands of small sprites a frame
// that is most of the time. Sprites and images are always affine quads (a
// parallelogram of texture mapped onto a parallelogram of screen) with one
// colour, so a span walk with fixed-point texture steps draws them far faster
// straight into the target surface's pixels.

#include <SDL2/SDL.h>
#include <cstdint>
#include <vector>

#include "engine/display/types.h"

namespace eng::soft {

/// Where each row of a texture is solid (alpha 255) or clear (alpha 0), so a
/// texel-for-pixel draw copies and skips whole runs instead of testing every
/// texel's alpha each frame, and where it is one colour, so a scaled draw
/// mixes that colour once for all the pixels inside. Made once per texture
/// by `findRuns`; runs shorter than kMinRun are left out, and texels between
/// runs may have any alpha (they are blended one by one).
struct RowRuns {
    static constexpr int kMinRun = 4;
    struct Run {
        uint16_t begin, end;  ///< texel columns [begin, end)
        bool solid;           ///< alpha 255 throughout; else alpha 0 throughout
    };
    struct Flat {
        uint16_t begin, end;  ///< texel columns [begin, end)
        uint32_t texel;       ///< the one texel throughout (never clear)
    };
    std::vector<uint32_t> rowStart;  ///< row y's runs are runs[rowStart[y]] up to runs[rowStart[y + 1]]
    std::vector<Run> runs;
    std::vector<uint32_t> flatStart;  ///< the same for flats
    std::vector<Flat> flats;
};

/// The runs of an ARGB8888 surface (at most kMaxTextureSide wide).
RowRuns findRuns(const SDL_Surface* texture);

/// One quad worked out and checked, ready to rasterise. Made by `prepareQuad`
/// without touching any pixels, so the caller can finish whatever SDL still
/// has queued for the target before the quad goes down on top of it.
struct Quad {
    double px[4], py[4];        ///< corners in pixels, in drawing order (a closed loop)
    double u0, v0;              ///< texel coordinates at pixel (0, 0) of the screen...
    double dudx, dudy, dvdx, dvdy;  ///< ...and their rates along screen x and y
    int uMin, uMax, vMin, vMax;     ///< texels the quad may sample (inclusive): no bleeding
    Uint8 r, g, b, a;           ///< tint and alpha multiplied into every texel
    BlendMode blend;
    const SDL_Surface* texture; ///< ARGB8888, straight alpha; null: one colour (a filled rectangle)
    bool bilinear;              ///< scaled or turned: texels mixed, not the nearest taken
    const RowRuns* runs = nullptr;  ///< the texture's runs, if known: unscaled draws copy and skip by them, scaled ones skip clear texels
};

/// The largest texture side the fixed-point walk takes (16.16 in 32 bits).
inline constexpr int kMaxTextureSide = 16384;

/// True when the vertices and indices form a quad this rasteriser draws
/// exactly as the GPU would: indices {0,1,2, 0,2,3}, the four corners and
/// texture coordinates both parallelograms, one colour on all four, and an
/// ARGB8888 texture or none (a quad of that one colour). Fills `out`.
/// Anything else (gradients, arbitrary meshes) stays on SDL's path.
bool prepareQuad(const SDL_Surface* texture, BlendMode blend, const SDL_Vertex* verts, int numVerts,
                 const int* indices, int numIndices, Quad& out);

/// Draws `q` into `target` (ARGB8888 or XRGB8888), touching only pixels
/// inside `clip` (already within the target). Pixels whose centre lies in the
/// quad are drawn, tint multiplied. A texel-for-pixel quad (unscaled, or
/// turned by quarters) takes the nearest texel, copied exactly; a scaled or
/// freely turned one mixes the four nearest texels (bilinear, premultiplied,
/// never reaching past the quad's own texels). Normal blending is
/// straight-alpha "over", additive adds colour times alpha, screen is
/// src * alpha + dst * (1 - src), as the GPU path composes them. A quad at
/// alpha 1 of 255 or below is left out: it would move no pixel by more than
/// one level.
void drawQuad(SDL_Surface* target, const SDL_Rect& clip, const Quad& q);

/// The pixels `drawQuad(target, clip, q)` sets when they fill a rectangle
/// and every one comes out opaque, whatever lay beneath: an upright (or
/// quarter-turned) texel-for-pixel image drawn normally at full alpha, given
/// that the texels it may sample (uMin..uMax by vMin..vMax) are all solid
/// (see `allSolid`), or an opaque filled rectangle; `out` is empty when no
/// pixel would be drawn. False for anything else.
bool coversOpaquely(const Quad& q, const SDL_Rect& clip, SDL_Rect& out);

/// True when every texel of columns uMin..uMax and rows vMin..vMax lies in
/// one of `runs`' solid runs.
bool allSolid(const RowRuns& runs, int uMin, int uMax, int vMin, int vMax);

} // namespace eng::soft
