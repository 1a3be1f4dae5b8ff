#include "tests/fuzz/fuzzEntries.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/audio/mixer.h"
#include "engine/audio/recordingBackend.h"
#include "engine/core/runtime.h"
#include "engine/display/factories.h"
#include "engine/render/texture.h"
#include "engine/scene/sceneManager.h"
#include "engine/testing/harness.h"
#include "game/art/artPaths.h"
#include "game/art/sheetInfo.h"
#include "game/catalogues/bonusDB.h"
#include "game/catalogues/hatDB.h"
#include "game/core/globals.h"
#include "game/core/saveData.h"
#include "game/level/actorContracts.h"
#include "game/level/levelLoader.h"
#include "game/level/levelRecord.h"
#include "game/level/levelScene.h"
#include "tests/game/gameKinds.h"
#include "tests/game/heldPictures.h"
#include "tests/game/levelAlone.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace game;

void expect(bool promise, const std::string& what) {
    if (!promise) throw Broken(what);
}

/// The one runtime of the process, set up as the launch would for a level.
class Environment {
public:
    Environment() {
        // A text first, so that the engine's font cache is made before this
        // runtime is done: it is then torn down after it, at exit.
        eng::TextOptions dot;
        dot.text = ".";
        eng::display::newText(nullptr, dot)->removeSelf();
        setScreenMetrics();
        hatDB.initialize();
        bonusDB.initialize();
        savedData = builtInDefaults();
        game::testing::bindGameKinds();
        game::testing::registerLevelWithStandIns();
        layouts_ = harness_.documentsDir() + "/layouts";
        fs::create_directories(layouts_);
        levelLayoutFolder() = layouts_;
    }

    eng::testing::Harness& harness() { return harness_; }
    const std::string& layouts() const { return layouts_; }

    /// What one input must not inherit from the last: lines, sounds played,
    /// the random source, files in the documents folder.
    void freshInput() {
        harness_.clearLines();
        if (auto* rec = dynamic_cast<eng::audio::RecordingBackend*>(&mixer_.backend())) rec->clearEvents();
        harness_.runtime().random().seed(1);
        for (const auto& entry : fs::directory_iterator(harness_.documentsDir()))
            if (entry.path() != layouts_) fs::remove_all(entry.path());
    }

    /// Every picture held from the second level input on
    /// (tests/game/heldPictures.h), a tenth of a second that every later
    /// input would spend again. Not for the first: a process that reads one
    /// input (a test of the kept corpus) would decode every picture to use a few.
    void holdEveryPicture() {
        if (++levelInputs_ < 2 || !pictures_.empty()) return;
        pictures_ = game::testing::holdEveryPicture();
    }

private:
    eng::testing::Harness harness_{1};
    eng::audio::Mixer mixer_;
    std::string layouts_;
    std::vector<std::shared_ptr<eng::Texture>> pictures_;
    int levelInputs_ = 0;
};

Environment* made = nullptr;

void destroyEnvironment() {
    delete made;
    made = nullptr;
}

Environment& environment() {
    // Destroyed at exit before the engine's own statics it still uses (see
    // the constructor), which a plain static would outlive.
    if (!made) {
        made = new Environment;
        std::atexit(destroyEnvironment);
    }
    return *made;
}

std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// ------------------------------------------------------------- save record

bool isHat(int id) { return id >= SaveRecord::kFirstHat && id <= SaveRecord::kLastHat; }

void expectHatList(const std::vector<int>& ids, const std::string& where) {
    std::set<int> seen;
    for (int id : ids) {
        expect(isHat(id), where + " holds " + std::to_string(id) + ", no hat id");
        expect(seen.insert(id).second, where + " holds hat " + std::to_string(id) + " twice");
    }
}

