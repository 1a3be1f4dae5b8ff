// Every atlas of the manifest, checked against what the baker wrote.

#include "game/art/artPaths.h"
#include "game/art/sheetLibrary.h"
#include "tests/game/art/artManifest.h"
#include "tests/testFiles.h"

#include <gtest/gtest.h>


using namespace game::art;

namespace {

using testfiles::pngSize;

std::string twice(const std::string& png) { return png.substr(0, png.size() - 4) + "@2x.png"; }

}  // namespace

// The other tests loop over whatever the manifest lists, so an entry lost from it would go
// unnoticed there. These fixed totals catch that, and they have to be raised with each atlas or
// frame that is added.
TEST(Atlases, ManifestHoldsEveryAtlasAndFrame) {
    nlohmann::json m = artManifest();
    size_t frames = 0;
    for (const auto& a : m["atlases"]) frames += a["frames"].size();
    EXPECT_EQ(m["atlases"].size(), 57u);
    EXPECT_EQ(frames, 442u);
}

TEST(Atlases, EveryFrameStandsAtItsNumberAndShownSize) {
    SheetLibrary lib(CRANIDOO_TEST_ASSETS);
    const nlohmann::json m = artManifest();  // kept alive for the loop
    for (const auto& a : m["atlases"]) {
        const std::string module = a["module"];
        SCOPED_TRACE(module);
        const SheetInfo* info = lib.get(module);
        // An ASSERT leaves the whole test, so the first atlas that fails to load also ends the
        // checks of those after it.
        ASSERT_NE(info, nullptr);
        const int texW = a["texture"][0], texH = a["texture"][1];
        EXPECT_EQ(info->contentWidth(), texW);
        EXPECT_EQ(info->contentHeight(), texH);
        ASSERT_EQ(info->frameCount(), static_cast<int>(a["frames"].size()));
        const auto& rects = info->getSheet()["frames"];
        for (const auto& f : a["frames"]) {
            const std::string name = f["name"];
            SCOPED_TRACE(name);
            ASSERT_EQ(info->getFrameIndex(name), f["n"].get<int>());
            // Frame numbers count from 1 and the JSON array from 0, so frame 1 is rects[0].
            const auto& r = rects[f["n"].get<int>() - 1];
            const bool trimmed = f["trim"];
            EXPECT_EQ(r.contains("sourceWidth"), trimmed);
            // For a trimmed frame "width" is only the stored part, and the size it is shown at
            // stands in "sourceWidth". An untrimmed frame has no source fields, so its stored size
            // is also its shown size.
            const int shownW = trimmed ? r["sourceWidth"].get<int>() : r["width"].get<int>();
            const int shownH = trimmed ? r["sourceHeight"].get<int>() : r["height"].get<int>();
            EXPECT_EQ(shownW, f["size"][0].get<int>());
            EXPECT_EQ(shownH, f["size"][1].get<int>());
            if (trimmed) {
                EXPECT_GE(r["sourceX"].get<int>(), 0);
                EXPECT_GE(r["sourceY"].get<int>(), 0);
            }
        }
        // Inside the texture, and no two frames share a pixel.
        for (size_t i = 0; i < rects.size(); ++i) {
            const auto& r = rects[i];
            int x = r["x"], y = r["y"], w = r["width"], h = r["height"];
            EXPECT_GE(x, 0);
            EXPECT_GE(y, 0);
            EXPECT_GT(w, 0);
            EXPECT_GT(h, 0);
            EXPECT_LE(x + w, texW);
            EXPECT_LE(y + h, texH);
            // Starting at i + 1 compares each pair once and never a frame with itself.
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const auto& s = rects[j];
                int sx = s["x"], sy = s["y"], sw = s["width"], sh = s["height"];
                // x + w is the first column past the frame, so <= lets neighbours touch: with x 0
                // and w 10, a frame at sx 10 is apart, while one at sx 9 shares column 9 unless
                // their rows keep them apart.
                bool apart = x + w <= sx || sx + sw <= x || y + h <= sy || sy + sh <= y;
                EXPECT_TRUE(apart) << "frames " << i + 1 << " and " << j + 1 << " overlap";
            }
        }
        // One description serves both textures: the double one is exactly twice the size.
        const std::string png = std::string(CRANIDOO_TEST_ASSETS) + "/" + texturePath(module);
        EXPECT_EQ(pngSize(png), std::make_pair(texW, texH));
        EXPECT_EQ(pngSize(twice(png)), std::make_pair(2 * texW, 2 * texH));
    }
}

TEST(Atlases, LooseImagesComeAtBothSizes) {
    const nlohmann::json m = artManifest();  // kept alive for the loop
    // Loose images are measured straight from their files against the manifest, with no sheet
    // description in between.
    for (const auto& i : m["images"]) {
        const std::string png = std::string(CRANIDOO_TEST_ASSETS) + "/" + i["path"].get<std::string>();
        const int w = i["size"][0], h = i["size"][1];
        EXPECT_EQ(pngSize(png), std::make_pair(w, h)) << png;
        EXPECT_EQ(pngSize(twice(png)), std::make_pair(2 * w, 2 * h)) << png;
    }
}

// A button frame that serves two buttons of different meaning is drawn with
// a mark in place of words (the button painter then writes none): the
// grinder's Next is also the retry of a lost level, and the notification's
// Yes is also a notice's only button.
TEST(Atlases, AFrameOfTwoButtonsSpellsNeither) {
    const std::pair<const char*, const char*> shared[] = {{"art.menu.meatGrinder.meatGrinder", "Victory_Next"},
                                                          {"art.menu.notification", "Notification_Button_Y"}};
    const nlohmann::json m = artManifest();
    for (const auto& [module, name] : shared) {
        SCOPED_TRACE(name);
        const nlohmann::json* frame = nullptr;
        for (const auto& a : m["atlases"])
            if (a["module"] == module)
                for (const auto& f : a["frames"])
                    if (f["name"] == name) frame = &f;
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ((*frame)["draw"], "button");
        EXPECT_FALSE((*frame)["args"].value("mark", std::string()).empty());
    }
}
