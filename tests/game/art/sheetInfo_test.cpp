/*
 * Checks the way from a dotted module name to its files, and from a frame name to its number.
 * Lookups in the baked atlases share one library, and a small helper turns their results into
 * plain numbers that tests can compare. The last test leaves the baked files alone: it feeds a
 * library of its own from a map in memory and collects its messages, to show how damaged
 * descriptions are refused.
 */
#include "game/art/artPaths.h"
#include "game/art/sheetLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using namespace game::art;

namespace {

// Made on the first call and kept until the program ends, so the library outlives each test that
// takes a pointer from it.
SheetLibrary& baked() {
    static SheetLibrary library(CRANIDOO_TEST_ASSETS);
    return library;
}

// Gives -1 when the atlas did not load and 0 when it loaded but lacks the name. Keeping the two
// apart matters to the tests that expect 0: a missing atlas makes them fail instead of passing as
// an unknown name.
int frameOf(const std::string& module, const std::string& name) {
    const SheetInfo* info = baked().get(module);
    if (!info) return -1;
    return info->getFrameIndex(name).value_or(0);
}

}  // namespace

TEST(ArtPaths, ModuleNamesMapToTheirFiles) {
    EXPECT_EQ(modulePath("art.objects.crate"), "art/objects/crate");
    EXPECT_EQ(texturePath("art.menu.meatGrinder.meatGrinder_coin"), "art/menu/meatGrinder/meatGrinder_coin.png");
    EXPECT_EQ(descriptionPath("art.hats.hats"), "art/hats/hats.json");
}

TEST(ArtPaths, BackgroundTableHoldsFourWorlds) {
    EXPECT_EQ(backgroundModule(1), "art.backgrounds.world01");
    EXPECT_EQ(backgroundModule(4), "art.backgrounds.world04");
    EXPECT_EQ(backgroundTexturePath(3), "art/backgrounds/world03.png");
    // The numbers just outside 1 to 4 give an empty optional, not a made-up module name.
    EXPECT_FALSE(backgroundModule(0));
    EXPECT_FALSE(backgroundModule(5));
    EXPECT_FALSE(backgroundTexturePath(0));
    for (int w = 1; w <= 4; ++w) {
        const SheetInfo* info = baked().background(w);
        ASSERT_NE(info, nullptr) << w;
        // This compares addresses, so a second copy with equal contents would fail.
        EXPECT_EQ(info, baked().get(*backgroundModule(w))) << "shared, not reloaded";
        EXPECT_EQ(info->getFrameIndex("world0" + std::to_string(w)), 1);
    }
    EXPECT_EQ(baked().background(5), nullptr);
}

// A name is matched as it stands: other case, a file extension, a leading space or a dropped space
// all miss. The button frames, for one, are named "lab button0001", with a space.
TEST(SheetInfo, LooksUpExactNamesOnly) {
    EXPECT_EQ(frameOf("art.credits.credits", "heart"), 24);
    EXPECT_EQ(frameOf("art.credits.credits", "Heart"), 0);
    EXPECT_EQ(frameOf("art.credits.credits", "heart.png"), 0);
    EXPECT_EQ(frameOf("art.credits.credits", " heart"), 0);
    EXPECT_EQ(frameOf("art.menu.labButton", "labbutton0001"), 0);
    EXPECT_EQ(frameOf("art.zombies.bumper", "bumper_walk0001"), 0);
}

