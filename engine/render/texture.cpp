/*
 * Loads image files into shared textures and makes renderer textures from their surfaces on
 * demand. TextureCache::load decodes a file, converts it to ARGB8888 and hands the surface to
 * fromSurface, which wraps it in a Texture that owns it from then on. textureFor compares serials
 * from the renderer table to decide whether the texture it holds can be reused, so a renderer has
 * to be registered before it is drawn with. The run table and the solid answers are both derived
 * from the surface, and pixelsChanged drops them together.
 */
#include "engine/render/texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <map>

#include "engine/core/console.h"
#include "engine/render/softRaster.h"

namespace eng {
namespace detail {

// SDL frees a renderer's textures with it, so a texture must know whether
// the renderer that made it is still alive before it frees or reuses its own.
// Serials (not pointers) because a new renderer may reuse an old address.
namespace {
std::map<SDL_Renderer*, uint64_t>& liveRenderers() {
    static std::map<SDL_Renderer*, uint64_t> m;
    return m;
}
// Yields 0 for a renderer that is not registered; real serials start at 1, so 0 never matches a
// live one.
uint64_t serialOf(SDL_Renderer* r) {
    auto it = liveRenderers().find(r);
    return it == liveRenderers().end() ? 0 : it->second;
}
bool serialAlive(uint64_t serial) {
    for (auto& [r, s] : liveRenderers())
        if (s == serial) return true;
    return false;
}
} // namespace

uint64_t registerRenderer(SDL_Renderer* r) {
    static uint64_t next = 1;
    return liveRenderers()[r] = next++;
}
void unregisterRenderer(SDL_Renderer* r) { liveRenderers().erase(r); }

} // namespace detail

Texture::~Texture() {
    if (texture_ && detail::serialAlive(ownerSerial_)) SDL_DestroyTexture(texture_);
    if (surface) SDL_FreeSurface(surface);
}

SDL_Texture* Texture::textureFor(SDL_Renderer* r) {
    const uint64_t serial = detail::serialOf(r);
    if (texture_ && ownerSerial_ == serial) return texture_;
    // A texture of another live renderer is destroyed here. If its renderer is gone, SDL has
    // already freed it, so the pointer is only forgotten.
    if (texture_ && detail::serialAlive(ownerSerial_)) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    if (!surface || !r) return nullptr;
    texture_ = SDL_CreateTextureFromSurface(r, surface);
    ownerSerial_ = serial;
    if (!texture_) print("cannot make a texture of \"" + path + "\": " + SDL_GetError());
    return texture_;
}

std::shared_ptr<Texture> TextureCache::load(const std::string& path, double pixelScale) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    // A path that failed once stays failed for the life of the cache, so the file is not tried
    // again even if it appears later.
    if (failed_.count(path)) return nullptr;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        // Opening the file plainly tells the two failures apart: if it opens, it exists but could
        // not be decoded.
        SDL_RWops* probe = SDL_RWFromFile(path.c_str(), "rb");
        if (probe) {
            SDL_RWclose(probe);
            print("damaged image \"" + path + "\": " + IMG_GetError());
        } else {
            print("image not found: \"" + path + "\"");
        }
        failed_[path] = true;
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!argb) {
        print("cannot convert image \"" + path + "\": " + SDL_GetError());
        failed_[path] = true;
        return nullptr;
    }
    auto tex = fromSurface(argb, pixelScale);
    tex->path = path;
    cache_[path] = tex;
    return tex;
}

const soft::RowRuns* Texture::rowRuns() {
    if (!runs_ && surface && !streaming_) runs_ = std::make_unique<soft::RowRuns>(soft::findRuns(surface));
    return runs_.get();
}

bool Texture::solidTexels(int uMin, int uMax, int vMin, int vMax) {
    for (const SolidAnswer& a : solidAnswers_)
        if (a.uMin == uMin && a.uMax == uMax && a.vMin == vMin && a.vMax == vMax) return a.solid;
    const soft::RowRuns* runs = rowRuns();
    // Without a run table, as for a streaming picture, the answer is false.
    const SolidAnswer a{uMin, uMax, vMin, vMax, runs && soft::allSolid(*runs, uMin, uMax, vMin, vMax)};
    // The first eight boxes are appended; after that the counter picks the slot to overwrite, so
    // the ninth box takes slot 0 and the tenth slot 1.
    if (solidAnswers_.size() < kSolidAnswersKept) solidAnswers_.push_back(a);
    else solidAnswers_[nextSolidAnswer_++ % kSolidAnswersKept] = a;
    return a.solid;
}

void Texture::pixelsChanged() {
    // A picture written every frame would pay for its table every frame.
    streaming_ = true;
    runs_.reset();
    solidAnswers_.clear();
    if (texture_ && surface && detail::serialAlive(ownerSerial_))
        SDL_UpdateTexture(texture_, nullptr, surface->pixels, surface->pitch);
}

std::shared_ptr<Texture> TextureCache::fromSurface(SDL_Surface* surface, double pixelScale) {
    auto tex = std::make_shared<Texture>();
    tex->surface = surface;
    tex->width = surface ? surface->w : 0;
    tex->height = surface ? surface->h : 0;
    tex->pixelScale = pixelScale;
    if (surface) SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    return tex;
}

void TextureCache::trim() {
    // A use count of 1 means the cache holds the only reference, so erasing the entry frees the
    // texture.
    std::erase_if(cache_, [](const auto& kv) { return kv.second.use_count() == 1; });
}

size_t TextureCache::bytesInUse() const {
    size_t bytes = 0;
    for (const auto& [path, texture] : cache_)
        if (texture) bytes += static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4;
    return bytes;
}

} // namespace eng
