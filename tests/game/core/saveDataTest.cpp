// The save record on disk: round trip, fill-in, damaged files kept aside,
// field-by-field validation, atomic writes, stored mutes at launch, and the
// defaults file itself.

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "game/core/progression.h"
#include "game/core/startup.h"
#include "tests/game/core/coreFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using SaveDataTest = testing::CoreTest;

TEST_F(SaveDataTest, RoundTripKeepsEveryField) {
    SaveRecord& r = savedData;
    r.mulch = 12345;
    // Worlds and levels count from 1 here while the JSON lists count from 0, so level(2, 5) is
    // levelData[1][4] in the file.
    r.level(2, 5)->unlocked = true;
    r.level(2, 5)->score = 3;
    r.level(2, 5)->beatWithHats = {4, 19};
    *r.bonusSlot(3) = 2;
    r.hatsOwned = {1, 19, 4};
    r.hatEquipped = 4;
    r.nextLevel = {2, 6};
    r.playedHordeMode = true;
    r.lastRatePrompt = 1700000000;
    r.levelsSinceRatePrompt = 5;
    r.hasRatedApp = true;
    ASSERT_TRUE(saveUserData());

    // The record is emptied so that the values checked below can only have come from the file.
    savedData = SaveRecord{};
    loadSavedData();
    const SaveRecord& back = savedData;
    EXPECT_EQ(back.mulch, 12345);
    EXPECT_TRUE(back.level(2, 5)->unlocked);
    EXPECT_EQ(back.level(2, 5)->score, 3);
    EXPECT_EQ(back.level(2, 5)->beatWithHats, (std::vector<int>{4, 19}));
    EXPECT_EQ(back.bonusCount(3), 2);
    EXPECT_EQ(back.hatsOwned, (std::vector<int>{1, 19, 4}));
    EXPECT_EQ(back.hatEquipped, 4);
    EXPECT_EQ(back.nextLevel, (LevelRef{2, 6}));
    EXPECT_TRUE(back.playedHordeMode);
    EXPECT_EQ(back.lastRatePrompt, 1700000000);
    EXPECT_EQ(back.levelsSinceRatePrompt, 5);
    EXPECT_EQ(back.hasRatedApp, std::optional<bool>(true));
    EXPECT_EQ(toJson(back), toJson(r));
}

TEST_F(SaveDataTest, FirstLaunchUsesTheDefaultsAndWritesNothing) {
    // Set before the load, because the prompt checks below count from this same moment: 60 seconds
    // on is too early, kRatePromptInterval plus one second is late enough.
    h.runtime().clock().setWallSeconds(1800000000);
    loadSavedData();
    EXPECT_TRUE(savedData.level(1, 1)->unlocked);
    EXPECT_FALSE(savedData.level(1, 2)->unlocked);
    EXPECT_EQ(savedData.hatsOwned, (std::vector<int>{1, 19}));
    EXPECT_EQ(savedData.hasRatedApp, std::optional<bool>(false));
    EXPECT_FALSE(fs::exists(docs(kSaveFileName)));
    // Not asked to rate on the first visit to the level grid; two days later, yes.
    EXPECT_FALSE(shouldShowRatePrompt(1800000000 + 60));
    EXPECT_TRUE(shouldShowRatePrompt(1800000000 + kRatePromptInterval + 1));
    ASSERT_TRUE(saveUserData());
    EXPECT_TRUE(fs::exists(docs(kSaveFileName)));
}

TEST_F(SaveDataTest, PartialSaveIsFilledIn) {
    writeFile(docs(kSaveFileName), R"({"mulch": 40, "levelData": [[{"unlocked": true, "score": 2}]],
        "bonusesOwned": [1], "hatsOwned": [1, 19], "hatEquipped": 19, "nextLevel": {"world": 1, "level": 2},
        "sfxMuted": false, "musicMuted": false, "lastRatePrompt": 5, "hasRatedApp": false})");
    loadSavedData();
    ASSERT_EQ(savedData.levelData.size(), 6u);
    for (const auto& world : savedData.levelData) ASSERT_EQ(world.size(), 12u);
    EXPECT_EQ(savedData.level(1, 1)->score, 2);
    EXPECT_FALSE(savedData.level(1, 2)->unlocked);
    EXPECT_EQ(savedData.level(6, 12)->score, -1);
    EXPECT_EQ(savedData.bonusesOwned, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(savedData.levelsSinceRatePrompt, 0);
    EXPECT_FALSE(savedData.noRatePrompt);
    EXPECT_EQ(savedData.lastRatePrompt, 5);  // a returning player keeps the stamp
    // Filling in is no save point.
    EXPECT_EQ(json::parse(readFile(docs(kSaveFileName)))["levelData"].size(), 1u);
}