/// The domain of every field (see the SaveRecord table); `completed` once
/// fillerSaveData has run: then every list is at its full length.
void expectValidRecord(const SaveRecord& r, bool completed) {
    expect(r.mulch >= 0, "mulch below 0");
    expect(completed ? r.levelData.size() == SaveRecord::kWorlds : r.levelData.size() <= SaveRecord::kWorlds,
           "levelData holds " + std::to_string(r.levelData.size()) + " worlds");
    for (size_t w = 0; w < r.levelData.size(); ++w) {
        const auto& levels = r.levelData[w];
        expect(completed ? levels.size() == SaveRecord::kLevels : levels.size() <= SaveRecord::kLevels,
               "a world holds " + std::to_string(levels.size()) + " levels");
        for (const LevelProgress& l : levels) {
            expect(l.score >= -1 && l.score <= 3, "a level's score is " + std::to_string(l.score));
            expectHatList(l.beatWithHats, "beatWithHats");
        }
    }
    expect(completed ? r.bonusesOwned.size() == SaveRecord::kBonuses : r.bonusesOwned.size() <= SaveRecord::kBonuses,
           "bonusesOwned holds " + std::to_string(r.bonusesOwned.size()) + " counts");
    for (int count : r.bonusesOwned) expect(count >= 0, "a bonus count below 0");
    expect(!r.hatsOwned.empty(), "no hat owned");
    expectHatList(r.hatsOwned, "hatsOwned");
    expect(std::find(r.hatsOwned.begin(), r.hatsOwned.end(), r.hatEquipped) != r.hatsOwned.end(),
           "the worn hat " + std::to_string(r.hatEquipped) + " is not owned");
    expect(r.nextLevel.world >= 1 && r.nextLevel.world <= 5 && r.nextLevel.level >= 1 &&
               r.nextLevel.level <= SaveRecord::kLevels,
           "nextLevel outside the game");
    expect(r.lastRatePrompt >= 0 && r.levelsSinceRatePrompt >= 0, "a rate-prompt field below 0");
}

}  // namespace

int saveRecord(const uint8_t* data, size_t size) {
    Environment& env = environment();
    env.freshInput();
    auto& files = eng::rt().files();
    const std::string path = files.documentsPath(kSaveFileName);
    std::ofstream(path, std::ios::binary) << text(data, size);

    // The launch: whatever the file holds, a valid and complete record.
    savedData = SaveRecord{};
    loadSavedData();
    expectValidRecord(savedData, true);
    const json loaded = toJson(savedData);

    // A save point, and the next launch: the same progress comes back.
    expect(saveUserData(), "the record could not be saved");
    const std::optional<std::string> saved = files.readText(path);
    expect(saved && saved->size() <= kMaxSaveFileBytes, "the saved file is too big to be read again");
    savedData = SaveRecord{};
    env.harness().clearLines();
    loadSavedData();
    expect(toJson(savedData) == loaded, "the saved record loads back different");
    expect(!env.harness().logged("bad value") && !env.harness().logged("is damaged"),
           "the game's own save is refused");
    return 0;
}

int defaultsFile(const uint8_t* data, size_t size) {
    environment().freshInput();
    // What a launch without a save file starts from, then completes.
    savedData = defaultsFromText(text(data, size));
    expectValidRecord(savedData, false);
    savedData.pressWatermark = false;  // the watermark is not the record's to test
    fillerSaveData();
    expectValidRecord(savedData, true);
    // Read over the built-in defaults, its own encoding comes back the same.
    const json encoded = toJson(savedData);
    savedData = defaultsFromText(encoded.dump());
    fillerSaveData();
    expect(toJson(savedData) == encoded, "the defaults read back different");
    return 0;
}

// ------------------------------------------------------------- level record

namespace {

bool isCoordinate(double v) { return v >= -kMaxCoordinate && v <= kMaxCoordinate; }
bool isSide(double v) { return v > 0 && v <= kMaxLevelSide; }

/// What the loader and the kinds rely on of a parsed (authored) record.
void expectBoundedRecord(const LevelRecord& r) {
    expect(isCoordinate(r.playerSpawn.x) && isCoordinate(r.playerSpawn.y), "the spawn lies beyond any level");
    if (r.dimensions) {
        expect(isCoordinate(r.dimensions->x) && isCoordinate(r.dimensions->y), "the level's corner lies beyond any level");
        expect(isSide(r.dimensions->w) && isSide(r.dimensions->h), "the level is of a size no level can be");
    }
    if (r.hordeTotal) expect(*r.hordeTotal >= 0 && *r.hordeTotal <= kMaxHordeTotal, "hordeTotal out of range");
    if (r.unlockHats)
        for (int id : *r.unlockHats) expect(isHat(id), "unlockHats holds " + std::to_string(id));
    for (const RecordRect& w : r.walls)
        expect(isCoordinate(w.x) && isCoordinate(w.y) && isSide(w.w) && isSide(w.h), "a wall no level can hold");
    for (const ActorRecord& a : r.actors) {
        for (const auto& v : {a.x, a.y})
            if (v) expect(isCoordinate(*v), a.type + " stands beyond any level");
        for (const auto& v : {a.w, a.h})
            if (v) expect(isSide(*v), a.type + " is of a size no level can hold");
        if (a.path)
            for (const RecordPoint& p : *a.path) expect(isCoordinate(p.x) && isCoordinate(p.y), "a saw path beyond any level");
        if (a.max) expect(*a.max >= 0 && *a.max <= kMaxSpawnerAlive, "a spawner's max out of range");
        if (a.totalMax) expect(*a.totalMax >= 0 && *a.totalMax <= kMaxHordeTotal, "a spawner's totalMax out of range");
        if (a.id) expect(*a.id >= 0 && *a.id <= kMaxCreditsId, "a credits id out of range");
    }
    for (const ZombieRecord& z : r.zombies) expect(isCoordinate(z.x) && isCoordinate(z.y), "a zombie beyond any level");
}

/// World and level from a levelName such as "W3-7H", so each shipped record
/// is loaded with its own world's art; 1-2 otherwise.
std::pair<int, int> worldAndLevel(const json& record) {
    int world = 1, level = 2;
    if (record.is_object()) {
        auto it = record.find("levelName");
        if (it != record.end() && it->is_string()) {
            const std::string name = it->get<std::string>();
            if (name.size() >= 4 && name[0] == 'W' && name[1] >= '1' && name[1] <= '4' && name[2] == '-') {
                world = name[1] - '0';
                level = std::clamp(std::atoi(name.c_str() + 3), 1, SaveRecord::kLevels);
            }
        }
    }
    return {world, level};
}

}  // namespace

