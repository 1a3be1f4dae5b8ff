// The meat grinder's row of three stars, turned at the upper left: every star
// shows whole on the screen, lit or not.

#include "overlays_fixture.h"

#include "game/scenes/meatGrinder.h"

namespace game::testing {
namespace {

class GrinderStarsTest : public OverlayTest {};

TEST_F(GrinderStarsTest, AllThreeStarsLieInsideTheScreen) {
    registerMeatGrinder();
    open(1, 1);
    starsDiscovered = 3;
    showOverlay(kMeatGrinderScene, {{"world", 1}, {"level", 1}, {"score", 0}});
    auto g = std::dynamic_pointer_cast<MeatGrinder>(eng::rt().scenes().getScene(kMeatGrinderScene));
    ASSERT_NE(g, nullptr);
    h.stepMillis(1500);  // all three revealed
    for (int k = 0; k < 3; ++k) {
        for (const eng::ObjectPtr& star : {eng::ObjectPtr(g->stars[k].unlit), eng::ObjectPtr(g->stars[k].lit)}) {
            const eng::Rect b = star->contentBounds();
            EXPECT_TRUE(b.xMin >= 0 && b.xMax <= screenW && b.yMin >= 0 && b.yMax <= screenH)
                << "star " << k + 1 << ": " << b.xMin << ", " << b.yMin << " to " << b.xMax << ", " << b.yMax;
        }
    }
}

} // namespace
} // namespace game::testing
