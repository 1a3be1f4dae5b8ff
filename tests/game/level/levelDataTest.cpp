// Damaged and out-of-range level records through the real loader and the real
// kinds: a bad value costs only its own entry, whole numbers are checked
// before they are used, and no size sends the tile-laying loops on an
// endless walk.
#include <filesystem>
#include <fstream>

#include "game/worldObjects/saw.h"
#include "levelFixture.h"
#include "tests/game/gameKinds.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test edits a copy of base(), passes it to play() and then compares the living world with
// the complaints from fileLines(), so both the effect of a bad value and the wording of its
// message are pinned.
class LevelDataTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // Factories the base fixture may have registered are dropped before the real ones are
        // bound, so entries are parsed and checked by the game's own code and not by a fake.
        actorKinds().clear();
        zombieKinds().clear();
        testing::bindGameKinds();
        folder_ = h.documentsDir() + "/layouts";
        fs::create_directories(folder_);
        // The loader looks for layouts here from now on, which lets play() change level 1-2 by
        // rewriting one file.
        levelLayoutFolder() = folder_;
    }
    void TearDown() override {
        leave();
        LevelTest::TearDown();
    }

    /// A world-1 level of 640 by 640 world units with the brain in the middle.
    static json base() {
        // Records use authored units, twice the world's: 1280 loads as 640, and the spawn at 640
        // lands on 320, the centre.
        return {{"levelName", "W1-2"},
                {"levelMode", "normal"},
                {"playerSpawn", {{"x", 640}, {"y", 640}}},
                {"dimensions", {{"x", 0}, {"y", 0}, {"w", 1280}, {"h", 1280}}},
                {"walls", json::array()},
                {"actors", json::array()},
                {"zombies", json::array()}};
    }

    /// Writes the record as level 1-2 and plays it.
    LevelState& play(const json& record) {
        // Closes the level of an earlier call, so one test can play several records in turn.
        leave();
        // The stream is a temporary, so it is flushed and closed at the end of this statement; a
        // named stream could still hold unwritten text when open() reads the file.
        std::ofstream(folder_ + "/level1-2.json") << record.dump();
        // Cleared before loading, so the checks below and fileLines() see this load only.
        h.clearLines();
        LevelState& level = open(1, 2);
        EXPECT_TRUE(h.logged("level: Loaded level"));
        EXPECT_FALSE(h.logged("is damaged"));
        return level;
    }

    /// The lines that name the record's file.
    std::vector<std::string> fileLines() const {
        std::vector<std::string> out;
        for (const std::string& line : h.lines())
            if (line.find("/layouts/level1-2.json: ") != std::string::npos) out.push_back(line);
        return out;
    }

    static std::vector<std::string> actorNames() {
        std::vector<std::string> names;
        for (const auto& a : worldActors) names.push_back(a->name);
        return names;
    }

    std::string folder_;
};