TEST_F(SaveDataTest, MissingLevelEntriesTakeTheDefaultsSoLevelOneOneStaysOpen) {
    // An empty world list, an empty world, null for a world, null or a string for a level, and an
    // object in place of a world. None of them may lock the first level.
    for (const char* levelData : {"[]", "[[]]", "[null]", "[[null]]", "[[\"x\"]]", "[{}]"}) {
        SCOPED_TRACE(levelData);
        const std::string head = R"({"mulch": 3, "hatsOwned": [1, 19], "hatEquipped": 1, "levelData": )";
        writeFile(docs(kSaveFileName), head + levelData + "}");
        loadSavedData();
        // A mulch of 3 shows that the file itself was read: a bad level entry is replaced alone
        // and does not send the whole save aside as damaged.
        EXPECT_EQ(savedData.mulch, 3);
        EXPECT_TRUE(savedData.level(1, 1)->unlocked);
        EXPECT_EQ(savedData.level(1, 1)->score, -1);
        EXPECT_FALSE(savedData.level(1, 2)->unlocked);
        EXPECT_FALSE(savedData.level(6, 12)->unlocked);
    }
}

TEST_F(SaveDataTest, MissingHasRatedAppNeverPrompts) {
    writeFile(docs(kSaveFileName), R"({"mulch": 0, "levelData": [], "hatsOwned": [1, 19], "hatEquipped": 1})");
    loadSavedData();
    // A missing key is kept apart from false, which does prompt once the interval is over. The
    // empty optional blocks the prompt however late it is, here 1e12 seconds, and saving leaves
    // the key out again, so the state outlives a restart.
    EXPECT_FALSE(savedData.hasRatedApp.has_value());
    EXPECT_FALSE(shouldShowRatePrompt(1e12));
    saveUserData();
    EXPECT_FALSE(json::parse(readFile(docs(kSaveFileName))).contains("hasRatedApp"));
}

TEST_F(SaveDataTest, DamagedSaveIsKeptAsideAndTheDefaultsUsed) {
    // The list and the number at the end are valid JSON, yet they count as damaged too: the top
    // level of a save has to be an object.
    const std::vector<std::string> damaged = {"", "{\"mulch\": 12, \"levelDa", "\x89PNG garbage", "[1, 2, 3]", "42"};
    for (const std::string& text : damaged) {
        // Each round starts with an empty folder. With an earlier kept file still there, the next
        // one would get "-2" added to its name, and the check on the plain suffix would read the
        // wrong text.
        fs::remove_all(h.documentsDir());
        fs::create_directories(h.documentsDir());
        writeFile(docs(kSaveFileName), text);
        h.clearLines();
        savedData = SaveRecord{};
        loadSavedData();
        EXPECT_TRUE(savedData.level(1, 1)->unlocked) << text;
        EXPECT_EQ(savedData.mulch, 0);
        EXPECT_FALSE(fs::exists(docs(kSaveFileName))) << "left in place: " << text;
        const std::string aside = docs(std::string(kSaveFileName) + kDamagedSuffix);
        ASSERT_TRUE(fs::exists(aside)) << text;
        EXPECT_EQ(readFile(aside), text);
        EXPECT_EQ(linesWith("is damaged; kept as").size(), 1u);
    }
}

TEST_F(SaveDataTest, SecondDamagedSaveDoesNotReplaceTheFirstKeptOne) {
    writeFile(docs(kSaveFileName), "first");
    loadSavedData();
    writeFile(docs(kSaveFileName), "second");
    // This load finds the plain suffix taken and adds "-2", so the older copy survives.
    loadSavedData();
    EXPECT_EQ(readFile(docs(std::string(kSaveFileName) + kDamagedSuffix)), "first");
    EXPECT_EQ(readFile(docs(std::string(kSaveFileName) + kDamagedSuffix + "-2")), "second");
}

