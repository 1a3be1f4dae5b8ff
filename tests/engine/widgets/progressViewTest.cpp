/*
 * Checks how a progress bar sizes and places its track and its fill, each made of two ends and a
 * stretched middle. The sheet is a plain white picture written to the harness's documents folder,
 * so the sizes come from its frame table alone. One bar is taken through a list of fractions; a
 * second, made without a sheet, must follow the same arithmetic.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <filesystem>

#include "engine/display/factories.h"
#include "engine/testing/harness.h"
#include "engine/widgets/progressView.h"

using namespace eng;

namespace {
// A 64 by 64 sheet of six frames laid out like the start-up bar's atlas.
SheetPtr makeBarSheet(const std::filesystem::path& dir) {
    const auto png = dir / "bar.bmp";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xffffffff);
    SDL_SaveBMP(s, png.c_str());
    SDL_FreeSurface(s);
    nlohmann::json frames = nlohmann::json::array();
    for (int i = 0; i < 3; ++i)
        frames.push_back({{"x", i * 8}, {"y", 0}, {"width", 8}, {"height", 30}, {"sourceX", 0}, {"sourceY", 0},
                          {"sourceWidth", 8}, {"sourceHeight", 30}});
    for (int i = 0; i < 3; ++i)
        frames.push_back({{"x", i * 9}, {"y", 32}, {"width", 9}, {"height", 18}, {"sourceX", 0}, {"sourceY", 0},
                          {"sourceWidth", 9}, {"sourceHeight", 18}});
    // With no names in frameIndex, only the order tells the frames apart: the first three, 8 by
    // 30, are the track, the next three, 9 by 18, the fill.
    nlohmann::json info = {{"sheet", {{"frames", frames}, {"sheetContentWidth", 64}, {"sheetContentHeight", 64}}},
                           {"frameIndex", nlohmann::json::object()}};
    return ImageSheet::create(info, png.string());
}

double leftEdge(const ImagePtr& p) { return p->x(); }
double rightEdge(const ImagePtr& p) { return p->x() + p->width(); }
} // namespace

TEST(ProgressView, PiecesFollowTheFraction) {
    eng::testing::Harness h;
    auto sheet = makeBarSheet(h.documentsDir());
    // A bar is made even without a sheet, so a failed load has to stop the test here.
    ASSERT_TRUE(sheet);
    ProgressViewOptions o;
    o.sheet = sheet;
    o.x = 160;
    o.y = 336;
    o.width = 160;
    auto bar = ProgressView::create(nullptr, o);

    // The track: fixed ends, the middle stretched between them.
    EXPECT_DOUBLE_EQ(bar->trackPiece(0)->width(), 8);
    EXPECT_DOUBLE_EQ(bar->trackPiece(1)->width(), 144);
    EXPECT_DOUBLE_EQ(bar->trackPiece(2)->width(), 8);
    // Pieces are placed from the bar's centre, so its x of 160 plays no part: -160 / 2 = -80.
    EXPECT_DOUBLE_EQ(leftEdge(bar->trackPiece(0)), -80);
    EXPECT_DOUBLE_EQ(rightEdge(bar->trackPiece(2)), 80);
    EXPECT_DOUBLE_EQ(bar->trackPiece(1)->y(), -15);
    EXPECT_DOUBLE_EQ(bar->fillPiece(1)->y(), -15 + 6) << "fill sits 6 points below the track's top";
    EXPECT_DOUBLE_EQ(bar->fillPiece(1)->height(), 18);

    // The fill is fraction * 160 wide and its ends take 9 each: 0.5 gives 80 - 18 = 62 for the
    // middle. Below 18 / 160 = 0.1125 both ends no longer fit, so at 0.05 the 8 points split into
    // 4 and 4.
    const struct { double fraction; double left, middle, right; } cases[] = {
        {0.0, 0, 0, 0},        // nothing shows
        {0.05, 4, 0, 4},       // narrower than two ends: the ends share it
        {0.5, 9, 62, 9},
        {0.96, 9, 135.6, 9},   // where the start-up bar stops
        {1.0, 9, 142, 9},
        {1.7, 9, 142, 9},      // clamped
        {-0.3, 0, 0, 0},
        {std::nan(""), 0, 0, 0},
    };
    for (const auto& c : cases) {
        bar->setProgress(c.fraction);
        SCOPED_TRACE(c.fraction);
        EXPECT_NEAR(bar->fillPiece(0)->width(), c.left, 1e-9);
        EXPECT_NEAR(bar->fillPiece(1)->width(), c.middle, 1e-9);
        EXPECT_NEAR(bar->fillPiece(2)->width(), c.right, 1e-9);
        const double shown = c.left + c.middle + c.right;
        EXPECT_EQ(bar->fillPiece(1)->isVisible(), c.middle > 0);
        if (shown > 0) {
            EXPECT_DOUBLE_EQ(leftEdge(bar->fillPiece(0)), -80);
            EXPECT_NEAR(rightEdge(bar->fillPiece(2)), -80 + shown, 1e-9) << "pieces meet edge to edge";
            EXPECT_NEAR(leftEdge(bar->fillPiece(1)), rightEdge(bar->fillPiece(0)), 1e-9);
        }
    }
    // The last case was NaN, which must read back as 0.
    EXPECT_DOUBLE_EQ(bar->progress(), 0.0);
}

TEST(ProgressView, MissingSheetStillMakesABar) {
    eng::testing::Harness h;
    ProgressViewOptions o;  // no sheet
    auto bar = ProgressView::create(nullptr, o);
    bar->setProgress(0.5);
    EXPECT_DOUBLE_EQ(bar->fillPiece(1)->width(), 80 - 18);
    h.step();
}
