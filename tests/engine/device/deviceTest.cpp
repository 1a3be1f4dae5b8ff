/*
 * Checks the device functions in a headless harness: which web addresses are accepted, what is
 * logged instead of opening a browser or popup, and what is reported about the screen, clock and
 * memory. These functions take no runtime argument yet answer for the harness's one, so each test
 * that needs a runtime builds its Harness first.
 */
#include <gtest/gtest.h>

#include "engine/device/device.h"
#include "engine/device/ratePopup.h"
#include "engine/device/webPage.h"
#include "engine/display/factories.h"
#include "engine/testing/harness.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

using eng::testing::Harness;
namespace device = eng::device;

TEST(WebPage, OnlyPlainHttpsAddressesAreSafe) {
    // The scheme is matched in any letter case and a host must follow it. Spaces, control
    // characters and backslashes are refused wherever they stand, even when the rest is well
    // formed.
    const struct { const char* url; bool safe; } cases[] = {
        {"https://example.com", true},
        {"HTTPS://example.com/page?a=1#top", true},
        {"http://example.com", false},
        {"ftp://example.com", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://example.com/\nSet-Cookie", false},
        {"https://example.com/a b", false},
        {"https://example.com/\x7f", false},
        {"https://example.com\\..\\x", false},
        {" https://example.com", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(device::isSafeWebAddress(c.url), c.safe) << c.url;
}

TEST(WebPage, RefusesNonHttpsAndOpensNothingHeadless) {
    Harness h;
    // A refused address and a headless run both return false, so only the log tells them apart.
    // The log is cleared between calls, or an earlier line could satisfy a later check.
    EXPECT_FALSE(device::openWebPage("http://example.com"));
    EXPECT_TRUE(h.logged("openWebPage: refused"));
    h.clearLines();
    EXPECT_FALSE(device::openWebPage("https://example.com/x\r\nevil"));
    EXPECT_TRUE(h.logged("openWebPage: refused"));
    EXPECT_FALSE(h.logged("evil")) << "the refused address is not echoed raw";
    h.clearLines();
    EXPECT_FALSE(device::openWebPage("https://example.com"));
    EXPECT_TRUE(h.logged("openWebPage: headless, not opening https://example.com"));
}

TEST(RatePopup, HeadlessLogsAndReportsNotShown) {
    Harness h;
    device::RateAppOptions options{"123456789", {"google"}, "https://example.com/store/cranidoo"};
    // A headless openWebPage call would leave its own log line even for an accepted address, so
    // the absence of one shows the popup stopped before trying the store address.
    EXPECT_FALSE(device::showRatePopup(options));
    EXPECT_TRUE(h.logged("ratePopup: headless, not shown"));
    EXPECT_FALSE(h.logged("openWebPage")) << "headless, no browser is even asked";
}

TEST(Device, ReportsTheMachineAndTheRuntime) {
    Harness h(1, 640, 960);
    EXPECT_EQ(device::platformName(), "Linux");
    EXPECT_FALSE(device::deviceModel().empty());
    EXPECT_EQ(device::pixelWidth(), 640);
    EXPECT_EQ(device::pixelHeight(), 960);
    // Content is 320 units wide, so 640 pixels give a scale of 2.
    EXPECT_DOUBLE_EQ(device::contentScale(), 2.0);
    EXPECT_GT(device::processMemoryBytes(), 1024u * 1024u);

    const double before = device::millis();
    h.step(3);
    // millis follows the stepped clock, not real time: three frames add 100 ms however fast the
    // test runs.
    EXPECT_NEAR(device::millis() - before, 100.0, 1e-6);
    h.runtime().clock().setWallSeconds(1234.5);
    EXPECT_DOUBLE_EQ(device::wallSeconds(), 1234.5);
    device::hideStatusBar();  // nothing to hide; must simply be harmless

    int warnings = 0;
    const int id = device::addMemoryWarningListener([&] { ++warnings; });
    h.runtime().raiseMemoryWarning();
    // Removed between the two warnings, the listener hears only the first, so the count stays at
    // 1.
    device::removeMemoryWarningListener(id);
    h.runtime().raiseMemoryWarning();
    EXPECT_EQ(warnings, 1);
}

// The memory log reads the texture cache's own sum: 4 bytes a pixel, once per file.
TEST(Device, TextureMemoryIsTheCachedPixels) {
    Harness h;
    // Starting from zero means the later sum comes from this test's file alone.
    EXPECT_EQ(device::textureMemoryBytes(), 0u);
    const std::string path = h.documentsDir() + "/block.png";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xff336699);
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    auto a = eng::display::newImage(nullptr, path);
    auto b = eng::display::newImage(nullptr, path);
    // One 30 by 20 texture is 2400 bytes; a second copy for the second image would make it 4800.
    EXPECT_EQ(device::textureMemoryBytes(), 30u * 20u * 4u);
}
