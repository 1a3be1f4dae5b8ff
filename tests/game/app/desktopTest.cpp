// The real executable on a real X server, as a player's desktop runs it: the
// window fits the screen, the picture holds in every window and full screen,
// with and without a window manager, and taps through the X server land.

#include <gtest/gtest.h>

#include <string>

#include "tests/game/app/xDesktop.h"

namespace {

using xdesk::Desktop;
using xdesk::Game;
using xdesk::Picture;

using namespace xdesk::buttons;

std::string describe(const Picture& p) {
    return std::to_string(p.barsLit) + " pixels lit in the bars, " + std::to_string(p.contentLit) + " of " +
           std::to_string(p.content) + " in the content";
}

// Fatal: each wait is a long hang guard, and what follows needs the picture.
#define ASSERT_PICTURE_HOLDS(game, where)                                            \
    do {                                                                             \
        Picture last;                                                                \
        ASSERT_TRUE((game).waitForPicture(last)) << (where) << ": " << describe(last); \
    } while (0)

/// Starts the game and waits for its title menu in a mapped window.
void startToTitle(Game& game) {
    ASSERT_TRUE(game.waitForLine("going to main menu")) << game.output();
    ASSERT_TRUE(game.findWindow()) << game.output();
}

/// The window on a freshly started desktop of w by h with a window manager.
void checkTheWindowFits(int w, int h) {
    Desktop desk(w, h, true);
    ASSERT_TRUE(desk.ok());
    Game game(desk);
    startToTitle(game);
    const xdesk::Geometry g = game.geometry();
    // The frame, title bar included, lies on the screen.
    EXPECT_GE(g.x - g.left, 0);
    EXPECT_GE(g.y - g.top, 0);
    EXPECT_LE(g.x + g.w + g.right, w);
    EXPECT_LE(g.y + g.h + g.bottom, h);
    EXPECT_GT(g.top, 0) << "decorated by the window manager";
    // The content's shape, most of the screen's height, centred.
    EXPECT_NEAR(double(g.w) / g.h, 2.0 / 3.0, 0.005);
    EXPECT_GE(g.h, 0.8 * h);
    EXPECT_NEAR(g.x + g.w / 2.0, w / 2.0, 2);
    ASSERT_PICTURE_HOLDS(game, "title");
}

// One screen each, so that they run side by side.
TEST(Desktop, TheWindowFitsALaptopScreen) { checkTheWindowFits(1366, 768); }
TEST(Desktop, TheWindowFitsAFullHdScreen) { checkTheWindowFits(1920, 1080); }
TEST(Desktop, TheWindowFitsA4kScreen) { checkTheWindowFits(3840, 2160); }

TEST(Desktop, ThePictureHoldsThroughResizesAndFullScreenAndTapsStillLand) {
    Desktop desk(1366, 768, true);
    ASSERT_TRUE(desk.ok());
    Game game(desk);
    startToTitle(game);
    // Without a sound card only the game's own line is said about it.
    EXPECT_EQ(game.output().find("ALSA lib"), std::string::npos) << game.output();
    EXPECT_EQ(game.output().find("AL lib"), std::string::npos) << game.output();
    ASSERT_PICTURE_HOLDS(game, "title");

    ASSERT_TRUE(game.resize(1000, 500));
    ASSERT_PICTURE_HOLDS(game, "title, wide");
    ASSERT_TRUE(game.tapUntil(kPlayX, kPlayY, "dummy: Going to worldSelectMenu")) << game.output();

    ASSERT_TRUE(game.resize(300, 640));
    ASSERT_PICTURE_HOLDS(game, "carousel, narrow");
    ASSERT_TRUE(game.waitForFirstPanel());
    ASSERT_TRUE(game.tapUntil(kWorldOneX, kWorldOneY, "level select background")) << game.output();
    ASSERT_PICTURE_HOLDS(game, "level grid, narrow");
    ASSERT_TRUE(game.tapUntil(kLevelOneX, kLevelOneY, "dummy: showing loading image")) << game.output();
    // The intro movie: Escape is its Skip button.
    ASSERT_TRUE(game.keyUntil("Escape", "level: Entered level scene")) << game.output();

    ASSERT_TRUE(game.key("F11"));
    ASSERT_TRUE(game.waitForSize(1366, 768));
    ASSERT_PICTURE_HOLDS(game, "level, full screen");
    ASSERT_TRUE(game.keyUntil("Escape", "level: overlay began (pauseMenu)")) << game.output();
    ASSERT_PICTURE_HOLDS(game, "pause, full screen");
    ASSERT_TRUE(game.key("F11"));
    ASSERT_TRUE(xdesk::waitUntil([&] { return game.geometry().w < 1366; }));
    ASSERT_PICTURE_HOLDS(game, "pause, back in the window");
    ASSERT_TRUE(game.tapUntil(kContinueX, kContinueY, "level: overlay ended (pauseMenu)")) << game.output();
}

TEST(Desktop, WithoutAWindowManagerFullScreenCoversTheScreenAndComesBack) {
    Desktop desk(1366, 768, false);
    ASSERT_TRUE(desk.ok());
    Game game(desk);
    startToTitle(game);
    const xdesk::Geometry before = game.geometry();
    EXPECT_GE(before.y, 0);
    EXPECT_LE(before.y + before.h, 768);

    ASSERT_TRUE(game.key("F11"));
    ASSERT_TRUE(game.waitForSize(1366, 768));
    ASSERT_PICTURE_HOLDS(game, "title, full screen");
    ASSERT_TRUE(game.key("F11"));
    ASSERT_TRUE(game.waitForSize(before.w, before.h));
    ASSERT_PICTURE_HOLDS(game, "title, back in the window");
    ASSERT_TRUE(game.tapUntil(kPlayX, kPlayY, "dummy: Going to worldSelectMenu")) << game.output();
}

} // namespace
