// The waiting overlay: its thinking texts, the turning arrows, and the closer.

#include <set>

#include "engine/scene/sceneManager.h"
#include "game/scenes/loadingOverlay.h"
#include "tests/game/scenes/overlays_fixture.h"

namespace game::testing {
namespace {

// Puts the real waiting overlay on top of the shared set-up. It is opened through showOverlay,
// which has no transition, so its text can be read without a step.
class LoadingOverlayTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        registerLoadingOverlay();
    }
};

TEST_F(LoadingOverlayTest, EveryTextShowsOverManyOpeningsAndTheCloserHidesIt) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        showOverlay(kLoadingOverlayScene, {});
        auto o = std::dynamic_pointer_cast<LoadingOverlay>(eng::rt().scenes().getScene(kLoadingOverlayScene));
        ASSERT_NE(o, nullptr);
        seen.insert(o->text->text());
        const eng::Rect b = o->text->contentBounds();  // the longest thought wraps
        EXPECT_TRUE(b.xMin >= 0 && b.xMax <= screenW) << o->text->text() << ": " << b.xMin << " to " << b.xMax;
        // Only the first opening lets time pass. Half a turn in 500 ms means one turn a second,
        // and the remainder by 360 lets the angle either grow or start over.
        if (i == 0) {
            h.stepMillis(500);
            EXPECT_NEAR(std::fmod(o->arrows->rotation(), 360.0), 180, 1e-6);
            h.stepMillis(500);
            EXPECT_NEAR(std::fmod(o->arrows->rotation(), 360.0), 0, 1e-6);  // on and on
        }
        closeLoadingOverlay();
        EXPECT_EQ(overlay(), "");
    }
    // Repeats collapse in the set, so equal sizes mean that every text came up, provided no two
    // are the same.
    EXPECT_EQ(seen.size(), kThinkingTexts.size());
    EXPECT_TRUE(h.logged("closing loading overlay"));
    closeLoadingOverlay();  // none showing: harmless
}

} // namespace
} // namespace game::testing
