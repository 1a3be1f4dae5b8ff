/*
 * Checks how an art module's name leads to its files and how a frame's name leads to its number.
 * The tests of good data read the baked assets through one library shared by the whole file. The
 * tests of damaged data build small libraries over JSON text in memory and keep the log, so that
 * both the result and the reported lines can be checked. Frame numbers start at 1, while the
 * "frames" array is read from 0, so frame 1 is frames[0].
 */
#include "game/art/artPaths.h"
#include "game/art/sheetLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <vector>

using namespace game::art;

namespace {

// Built on the first call and kept until the program ends, so tests share its loaded sheets and
// may compare the pointers it returns.
SheetLibrary& baked() {
    static SheetLibrary library(CRANIDOO_TEST_ASSETS);
    return library;
}

// Tells two failures apart: -1 when the sheet did not load, 0 when it loaded but has no such name.
// Neither can be mistaken for a real frame, as numbering starts at 1.
int frameOf(const std::string& module, const std::string& name) {
    const SheetInfo* info = baked().get(module);
    if (!info) return -1;
    return info->getFrameIndex(name).value_or(0);
}

}  // namespace

// Each dot becomes a folder separator, while an underscore stays part of the file name. modulePath
// adds no extension; the other two add .png and .json.
TEST(ArtPaths, ModuleNamesMapToTheirFiles) {
    EXPECT_EQ(modulePath("art.objects.crate"), "art/objects/crate");
    EXPECT_EQ(texturePath("art.menu.meatGrinder.meatGrinder_coin"), "art/menu/meatGrinder/meatGrinder_coin.png");
    EXPECT_EQ(descriptionPath("art.hats.hats"), "art/hats/hats.json");
}

// World numbers run from 1 to 4. Outside that range the names come back as empty optionals and
// background() returns null, so callers have to test before they dereference.
TEST(ArtPaths, BackgroundTableHoldsFourWorlds) {
    EXPECT_EQ(backgroundModule(1), "art.backgrounds.world01");
    EXPECT_EQ(backgroundModule(4), "art.backgrounds.world04");
    EXPECT_EQ(backgroundTexturePath(3), "art/backgrounds/world03.png");
    EXPECT_FALSE(backgroundModule(0));
    EXPECT_FALSE(backgroundModule(5));
    EXPECT_FALSE(backgroundTexturePath(0));
    for (int w = 1; w <= 4; ++w) {
        const SheetInfo* info = baked().background(w);
        ASSERT_NE(info, nullptr) << w;
        // Compares addresses, not contents: background() and get() must hand out the same object
        // for one module.
        EXPECT_EQ(info, baked().get(*backgroundModule(w))) << "shared, not reloaded";
        EXPECT_EQ(info->getFrameIndex("world0" + std::to_string(w)), 1);
    }
    EXPECT_EQ(baked().background(5), nullptr);
}

// The expected 0 also proves that the sheet loaded, since frameOf would give -1 otherwise. Case,
// an extension and a leading space each make a different name.
TEST(SheetInfo, LooksUpExactNamesOnly) {
    EXPECT_EQ(frameOf("art.credits.credits", "heart"), 24);
    EXPECT_EQ(frameOf("art.credits.credits", "Heart"), 0);
    EXPECT_EQ(frameOf("art.credits.credits", "heart.png"), 0);
    EXPECT_EQ(frameOf("art.credits.credits", " heart"), 0);
    EXPECT_EQ(frameOf("art.menu.labButton", "labbutton0001"), 0);
    EXPECT_EQ(frameOf("art.zombies.bumper", "bumper_walk0001"), 0);
}

// A frame's number is its place in the sheet, not the digits in its name: coin0000 is frame 1, and
// hat_38_CatEars is frame 37 because hat 37 has no picture.
TEST(SheetInfo, NumbersThatUsersRelyOn) {
    struct Case {
        const char* module;
        const char* name;
        int number;
    };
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
    // Toady_Arm holds frame 1 of this sheet, so the buttons are shifted by one: "lab button0001"
    // is frame 2 and "lab button0024" is frame 25.
    for (int n = 1; n <= 24; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "lab button%04d", n);
        EXPECT_EQ(frameOf("art.menu.labButton", name), n + 1) << name;
    }
    // No hat frame carries hat number 37 (No Hat has no picture).
    const SheetInfo* hats = baked().get("art.hats.hats");
    ASSERT_NE(hats, nullptr);
    EXPECT_EQ(hats->frameCount(), 37);
    for (const char* name : {"hat_37_NoHat", "hat_37"}) EXPECT_FALSE(hats->getFrameIndex(name));
}

