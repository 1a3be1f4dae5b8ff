// The shared furniture: the readout's text and squeeze, and the Lab button's
// latch and slide-in.

#include "furnitureFixture.h"

#include "game/scenes/levelSelectMenu.h"
#include "game/scenes/menuFurniture.h"
#include "game/scenes/worldSelectMenu.h"

namespace game::testing {
namespace {

class FurnitureTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        registerLevelSelectMenu();
        registerWorldSelectMenu();
        standIn(kLabScene);
    }
    LevelSelectMenu& grid() {
        // Needs an earlier go(kLevelSelectScene), since the scene is dereferenced unchecked.
        return *std::static_pointer_cast<LevelSelectMenu>(scenes().getScene(kLevelSelectScene));
    }
};

TEST_F(FurnitureTest, ReadoutShowsTheBalanceWithCommasAndSqueezesBigOnes) {
    EXPECT_FALSE(ls_updateMulchReadout());  // no grid yet
    go(kLevelSelectScene, {{"world", 1}});
    struct Case { int64_t mulch; const char* text; double xScale; };
    // The amounts rise and then fall, so the squeeze must also be undone: 1234567 gives 0.8 and
    // the 9000 after it gives 1 again.
    for (const Case& c : {Case{9999, "9,999", 1}, Case{10000, "10,000", 0.9}, Case{999999, "999,999", 0.9},
                          Case{1234567, "1,234,567", 0.8}, Case{9000, "9,000", 1}, Case{12, "12", 1}}) {
        savedData.mulch = c.mulch;
        ls_updateMulchReadout();
        EXPECT_EQ(grid().readout.text->text(), c.text);
        EXPECT_DOUBLE_EQ(grid().readout.text->xScale(), c.xScale);
        EXPECT_DOUBLE_EQ(grid().readout.text->yScale(), 1);
        EXPECT_DOUBLE_EQ(grid().readout.text->anchorX(), 1);
    }
    go("level");
    scenes().removeAll();
    EXPECT_FALSE(ls_updateMulchReadout());  // removed with its screen
}

TEST_F(FurnitureTest, LabButtonLoadsTheLabOnceAndSlidesItInFromItsStartTransition) {
    go(kLevelSelectScene, {{"world", 3}});
    auto& lab = grid().labButton;
    tapOn(*lab.button);
    tapOn(*lab.button);  // while loading: consumed
    const auto loads = openedAs(kLabScene);
    ASSERT_EQ(loads.size(), 1u);
    // The Lab is handed the transition by name, and until that is called the grid stays the
    // current scene.
    EXPECT_EQ(loads[0].params, (nlohmann::json{{"startTransition", "delayedTransitionLS"}}));
    EXPECT_TRUE(lab.loading->isVisible());
    EXPECT_FLOAT_EQ(lab.toady->fillColor().r, kGreyTint);
    EXPECT_EQ(scenes().currentSceneName(), kLevelSelectScene);

    ASSERT_TRUE(callStartTransition("delayedTransitionLS"));
    EXPECT_FALSE(lab.latched());
    EXPECT_FALSE(lab.loading->isVisible());
    EXPECT_FLOAT_EQ(lab.arm->fillColor().r, 1.0f);
    h.stepMillis(250);
    EXPECT_EQ(scenes().currentSceneName(), kLabScene);
}

TEST_F(FurnitureTest, ToadysArmRisesWagsThriceAndSinks) {
    go(kWorldSelectScene);
    auto& lab = std::static_pointer_cast<WorldSelectMenu>(scenes().getScene(kWorldSelectScene))->labButton;
    const double restY = lab.arm->y();
    h.stepMillis(5900);
    EXPECT_FALSE(lab.armActive);
    h.stepMillis(400);
    EXPECT_TRUE(lab.armActive);
    EXPECT_NEAR(lab.arm->y(), lab.toady->y(), 1e-6);  // raised beside Toady
    // 1000 + 450 + 50 is 1500 ms, after which the arm no longer counts as active; its height is
    // compared only 300 ms later, once it has sunk.
    h.stepMillis(1000 + 3 * 150 + 50);
    EXPECT_FALSE(lab.armActive);
    h.stepMillis(300);
    EXPECT_NEAR(lab.arm->y(), restY, 1e-6);
    EXPECT_DOUBLE_EQ(lab.arm->rotation(), 0);
}

} // namespace
} // namespace game::testing