TEST_F(SaveDataTest, OnlyASaveOfARealSizeIsReadAndTheFullestOneIs) {
    // The fullest record there can be, spaced out the way a hand edit might.
    SaveRecord& full = savedData;
    full.mulch = 9000000000000000;
    full.lastRatePrompt = 9000000000000000;
    full.levelsSinceRatePrompt = 999999999;
    full.hatsOwned.clear();
    for (int id = SaveRecord::kFirstHat; id <= SaveRecord::kLastHat; ++id) full.hatsOwned.push_back(id);
    // Runs before the loops, since they only visit entries that levelData already has.
    fillerSaveData();
    for (auto& world : full.levelData)
        for (auto& level : world) {
            level = {true, 3, full.hatsOwned};
        }
    full.bonusesOwned.assign(SaveRecord::kBonuses, 1000000000);
    full.hasRatedApp = false;
    // An indent of 4 puts each list element on a line of its own, so this text is far longer than
    // the compact form.
    const std::string spaced = toJson(full).dump(4);
    // The fullest save must stay under half the limit. If a new field or more levels push it past
    // that, this fails while such saves are still being accepted.
    ASSERT_LT(spaced.size(), kMaxSaveFileBytes / 2);
    writeFile(docs(kSaveFileName), spaced);
    savedData = SaveRecord{};
    loadSavedData();
    EXPECT_EQ(toJson(savedData), json::parse(spaced));

    // One byte more than the limit is no save of ours: kept aside unread.
    json big = {{"mulch", 5}, {"pad", std::string(kMaxSaveFileBytes, ' ')}};
    // The pad alone is as long as the limit, so the braces, keys and mulch take the file over it.
    // The text is valid JSON with a mulch of 5, so the 0 found afterwards shows that size alone
    // turned it away.
    writeFile(docs(kSaveFileName), big.dump());
    h.clearLines();
    loadSavedData();
    EXPECT_EQ(savedData.mulch, 0);
    EXPECT_TRUE(savedData.level(1, 1)->unlocked);
    EXPECT_FALSE(fs::exists(docs(kSaveFileName)));
    EXPECT_EQ(readFile(docs(std::string(kSaveFileName) + kDamagedSuffix)), big.dump());
    EXPECT_EQ(linesWith("is damaged; kept as").size(), 1u);
}

