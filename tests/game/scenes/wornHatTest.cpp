// Every hat where it is worn: on the brain's head at a level's start, and on
// the Lab's preview brain, measured by where the hat's painted pixels land on
// the screen (the frames' trims, the game's turns and offsets together).

#include "furnitureFixture.h"
#include "overlaysFixture.h"

#include <algorithm>

#include "engine/render/texture.h"
#include "game/art/sheetLibrary.h"
#include "game/catalogues/bonusDB.h"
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

/// Alpha and brightness of one texel of a sheet's pixels.
struct Texel {
    int alpha = 0, bright = 0;
};
Texel texelAt(const SDL_Surface* s, int x, int y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    const uint32_t p = row[x];
    return {static_cast<int>(p >> 24), static_cast<int>(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255))};
}

/// Where a Lab cell's painted body lies on the screen, read from the pixels of
/// the frame that `cell` shows: from the first to the last opaque texel of the
/// frame's middle row, and its top and bottom alike down its middle column.
eng::Rect paintedBody(const eng::Image& cell, const char* frameName) {
    const art::SheetInfo* info = art::SheetLibrary::shared().get("art.menu.theLab.theLab");
    const auto& r = info->getSheet()["frames"][*info->getFrameIndex(frameName) - 1];
    const SDL_Surface* tex = cell.texture()->surface;
    const double scale = cell.texture()->width / static_cast<double>(info->contentWidth());
    const int x0 = static_cast<int>(r["x"].get<int>() * scale), y0 = static_cast<int>(r["y"].get<int>() * scale);
    const int w = static_cast<int>(r["width"].get<int>() * scale), h = static_cast<int>(r["height"].get<int>() * scale);
    int left = w, right = -1, top = h, bottom = -1;
    for (int i = 0; i < w; ++i)
        if (texelAt(tex, x0 + i, y0 + h / 2).alpha > 128) left = std::min(left, i), right = std::max(right, i);
    for (int j = 0; j < h; ++j)
        if (texelAt(tex, x0 + w / 2, y0 + j).alpha > 128) top = std::min(top, j), bottom = std::max(bottom, j);
    const eng::Rect box = cell.contentBounds();
    return {box.xMin + left / scale, box.yMin + top / scale, box.xMin + (right + 1) / scale, box.yMin + (bottom + 1) / scale};
}

class LabRowsTest : public WornHatInLab {
protected:
    TheLab& openLab() {
        go(kLabScene, {{"from", "worldSelectMenu"}});
        h.step(8);
        TheLab* lab = currentLab();
        EXPECT_TRUE(lab && lab->screenBuilt());
        return *lab;
    }
    /// `part` lies inside `body`, kept `margin` points from its border.
    static void expectInside(const eng::Rect& part, const eng::Rect& body, const char* what, double margin = 2) {
        EXPECT_TRUE(part.xMin >= body.xMin + margin && part.xMax <= body.xMax - margin && part.yMin >= body.yMin &&
                    part.yMax <= body.yMax)
            << what << " at " << part.xMin << ", " << part.yMin << " to " << part.xMax << ", " << part.yMax
            << " in the painted cell " << body.xMin << ", " << body.yMin << " to " << body.xMax << ", " << body.yMax;
    }
};

// Each hat's thumbnail shows inside its row's painted border, left of its
// title, as the bonus icons do: not over the border where its square's
// corner would put it.
TEST_F(LabRowsTest, EveryThumbnailLiesInsideItsRow) {
    TheLab& lab = openLab();
    for (const auto* list : {&lab.hatList(), &lab.bonusList()})
        for (const LabListItemPtr& row : *list) {
            if (!row->thumbnail) continue;
            SCOPED_TRACE(row->name());
            const int sprite = row->isHat ? hatDB.get(row->itemNumber)->sprite : bonusDB.get(row->itemNumber)->sprite;
            const eng::Rect pic = paintedBox(*row->thumbnail, row->isHat ? "art.hats.hats" : "art.bonuses.bonuses", sprite);
            expectInside(pic, paintedBody(*row->background, "Lab_Item_Cell"), "the thumbnail", 1);
            EXPECT_LE(pic.xMax, row->title->contentBounds().xMin);
            EXPECT_GT(pic.xMax - pic.xMin, 12) << "too small to see";
        }
}

// The price, the coin and the words that stand in their place end inside the
// painted border; an expanded row's buttons sit inside its open cell, and no
// line of the cell's painting runs through its description.
TEST_F(LabRowsTest, PricesButtonsAndDescriptionsStayClearOfTheBorder) {
    TheLab& lab = openLab();
    bool sawLocked = false, sawOwned = false;
    for (const auto* list : {&lab.hatList(), &lab.bonusList()})
        for (const LabListItemPtr& row : *list) {
            SCOPED_TRACE(row->name() + " " + row->price->text());
            sawLocked = sawLocked || row->price->text() == "LOCKED";
            sawOwned = sawOwned || row->price->text() == "OWNED";
            const eng::Rect body = paintedBody(*row->background, "Lab_Item_Cell");
            expectInside(row->price->contentBounds(), body, "the price");
            if (row->priceIcon->isVisible()) expectInside(row->priceIcon->contentBounds(), body, "the coin");
        }
    EXPECT_TRUE(sawLocked && sawOwned);

    LabListItem* armor = lab.hatRow(hatIds::horseArmor);
    ASSERT_NE(armor, nullptr);
    LabListItem* bonus = lab.bonusRow(bonusIds::lifeline);  // with its count line
    ASSERT_NE(bonus, nullptr);
    for (LabListItem* row : {armor, bonus}) {
        SCOPED_TRACE(row->name());
        h.stepMillis(300);
        ASSERT_TRUE(lab.selectListItem(*row));
        h.stepMillis(300);
        const eng::Rect open = paintedBody(*row->expansion, "Lab_Item_Open");
        const eng::ImagePtr& button = row->isHat ? row->equipButton : row->buyButton;
        ASSERT_TRUE(button->isVisible());
        expectInside(button->contentBounds(), open, "the button");
        const eng::Rect desc = row->description->contentBounds();
        expectInside(desc, open, "the description");
        EXPECT_LE(desc.xMax, button->contentBounds().xMin);
        // Down the description's middle the open cell's shading changes
        // smoothly: a drawn line would stand out from the texels beside it.
        const SDL_Surface* tex = row->expansion->texture()->surface;
        const art::SheetInfo* info = art::SheetLibrary::shared().get("art.menu.theLab.theLab");
        const auto& r = info->getSheet()["frames"][*info->getFrameIndex("Lab_Item_Open") - 1];
        const double scale = row->expansion->texture()->width / static_cast<double>(info->contentWidth());
        const eng::Rect box = row->expansion->contentBounds();
        for (double x : {desc.xMin + 4, (desc.xMin + desc.xMax) / 2, desc.xMax - 4}) {
            const int tx = static_cast<int>((r["x"].get<int>() + x - box.xMin) * scale);
            for (double y = desc.yMin + 1; y < desc.yMax - 1; y += 1 / scale) {
                const int ty = static_cast<int>((r["y"].get<int>() + y - box.yMin) * scale);
                const int here = texelAt(tex, tx, ty).bright;
                const int around = (texelAt(tex, tx, ty - 2).bright + texelAt(tex, tx, ty + 2).bright) / 2;
                EXPECT_LT(std::abs(here - around), 30) << "a line through the description at " << x << ", " << y;
            }
        }
    }
}

} // namespace
} // namespace game::testing
