// Our software quad rasteriser against SDL's own software path, and its clipping.

#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/display/factories.h"
#include "engine/render/renderer.h"
#include "engine/render/softRaster.h"
#include "engine/render/texture.h"
#include "engine/testing/harness.h"
#include "testImages.h"

using namespace eng;
using eng::testing::Harness;

namespace {

/// A w by h PNG at `path` whose texel (x, y) is texel(x, y), as ARGB.
std::string patternPng(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& texel) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = texel(x, y);
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

/// A size by size PNG whose red runs along x and green along y, so a texel
/// sampled one off shows as a small colour step, not a jump.
std::string rampPng(const std::string& path, int size, uint8_t alpha) {
    return patternPng(path, size, size, [&](int x, int y) {
        return (uint32_t(alpha) << 24) | (uint32_t(x * 255 / (size - 1)) << 16) | (uint32_t(y * 255 / (size - 1)) << 8) | 0x60;
    });
}

int channelDiff(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return worst;
}

uint32_t rgb(uint32_t argb) { return argb & 0xffffff; }

/// A texel put down at alpha `a` over pure blue: solid exactly, clear not at
/// all, see-through blended to within `slack` levels.
::testing::AssertionResult overBlue(uint32_t got, uint32_t t, uint32_t a, int slack) {
    const uint32_t want = a == 255 ? rgb(t)
                          : a == 0 ? 0x0000ffu
                                   : ((((t >> 16) & 0xff) * a / 255) << 16) | ((((t >> 8) & 0xff) * a / 255) << 8) |
                                         (((t & 0xff) * a + 255 * (255 - a)) / 255);
    const int off = channelDiff(rgb(got), want);
    if (off <= (a == 255 || a == 0 ? 0 : slack)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << std::hex << rgb(got) << ", want " << want << std::dec
                                         << " (alpha " << a << ")";
}

} // namespace

TEST(SoftRaster, AgreesWithSdlPathOnRotatedTintedBlendedQuads) {
    Harness h(1, 320, 480);
    const std::string dir = h.documentsDir();
    rampPng(dir + "/ramp.png", 64, 255);
    rampPng(dir + "/soft.png", 64, 160);  // half-transparent texels
    auto bg = display::newRect(nullptr, 160, 240, 320, 480);
    bg->setFillColor(0.2f, 0.3f, 0.4f);

    auto turned = display::newImage(nullptr, dir + "/ramp.png");
    turned->setPosition(90, 100);
    turned->setRotation(30);
    turned->setScale(1.5, 0.8);
    turned->setFillColor(1, 0.6f, 0.3f);

    auto faded = display::newImage(nullptr, dir + "/ramp.png");
    faded->setPosition(120, 120);
    faded->setRotation(-55);
    faded->setAlpha(0.5);

    auto seeThrough = display::newImage(nullptr, dir + "/soft.png");
    seeThrough->setPosition(200, 260);
    seeThrough->setRotation(100);
    seeThrough->setScale(-1.2, 1.7);  // mirrored
    seeThrough->setFillColor(0.5f, 1, 1, 0.8f);

    auto glow = display::newImage(nullptr, dir + "/ramp.png");
    glow->setPosition(150, 180);
    glow->setRotation(12);
    glow->setScale(2, 2);
    glow->setFillColor(0.7f, 0.4f, 1);
    glow->setAlpha(0.6);
    glow->setBlendMode(BlendMode::Add);

    SDL_Surface* fast = h.renderPixels();
    ASSERT_TRUE(fast);
    EXPECT_EQ(h.runtime().renderer().softQuadsLastFrame(), 4);
    h.runtime().renderer().setSoftwareRaster(false);
    SDL_Surface* ref = h.renderPixels();
    ASSERT_TRUE(ref);
    EXPECT_EQ(h.runtime().renderer().softQuadsLastFrame(), 0);

    // Inside the quads both paths sample the same texel or its neighbour
    // (a few levels of the ramp). Only pixels on an edge, where the two fill
    // rules may decide differently, can differ by more: an edge pixel is one
    // with a sharp step to a neighbour in the reference.
    auto onEdge = [&](int x, int y) {
        const uint32_t c = Harness::pixel(ref, x, y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (channelDiff(c, Harness::pixel(ref, std::clamp(x + dx, 0, 319), std::clamp(y + dy, 0, 479))) > 12)
                    return true;
        return false;
    };
    const uint32_t background = Harness::pixel(ref, 0, 0);
    int drawn = 0, edgeOff = 0, innerOff = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint32_t a = Harness::pixel(fast, x, y), b = Harness::pixel(ref, x, y);
            if (b != background) ++drawn;
            if (channelDiff(a, b) <= 10) continue;
            if (onEdge(x, y)) ++edgeOff;
            else ++innerOff;
        }
    SDL_FreeSurface(fast);
    SDL_FreeSurface(ref);
    EXPECT_GT(drawn, 20000);
    EXPECT_EQ(innerOff, 0);
    EXPECT_LT(edgeOff, drawn / 20);
}

TEST(SoftRaster, ClipRectanglesHold) {
    Harness h(1, 320, 480);
    const std::string dir = h.documentsDir();
    testimg::solidPng(dir + "/white.png", 40, 40, 0xffffffff);
    auto outer = display::newGroup(nullptr);
    outer->setClipRect(Rect{50, 60, 250, 300});
    auto inner = display::newGroup(outer);
    inner->setClipRect(Rect{100, 0, 400, 200});  // nested: 100..250 by 60..200 remains
    auto big = display::newImage(inner, dir + "/white.png");
    big->setPosition(160, 160);
    big->setRotation(45);
    big->setScale(12, 12);  // far past every edge of the window too
    big->setFillColor(1, 0, 0);
    auto unclipped = display::newImage(nullptr, dir + "/white.png");
    unclipped->setPosition(-5, 470);  // hangs off the window's corner

    SDL_Surface* s = h.renderPixels();
    ASSERT_TRUE(s);
    EXPECT_EQ(h.runtime().renderer().softQuadsLastFrame(), 2);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool inClip = x >= 100 && x < 250 && y >= 60 && y < 200;
            const bool inCorner = x < 15 && y >= 450;
            const uint32_t want = inClip ? 0xff0000u : inCorner ? 0xffffffu : 0u;
            ASSERT_EQ(rgb(Harness::pixel(s, x, y)), want) << "at " << x << "," << y;
        }
    SDL_FreeSurface(s);
}

