#pragma once
// Textures: image pixels loaded once and shared by every object showing them.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/liveCount.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace eng {
namespace soft {
struct RowRuns;
}

namespace detail {
/// A renderer enters itself on creation and leaves on destruction, so that a
/// texture can tell whether the renderer that made it is still alive.
uint64_t registerRenderer(SDL_Renderer* r);
void unregisterRenderer(SDL_Renderer* r);
} // namespace detail

/// Pixels of one image file (or of rendered text). The surface is kept so a
/// texture can be made for whichever renderer draws it, and so sizes are
/// known headless. Freed when the last object and the cache let go.
struct Texture {
    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string path;
    int width = 0, height = 0;   ///< pixels
    double pixelScale = 1;       ///< pixels per content point (2 for "@2x")
    SDL_Surface* surface = nullptr;

    /// The GPU (or software) texture for `r`, made on first use.
    SDL_Texture* textureFor(SDL_Renderer* r);
    /// The surface's pixels were written (a movie's next picture): the
    /// texture made from them, if any, takes them too.
    void pixelsChanged();
    /// Where the surface's rows are solid, clear or one colour, for our
    /// software rasteriser: found on first use; none once its pixels have
    /// changed (a movie's picture).
    const soft::RowRuns* rowRuns();
    /// True when every texel of columns uMin..uMax and rows vMin..vMax is
    /// solid, by the row runs. Answers are kept (the last few boxes asked):
    /// a level asks it of the same floor and border frames every frame.
    bool solidTexels(int uMin, int uMax, int vMin, int vMax);

    /// Textures alive in the program: the cache's and those of rendered text.
    static long liveCount() { return LiveCount<Texture>::live(); }

private:
    SDL_Texture* texture_ = nullptr;
    uint64_t ownerSerial_ = 0;  ///< which live renderer made texture_
    std::unique_ptr<soft::RowRuns> runs_;
    struct SolidAnswer {
        int uMin, uMax, vMin, vMax;
        bool solid;
    };
    static constexpr size_t kSolidAnswersKept = 8;
    std::vector<SolidAnswer> solidAnswers_;  ///< solidTexels' answers, the oldest replaced first
    size_t nextSolidAnswer_ = 0;
    bool streaming_ = false;  ///< pixelsChanged was called
    LiveCount<Texture> live_;
};

/// Loads image files once. A missing or damaged file logs one clear line
/// (once per path) and yields null.
class TextureCache {
public:
    /// `path` as given (already resolved to a file); `pixelScale` recorded.
    std::shared_ptr<Texture> load(const std::string& path, double pixelScale = 1);
    /// Takes ownership of a surface made in memory (text).
    static std::shared_ptr<Texture> fromSurface(SDL_Surface* surface, double pixelScale);
    /// Drops textures no object uses any more.
    void trim();
    size_t size() const { return cache_.size(); }
    /// Bytes of pixels the cached textures hold (4 a pixel), for the memory log.
    size_t bytesInUse() const;

private:
    std::map<std::string, std::shared_ptr<Texture>> cache_;
    std::map<std::string, bool> failed_;
};

} // namespace eng
