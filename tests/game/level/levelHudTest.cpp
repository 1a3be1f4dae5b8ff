// The heads-up display's layout: positions from the dock on a plain and a
// letterboxed screen, the stacking order in the ui group, the credits level.
#include "levelFixture.h"

namespace game::testing {
namespace {

// Opens levels and compares the display built for them with expected positions, stacking and
// visibility. The layout is fixed when a level opens, so the window size or a changed atlas has to
// be in place before open() is called. Expected places are worked out from the dock's centre and
// from the widths of the parts themselves, which are pinned to numbers separately. Taps go through
// real input and end in a recording scene standing in for the pause menu, where the parameters can
// be read.
class LevelHudTest : public LevelTest {};

TEST_F(LevelHudTest, LayoutFollowsTheDockOnTheTopEdgeOfTheContent) {
    struct Case { int pixelH; double originY; };
    // A taller window has bars, which nothing is drawn into: the same layout.
    for (const Case c : {Case{960, 0}, Case{1200, 0}}) {
        SCOPED_TRACE(c.pixelH);
        // Order matters: the metrics are recomputed from the new pixel size, and the level opened
        // afterwards lays itself out by them.
        h.runtime().setPixelSize(640, c.pixelH);
        setScreenMetrics();
        ASSERT_DOUBLE_EQ(screenOY, c.originY);
        LevelState& level = open(1, 2);
        const Hud& ui = *level.ui;
        // Half the dock's height of 50, so a dock centred here has its upper edge on the top of
        // the content.
        const double dockY = 25 + c.originY;
        struct Place { const char* what; eng::ObjectPtr obj; double x, y; };
        // Taken from the live object so that the icon places follow it. With the width of 60
        // checked below, the health icon lands at 128 - 27 = 101 and the counter icon at 48 - 30 =
        // 18.
        const double barW = ui.health.background->width();
        const double slotW = ui.stars.slot[0]->width();
        const Place places[] = {
            {"dock", ui.dock.image, 160, dockY},
            {"health bar", ui.health.background, 128, dockY - 5},
            {"health icon", ui.health.icon, 128 - 0.45 * barW, dockY - 5},
            {"health label", ui.health.label, 131, dockY - 5},
            {"cloud", ui.health.cloud, 160, dockY + 25},
            {"pause", ui.pause.button, 320 - 0.9 * ui.pause.button->width(), dockY - 3.5},
            {"counter bar", ui.hordeCounter.background, 48, dockY - 5},
            {"counter icon", ui.hordeCounter.icon, 48 - barW / 2, dockY - 6},
            {"counter label", ui.hordeCounter.label, 51, dockY - 5},
            {"slot 1", ui.stars.slot[0], 216 - 1.1 * slotW, dockY - 5.75},
            {"slot 2", ui.stars.slot[1], 216, dockY - 5.75},
            {"slot 3", ui.stars.slot[2], 216 + 1.1 * slotW, dockY - 5.75},
            {"star 3", ui.stars.star[2], 216 + 1.1 * slotW, dockY - 5.75},
        };
        for (const Place& p : places) {
            SCOPED_TRACE(p.what);
            EXPECT_NEAR(p.obj->x(), p.x, 1e-9);
            EXPECT_NEAR(p.obj->y(), p.y, 1e-9);
        }
        // Wider than the 320 of the content: centred at 160, the dock runs from -20 to 340 and
        // leaves no gap at the sides.
        EXPECT_DOUBLE_EQ(ui.dock.image->width(), 360);
        EXPECT_DOUBLE_EQ(ui.dock.image->height(), 50);
        EXPECT_DOUBLE_EQ(barW, 60);
        EXPECT_DOUBLE_EQ(ui.pause.button->xScale(), 1.2);
        EXPECT_DOUBLE_EQ(ui.health.cloud->xScale(), 2);
        EXPECT_DOUBLE_EQ(ui.health.cloud->alpha(), 0);
        EXPECT_EQ(ui.health.label->text(), "300");
        EXPECT_EQ(ui.hordeCounter.label->text(), "2");
        EXPECT_EQ(ui.health.iconFrame(), kFaceNormal);
        // No star found yet: the stars are transparent over their slots.
        for (const auto& star : ui.stars.star) EXPECT_DOUBLE_EQ(star->alpha(), 0);
        // Destroys this level, so the next case builds its display anew under the other window
        // size.
        leave();
    }
}

TEST_F(LevelHudTest, PartsStackBottomToTopWithTheCloudUnderTheDock) {
    LevelState& level = open(1, 2);
    const Hud& ui = *level.ui;
    // Child order is drawing order, lowest first. The cloud comes before the dock and is hidden
    // behind it where they overlap, and each star directly follows its slot so that it covers it.
    const eng::ObjectPtr order[] = {ui.health.cloud, ui.dock.image, ui.health.background, ui.health.icon,
                                    ui.health.label, ui.pause.button, ui.hordeCounter.background,
                                    ui.hordeCounter.icon, ui.hordeCounter.label, ui.stars.slot[0], ui.stars.star[0],
                                    ui.stars.slot[1], ui.stars.star[1], ui.stars.slot[2], ui.stars.star[2]};
    // An assertion, not an expectation, so the loop never asks for a child past the end. It also
    // catches an extra part that the list does not name.
    ASSERT_EQ(level.uiGroup->numChildren(), 15);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(level.uiGroup->child(i), order[i]) << i;
    // The health label was filled before the layout, while the icon did not exist.
    EXPECT_TRUE(h.logged("the icon does not exist yet"));
}

TEST_F(LevelHudTest, CreditsLevelHidesHealthAndCounter) {
    LevelState& level = open(1, 0, true);
    const Hud& ui = *level.ui;
    for (const eng::ObjectPtr& o : std::initializer_list<eng::ObjectPtr>{
             ui.health.background, ui.health.label, ui.health.icon, ui.health.cloud, ui.hordeCounter.background,
             ui.hordeCounter.label, ui.hordeCounter.icon})
        EXPECT_FALSE(o->isVisible());
    // The stars and the pause button stay in use on the credits level, so hiding the whole ui
    // group would be wrong.
    for (const eng::ObjectPtr& o : std::initializer_list<eng::ObjectPtr>{ui.dock.image, ui.pause.button, ui.stars.slot[0]})
        EXPECT_TRUE(o->isVisible());
    // The name comes from the credits flag passed to open(); the level number given there is 0.
    EXPECT_EQ(worldInfo->name, "levelCredits");
    EXPECT_EQ(currentLevel()->swipeTutorial, nullptr);
}

TEST_F(LevelHudTest, ATapOnThePauseButtonOpensThePauseMenu) {
    LevelState& level = open(1, 2);
    const eng::ObjectPtr button = level.ui->pause.button;
    // The button's own position serves as the touch point because the ui group, unlike the world
    // group, is not shifted by the camera.
    h.tap(button->x(), button->y());
    const Opened* menu = find("pauseMenu");
    ASSERT_NE(menu, nullptr);
    // The menu is told which level it was opened over, matching the numbers given to open().
    EXPECT_EQ(menu->params, (nlohmann::json{{"world", 1}, {"level", 2}}));
    EXPECT_TRUE(gameClock.isPaused());
}

// One frame of the display's atlas outside its texture costs that frame
// alone: the pause button beside it still shows and still pauses.
TEST_F(LevelHudTest, ADamagedFrameOfItsAtlasCostsThatFrameAlone) {
    // Must stay alive while the level opens, since its destructor turns the art folder back to the
    // real one.
    const ArtOverride art = editedArt("damagedHud", "hud/hud.json", [](nlohmann::json& hud) {
        const int bar = hud["frameIndex"]["HUD_Health_Bar"].get<int>();
        // Frame numbers in the index count from 1 and the array from 0: frame 6 is element 5. A
        // left edge of -1 lies outside the texture, which is enough to have the frame refused.
        hud["sheet"]["frames"][bar - 1]["x"] = -1;
    });
    LevelState& level = open(1, 2);
    EXPECT_TRUE(h.logged("art/hud/hud.json: frame 6 \"HUD_Health_Bar\" refused"));
    const Hud& ui = *level.ui;
    // The refused bar keeps its place in the layout, drawing nothing.
    EXPECT_DOUBLE_EQ(ui.health.background->width(), 60);
    // The button is drawn from the same atlas, so its texture and width show that the refusal did
    // not spread to other frames.
    const eng::SpritePtr& button = ui.pause.button;
    EXPECT_TRUE(button->hasTexture());
    EXPECT_DOUBLE_EQ(button->width(), 50);
    h.tap(button->x(), button->y());
    EXPECT_NE(find("pauseMenu"), nullptr);
}

TEST_F(LevelHudTest, StarsShowWhatWasFound) {
    LevelState& level = open(1, 2);
    // Sets the count directly, without a flight. The display shows it once update() runs: with 2
    // found, indexes 0 and 1 are opaque and index 2 stays transparent.
    starsDiscovered = 2;
    level.ui->stars.update();
    EXPECT_DOUBLE_EQ(level.ui->stars.star[0]->alpha(), 1);
    EXPECT_DOUBLE_EQ(level.ui->stars.star[1]->alpha(), 1);
    EXPECT_DOUBLE_EQ(level.ui->stars.star[2]->alpha(), 0);
}

} // namespace
} // namespace game::testing