TEST(SoftRaster, BlendModesComposeAsOnTheGpu) {
    // Grey 0.5 beneath, a white texel tinted 0.5 grey (alpha as given) above.
    struct Case {
        BlendMode mode;
        float alpha;
        int want;  // resulting channel, 0..255
    };
    const Case cases[] = {
        {BlendMode::Normal, 1.0f, 128},
        {BlendMode::Normal, 0.5f, 128},
        {BlendMode::Add, 1.0f, 255},
        {BlendMode::Add, 0.5f, 192},
        {BlendMode::Screen, 1.0f, 191},   // d + s*a*(1-d) = .5 + .25
        {BlendMode::Screen, 0.5f, 159},   // .5 + .25*.5
    };
    for (const Case& c : cases) {
        Harness h(1, 320, 480);
        testimg::solidPng(h.documentsDir() + "/white.png", 20, 20, 0xffffffff);
        display::newRect(nullptr, 160, 240, 320, 480)->setFillGray(0.5f);
        auto img = display::newImage(nullptr, h.documentsDir() + "/white.png");
        img->setPosition(100, 100);
        img->setFillGray(0.5f);
        img->setAlpha(c.alpha);
        img->setBlendMode(c.mode);
        SDL_Surface* s = h.renderPixels();
        ASSERT_TRUE(s);
        EXPECT_EQ(h.runtime().renderer().softQuadsLastFrame(), 1);
        const uint32_t p = Harness::pixel(s, 100, 100);
        EXPECT_NEAR(int(p & 0xff), c.want, 2) << "mode " << int(c.mode) << " alpha " << c.alpha;
        EXPECT_EQ(p >> 24, 0xffu);  // the frame stays opaque
        SDL_FreeSurface(s);
    }
}

// The last steps of a fade: at alpha 1 of 255 a quad would move a pixel by
// one level at most, so it is left out; at 2 it is drawn. Dark grey beneath,
// where even alpha 1 would have moved it.
TEST(SoftRaster, QuadsFadedToOneLevelAreLeftOutAndTwoLevelsDrawn) {
    struct Case {
        const char* name;
        BlendMode mode;
        bool image;   ///< a white image; else a white rectangle
        double scale; ///< 1: texel for pixel; else mixed (bilinear)
    };
    const Case cases[] = {
        {"image", BlendMode::Normal, true, 1},     {"scaled image", BlendMode::Normal, true, 1.7},
        {"added image", BlendMode::Add, true, 1},  {"screened scaled image", BlendMode::Screen, true, 0.8},
        {"rectangle", BlendMode::Normal, false, 1}, {"added rectangle", BlendMode::Add, false, 1},
    };
    for (const Case& c : cases)
        for (int level : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + " at alpha " + std::to_string(level));
            Harness h(1, 320, 480);
            testimg::solidPng(h.documentsDir() + "/white.png", 20, 20, 0xffffffff);
            display::newRect(nullptr, 160, 240, 320, 480)->setFillGray(0.25f);
            ObjectPtr top;
            if (c.image) {
                top = display::newImage(nullptr, h.documentsDir() + "/white.png");
            } else {
                auto rect = display::newRect(nullptr, 0, 0, 20, 20);
                rect->setFillGray(1);
                top = rect;
            }
            top->setPosition(100, 100);
            top->setScale(c.scale, c.scale);
            top->setAlpha(static_cast<float>(level) / 255.0f);
            top->setBlendMode(c.mode);
            SDL_Surface* s = h.renderPixels();
            ASSERT_TRUE(s);
            const uint32_t p = Harness::pixel(s, 100, 100);
            if (level == 1) EXPECT_EQ(rgb(p), 0x404040u);
            else EXPECT_NE(rgb(p), 0x404040u);
            SDL_FreeSurface(s);
        }
}

