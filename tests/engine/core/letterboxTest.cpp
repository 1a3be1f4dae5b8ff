#include <gtest/gtest.h>

#include "engine/core/screen.h"

#include <cmath>
#include <utility>

using eng::Letterbox;

struct BoxCase {
    int w, h;
    double scale, originX, originY;
    const char* suffix;
};

TEST(Letterbox, TableOfWindows) {
    const BoxCase cases[] = {
        {640, 960, 2.0, 0, 0, "@2x"},          // exact double
        {320, 480, 1.0, 0, 0, ""},             // exact single
        {768, 1024, 2.1333333333, -20, 0, "@2x"},  // tablet: bars left and right
        {640, 1136, 2.0, 0, -44, "@2x"},       // tall phone: bars top and bottom
        {480, 480, 1.0, -80, 0, ""},           // square
        {960, 640, 1.3333333333, -200, 0, ""},  // landscape window
        {600, 960, 1.875, 0, -16, ""},         // just under double
        {1, 1, 1.0 / 480, -(1 - 320.0 / 480) / 2 * 480, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Letterbox b = Letterbox::compute(c.w, c.h);
        EXPECT_NEAR(b.scale, c.scale, 1e-6);
        EXPECT_NEAR(b.originX(), c.originX, 1e-6);
        EXPECT_NEAR(b.originY(), c.originY, 1e-6);
        EXPECT_LE(b.originX(), 0);
        EXPECT_LE(b.originY(), 0);
        EXPECT_EQ(b.imageSuffix(), c.suffix);
        // The content area is centred: equal bars on both sides.
        EXPECT_NEAR(b.offsetX * 2 + 320 * b.scale, c.w, 1e-6);
        EXPECT_NEAR(b.offsetY * 2 + 480 * b.scale, c.h, 1e-6);
    }
}

// The axis that sets the scale has no margin, exactly: the game compares the
// origin with 0 and lays its HUD from it.
TEST(Letterbox, AxisWithoutMarginIsExactlyZero) {
    for (auto [w, h] : {std::pair{800, 1000}, std::pair{1000, 800}, std::pair{333, 777}, std::pair{1366, 768}}) {
        const Letterbox b = Letterbox::compute(w, h);
        EXPECT_TRUE(b.originX() == 0 || b.originY() == 0) << w << "x" << h;
        EXPECT_FALSE(std::signbit(b.originX()) && b.originX() == 0) << "no -0";
        EXPECT_FALSE(std::signbit(b.originY()) && b.originY() == 0) << "no -0";
    }
    // Whole bars stay whole: 800 by 1000 shows 384 content points across.
    EXPECT_EQ(Letterbox::compute(800, 1000).originX(), -32.0);
}

TEST(Letterbox, DegenerateSizesDoNotDivideByZero) {
    const Letterbox b = Letterbox::compute(0, -5);
    EXPECT_GT(b.scale, 0);
    EXPECT_EQ(b.pixelWidth, 1);
}
