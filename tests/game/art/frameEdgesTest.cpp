// What the baker stored of each frame, read back from the textures: a picture
// cut by its own box shows up as paint on the box's edge.

#include "game/art/artPaths.h"
#include "game/art/sheetLibrary.h"
#include "tests/game/art/artManifest.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <memory>

using namespace game::art;

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr loadArgb(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return {nullptr, &SDL_FreeSurface};
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return {conv, &SDL_FreeSurface};
}

int alphaAt(const SDL_Surface* s, int x, int y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    return static_cast<int>(row[x] >> 24);
}

/// Which edges of the rectangle (in texture pixels) carry paint: "top",
/// "left"... joined, or empty.
std::string paintedEdges(const SDL_Surface* s, int x, int y, int w, int h) {
    bool top = false, bottom = false, left = false, right = false;
    for (int i = x; i < x + w; ++i) {
        top = top || alphaAt(s, i, y) > 0;
        bottom = bottom || alphaAt(s, i, y + h - 1) > 0;
    }
    for (int j = y; j < y + h; ++j) {
        left = left || alphaAt(s, x, j) > 0;
        right = right || alphaAt(s, x + w - 1, j) > 0;
    }
    std::string out;
    for (auto [on, name] : {std::pair{top, "top"}, {bottom, "bottom"}, {left, "left"}, {right, "right"}})
        if (on) out += out.empty() ? name : std::string(" ") + name;
    return out;
}

}  // namespace

// A trimmed frame keeps only its painted pixels, so its stored rectangle
// reaching the shown box's edge means the painting went on beyond it; an
// untrimmed one must leave its outermost pixels clear. Tiles and the pieces
// that join others are marked "bleeds" in the manifest.
TEST(FrameEdges, NoPaintingTouchesItsBoxUnlessItBleeds) {
    SheetLibrary lib(CRANIDOO_TEST_ASSETS);
    const nlohmann::json m = artManifest();
    for (const auto& a : m["atlases"]) {
        const std::string module = a["module"];
        const SheetInfo* info = lib.get(module);
        ASSERT_NE(info, nullptr) << module;
        SurfacePtr tex = loadArgb(std::string(CRANIDOO_TEST_ASSETS) + "/" + texturePath(module));
        ASSERT_TRUE(tex) << module;
        const auto& rects = info->getSheet()["frames"];
        for (const auto& f : a["frames"]) {
            if (f.value("bleeds", a.value("bleeds", false))) continue;
            const std::string name = f["name"];
            const auto& r = rects[f["n"].get<int>() - 1];
            const int x = r["x"], y = r["y"], w = r["width"], h = r["height"];
            if (f["trim"]) {
                const int sx = r["sourceX"], sy = r["sourceY"], sw = r["sourceWidth"], sh = r["sourceHeight"];
                EXPECT_TRUE(sx > 0 && sy > 0 && sx + w < sw && sy + h < sh)
                    << module << " \"" << name << "\" is cut by its box: paint at " << sx << ", " << sy << " to "
                    << sx + w << ", " << sy + h << " of " << sw << " by " << sh;
            } else {
                const std::string edges = paintedEdges(tex.get(), x, y, w, h);
                EXPECT_TRUE(edges.empty()) << module << " \"" << name << "\" is painted to its " << edges << " edge";
            }
        }
    }
}

// The level, the Lab and the endings size the brain by its frames' shown
// size; the face must fill that size, not a box turned on its side.
TEST(FrameEdges, BrainFacesFillTheirShownSize) {
    SheetLibrary lib(CRANIDOO_TEST_ASSETS);
    const SheetInfo* info = lib.get("art.brain.brain");
    ASSERT_NE(info, nullptr);
    const auto& rects = info->getSheet()["frames"];
    struct Want {
        const char* name;
        int w, h;
    };
    for (Want want : {Want{"brain_LookL", 78, 63}, {"brain_LookR", 78, 63}, {"brain_angry", 78, 63},
                      {"brain_blink", 78, 63}, {"brain_happy", 78, 63}, {"brain_hurt", 78, 63},
                      {"brain_idle", 78, 63}, {"brain_victory", 86, 65}}) {
        SCOPED_TRACE(want.name);
        const auto& r = rects[info->getFrameIndex(want.name).value_or(1) - 1];
        EXPECT_EQ(r["sourceWidth"].get<int>(), want.w);
        EXPECT_EQ(r["sourceHeight"].get<int>(), want.h);
        // A few pixels of margin, no more: a face drawn for the other way
        // round keeps only 63 of its 78.
        EXPECT_GE(r["width"].get<int>(), want.w - 6);
        EXPECT_GE(r["height"].get<int>(), want.h - 6);
    }
}

// A splat (the touch splat, the hits', the endings' green splash) is drawn
// whole at its size, so droplets cut by its box would show straight edges:
// their outermost pixels stay clear at both sizes.
TEST(FrameEdges, SplatsKeepTheirDropletsInsideTheirBox) {
    const nlohmann::json m = artManifest();
    int splats = 0;
    for (const auto& image : m["images"]) {
        if (image["draw"] != "splat" && image["draw"] != "greenSplash") continue;
        ++splats;
        const std::string path = image["path"];
        for (const std::string& file : {path, path.substr(0, path.size() - 4) + "@2x.png"}) {
            SurfacePtr s = loadArgb(std::string(CRANIDOO_TEST_ASSETS) + "/" + file);
            ASSERT_TRUE(s) << file;
            const std::string edges = paintedEdges(s.get(), 0, 0, s->w, s->h);
            EXPECT_TRUE(edges.empty()) << file << " is painted to its " << edges << " edge";
        }
    }
    EXPECT_GT(splats, 0);
}
