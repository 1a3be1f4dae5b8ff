// The title menu: its floor, its twenty walkers, and the play button's one
// way on through the relay.

#include "furnitureFixture.h"

#include "game/scenes/mainMenu.h"

namespace game::testing {
namespace {

class TitleTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        registerMainMenu();
    }
    MainMenu& title() { return *std::static_pointer_cast<MainMenu>(scenes().getScene(kMainMenuScene)); }
};

TEST_F(TitleTest, ShowsTheFloorOfTheReachedWorldClampedToFour) {
    savedData.nextLevel = {5, 1};  // after the last level of world 4
    go(kMainMenuScene);
    EXPECT_EQ(title().backgroundWorld(), 4);
    EXPECT_TRUE(h.logged("using world 4 background for menu"));
    EXPECT_EQ(title().walkers().size(), 20u);
}

TEST_F(TitleTest, PlayButtonPopsOnceAndGoesThroughTheRelayToTheCarousel) {
    go(kMainMenuScene);
    const auto& button = *title().playButton();
    const double x = button.x(), y = button.y();
    h.touch(eng::TouchPhase::Began, x, y);
    const double pressedAt = h.runtime().clock().millis();
    EXPECT_TRUE(title().playButton()->isPlaying());
    h.touch(eng::TouchPhase::Ended, x, y);
    h.touch(eng::TouchPhase::Began, x, y);  // a second touch does nothing more
    h.touch(eng::TouchPhase::Ended, x, y);
    h.stepMillis(500);
    const auto relay = openedAs("dummyScene");
    ASSERT_EQ(relay.size(), 1u);
    EXPECT_NEAR(relay[0].atMillis - pressedAt, 200, 34);
    EXPECT_EQ(relay[0].params, (nlohmann::json{{"destination", "worldSelectMenu"}, {"showLoading", true}}));
    EXPECT_EQ(scenes().currentSceneName(), "dummyScene");
    // Leaving stopped the menu track and undid its fade-in.
    EXPECT_FALSE(mixer->isChannelActive(audioChannels.music));
    EXPECT_FLOAT_EQ(mixer->volume(audioChannels.music), 0.7f);
}

TEST_F(TitleTest, AWalkerThatLeavesIsReplacedByOneWalkingIn) {
    go(kMainMenuScene);
    std::vector<eng::SpritePtr> first;
    for (const auto& w : title().walkers()) first.push_back(w.sprite);
    // Every walker heads off a side; after enough frames some have left and
    // been replaced, and the population stays twenty.
    h.step(900);
    ASSERT_EQ(title().walkers().size(), 20u);
    int gone = 0;
    for (const auto& s : first) gone += s->removed() ? 1 : 0;
    EXPECT_GT(gone, 0);
    for (const auto& w : title().walkers()) {
        EXPECT_FALSE(w.sprite->removed());
        EXPECT_EQ(w.sprite->xScale(), -w.direction);  // mirrored when walking right
        EXPECT_NEAR(w.shadow->y(), w.sprite->y() + w.yOffset, 1e-9);
        EXPECT_LE(std::abs(w.lean), 0.5);
    }
    const auto made = title().makeWalker(true);
    const double width = made.sprite->width();
    EXPECT_TRUE(made.entering);
    EXPECT_TRUE(made.sprite->x() == -2 * width || made.sprite->x() == screenW + 2 * width);
    EXPECT_EQ(made.direction, made.sprite->x() < 0 ? 1 : -1);
}

} // namespace
} // namespace game::testing