TEST_F(SaveDataTest, OverlongListsAreCutToTheirLengthWithOneLine) {
    json save = {{"mulch", 3}, {"hatEquipped", 19}, {"hasRatedApp", false}};
    save["bonusesOwned"] = {1, 2, 3, 4, 5, 6, 7, 8};
    // 8 good counts plus 10000 strings make the 10008 in the log line. The strings lie past the
    // cut, so they are dropped without a "bad value" line.
    for (int i = 0; i < 10000; ++i) save["bonusesOwned"].push_back("junk");
    save["hatsOwned"] = json::array();
    // i = 0 gives 1, then come 19, 19, 1 and so on. Duplicates go and the order of first
    // appearance stays, which leaves {1, 19}.
    for (int i = 0; i < 2000; ++i) save["hatsOwned"].push_back(i % 3 ? 19 : 1);
    json level = {{"unlocked", true}, {"score", 1}, {"beatWithHats", json::array()}};
    for (int i = 0; i < 500; ++i) level["beatWithHats"].push_back(4);
    save["levelData"] = json::array();
    for (int w = 0; w < 9; ++w) save["levelData"].push_back(json::array({level}));
    for (int l = 0; l < 30; ++l) save["levelData"][0].push_back(level);
    writeFile(docs(kSaveFileName), save.dump());
    h.clearLines();
    loadSavedData();

    EXPECT_EQ(savedData.bonusesOwned, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(savedData.hatsOwned, (std::vector<int>{1, 19}));
    EXPECT_EQ(savedData.level(1, 2)->beatWithHats, std::vector<int>{4});
    EXPECT_EQ(savedData.levelData.size(), 6u);
    EXPECT_EQ(savedData.levelData[0].size(), 12u);
    EXPECT_TRUE(linesWith("bad value").empty());
    const std::vector<std::string> cut = linesWith("cut to length");
    // All the cut lists share one log line. The indexes in it count from 1, so levelData[1][1] is
    // the first level of the first world.
    ASSERT_EQ(cut.size(), 1u);
    for (const char* list : {"bonusesOwned had 10008", "hatsOwned had 2000", "levelData had 9", "levelData[1] had 31",
                             "levelData[1][1].beatWithHats had 500"})
        EXPECT_NE(cut[0].find(list), std::string::npos) << list;
    // Written back at its real length.
    ASSERT_TRUE(saveUserData());
    EXPECT_EQ(json::parse(readFile(docs(kSaveFileName)))["bonusesOwned"].size(), 8u);
}

TEST_F(SaveDataTest, BadFieldsFallBackOneByOneAndGoodProgressStays) {
    writeFile(docs(kSaveFileName), R"({
        "mulch": -50,
        "levelData": [[{"unlocked": "yes", "score": 7, "beatWithHats": [4, 99, 4, "x"]},
                       {"unlocked": true, "score": 3}],
                      "nonsense",
                      [{"unlocked": true, "score": -1}]],
        "bonusesOwned": [2, -1, "three", null, 1.5, 4],
        "hatsOwned": [1, 19, 5, 0, 39, 5, "hat"],
        "hatEquipped": 7,
        "nextLevel": {"world": 9, "level": 1},
        "sfxMuted": "no", "musicMuted": false,
        "lastRatePrompt": "soon", "levelsSinceRatePrompt": -3,
        "hasRatedApp": false, "noRatePrompt": 1})");
    loadSavedData();
    const SaveRecord& r = savedData;
    EXPECT_EQ(r.mulch, 0);
    EXPECT_TRUE(r.level(1, 1)->unlocked);      // garbage: the defaults' 1-1 stays open
    EXPECT_EQ(r.level(1, 1)->score, -1);
    // 99 and "x" are dropped and the repeated 4 counts once. The level keeps its good hat although
    // its unlocked and score values were replaced.
    EXPECT_EQ(r.level(1, 1)->beatWithHats, (std::vector<int>{4}));
    EXPECT_TRUE(r.level(1, 2)->unlocked);      // valid progress kept
    EXPECT_EQ(r.level(1, 2)->score, 3);
    EXPECT_FALSE(r.level(2, 1)->unlocked);     // a world that is no list reads as locked
    EXPECT_TRUE(r.level(3, 1)->unlocked);
    // A bad count becomes 0 in its own slot instead of being removed, because the position says
    // which bonus it belongs to. Removing the four bad ones would slide the 4 from slot 6 to slot
    // 2.
    EXPECT_EQ(r.bonusesOwned, (std::vector<int>{2, 0, 0, 0, 0, 4, 0, 0}));
    // Position means nothing in this list, so the bad ids (0, 39, "hat") and the second 5 are
    // simply removed, unlike the counts above.
    EXPECT_EQ(r.hatsOwned, (std::vector<int>{1, 19, 5}));
    EXPECT_EQ(r.hatEquipped, 1);               // 7 is not owned: back to an owned hat
    EXPECT_EQ(r.nextLevel, (LevelRef{1, 1}));
    EXPECT_FALSE(r.sfxMuted);
    EXPECT_EQ(r.levelsSinceRatePrompt, 0);
    // The number 1 is not taken for true; the field wants a JSON boolean.
    EXPECT_FALSE(r.noRatePrompt);
    EXPECT_TRUE(fs::exists(docs(kSaveFileName)));  // decodable: not moved aside
    EXPECT_FALSE(linesWith("save file: bad value of mulch").empty());
}

TEST_F(SaveDataTest, EquippedHatOutsideTheOwnedListBecomesAnOwnedOne) {
    writeFile(docs(kSaveFileName), R"({"hatsOwned": [5, 6], "hatEquipped": 200})");
    loadSavedData();
    // The defaults' Party Hat is not owned here, so the first owned hat is worn.
    EXPECT_EQ(savedData.hatEquipped, 5);
    EXPECT_TRUE(isHatOwned(savedData.hatEquipped));
}