TEST(SoftRaster, GradientImagesStayOnSdlPath) {
    Harness h(1, 320, 480);
    testimg::solidPng(h.documentsDir() + "/white.png", 20, 20, 0xffffffff);
    auto img = display::newImage(nullptr, h.documentsDir() + "/white.png");
    img->setPosition(100, 100);
    img->setFillGradient(Color{1, 0, 0, 1}, Color{0, 0, 1, 1});
    SDL_Surface* s = h.renderPixels();
    ASSERT_TRUE(s);
    EXPECT_EQ(h.runtime().renderer().softQuadsLastFrame(), 0);
    EXPECT_GT(h.runtime().renderer().batchesLastFrame(), 0);
    EXPECT_GT(int((Harness::pixel(s, 100, 92) >> 16) & 0xff), int(Harness::pixel(s, 100, 92) & 0xff));
    SDL_FreeSurface(s);
}

TEST(SoftRaster, UnscaledImagesCopyEachTexelOnceAndBlendSeeThroughOnes) {
    // Columns cycle solid / half / clear texels; each texel's colour names
    // its column and row, so a texel read one off shows at once.
    Harness h(1, 320, 480);
    constexpr int kSize = 40;
    auto texel = [](int x, int y) {
        const uint32_t alpha = x % 3 == 0 ? 255 : x % 3 == 1 ? 128 : 0;
        return (alpha << 24) | (uint32_t(x * 6) << 16) | (uint32_t(y * 6) << 8) | 0x40;
    };
    const std::string path = patternPng(h.documentsDir() + "/columns.png", kSize, kSize, texel);
    display::newRect(nullptr, 160, 240, 320, 480)->setFillColor(0, 0, 1);  // blue beneath
    auto image = display::newImage(nullptr, path);
    image->setAnchor(0, 0);
    image->setPosition(100.3, 50.4);  // off the pixel grid: pixel centres still hit one texel each

    SDL_Surface* s = h.renderPixels();
    ASSERT_TRUE(s);
    EXPECT_EQ(h.runtime().renderer().softQuadsLastFrame(), 1);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const uint32_t t = texel(x, y), got = rgb(Harness::pixel(s, 100 + x, 50 + y));
            const uint32_t a = t >> 24;
            ASSERT_TRUE(overBlue(got, t, a, 1)) << "at " << x << "," << y;
        }
    SDL_FreeSurface(s);
}

// Draws whose every vertex lies outside the output or the clip are dropped
// before any pixel work, on our path and on SDL's; anything reaching a pixel
// still draws.
// A screened image's nearly see-through white edges must leave what lies beneath,
// not darken it (the clouds of the world carousel have such edges).
TEST(SoftRaster, ScreenLeavesSeeThroughTexelsAlone) {
    Harness h(1, 320, 480);
    testimg::solidPng(h.documentsDir() + "/clear.png", 20, 20, 0x10ffffff);  // white at alpha 16
    display::newRect(nullptr, 160, 240, 320, 480)->setFillGray(0.5f);
    auto img = display::newImage(nullptr, h.documentsDir() + "/clear.png");
    img->setPosition(100, 100);
    img->setBlendMode(BlendMode::Screen);
    SDL_Surface* s = h.renderPixels();
    ASSERT_TRUE(s);
    // .5 + (16/255)(1 - .5): a touch lighter, never darker.
    EXPECT_NEAR(int(Harness::pixel(s, 100, 100) & 0xff), 136, 2);
    SDL_FreeSurface(s);
}

TEST(SoftRaster, WhollyOffScreenDrawsAreSkippedAndEdgeOnesKept) {
    struct Case {
        const char* what;
        double x, y, rotation;
        bool drawn;
        int px, py;  // a pixel it must cover when drawn
    };
    // 20 by 20 white images, centred at (x, y), on a 320 by 480 screen.
    const Case cases[] = {
        {"just inside the right edge", 329.4, 240, 0, true, 319, 240},
        {"just inside the top edge", 160, -9.4, 0, true, 160, 0},
        {"wholly right of the screen", 331.5, 240, 0, false, 0, 0},
        {"wholly above the screen", 160, -12, 0, false, 0, 0},
        {"wholly below the screen", 160, 495, 0, false, 0, 0},
        {"turned, overlapping the top-left corner", -6, -6, 45, true, 0, 0},
        {"turned, overlapping the bottom-right corner", 326, 486, 45, true, 319, 479},
    };
    for (bool ownRaster : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (ownRaster ? " (own raster)" : " (SDL path)"));
            Harness h(1, 320, 480);
            testimg::solidPng(h.documentsDir() + "/white.png", 20, 20, 0xffffffff);
            auto img = display::newImage(nullptr, h.documentsDir() + "/white.png");
            img->setPosition(c.x, c.y);
            img->setRotation(c.rotation);
            h.runtime().renderer().setSoftwareRaster(ownRaster);
            SDL_Surface* s = h.renderPixels();
            ASSERT_TRUE(s);
            const Renderer& r = h.runtime().renderer();
            EXPECT_EQ(r.culledLastFrame(), c.drawn ? 0 : 1);
            EXPECT_EQ(r.softQuadsLastFrame(), c.drawn && ownRaster ? 1 : 0);
            EXPECT_EQ(r.batchesLastFrame(), c.drawn && !ownRaster ? 1 : 0);
            if (c.drawn) {
                EXPECT_EQ(rgb(Harness::pixel(s, c.px, c.py)), 0xffffffu);
            }
            SDL_FreeSurface(s);
        }
}