namespace {

/// A library over descriptions held in memory, its log kept.
struct MemoryLibrary {
    // Looked up only when the library asks for a path, so a test may fill it after construction,
    // but before the first get() of that module.
    std::map<std::string, std::string> files;
    std::vector<std::string> log;
    // Both callbacks capture this, so they stay tied to the object they were built in. The library
    // is declared after the map and the log, and so is destroyed before them.
    SheetLibrary lib{[this](const std::string& path) -> std::optional<std::string> {
                         auto it = files.find(path);
                         if (it == files.end()) return std::nullopt;
                         return it->second;
                     },
                     [this](const std::string& line) { log.push_back(line); }};
};

/// A 64 by 32 texture of two frames, "a" and "b", with `frameA` as the
/// first frame's record and `extraNames` added to the name map.
std::string twoFrames(const std::string& frameA, const std::string& extraNames = "") {
    // Both arguments are spliced in as raw JSON: `frameA` must be a whole object, and `extraNames`
    // must begin with a comma, as in ,"c":1, because it follows the last name in the map.
    return R"({"sheet":{"frames":[)" + frameA +
           R"(,{"x":16,"y":0,"width":16,"height":16,"sourceX":1,"sourceY":2,"sourceWidth":20,"sourceHeight":20}],
            "sheetContentWidth":64,"sheetContentHeight":32},"frameIndex":{"a":1,"b":2)" + extraNames + "}}";
}

}  // namespace