TEST(SheetInfo, NumbersThatUsersRelyOn) {
    struct Case {
        const char* module;
        const char* name;
        int number;
    };
    // Literal numbers catch a re-bake that reorders an atlas, which a lookup by name alone would
    // not notice. A number in a name need not be the frame's: coins are named from 0000, so
    // coin0009 is frame 10, and hat 38 is frame 37.
    const Case cases[] = {
        {"art.hats.hats", "hat_38_CatEars", 37},
        {"art.hats.hats", "hat_2_NinjaMask", 2},
        {"art.hats.hats", "hat_10_ToadyHat", 10},
        {"art.hazards.spawner", "spawner_sturdy", 1},
        {"art.hazards.spawner", "spawner_base", 2},
        {"art.hazards.spawner", "spawner_dmg01", 3},
        {"art.menu.labButton", "Toady_Arm", 1},
        {"art.menu.meatGrinder.meatGrinder_coin", "coin0000", 1},
        {"art.menu.meatGrinder.meatGrinder_coin", "coin0009", 10},
        {"art.brain.brain", "brain_LookL", 1},
        {"art.brain.brain", "brain_angry", 3},
        {"art.brain.brain", "brain_idle", 7},
        {"art.backgrounds.world02", "world02_tile", 4},
        {"art.zombies.normal", "normal_walk0001", 8},
        {"art.zombies.tenderizer", "tenderizer_punch0001", 13},
        {"art.menu.worldSelect.worlds", "WS-CS", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(frameOf(c.module, c.name), c.number) << c.module << " " << c.name;
    for (int n = 1; n <= 24; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "lab button%04d", n);
        // Toady_Arm takes frame 1, so each button stands one later than its name says: "lab
        // button0024" is frame 25.
        EXPECT_EQ(frameOf("art.menu.labButton", name), n + 1) << name;
    }
    // No hat frame carries hat number 37 (No Hat has no picture).
    const SheetInfo* hats = baked().get("art.hats.hats");
    ASSERT_NE(hats, nullptr);
    EXPECT_EQ(hats->frameCount(), 37);
    for (const char* name : {"hat_37_NoHat", "hat_37"}) EXPECT_FALSE(hats->getFrameIndex(name));
}

TEST(SheetLibrary, DamagedOrMissingDescriptionsYieldNothingAndSayItOnce) {
    // "badnumber" points at frame 2 of a list of one. "twice" gives two names the same frame 1 and
    // leaves frame 2 unnamed. The width in "wide" is 2^32 + 16, which would wrap round to an
    // ordinary 16.
    std::map<std::string, std::string> files = {
        {"art/a/broken.json", "{ not json"},
        {"art/a/badnumber.json", R"({"sheet":{"frames":[{"x":0,"y":0,"width":1,"height":1}],
            "sheetContentWidth":16,"sheetContentHeight":16},"frameIndex":{"a":2}})"},
        {"art/a/twice.json", R"({"sheet":{"frames":[{"x":0,"y":0,"width":1,"height":1},{"x":1,"y":0,"width":1,"height":1}],
            "sheetContentWidth":16,"sheetContentHeight":16},"frameIndex":{"a":1,"b":1}})"},
        // 2^32 + 1 would wrap round to frame 1; a width past any texture.
        {"art/a/wrapped.json", R"({"sheet":{"frames":[{"x":0,"y":0,"width":1,"height":1}],
            "sheetContentWidth":16,"sheetContentHeight":16},"frameIndex":{"a":4294967297}})"},
        {"art/a/wide.json", R"({"sheet":{"frames":[{"x":0,"y":0,"width":1,"height":1}],
            "sheetContentWidth":4294967312,"sheetContentHeight":16},"frameIndex":{"a":1}})"},
        {"art/a/good.json", R"({"sheet":{"frames":[{"x":0,"y":0,"width":1,"height":1}],
            "sheetContentWidth":16,"sheetContentHeight":16},"frameIndex":{"a":1}})"},
    };
    std::vector<std::string> log;
    // Both callbacks hold references to the map and the log, which are therefore declared before
    // the library.
    SheetLibrary lib(
        [&](const std::string& path) -> std::optional<std::string> {
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        },
        [&](const std::string& line) { log.push_back(line); });
    for (const char* m : {"art.a.broken", "art.a.badnumber", "art.a.twice", "art.a.wrapped", "art.a.wide", "art.a.missing"}) {
        EXPECT_EQ(lib.get(m), nullptr) << m;
        // The second request has to fail as well, but without a second message.
        EXPECT_EQ(lib.get(m), nullptr) << m;
    }
    // Six modules asked for twice make twelve failures and only six lines.
    EXPECT_EQ(log.size(), 6u);
    const SheetInfo* good = lib.get("art.a.good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->getFrameIndex("a"), 1);
    EXPECT_EQ(good->contentWidth(), 16);
}