TEST_F(SaveDataTest, FailedWriteKeepsTheOldSaveAndReportsIt) {
    savedData.mulch = 100;
    ASSERT_TRUE(saveUserData());
    const std::string before = readFile(docs(kSaveFileName));
    // No file may grow (as on a full disk): the write cannot happen.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again afterwards.
    rlimit none = old;
    none.rlim_cur = 0;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, and that is the path under test.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    savedData.mulch = 999;
    h.clearLines();
    // The result is kept in a variable so that the limit is lifted before any check on it runs;
    // nothing else in the process can write to a growing file until then.
    const bool saved = saveUserData();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(docs(kSaveFileName)), before);
    EXPECT_FALSE(linesWith("saveUserData: could not save").empty());
    // A failed save must clean up after itself as well: no temporary file may stay beside the old
    // save.
    for (const auto& e : fs::directory_iterator(fs::path(docs(kSaveFileName)).parent_path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(SaveDataTest, LeftoverTemporaryFileFromACrashIsIgnored) {
    savedData.mulch = 77;
    ASSERT_TRUE(saveUserData());
    // Its mulch of 12 would show up in place of 77 if the load looked at this file. The save that
    // follows must also succeed with the leftover in the way.
    writeFile(docs(std::string(kSaveFileName) + ".tmp"), "{\"mulch\": 12");  // cut short mid-write
    loadSavedData();
    EXPECT_EQ(savedData.mulch, 77);
    savedData.mulch = 78;
    EXPECT_TRUE(saveUserData());
    EXPECT_EQ(json::parse(readFile(docs(kSaveFileName)))["mulch"], 78);
}

TEST_F(SaveDataTest, StoredMutesAreAppliedAtLaunchAndSaved) {
    writeFile(docs(kSaveFileName), R"({"levelData": [[{"unlocked": true, "score": -1}]], "hatsOwned": [1, 19],
        "hatEquipped": 1, "sfxMuted": true, "musicMuted": true, "hasRatedApp": false})");
    // The channels are set up before the load, because the load is what applies the stored mutes
    // to them.
    setupAudioChannels();
    h.clearLines();
    loadSavedData();
    for (int ch = 2; ch <= 32; ++ch) EXPECT_EQ(mixer->volume(ch), 0.0f) << ch;
    EXPECT_EQ(mixer->volume(1), 0.0f);
    // Channel 1 plus channels 2 to 32, one line each.
    EXPECT_EQ(linesWith("muting channel ").size(), 32u);
    // The rewrite happened before the fill-in: it holds the record as read.
    const json file = json::parse(readFile(docs(kSaveFileName)));
    EXPECT_TRUE(file["sfxMuted"].get<bool>());
    // The fill-in would have made this 6 worlds.
    EXPECT_EQ(file["levelData"].size(), 1u);
}

TEST_F(SaveDataTest, DefaultsFileMeetsTheNewPlayerRequirements) {
    const std::string path = std::string(CRANIDOO_SOURCE_DIR) + "/assets/data/" + kDefaultsFileName;
    const json j = json::parse(readFile(path));
    // The fallback is an empty record, so a bad field would be replaced here and show only as a
    // log line, which the next check looks for. Several checks below read the raw j, since d could
    // hide a missing field behind its fallback.
    const SaveRecord d = fromJson(j, SaveRecord{});
    EXPECT_TRUE(linesWith("bad value").empty());
    EXPECT_TRUE(j["levelData"][0][0]["unlocked"].get<bool>());
    EXPECT_TRUE(std::find(d.hatsOwned.begin(), d.hatsOwned.end(), 1) != d.hatsOwned.end());
    EXPECT_TRUE(std::find(d.hatsOwned.begin(), d.hatsOwned.end(), 19) != d.hatsOwned.end());
    EXPECT_TRUE(std::find(d.hatsOwned.begin(), d.hatsOwned.end(), d.hatEquipped) != d.hatsOwned.end());
    EXPECT_TRUE(j["bonusesOwned"].is_array());
    EXPECT_EQ(d.nextLevel, (LevelRef{1, 1}));
    EXPECT_TRUE(j["mulch"].is_number());
    EXPECT_TRUE(j["lastRatePrompt"].is_number());
    for (const char* k : {"hasRatedApp", "sfxMuted", "musicMuted"}) EXPECT_EQ(j[k], false) << k;
    // And the built-in copy says the same.
    EXPECT_EQ(toJson(d)["levelData"][0][0], toJson(builtInDefaults())["levelData"][0][0]);
    EXPECT_EQ(d.hatsOwned, builtInDefaults().hatsOwned);
}

TEST_F(SaveDataTest, PressWatermarkOnlyWhenAsked) {
    pressWatermark.reset();
    savedData.pressWatermark = false;
    // fillerSaveData() also creates the watermark, and only when the record's flag is set.
    fillerSaveData();
    EXPECT_EQ(pressWatermark, nullptr);
    savedData.pressWatermark = true;
    fillerSaveData();
    ASSERT_NE(pressWatermark, nullptr);
    EXPECT_EQ(pressWatermark->text(), "PRESS VERSION");
    EXPECT_DOUBLE_EQ(pressWatermark->x(), halfW);
    EXPECT_NEAR(pressWatermark->fillColor().a, 128.0 / 255.0, 1e-6);
}

} // namespace
} // namespace game