TEST(SheetLibrary, DamagedOrMissingDescriptionsYieldNothingAndSayItOnce) {
    // The sides are passed as text so that values no int could hold, such as 64.5 or 4294967312,
    // reach the parser exactly as written.
    auto sized = [](const std::string& w, const std::string& h) {
        return R"({"sheet":{"frames":[{"x":0,"y":0,"width":1,"height":1}],"sheetContentWidth":)" + w +
               R"(,"sheetContentHeight":)" + h + R"(},"frameIndex":{"a":1}})";
    };
    MemoryLibrary m;
    m.files = {
        {"art/a/broken.json", "{ not json"},
        {"art/a/noframes.json", R"({"sheet":{"sheetContentWidth":16,"sheetContentHeight":16},"frameIndex":{}})"},
        {"art/a/nomap.json", R"({"sheet":{"frames":[],"sheetContentWidth":16,"sheetContentHeight":16},"frameIndex":[]})"},
        // Texture sides are powers of two from 16 to 1024; 2^32 + 16 would
        // wrap round to 16.
        {"art/a/hundred.json", sized("100", "512")},
        {"art/a/small.json", sized("8", "16")},
        {"art/a/large.json", sized("1024", "2048")},
        {"art/a/wide.json", sized("4294967312", "16")},
        {"art/a/fraction.json", sized("64.5", "64")},
        {"art/a/good.json", sized("16", "16")},
    };
    // All but the last have an entry in the map; "art.a.missing" has none, so the reader returns
    // nullopt for it.
    for (const char* module : {"art.a.broken", "art.a.noframes", "art.a.nomap", "art.a.hundred", "art.a.small",
                               "art.a.large", "art.a.wide", "art.a.fraction", "art.a.missing"}) {
        m.log.clear();
        EXPECT_EQ(m.lib.get(module), nullptr) << module;
        // The second request must fail as quietly as it is repeated: the log is counted after both
        // calls, so a failure reported each time would give two lines.
        EXPECT_EQ(m.lib.get(module), nullptr) << module;
        ASSERT_EQ(m.log.size(), 1u) << module;
        EXPECT_NE(m.log[0].find(descriptionPath(module)), std::string::npos) << m.log[0];
    }
    // Uses the same template as the refused sizes, at the smallest side allowed, so those refusals
    // come from the size alone. Its frame has no trim fields, which is valid.
    const SheetInfo* good = m.lib.get("art.a.good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->getFrameIndex("a"), 1);
    EXPECT_EQ(good->contentWidth(), 16);
}

// One bad frame costs that frame alone: it keeps its number and its shown
// size and draws nothing, its neighbour is kept as it was, and one line names
// the file and the frame.
TEST(SheetLibrary, ABadFrameIsRefusedAloneAndNamed) {
    struct Case {
        const char* what;
        std::string description;
        std::string named;  // what the line must name of the frame
        // The size the refused frame must still report: the source size where the record gives all
        // of the trim, otherwise the width and height, with 0 for one that is absent.
        int shownW, shownH;
    };
    // The texture is 64 by 32, so x 60 with width 10 ends at 70, and y 30 with height 12 ends at
    // 42. In the last case the rectangle is sound, but "c" is a second name for frame 1, and the
    // line must still call it "a".
    const Case cases[] = {
        {"left of the texture", twoFrames(R"({"x":-1,"y":0,"width":10,"height":12})"), "frame 1 \"a\"", 10, 12},
        {"past its right edge", twoFrames(R"({"x":60,"y":0,"width":10,"height":12})"), "frame 1 \"a\"", 10, 12},
        {"past its bottom", twoFrames(R"({"x":0,"y":30,"width":10,"height":12,"sourceX":0,"sourceY":0,
            "sourceWidth":14,"sourceHeight":15})"), "frame 1 \"a\"", 14, 15},
        {"a fraction", twoFrames(R"({"x":0.5,"y":0,"width":10,"height":12})"), "frame 1 \"a\"", 10, 12},
        {"no height", twoFrames(R"({"x":0,"y":0,"width":10})"), "frame 1 \"a\"", 10, 0},
        {"half the trim", twoFrames(R"({"x":0,"y":0,"width":10,"height":12,"sourceX":0,"sourceY":0})"),
         "frame 1 \"a\"", 10, 12},
        {"a negative offset", twoFrames(R"({"x":0,"y":0,"width":10,"height":12,"sourceX":-2,"sourceY":0,
            "sourceWidth":14,"sourceHeight":15})"), "frame 1 \"a\"", 14, 15},
        {"two names", twoFrames(R"({"x":0,"y":0,"width":10,"height":12})", R"(,"c":1)"), "frame 1 \"a\"", 10, 12},
    };
    for (const Case& c : cases) {
        // A new library for each case, since every case uses the same path and would otherwise
        // meet the sheet loaded for the one before.
        MemoryLibrary m;
        m.files["art/a/sheet.json"] = c.description;
        const SheetInfo* info = m.lib.get("art.a.sheet");
        ASSERT_NE(info, nullptr) << c.what;
        ASSERT_EQ(m.log.size(), 1u) << c.what;
        EXPECT_NE(m.log[0].find("art/a/sheet.json"), std::string::npos) << m.log[0];
        EXPECT_NE(m.log[0].find(c.named), std::string::npos) << m.log[0];
        ASSERT_EQ(info->frameCount(), 2) << c.what;
        EXPECT_EQ(info->getFrameIndex("a"), 1) << c.what;
        const auto& frames = info->getSheet()["frames"];
        // A width of 0 leaves nothing to draw, while the source size below keeps the frame's place
        // in a layout.
        EXPECT_EQ(frames[0]["width"], 0) << c.what;
        EXPECT_EQ(frames[0]["sourceWidth"], c.shownW) << c.what;
        EXPECT_EQ(frames[0]["sourceHeight"], c.shownH) << c.what;
        // The expected record comes from the same template with an empty first frame. Only the
        // second frame is read from it, so this compares every field of "b" with what was written.
        EXPECT_EQ(frames[1], nlohmann::json::parse(twoFrames("{}"))["sheet"]["frames"][1]) << c.what;
        EXPECT_EQ(info->getFrameIndex("b"), 2) << c.what;
    }
    // A frame no name leads to, and a name that leads to no frame (one
    // wrapping round to frame 1 from 2^32 + 1): each its own line.
    MemoryLibrary m;
    // Only "b" is sound here. "far" points past the two frames, 4294967297 would become 1 if cut
    // to 32 bits, and with "wrapped" refused nothing names frame 1. That makes the three lines
    // expected below.
    m.files["art/a/sheet.json"] = R"({"sheet":{"frames":[{"x":0,"y":0,"width":1,"height":1},
        {"x":1,"y":0,"width":1,"height":1}],"sheetContentWidth":16,"sheetContentHeight":16},
        "frameIndex":{"b":2,"far":3,"wrapped":4294967297}})";
    const SheetInfo* info = m.lib.get("art.a.sheet");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(m.log.size(), 3u);
    for (const char* named : {"\"far\"", "\"wrapped\"", "frame 1 refused: it has no name"})
        EXPECT_TRUE(std::any_of(m.log.begin(), m.log.end(),
                                [&](const std::string& l) { return l.find(named) != std::string::npos; }))
            << named;
    EXPECT_FALSE(info->getFrameIndex("far"));
    EXPECT_FALSE(info->getFrameIndex("wrapped"));
    EXPECT_EQ(info->getFrameIndex("b"), 2);
    // The refused name must be gone from the record itself too, so code that reads the map
    // directly agrees with getFrameIndex.
    EXPECT_FALSE(info->record()["frameIndex"].contains("far"));
}