int levelRecord(const uint8_t* data, size_t size) {
    Environment& env = environment();
    env.freshInput();
    env.holdEveryPicture();
    const std::string raw = text(data, size);
    const json record = json::parse(raw, nullptr, false);
    if (!record.is_discarded()) {
        std::vector<std::string> problems;
        if (std::optional<LevelRecord> parsed = parseLevelRecord(record, nullptr, &problems)) expectBoundedRecord(*parsed);
    }

    const auto [world, level] = worldAndLevel(record);
    std::ofstream(env.layouts() + "/" + levelRecordName(world, level, false) + ".json", std::ios::binary) << raw;
    savedData = builtInDefaults();
    expect(game::testing::openLevelAtOnce(world, level) != nullptr, "the level scene did not open");
    expect(env.harness().logged("level: Loaded level"), "the level did not finish loading");
    expect(zombiesAlive == static_cast<int>(zombies.size()), "zombiesAlive differs from the zombies made");
    if (worldInfo && worldInfo->dimensions)
        expect(isSide(2 * worldInfo->dimensions->w) && isSide(2 * worldInfo->dimensions->h),
               "the level plays at a size no level can be");
    env.harness().step(2);
    game::testing::leaveLevel();
    return 0;
}

// ------------------------------------------------------------- atlas description

int sheetInfo(const uint8_t* data, size_t size) {
    Environment& env = environment();
    env.freshInput();
    const json description = json::parse(text(data, size), nullptr, false);
    if (description.is_discarded()) return 0;
    std::optional<art::SheetInfo> info = art::SheetInfo::fromJson(description);
    if (!info) return 0;

    // Every name kept leads to its own frame, within the frames there are;
    // the frames keep their count, refused ones standing blank in place.
    const int count = info->frameCount();
    expect(count == static_cast<int>(description["sheet"]["frames"].size()), "frames were dropped or added");
    for (const auto& [name, number] : description["frameIndex"].items()) {
        const std::optional<int> found = info->getFrameIndex(name);
        if (!found) continue;
        expect(*found >= 1 && *found <= count, "frame \"" + name + "\" has no frame");
        expect(number.is_number_integer() && number.get<int64_t>() == *found, "frame \"" + name + "\" has another number");
    }

    // Built as the game builds its sheets, then every frame shown (still and
    // as a sprite's run) and drawn.
    // What the description keeps, the engine takes whole.
    eng::SheetPtr sheet = eng::ImageSheet::create(info->record(), art::texturePath("art.objects.crate"));
    expect(sheet != nullptr, "the engine refuses a description that was read as sound");
    expect(sheet->numFrames() == count, "the image sheet holds another number of frames");
    eng::GroupPtr group = eng::display::newGroup(nullptr);
    constexpr int kShown = 24;
    for (int frame = 1; frame <= std::min(count, kShown); ++frame) {
        auto image = eng::display::newSheetImage(group, sheet, frame);
        image->setPosition(frame * 13 % 320, frame * 29 % 480);
    }
    if (count > 0) {
        auto sprite = eng::display::newSprite(group, sheet, {eng::SpriteSequence{"all", 1, count, {}, 500, 0}});
        sprite->setPosition(160, 240);
        sprite->play();
    }
    env.harness().step(2);
    group->removeSelf();
    return 0;
}

const std::vector<Target>& targets() {
    static const std::vector<Target> all{
        {"saveRecord", saveRecord}, {"defaultsFile", defaultsFile}, {"levelRecord", levelRecord}, {"sheetInfo", sheetInfo}};
    return all;
}

}  // namespace fuzz
