/*
 * Draws small scenes with a Harness and reads single pixels of the finished frame, so colour,
 * alpha, strokes, clipping, image choice and letterbox bars are judged by what is shown. Each test
 * makes its Harness first, adds display objects, renders, then reads and frees the surface.
 * Objects are placed in content points, while pixels are read in window coordinates, so expected
 * positions depend on the scale and bars that the window size gives.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>
#include <filesystem>

#include "engine/display/factories.h"
#include "engine/render/renderer.h"
#include "engine/testing/harness.h"
#include "testImages.h"

using namespace eng;
using eng::testing::Harness;

namespace {
// Drops the alpha byte, so that the comparisons bear on colour alone.
uint32_t rgb(uint32_t argb) { return argb & 0xffffff; }
} // namespace

TEST(Render, SmallSceneToPngWithPixelsChecked) {
    Harness h(1, 320, 480);  // scale 1: one pixel per point
    // Rectangles are placed by their centre: this one covers 0..320 by 0..480, the whole window,
    // and lies beneath all that follows.
    auto bg = display::newRect(nullptr, 160, 240, 320, 480);
    bg->setFillColor(0, 0, 1);
    auto red = display::newRect(nullptr, 50, 50, 40, 40);
    red->setFillColor(1, 0, 0);
    auto faded = display::newRect(nullptr, 150, 50, 40, 40);
    faded->setFillColor(1, 1, 1);
    faded->setAlpha(0.5);
    auto hidden = display::newRect(nullptr, 250, 50, 40, 40);
    hidden->setFillColor(0, 1, 0);
    hidden->setVisible(false);
    auto ring = display::newCircle(nullptr, 160, 300, 40);
    ring->setFillColor(Color{0, 1, 0, 1});
    ring->setStrokeColor(1, 1, 0);
    ring->setStrokeWidth(6);
    auto text = display::newText(nullptr, TextOptions{"Hi", 60, 400, 0, "DejaVuSans-Bold", 40, TextAlign::Left});
    EXPECT_GT(text->width(), 20);

    SDL_Surface* s = h.renderPixels();
    ASSERT_TRUE(s);
    EXPECT_EQ(rgb(Harness::pixel(s, 50, 50)), 0xff0000u);
    EXPECT_EQ(rgb(Harness::pixel(s, 10, 10)), 0x0000ffu);
    // Red should be 0.5 * 255 + 0.5 * 0, about 128, while blue is 255 in both layers and stays
    // full.
    const uint32_t f = rgb(Harness::pixel(s, 150, 50));  // half white over blue
    EXPECT_NEAR(int((f >> 16) & 0xff), 128, 3);
    EXPECT_NEAR(int(f & 0xff), 255, 3);
    EXPECT_EQ(rgb(Harness::pixel(s, 250, 50)), 0x0000ffu);
    EXPECT_EQ(rgb(Harness::pixel(s, 160, 300)), 0x00ff00u);
    EXPECT_EQ(rgb(Harness::pixel(s, 160, 300 - 40)), 0xffff00u);  // the outline
    EXPECT_EQ(rgb(Harness::pixel(s, 115, 300 - 45)), 0x0000ffu);  // outside the circle's box corner
    SDL_FreeSurface(s);

    const std::string png = h.documentsDir() + "/frame.png";
    ASSERT_TRUE(h.renderPng(png));
    SDL_Surface* back = IMG_Load(png.c_str());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->w, 320);
    EXPECT_EQ(back->h, 480);
    SDL_FreeSurface(back);
}

TEST(Render, LetterboxImageSuffixTintClipAndBatching) {
    Harness h;  // 640x960: scale 2 picks "@2x"
    const std::string dir = h.documentsDir();
    // The two files differ in colour to show which was loaded: green over the white one gives
    // green, over the red one it would give black.
    testimg::solidPng(dir + "/box.png", 10, 10, 0xffff0000);
    testimg::solidPng(dir + "/box@2x.png", 20, 20, 0xffffffff);
    auto img = display::newImage(nullptr, dir + "/box.png");
    EXPECT_EQ(img->width(), 10);  // content size of the single-size file
    img->setPosition(100, 100);
    img->setFillColor(0, 1, 0);  // tint the white double-size pixels green

    auto g = display::newGroup(nullptr);
    // At scale 2 this clip ends at pixel 40, though the rectangle in it reaches pixel 80; pixels
    // 30 and 50 below lie on either side of the cut.
    g->setClipRect(Rect{0, 0, 20, 20});
    auto big = display::newRect(g, 20, 20, 40, 40);
    big->setFillColor(1, 0, 0);

    for (int i = 0; i < 50; ++i) display::newImage(nullptr, dir + "/box.png")->setPosition(200 + i, 300);

    SDL_Surface* s = h.renderPixels();
    ASSERT_TRUE(s);
    EXPECT_EQ(rgb(Harness::pixel(s, 200, 200)), 0x00ff00u);  // @2x chosen, tinted
    EXPECT_EQ(rgb(Harness::pixel(s, 30, 30)), 0xff0000u);    // inside the clip
    EXPECT_EQ(rgb(Harness::pixel(s, 50, 50)), 0x000000u);    // clipped away
    SDL_FreeSurface(s);
    // The 50 loose images share one texture and are drawn in one call.
    EXPECT_LE(h.runtime().renderer().batchesLastFrame(), 4);
}

TEST(Render, NothingReachesTheBars) {
    // Wide and tall windows, drawn over by more than the content area.
    struct Case { int w, h; int barX, barY; };
    // At 480 by 480 the 320 wide content leaves bars of 80 at the sides, at 320 by 560 bars of 40
    // above and below; each bar pixel is the middle of one.
    for (const Case c : {Case{480, 480, 40, 240}, Case{320, 560, 160, 20}}) {
        SCOPED_TRACE(c.w * 10000 + c.h);
        Harness h(1, c.w, c.h);
        // Covers -340..660 by -260..740 in points, past every edge of both windows.
        auto r = display::newRect(nullptr, 160, 240, 1000, 1000);
        r->setFillColor(1, 1, 1);
        SDL_Surface* s = h.renderPixels();
        ASSERT_TRUE(s);
        EXPECT_EQ(rgb(Harness::pixel(s, c.barX, c.barY)), 0x000000u);
        EXPECT_EQ(rgb(Harness::pixel(s, 2, 2)), 0x000000u);
        EXPECT_EQ(rgb(Harness::pixel(s, c.w / 2, c.h / 2)), 0xffffffu);
        SDL_FreeSurface(s);
    }
}

TEST(Render, TallWindowDrawsContentCentred) {
    Harness h(1, 320, 560);  // 40 px bars top and bottom
    EXPECT_EQ(h.runtime().screen().originY(), -40);
    // Covers content points 0..10, which the top bar moves down to pixel rows 40..50.
    auto r = display::newRect(nullptr, 5, 5, 10, 10);
    r->setFillColor(1, 1, 1);
    SDL_Surface* s = h.renderPixels();
    EXPECT_EQ(rgb(Harness::pixel(s, 5, 45)), 0xffffffu);
    EXPECT_EQ(rgb(Harness::pixel(s, 5, 5)), 0x000000u);
    SDL_FreeSurface(s);
}
