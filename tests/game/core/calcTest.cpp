// calc: the examples its callers rely on, and the two mended cases (equal
// points in getPushVector, targets straight above or below in angleBetween).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/display/factories.h"
#include "engine/testing/harness.h"
#include "game/core/calc.h"
#include "game/core/globals.h"

namespace game {
namespace {

// Pins the calc helpers to worked numbers, so a change in rounding, constants or edge handling
// shows up here. Most tests feed literal values or a table of cases to a helper. The last one also
// needs a Harness for its display objects and log, and sets the global camera, halfW and halfH for
// the screen test.
TEST(Calc, GetRotationRemembersTheRawAngle) {
    std::optional<double> previous;
    EXPECT_NEAR(calc::getRotation(previous, 0, 0, 10, 0), -181, 1e-9);
    EXPECT_NEAR(*previous, 0, 1e-9);
    // The rough pi stretches 90 by about 2.8e-10 degrees: inside the 1e-6 allowed here, but
    // outside the 1e-12 of the next check.
    EXPECT_NEAR(calc::getRotation(previous, 0, 0, 0, 10), -90, 1e-6);
    // The rough pi shows in the stored angle.
    EXPECT_NEAR(*previous, 90.0 * M_PI / 3.14159265358, 1e-12);
}

TEST(Calc, AngleBetweenPointsAnImageDrawnUpAtTheTarget) {
    struct Case { calc::Vec2 a, b; double expected; };
    // Zero is straight up and y points down, so right is 90 and left is -90. Straight below must
    // give 180, not -180.
    const std::vector<Case> cases = {
        {{0, 0}, {10, 10}, 135}, {{0, 0}, {-10, 10}, -135}, {{0, 0}, {10, 0}, 90}, {{0, 0}, {-10, 0}, -90},
        {{0, 0}, {0, -10}, 0},   {{0, 0}, {0, 10}, 180},    {{5, 5}, {5, 5}, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(calc::angleBetween(c.a, c.b), c.expected, 1e-9) << c.b.x << "," << c.b.y;
}

TEST(Calc, PushVectorScalesTheLargerComponentToTheSize) {
    struct Case { double x1, y1, x2, y2, m, ex, ey; };
    // The larger component, not the length, reaches m: (30, 40) with 50 scales by 50 / 40 = 1.25
    // to (37.5, 50).
    const std::vector<Case> cases = {
        {0, 0, 30, 40, 50, 37.5, 50}, {0, 0, 0, -20, 50, 0, -50}, {0, 0, 20, 0, 50, 50, 0},
        {3, 3, 3, 3, 50, 0, 0},       {0, 0, 30, 40, 0, 0, 0},    {10, 10, 0, 5, 100, -100, -50},
    };
    for (const auto& c : cases) {
        const calc::Vec2 v = calc::getPushVector(c.x1, c.y1, c.x2, c.y2, c.m);
        EXPECT_DOUBLE_EQ(v.x, c.ex);
        EXPECT_DOUBLE_EQ(v.y, c.ey);
        EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y));
    }
}

TEST(Calc, SmallNumberHelpers) {
    EXPECT_DOUBLE_EQ(calc::getDistance(0, 0, 3, 4), 5);
    EXPECT_DOUBLE_EQ(calc::clamp(5, 10, 0), 0);  // lo above hi: hi wins
    EXPECT_DOUBLE_EQ(calc::clamp(5, 0, 10), 5);
    EXPECT_DOUBLE_EQ(calc::clamp(-1, 0, 10), 0);
    // The factor is 0.0175, not pi / 180, which would give about 1.7453.
    EXPECT_DOUBLE_EQ(calc::degToRad(100), 1.75);
    EXPECT_DOUBLE_EQ(calc::radToDeg(1), 57.2958);
    EXPECT_DOUBLE_EQ(calc::roundUp(37, 4), 40);
    EXPECT_DOUBLE_EQ(calc::roundUp(40, 4), 40);
    // Rounding goes towards positive infinity: -5 / 4 = -1.25 rises to -1, and times 4 that is -4.
    EXPECT_DOUBLE_EQ(calc::roundUp(-5, 4), -4);
    EXPECT_DOUBLE_EQ(calc::roundUp(7, 0), 7);
    EXPECT_DOUBLE_EQ(calc::roundTo(2.25, 1), 2.3);
    // Halves go up, not away from zero: std::round would give -3 here.
    EXPECT_DOUBLE_EQ(calc::roundTo(-2.5, 0), -2);
}

TEST(Calc, AddCommasGroupsOnlyTheWholePart) {
    EXPECT_EQ(calc::addCommas(1000), "1,000");
    EXPECT_EQ(calc::addCommas(100), "100");
    EXPECT_EQ(calc::addCommas(1234.5), "1,234.5");
    EXPECT_EQ(calc::addCommas(1234567), "1,234,567");
    EXPECT_EQ(calc::addCommas(-1234), "-1,234");
    EXPECT_EQ(calc::addCommas(std::string("1234.5678")), "1,234.5678");
    EXPECT_EQ(calc::addCommas(std::string("999")), "999");
    EXPECT_EQ(calc::addCommas(0.1 + 0.2), "0.3");  // 14 significant digits
}

TEST(Calc, SortPriceKeepsFreeEntriesLast) {
    struct Row { double priceValue; };
    // Two zeros, because std::sort needs a strict order: neither free row may compare as before
    // the other.
    std::vector<Row> rows = {{0}, {2500}, {1500}, {750}, {0}, {20000}};
    std::sort(rows.begin(), rows.end(), calc::sortPrice<Row>);
    std::vector<double> order;
    for (const auto& r : rows) order.push_back(r.priceValue);
    EXPECT_EQ(order, (std::vector<double>{750, 1500, 2500, 20000, 0, 0}));
}

TEST(Calc, DepthSortsAndScreenTestAndTableSize) {
    eng::testing::Harness h;
    auto a = eng::display::newRect(nullptr, 0, 10, 1, 1);
    auto b = eng::display::newRect(nullptr, 0, 20, 1, 1);
    EXPECT_TRUE(calc::sortDepth(a, b));
    EXPECT_FALSE(calc::sortDepthReverse(a, b));

    camera = Camera{};
    halfW = 160;
    halfH = 240;
    EXPECT_TRUE(calc::isOnScreen(*a));
    auto edge = eng::display::newRect(nullptr, 160, 0, 1, 1);  // on the edge: strict test
    EXPECT_FALSE(calc::isOnScreen(*edge));

    EXPECT_EQ(calc::tableSize(nlohmann::json{{"a", 1}, {"b", 2}, {"c", 3}}), 3u);
    EXPECT_TRUE(h.logged("tableSize: 3"));
}

} // namespace
} // namespace game