TEST(SoftRaster, DrawsOutsideTheirGroupsClipAreSkipped) {
    Harness h(1, 320, 480);
    testimg::solidPng(h.documentsDir() + "/white.png", 20, 20, 0xffffffff);
    auto clipped = display::newGroup(nullptr);
    clipped->setClipRect(Rect{0, 0, 100, 100});
    auto outside = display::newImage(clipped, h.documentsDir() + "/white.png");
    outside->setPosition(200, 200);  // on screen, but past the clip
    auto straddling = display::newImage(clipped, h.documentsDir() + "/white.png");
    straddling->setPosition(105, 50);
    SDL_Surface* s = h.renderPixels();
    ASSERT_TRUE(s);
    EXPECT_EQ(h.runtime().renderer().culledLastFrame(), 1);
    EXPECT_EQ(h.runtime().renderer().softQuadsLastFrame(), 1);
    EXPECT_EQ(rgb(Harness::pixel(s, 99, 50)), 0xffffffu);
    EXPECT_EQ(rgb(Harness::pixel(s, 100, 50)), 0u);
    EXPECT_EQ(rgb(Harness::pixel(s, 200, 200)), 0u);
    SDL_FreeSurface(s);
}

// A clipped group of filled rectangles and images (a floor zone's fill and
// tiles) is drawn by our rasteriser alone, clip and all; SDL's own path,
// which gets the clip only with the batches it draws, shows the same.
TEST(SoftRaster, ClippedGroupsOfRectanglesAndImagesNeverReachSdl) {
    for (bool ownRaster : {true, false}) {
        SCOPED_TRACE(ownRaster ? "own raster" : "SDL path");
        Harness h(1, 640, 960);
        testimg::solidPng(h.documentsDir() + "/white.png", 20, 20, 0xffffffff);
        auto before = display::newRect(nullptr, 20, 20, 40, 40);  // unclipped, before the group
        before->setFillColor(0, 0, 1);
        auto zone = display::newGroup(nullptr);
        zone->setClipRect(Rect{50, 50, 100, 100});  // pixels 100..200
        auto fill = display::newRect(zone, 75, 75, 200, 200);
        fill->setFillColor(0, 1, 0, 0.5f);
        auto tile = display::newImage(zone, h.documentsDir() + "/white.png");
        tile->setAnchor(0, 0);
        tile->setPosition(90, 90);  // half past the clip's corner
        auto after = display::newRect(nullptr, 300, 460, 40, 40);  // unclipped again
        after->setFillColor(1, 0, 0);
        h.runtime().renderer().setSoftwareRaster(ownRaster);

        SDL_Surface* s = h.renderPixels();
        ASSERT_TRUE(s);
        const Renderer& r = h.runtime().renderer();
        if (ownRaster) {
            EXPECT_EQ(r.batchesLastFrame(), 0);
            EXPECT_EQ(r.softFillsLastFrame(), 3);
            EXPECT_EQ(r.softQuadsLastFrame(), 1);
        }
        EXPECT_EQ(rgb(Harness::pixel(s, 10, 10)), 0x0000ffu);
        EXPECT_LE(channelDiff(Harness::pixel(s, 150, 150), 0xff008000u), 1);  // half green over black
        EXPECT_EQ(rgb(Harness::pixel(s, 190, 190)), 0xffffffu);              // the tile, inside
        EXPECT_EQ(rgb(Harness::pixel(s, 205, 190)), 0x000000u);              // the tile, past the clip
        EXPECT_EQ(rgb(Harness::pixel(s, 95, 150)), 0x000000u);               // the fill, past the clip
        EXPECT_EQ(rgb(Harness::pixel(s, 630, 950)), 0xff0000u);      // clip gone after the group
        SDL_FreeSurface(s);
    }
}