TEST_F(LevelDataTest, ABadValueCostsOnlyItsOwnEntry) {
    json r = base();
    // Indices in the messages are zero-based places in this array and count skipped entries too:
    // the lamp post is actors[4] although only three actors before it are created.
    r["actors"] = {
        {{"type", "forklift"}, {"x", 200}, {"y", 200}, {"flipped", "yes"}},   // a key forklifts never read
        {{"type", "crate"}, {"x", "left"}, {"y", 300}},                        // bad: skipped
        {{"type", "crate"}, {"x", 400}, {"y", 300}},
        {{"type", "trashCan"}, {"x", 500}, {"y", 300}, {"orientation", 7}},  // ignored too
        {{"type", "lampPost"}, {"x", 600}, {"y", 900}, {"flipped", 1}},        // bad: skipped
        {{"type", "spawner"}, {"x", 900}, {"y", 300}, {"sequence", {"normal", 3}}},  // bad: skipped
    };
    r["zombies"] = {
        {{"type", "normal"}, {"x", 800}, {"y", 800}, {"speed", "fast"}},  // bad: skipped
        {{"type", "normal"}, {"x", 900}, {"y", 800}},
        {{"type", "scared"}, {"x", 900}, {"y", 1000}, {"munchSpeed", "n/a"}},  // not a scared zombie's key
        {{"type", "bumper"}, {"y", 800}},                                       // no x: skipped
    };
    play(r);

    EXPECT_EQ(actorNames(), (std::vector<std::string>{"forkliftController", "crateController", "trashcanController"}));
    // Four entries less the two refused. The living count must agree, since a skipped zombie could
    // never be killed.
    EXPECT_EQ(zombies.size(), 2u);
    EXPECT_EQ(zombiesAlive, 2);
    const std::vector<std::string> lines = fileLines();
    ASSERT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("actors[1] (crate): x is not a number; entry skipped"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("actors[4] (lampPost): flipped is not true or false"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("actors[5] (spawner): sequence[1] is not a text"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("zombies[0] (normal): speed is not a number"), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find("zombies[3] (bumper): x is missing"), std::string::npos) << lines[4];
}

TEST_F(LevelDataTest, WholeNumbersAndSpeedsAreCheckedBeforeUse) {
    json r = base();
    r["hordeTotal"] = 1e10;
    // Only 3 and 36.0 survive: a double without a fraction counts as whole, while 0, 39, 1e10 and
    // 2.5 are each refused without costing the rest of the list.
    r["unlockHats"] = {3, 0, 39, 1e10, 2.5, 36.0};
    auto spawner = [](const char* key, json value) {
        json s = {{"type", "spawner"}, {"x", 300}, {"y", 300}, {"sequence", json::array({"normal"})}};
        s[key] = value;
        return s;
    };
    auto saw = [](json speed) {
        json s = {{"type", "saw"}, {"rotation", 0}, {"path", {{{"x", 200}, {"y", 1000}}, {{"x", 1000}, {"y", 1000}}}}};
        if (!speed.is_null()) s["speed"] = speed;
        return s;
    };
    // Of the four spawners only the last, with max 4, is built. The label's id is the largest
    // 32-bit int: it fits the type and is still refused.
    r["actors"] = {spawner("max", 1e10), spawner("totalMax", -1), spawner("max", 2.5), spawner("max", 4),
                   saw(0), saw(-3), saw(6), saw(nullptr), {{"type", "creditsLabel"}, {"x", 1}, {"y", 1}, {"id", 2147483647}}};
    play(r);

    EXPECT_FALSE(worldInfo->hordeTotal);
    EXPECT_EQ(worldInfo->unlockHats, (std::vector<int>{3, 36}));
    ASSERT_EQ(actorNames(), (std::vector<std::string>{"spawnerController", "sawController", "sawController",
                                                      "sawController", "sawController"}));
    // No speed, or none forwards: the default 4 authored units, 2 world units a frame.
    std::vector<double> speeds;
    // Starts at 1 because the spawner comes first; the assertion above has already fixed the other
    // names, so the cast is expected to find a Saw. Authored 6 halves to 3, while 0, -3 and the
    // absent speed give 2.
    for (size_t i = 1; i < worldActors.size(); ++i)
        speeds.push_back(std::dynamic_pointer_cast<worldObjects::Saw>(worldActors[i])->speed);
    EXPECT_EQ(speeds, (std::vector<double>{2, 2, 3, 2}));
    int refused = 0;
    for (const std::string& line : fileLines()) {
        refused += 1;
        EXPECT_TRUE(line.find("entry skipped") != std::string::npos || line.find("refused") != std::string::npos ||
                    line.find("hordeTotal is 1e+10, outside 0 to 10000; using 0") != std::string::npos)
            << line;
    }
    // One hordeTotal, four hats, three spawners and one label. The saws add none: their speeds
    // fall back to the default without a line naming the file.
    EXPECT_EQ(refused, 1 + 4 + 3 + 1);
}

TEST_F(LevelDataTest, SizesNoLevelCanHaveGiveTheDefaultRectangleAndZonesNone) {
    struct Case {
        const char* what;
        json dimensions;
    };
    const Case cases[] = {
        {"astronomic width", {{"x", 0}, {"y", 0}, {"w", 1e300}, {"h", 1280}}},
        {"wider than any level", {{"x", 0}, {"y", 0}, {"w", 2e5}, {"h", 1280}}},
        {"no height", {{"x", 0}, {"y", 0}, {"w", 1280}, {"h", 0}}},
        {"negative width", {{"x", 0}, {"y", 0}, {"w", -1280}, {"h", 1280}}},
        {"corner far away", {{"x", -1e300}, {"y", 0}, {"w", 1280}, {"h", 1280}}},
        {"not a rectangle", "big"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json r = base();
        r["dimensions"] = c.dimensions;
        // Two zones with impossible sizes and one good one, so every case also shows that a bad
        // zone is dropped alone.
        r["actors"] = {{{"type", "iceSheet"}, {"x", 400}, {"y", 400}, {"w", 1e300}, {"h", 100}},
                       {{"type", "toxicSpill"}, {"x", 400}, {"y", 400}, {"w", 100}, {"h", -5}},
                       {{"type", "iceSheet"}, {"x", 400}, {"y", 400}, {"w", 100}, {"h", 100}}};
        LevelState& level = play(r);
        EXPECT_DOUBLE_EQ(worldInfo->dimensions->w, 750);
        EXPECT_DOUBLE_EQ(worldInfo->dimensions->h, 750);
        // A 750 by 750 floor and its margin: four by four tiles of 256.
        EXPECT_EQ(level.lowestGroup->numChildren(), 16);
        EXPECT_EQ(actorNames(), std::vector<std::string>{"iceSheetController"});
        const std::vector<std::string> lines = fileLines();
        ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
        EXPECT_NE(lines[0].find("dimensions"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("using the default 1500 by 1500"), std::string::npos) << lines[0];
        // A value that is present but bad must not be reported as missing.
        EXPECT_FALSE(h.logged("level dimensions not specified!"));
    }
}

TEST_F(LevelDataTest, ABorderTileOfNoSizeLeavesItsStripsOut) {
    // The count is taken at once, since the next play() leaves this level and the reference must
    // not be used after that.
    const int intact = play(base()).backgroundGroup->numChildren();

    // The world's atlas descriptions, with the horizontal border frame of world 1 damaged.
    int damaged = 0;
    {
        const ArtOverride art = editedArt("damagedArt", "backgrounds/world01.json", [](json& world01) {
            // Frame numbers in frameIndex start at 1 and the frames array at 0, hence the -1
            // below.
            const int horz = world01["frameIndex"]["world01_horz"].get<int>();
            world01["sheet"]["frames"][horz - 1] = {{"x", 0}, {"y", 0}, {"width", 0}, {"height", 0}};
        });
        damaged = play(base()).backgroundGroup->numChildren();
    }
    EXPECT_TRUE(h.logged("level: border tile of world01 has no size; no top or bottom border"));
    EXPECT_GT(damaged, 0);  // the side strips are still laid
    EXPECT_LT(damaged, intact);
}

// A texture size that is no power of two would stretch every tile of the
// floor; the whole description is refused with one line naming its file.
TEST_F(LevelDataTest, AFloorAtlasOfAnImpossibleTextureSizeIsRefusedAndSaid) {
    const ArtOverride art = editedArt("damagedArt", "backgrounds/world01.json",
                                      [](json& world01) { world01["sheet"]["sheetContentWidth"] = 100; });
    std::ofstream(folder_ + "/level1-2.json") << base().dump();
    open(1, 2);
    EXPECT_TRUE(h.logged("art/backgrounds/world01.json is damaged (its texture size is not a power of two"));
}

} // namespace
} // namespace game::testing
