#include "game/art/imageSheets.h"

#include "engine/display/factories.h"
#include "engine/testing/harness.h"

#include <gtest/gtest.h>

using namespace game::art;

TEST(ImageSheets, BuildFromTheBakedDescriptionAndTexture) {
    eng::testing::Harness h;
    SheetLibrary lib(CRANIDOO_TEST_ASSETS);
    eng::SheetPtr hud = buildImageSheet("art.hud.hud", lib);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->numFrames(), 16);
    EXPECT_EQ(hud->frameIndex("HUD_Pause_Button0001"), 7);
    eng::SheetPtr floor = buildBackgroundSheet(3, lib);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->frameIndex("world03"), 1);
    // Worlds count from 1, so 0 gives a null sheet.
    EXPECT_EQ(buildBackgroundSheet(0, lib), nullptr);
}

TEST(ImageSheets, TrimmedFrameReachingPastItsFullImageShowsAtFullSize) {
    // A trimmed frame whose stored pixels overrun its untrimmed box: 68 pixels
    // at offset 54 of a 118-wide image, four past its right edge. The image
    // keeps the box's size, not the pixels' reach.
    eng::testing::Harness h;
    SheetLibrary lib(
        [](const std::string& path) -> std::optional<std::string> {
            // The module's dots turn into slashes to make this path; any other path is answered as
            // a missing file.
            if (path != "art/menu/meatGrinder/meatGrinder.json") return std::nullopt;
            return R"({"sheet":{"frames":[{"x":0,"y":0,"width":68,"height":40,"sourceX":54,"sourceY":0,
                "sourceWidth":118,"sourceHeight":40}],"sheetContentWidth":256,"sheetContentHeight":512},
                "frameIndex":{"MeatGrinder_Handel":1}})";
        },
        [](const std::string&) {});
    eng::SheetPtr sheet = buildImageSheet("art.menu.meatGrinder.meatGrinder", lib);
    ASSERT_NE(sheet, nullptr);
    auto image = eng::display::newSheetImage(nullptr, sheet, sheet->frameIndex("MeatGrinder_Handel"));
    ASSERT_NE(image, nullptr);
    // The width is the full image's 118, neither the stored 68 nor the 54 + 68 = 122 that the
    // frame reaches to.
    EXPECT_DOUBLE_EQ(image->width(), 118);
    EXPECT_DOUBLE_EQ(image->height(), 40);
}