// Scaled or turned images mix neighbouring texels: no blocks, no dark rims
// from see-through texels, nothing taken from the next frame of a sheet.
TEST(SoftRaster, ScaledImagesMixTexelsWithinTheirOwnFrame) {
    Harness h(1, 640, 960);
    // Texels 0 and 1: opaque black and opaque white; texel 2: see-through
    // black; texel 3: opaque red, the neighbouring frame.
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 4, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    const uint32_t texels[4] = {0xff000000, 0xffffffff, 0x00000000, 0xffff0000};
    for (int x = 0; x < 4; ++x) static_cast<uint32_t*>(img->pixels)[x] = texels[x];
    const std::string path = h.documentsDir() + "/strip.png";
    IMG_SavePNG(img, path.c_str());
    SDL_FreeSurface(img);
    display::newRect(nullptr, 160, 240, 320, 480)->setFillColor(1, 1, 1);  // white beneath

    auto ramp = display::newImageRect(nullptr, path, 4, 1);  // texels 0..3, 20 pixels each
    ramp->setAnchor(0, 0);
    ramp->setPosition(20, 20);
    ramp->setScale(10, 20);
    SDL_Surface* s = h.renderPixels();
    ASSERT_TRUE(s);
    // Between the centres of texels 0 and 1 (pixels 50 and 70) grey rises
    // smoothly: the pixel half way is mid grey, not black or white.
    const int mid = int(Harness::pixel(s, 40 + 20, 50) & 0xff);
    EXPECT_NEAR(mid, 128, 8);
    int previous = -1;
    for (int x = 40 + 10; x <= 40 + 30; ++x) {
        const int v = int(Harness::pixel(s, x, 50) & 0xff);
        EXPECT_GE(v, previous) << "at " << x;
        previous = v;
    }
    // Mixing white with see-through black over white stays white: colour is
    // weighted by alpha, so the clear texel lends none.
    for (int x = 40 + 30; x < 40 + 50; ++x) EXPECT_EQ(rgb(Harness::pixel(s, x, 50)), 0xffffffu) << "at " << x;
    SDL_FreeSurface(s);

    // Texels 1 and 2 alone, as one frame of the sheet: its last pixels mix
    // nothing of the red texel beside it.
    auto frame = std::make_shared<Image>();
    auto tex = h.runtime().textures().load(path, 1);
    ASSERT_TRUE(tex);
    frame->setSource(tex, 1, 0, 2, 1);
    frame->setSize(2, 1);
    frame->setAnchor(0, 0);
    frame->setPosition(20, 100);
    frame->setScale(15, 20);
    h.runtime().stage()->insert(frame);
    s = h.renderPixels();
    ASSERT_TRUE(s);
    for (int x = 40; x < 40 + 60; ++x) {
        const uint32_t p = rgb(Harness::pixel(s, x, 220));
        EXPECT_EQ((p >> 16) & 0xff, p & 0xff) << "red crept in at " << x;
    }
    SDL_FreeSurface(s);
}

// Unscaled images copy solid runs whole and skip clear ones by a table made
// once per texture: runs of every length, a span starting inside one (the
// image off the screen's left edge), the same image faded, and all of it
// mirrored across, must come out as texel-by-texel blending gives.
TEST(SoftRaster, UnscaledRunsOfSolidAndClearTexelsDrawAsTexelByTexel) {
    constexpr int kSize = 64;
    // Segment lengths cycle solid, see-through, clear; each row starts the
    // cycle further on, so runs begin and end at every column.
    const int lengths[] = {5, 2, 9, 1, 4, 13, 3, 6, 21};
    auto alphaAt = [&](int x, int y) -> uint32_t {
        int at = (x + 3 * y) % kSize, seg = 0;
        while (at >= lengths[seg % 9]) at -= lengths[seg++ % 9];
        const int kind = seg % 3;
        return kind == 0 ? 255 : kind == 1 ? 40 + 50 * (at % 4) : 0;
    };
    auto patterned = [&](int x, int y) { return (alphaAt(x, y) << 24) | (uint32_t(x * 4) << 16) | (uint32_t(y * 4) << 8) | 0x40; };
    // The same, but every see-through texel one colour (as a translucent panel has it).
    auto panel = [&](int x, int y) {
        const uint32_t a = alphaAt(x, y);
        return a == 255 || a == 0 ? patterned(x, y) : 0x78804020u;
    };

    struct Case {
        const char* name;
        double x;    ///< the image's anchor (its left edge; its right edge when mirrored)
        int dir;     ///< 1, or -1 for an image mirrored across
        int origin;  ///< the pixel that shows texel column 0
        float alpha;
        uint8_t r = 255, g = 255, b = 255;  ///< tint
        double y = 50.4;  ///< the image's top edge
        bool onePanelColour = false;  ///< see-through texels all one colour
    };
    const Case cases[] = {
        {"whole", 100.3, 1, 100, 1},
        {"cut by the left edge", -7.4, 1, -7, 1},
        {"whole, faded", 100.3, 1, 100, 0.6f},
        {"cut, faded", -7.4, 1, -7, 0.6f},
        {"mirrored", 200.3, -1, 199, 1},
        {"mirrored, cut by the left edge", 50.6, -1, 50, 1},
        {"mirrored, faded", 200.3, -1, 199, 0.6f},
        {"mirrored, cut, faded", 50.6, -1, 50, 0.6f},
        {"cut by the top edge", 100.3, 1, 100, 1, 255, 255, 255, -20.6},
        {"greyed", 100.3, 1, 100, 1, 191, 191, 191},
        {"tinted, cut by the left and top edges", -7.4, 1, -7, 1, 255, 128, 0, -20.6},
        {"tinted, faded", 100.3, 1, 100, 0.6f, 64, 200, 255},
        {"see-through runs of one colour", 100.3, 1, 100, 1, 255, 255, 255, 50.4, true},
        {"see-through runs of one colour, cut, faded", -7.4, 1, -7, 0.6f, 255, 255, 255, 50.4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(1, 320, 480);
        auto texel = [&](int x, int y) { return c.onePanelColour ? panel(x, y) : patterned(x, y); };
        const std::string path = patternPng(h.documentsDir() + "/runs.png", kSize, kSize, texel);
        display::newRect(nullptr, 160, 240, 320, 480)->setFillColor(0, 0, 1);  // blue beneath
        auto image = display::newImage(nullptr, path);
        image->setAnchor(0, 0);
        image->setPosition(c.x, c.y);
        image->setXScale(c.dir);
        image->setAlpha(c.alpha);
        image->setFillColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
        const int top = static_cast<int>(std::lround(c.y));

        SDL_Surface* s = h.renderPixels();
        ASSERT_TRUE(s);
        ASSERT_EQ(h.runtime().renderer().softQuadsLastFrame(), 1);
        const uint32_t fade = uint32_t(std::lround(c.alpha * 255));
        // A tint scales each channel by (tint + 1) / 256: exact at 0 and 255.
        auto tinted = [&](uint32_t t) {
            auto by = [](uint32_t v, uint32_t f) { return (v * (f + 1)) >> 8; };
            return (t & 0xff000000u) | (by((t >> 16) & 0xff, c.r) << 16) | (by((t >> 8) & 0xff, c.g) << 8) |
                   by(t & 0xff, c.b);
        };
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                if (c.origin + c.dir * x < 0 || top + y < 0) continue;  // off the left or top edge
                const uint32_t t = tinted(texel(x, y)), got = rgb(Harness::pixel(s, c.origin + c.dir * x, top + y));
                const uint32_t a = (t >> 24) * fade / 255;
                ASSERT_TRUE(overBlue(got, t, a, 2)) << "at " << x << "," << y;
            }
        SDL_FreeSurface(s);
    }
}

