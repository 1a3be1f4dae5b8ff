// Every hat where it is worn: on the brain's head at a level's start, and on
// the Lab's preview brain, measured by where the hat's painted pixels land on
// the screen (the frames' trims, the game's turns and offsets together).

#include "furniture_fixture.h"
#include "overlays_fixture.h"

#include <algorithm>

#include "game/art/sheetLibrary.h"
#include "game/catalogues/hatDB.h"
#include "game/scenes/theLab.h"

namespace game::testing {
namespace {

/// The box, in content points, that the painted pixels of frame `frame` of
/// `module` cover when `obj` shows that frame.
eng::Rect paintedBox(const eng::DisplayObject& obj, const std::string& module, int frame) {
    const art::SheetInfo* info = art::SheetLibrary::shared().get(module);
    EXPECT_NE(info, nullptr) << module;
    if (!info) return {};
    const auto& r = info->getSheet()["frames"][frame - 1];
    const double w = r["width"], h = r["height"];
    const double fullW = r.value("sourceWidth", w), fullH = r.value("sourceHeight", h);
    const double x0 = -obj.anchorX() * fullW + r.value("sourceX", 0.0);
    const double y0 = -obj.anchorY() * fullH + r.value("sourceY", 0.0);
    eng::Rect box{1e9, 1e9, -1e9, -1e9};
    for (auto [x, y] : {std::pair{x0, y0}, {x0 + w, y0}, {x0, y0 + h}, {x0 + w, y0 + h}}) {
        const eng::Point p = obj.localToContent(x, y);
        box = {std::min(box.xMin, p.x), std::min(box.yMin, p.y), std::max(box.xMax, p.x), std::max(box.yMax, p.y)};
    }
    return box;
}

double midY(const eng::Rect& r) { return (r.yMin + r.yMax) / 2; }

/// Worn, a hat's picture lies above the middle of the brain; one hung under
/// the chin lies below it.
void expectAboveTheMiddle(const eng::Rect& hat, const eng::Rect& brain) {
    EXPECT_LT(midY(hat), midY(brain) - 2) << "the hat's middle is not above the brain's";
    EXPECT_LT(hat.yMin, midY(brain)) << "the hat does not reach the upper half of the head";
}

class WornHatInLevel : public OverlayTest {};

TEST_F(WornHatInLevel, EveryHatSitsOnTheHeadOfTheBrainAtRest) {
    for (const HatRecord& hat : hatDB.hats) {
        if (hat.sprite == 0) continue;
        SCOPED_TRACE(hat.name);
        savedData.hatEquipped = hat.id;
        open(1, 1);
        h.step();  // the hat follows the brain once
        ASSERT_TRUE(brain && brain->displayObject && brain->accessory);
        const eng::Rect brainBox = paintedBox(*brain->displayObject, "art.brain.brain", 1);
        const eng::Rect hatBox = paintedBox(*brain->accessory, "art.hats.hats", hat.sprite);
        expectAboveTheMiddle(hatBox, brainBox);
        // In a level the hat sits centred on the brain, so its picture alone
        // puts it on the head: not floating off it (a halo hovers, a little).
        EXPECT_GT(hatBox.yMax, brainBox.yMin - 3) << "the hat floats above the head";
        leave();
    }
}

class WornHatInLab : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        registerTheLab();
        standIn("worldSelectMenu");
    }
};

TEST_F(WornHatInLab, EveryHatStandsOnThePreviewBrain) {
    go(kLabScene, {{"from", "worldSelectMenu"}});
    h.step(8);
    TheLab* lab = currentLab();
    ASSERT_TRUE(lab && lab->screenBuilt());
    for (const HatRecord& hat : hatDB.hats) {
        if (hat.sprite == 0) continue;
        SCOPED_TRACE(hat.name);
        lab->swapHatPreview(hat);
        // The preview stands on "brain_idle", the first frame of its cycle.
        const eng::Rect brainBox = paintedBox(*lab->brainPreview(), "art.brain.brain", 7);
        // Upright; the catalogue's own x and y offsets move it from there.
        expectAboveTheMiddle(paintedBox(*lab->hatPreview(), "art.hats.hats", hat.sprite), brainBox);
    }
}

// Each hat's thumbnail shows inside its row, left of its title, as the bonus
// icons do: not over the row's border where its square's corner would put it.
TEST_F(WornHatInLab, EveryThumbnailLiesInsideItsRow) {
    go(kLabScene, {{"from", "worldSelectMenu"}});
    h.step(8);
    TheLab* lab = currentLab();
    ASSERT_TRUE(lab && lab->screenBuilt());
    for (const LabListItemPtr& row : lab->hatList()) {
        const HatRecord* hat = hatDB.get(row->itemNumber);
        if (!hat || hat->sprite == 0) continue;
        SCOPED_TRACE(hat->name);
        const eng::Rect pic = paintedBox(*row->thumbnail, "art.hats.hats", hat->sprite);
        const eng::Rect cell = row->background->contentBounds();
        EXPECT_TRUE(pic.xMin >= cell.xMin && pic.yMin >= cell.yMin && pic.yMax <= cell.yMax)
            << pic.xMin << ", " << pic.yMin << " to " << pic.xMax << ", " << pic.yMax << " in " << cell.xMin << ", "
            << cell.yMin << " to " << cell.xMax << ", " << cell.yMax;
        EXPECT_LE(pic.xMax, row->title->contentBounds().xMin);
        EXPECT_GT(pic.xMax - pic.xMin, 12) << "too small to see";
    }
}

} // namespace
} // namespace game::testing