// A scaled image leaves out the pixels that mix only clear texels, and mixes
// once for pixels that mix only one colour, found by its run table: the
// picture must be the very one drawn without the table, in every blend mode,
// tint and fade, magnified or shrunk, with runs of every length, one-texel
// gaps between them, and edge rows of the quad.
TEST(SoftRaster, ScaledImagesSkipClearAndFlatRunsWithoutChangingAPixel) {
    constexpr int kTex = 48, kW = 200, kH = 120;
    SDL_Surface* tex = SDL_CreateRGBSurfaceWithFormat(0, kTex, kTex, 32, SDL_PIXELFORMAT_ARGB8888);
    const int lengths[] = {7, 1, 5, 2, 11, 3, 4, 6, 9, 8, 5};
    for (int y = 0; y < kTex; ++y) {
        // Segments cycle clear, solid of one colour, see-through ramp, solid
        // ramp, see-through of one colour; each row starts its cycle on.
        int seg = y % 11 * 2, left = lengths[seg % 11];
        for (int x = 0; x < kTex; ++x, --left) {
            while (left == 0) left = lengths[++seg % 11];
            const int kind = seg % 5;
            const uint32_t a = kind == 0 ? 0 : kind == 1 || kind == 3 ? 255 : kind == 2 ? 60 + 3 * x : 140;
            const uint32_t red = kind == 1 || kind == 4 ? uint32_t(seg * 20 % 256) : uint32_t(x * 5);
            static_cast<uint32_t*>(tex->pixels)[y * (tex->pitch / 4) + x] =
                (a << 24) | (red << 16) | (uint32_t(kind == 2 ? 255 - y * 5 : 90) << 8) | 0x30;
        }
    }
    const soft::RowRuns runs = soft::findRuns(tex);
    struct Case {
        const char* name;
        float x, y, w, h;  ///< the quad on the target
        BlendMode blend;
        SDL_Color tint;
    };
    const Case cases[] = {
        {"magnified", 3.3f, 2.6f, kTex * 3.7f, kTex * 2.1f, BlendMode::Normal, {255, 255, 255, 255}},
        {"magnified, faded", -20.5f, 7.2f, kTex * 4.4f, kTex * 1.3f, BlendMode::Normal, {255, 255, 255, 6}},
        {"shrunk, tinted", 40.1f, 30.7f, kTex * 0.7f, kTex * 0.6f, BlendMode::Normal, {90, 200, 255, 180}},
        {"added", 10.4f, 0.3f, kTex * 2.3f, kTex * 1.9f, BlendMode::Add, {255, 255, 255, 200}},
        {"screened", 0.6f, 10.1f, kTex * 1.5f, kTex * 1.1f, BlendMode::Screen, {255, 128, 64, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Vertex v[4];
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            v[k].position = {c.x + corners[k][0] * c.w, c.y + corners[k][1] * c.h};
            v[k].tex_coord = {corners[k][0], corners[k][1]};
            v[k].color = c.tint;
        }
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        soft::Quad q;
        ASSERT_TRUE(soft::prepareQuad(tex, c.blend, v, 4, idx, 6, q));
        ASSERT_TRUE(q.bilinear);
        SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* skipping = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        for (SDL_Surface* s : {plain, skipping})
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = 0xff000000u | uint32_t(x) << 16 | uint32_t(y * 2);
        soft::drawQuad(plain, SDL_Rect{0, 0, kW, kH}, q);
        q.runs = &runs;
        soft::drawQuad(skipping, SDL_Rect{0, 0, kW, kH}, q);
        int changed = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint32_t want = Harness::pixel(plain, x, y);
                ASSERT_EQ(Harness::pixel(skipping, x, y), want) << "at " << x << "," << y;
                changed += want != (0xff000000u | uint32_t(x) << 16 | uint32_t(y * 2));
            }
        EXPECT_GT(changed, 300);  // the quad did draw
        SDL_FreeSurface(plain);
        SDL_FreeSurface(skipping);
    }
    SDL_FreeSurface(tex);
}

// Mixed pixels are blended even when their mix comes out clear, instead of
// being tested for it: faint texels, scaled or turned, tinted and faded,
// must then leave every pixel beneath exactly as it was.
TEST(SoftRaster, MixesThatComeOutClearLeaveThePixelsBeneathAlone) {
    constexpr int kTex = 16, kW = 96, kH = 96;
    SDL_Surface* tex = SDL_CreateRGBSurfaceWithFormat(0, kTex, kTex, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x)  // bright colours at alpha 0 and 1, faded below one level
            static_cast<uint32_t*>(tex->pixels)[y * (tex->pitch / 4) + x] = uint32_t((x + y) % 2) << 24 | 0xffc080u;
    struct Case {
        const char* name;
        double angle, scale;
        SDL_Color tint;
    };
    const Case cases[] = {
        {"scaled, faded", 0, 2.3, {255, 255, 255, 70}},
        {"scaled, tinted", 0, 1.7, {200, 100, 50, 250}},
        {"turned, tinted and faded", 0.6, 1.2, {90, 255, 160, 77}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Vertex v[4];
        const double corners[4][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
        const double co = std::cos(c.angle), si = std::sin(c.angle), side = kTex * c.scale;
        for (int k = 0; k < 4; ++k) {
            const double x = corners[k][0] * side, y = corners[k][1] * side;
            v[k].position = {float(kW / 2 + x * co - y * si), float(kH / 2 + x * si + y * co)};
            v[k].tex_coord = {float(corners[k][0] + 0.5), float(corners[k][1] + 0.5)};
            v[k].color = c.tint;
        }
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        soft::Quad q;
        ASSERT_TRUE(soft::prepareQuad(tex, BlendMode::Normal, v, 4, idx, 6, q));
        ASSERT_TRUE(q.bilinear);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        auto beneath = [](int x, int y) { return 0xff000000u | uint32_t(x * 2) << 16 | uint32_t(y * 2) << 8 | 0x30u; };
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = beneath(x, y);
        soft::drawQuad(s, SDL_Rect{0, 0, kW, kH}, q);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) ASSERT_EQ(Harness::pixel(s, x, y), beneath(x, y)) << "at " << x << "," << y;
        SDL_FreeSurface(s);
    }
    SDL_FreeSurface(tex);
}

// Images turned by a quarter (the world's floor tiles) walk down texel
// columns and are drawn sixteen rows together: each pixel must still show
// the one texel beneath its centre, solid ones exactly, see-through ones
// blended, clear ones not at all, turned either way.
TEST(SoftRaster, QuarterTurnedImagesShowEachTexelOnce) {
    constexpr int kSize = 40, kX = 10, kY = 20;
    SDL_Surface* tex = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    auto texel = [](int u, int v) {
        const uint32_t alpha = (u + 2 * v) % 5 == 0 ? 0 : (u + 2 * v) % 5 == 1 ? 128 : 255;
        return (alpha << 24) | (uint32_t(u * 6) << 16) | (uint32_t(v * 6) << 8) | 0x40;
    };
    for (int v = 0; v < kSize; ++v)
        for (int u = 0; u < kSize; ++u) static_cast<uint32_t*>(tex->pixels)[v * (tex->pitch / 4) + u] = texel(u, v);
    struct Case {
        const char* name;
        SDL_FPoint uv[4];  ///< texture corners at the quad's top left, top right, bottom right, bottom left
        std::function<std::pair<int, int>(int, int)> texelAt;  ///< pixel (i, j) in the quad to its texel
    };
    const Case cases[] = {
        {"a quarter left", {{0, 1}, {0, 0}, {1, 0}, {1, 1}}, [](int i, int j) { return std::pair{j, kSize - 1 - i}; }},
        {"a quarter right", {{1, 0}, {1, 1}, {0, 1}, {0, 0}}, [](int i, int j) { return std::pair{kSize - 1 - j, i}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Vertex v[4];
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            v[k].position = {kX + 0.3f + corners[k][0] * kSize, kY + 0.4f + corners[k][1] * kSize};
            v[k].tex_coord = c.uv[k];
            v[k].color = {255, 255, 255, 255};
        }
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        soft::Quad q;
        ASSERT_TRUE(soft::prepareQuad(tex, BlendMode::Normal, v, 4, idx, 6, q));
        ASSERT_FALSE(q.bilinear);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 80, 80, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xff0000ffu);  // blue beneath
        soft::drawQuad(s, SDL_Rect{0, 0, 80, 80}, q);
        for (int j = 0; j < kSize; ++j)
            for (int i = 0; i < kSize; ++i) {
                const auto [u, tv] = c.texelAt(i, j);
                const uint32_t t = texel(u, tv), got = rgb(Harness::pixel(s, kX + i, kY + j));
                const uint32_t a = t >> 24;
                ASSERT_TRUE(overBlue(got, t, a, 1)) << "at " << i << "," << j;
            }
        EXPECT_EQ(rgb(Harness::pixel(s, kX + kSize, kY)), 0x0000ffu);  // nothing past the quad
        EXPECT_EQ(rgb(Harness::pixel(s, kX, kY + kSize)), 0x0000ffu);
        SDL_FreeSurface(s);
    }
    SDL_FreeSurface(tex);
}

// Our rasteriser leaves the clear to the frame's first draws that cover their
// rectangles opaquely and clears only what they leave uncovered, so nothing
// of the last frame (white everywhere here) may show through a gap between
// them, through a see-through or faded one, or where nothing is drawn.
TEST(SoftRaster, WhatAFramesOpaqueDrawsLeaveUncoveredIsCleared) {
    constexpr int kTile = 16;
    struct Case {
        const char* name;
        uint32_t corner;   ///< texel (0, 0) of both tiles; the rest solid red
        float alpha;       ///< of the first tile
        bool clipped;      ///< the first tile in a group clipped to its left half
        float cover;       ///< a white rectangle at this alpha over the whole frame last (0: none)
        uint32_t corner0;  ///< want: pixel (10, 10), the first tile's corner
        uint32_t inside;   ///< want: the rest of the first tile
        uint32_t gap;      ///< want: the pixels between the tiles and beyond them
        bool offFrameFirst = false;  ///< a solid tile just off the frame's left edge goes first
    };
    const Case cases[] = {
        {"two solid tiles with a gap", 0xffff0000u, 1, false, 0, 0xff0000u, 0xff0000u, 0},
        {"a see-through texel", 0x80ff0000u, 1, false, 0, 0x800000u, 0xff0000u, 0},
        {"a faded tile", 0xffff0000u, 0.5f, false, 0, 0x800000u, 0x800000u, 0},
        {"a clipped tile", 0xffff0000u, 1, true, 0, 0xff0000u, 0xff0000u, 0},
        {"a see-through cover over all", 0xffff0000u, 1, false, 0.5f, 0xff8080u, 0xff8080u, 0x808080u},
        {"a tile just off the frame first", 0xffff0000u, 1, false, 0, 0xff0000u, 0xff0000u, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(1, 320, 480);
        const std::string path = patternPng(h.documentsDir() + "/tile.png", kTile, kTile,
                                            [&](int x, int y) { return x == 0 && y == 0 ? c.corner : 0xffff0000u; });
        auto white = display::newRect(nullptr, 160, 240, 320, 480);
        SDL_FreeSurface(h.renderPixels());  // the last frame: white
        white->removeSelf();

        if (c.offFrameFirst) {
            auto off = display::newImage(nullptr, path);
            off->setAnchor(0, 0);
            off->setPosition(-kTile + 0.4, 0.3);  // its pixels' centres all lie left of the frame
        }
        auto group = display::newGroup(nullptr);
        if (c.clipped) group->setClipRect(Rect{0, 0, 10 + kTile / 2, 480});
        auto first = display::newImage(group, path);
        first->setAnchor(0, 0);
        first->setPosition(10.2, 10.3);
        first->setAlpha(c.alpha);
        auto second = display::newImage(nullptr, path);
        second->setAnchor(0, 0);
        second->setPosition(10.2 + kTile + 3, 10.3);
        if (c.cover > 0) display::newRect(nullptr, 160, 240, 320, 480)->setAlpha(c.cover);

        SDL_Surface* s = h.renderPixels();
        ASSERT_TRUE(s);
        EXPECT_LE(channelDiff(rgb(Harness::pixel(s, 10, 10)), c.corner0), 1);
        EXPECT_LE(channelDiff(rgb(Harness::pixel(s, 11, 11)), c.inside), 1);
        EXPECT_LE(channelDiff(rgb(Harness::pixel(s, 10 + kTile + 1, 12)), c.gap), 1) << "between the tiles";
        EXPECT_LE(channelDiff(rgb(Harness::pixel(s, 200, 300)), c.gap), 1) << "where nothing is drawn";
        EXPECT_LE(channelDiff(rgb(Harness::pixel(s, 12, 9)), c.gap), 1) << "above the first tile";
        EXPECT_LE(channelDiff(rgb(Harness::pixel(s, 10 + kTile - 2, 12)), c.clipped ? c.gap : c.inside), 1)
            << "the first tile's right half";
        SDL_FreeSurface(s);
    }
}
