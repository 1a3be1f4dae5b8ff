/*
 * Converts the save record to and from JSON and runs the launch sequence around it. Loading builds
 * up in layers: the built-in defaults back the defaults file, and that result backs the player's
 * save, so a bad field falls to the layer below. The outcome goes into the global savedData, after
 * which stored mutes are applied and short lists are filled up. Saving takes the opposite way,
 * from savedData through toJson to one atomic write.
 */
#include "game/core/saveData.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/core/runtime.h"
#include "game/core/audio.h"
#include "game/core/progression.h"
#include "game/core/startup.h"

namespace game {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

void rejected(const std::string& field) {
    eng::print("save file: bad value of " + field + ", using the default");
}

/// A whole number, also when written as 3.0; nothing otherwise.
std::optional<int64_t> wholeNumber(const json& j) {
    if (j.is_number_integer()) return j.get<int64_t>();
    if (j.is_number_float()) {
        // Below 9e15 a double holds each whole number exactly and the cast stays in range. So 3.0
        // gives 3, while 3.5 gives nothing.
        const double d = j.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9e15) return static_cast<int64_t>(d);
    }
    return std::nullopt;
}

// Takes the 64-bit value so that the range is tested before a caller narrows it to int.
bool isHatId(int64_t id) { return id >= SaveRecord::kFirstHat && id <= SaveRecord::kLastHat; }

/// The lists of one record that were longer than they can be, for the one
/// line that says so ("bonusesOwned had 100000 entries").
using CutLists = std::vector<std::string>;

void noteCut(CutLists& cut, const std::string& list, size_t had) {
    cut.push_back(list + " had " + std::to_string(had) + " entries");
}

/// Reads key of j with `parse`; missing keeps `out`, rejected values log and keep it.
template <class T>
void readField(const json& j, const char* key, T& out, const std::function<std::optional<T>(const json&)>& parse) {
    // A key that is present but null is not missing: the parsers passed in refuse null, so it is
    // logged and `out` stays as it was.
    auto it = j.find(key);
    if (it == j.end()) return;
    if (auto v = parse(*it)) {
        out = *v;
    } else {
        rejected(key);
    }
}

// Strict on purpose of the type: 0, 1 or "true" in the file is refused, not converted.
std::optional<bool> asBool(const json& j) {
    if (j.is_boolean()) return j.get<bool>();
    return std::nullopt;
}

/// Distinct hat ids; there are only 38, so a longer list is cut.
std::vector<int> hatList(const json& j, const std::string& where, CutLists& cut) {
    // Only the note depends on the length. The loop still reads the whole list, and the result
    // stays within 38 because ids must be in range and distinct: [1, 1, 99, 19] becomes {1, 19}.
    // Bad ids are dropped without a log line.
    if (j.size() > static_cast<size_t>(SaveRecord::kLastHat)) noteCut(cut, where, j.size());
    std::vector<int> out;
    for (const auto& e : j) {
        auto id = wholeNumber(e);
        if (id && isHatId(*id) && std::find(out.begin(), out.end(), *id) == out.end())
            out.push_back(static_cast<int>(*id));
    }
    return out;
}

LevelProgress levelFromJson(const json& j, const LevelProgress& fallback, const std::string& where, CutLists& cut) {
    // Starts from the fallback, so each field that is missing or refused keeps the fallback's
    // value while its neighbours are still read.
    LevelProgress p = fallback;
    if (!j.is_object()) {
        // Null counts as a gap in the list and takes the fallback silently; another wrong type is
        // logged.
        if (!j.is_null()) rejected(where);
        return p;
    }
    readField<bool>(j, "unlocked", p.unlocked, asBool);
    readField<int>(j, "score", p.score, [](const json& v) -> std::optional<int> {
        auto n = wholeNumber(v);
        if (n && *n >= -1 && *n <= 3) return static_cast<int>(*n);
        return std::nullopt;
    });
    if (auto it = j.find("beatWithHats"); it != j.end()) {
        // An array replaces the fallback's list even when it is empty; the two are not merged.
        if (it->is_array()) p.beatWithHats = hatList(*it, where + ".beatWithHats", cut);
        else rejected(where + ".beatWithHats");
    }
    return p;
}

std::vector<std::vector<LevelProgress>> levelDataFromJson(const json& j, const SaveRecord& fallback, CutLists& cut) {
    if (j.size() > static_cast<size_t>(SaveRecord::kWorlds)) noteCut(cut, "levelData", j.size());
    std::vector<std::vector<LevelProgress>> worlds;
    // Returns only as many worlds as the file has. A file with two worlds yields two here, and
    // fillerSaveData adds the others after loading.
    const size_t nWorlds = std::min<size_t>(j.size(), SaveRecord::kWorlds);
    for (size_t w = 0; w < nWorlds; ++w) {
        const json& world = j[w];
        const std::string where = "levelData[" + std::to_string(w + 1) + "]";
        if (!world.is_array()) {
            if (!world.is_null()) rejected(where);
            // Something must be pushed for a bad world too, or the worlds after it would move down
            // one place and their progress would land in the wrong world.
            worlds.push_back(w < fallback.levelData.size() ? fallback.levelData[w] : std::vector<LevelProgress>{});
            continue;
        }
        if (world.size() > static_cast<size_t>(SaveRecord::kLevels)) noteCut(cut, where, world.size());
        std::vector<LevelProgress> levels;
        const size_t nLevels = std::min<size_t>(world.size(), SaveRecord::kLevels);
        for (size_t l = 0; l < nLevels; ++l) {
            // level() counts worlds and levels from 1 while these indexes start at 0. It gives
            // null where the fallback has no such entry, and a blank LevelProgress is used then.
            const LevelProgress* def = fallback.level(static_cast<int>(w + 1), static_cast<int>(l + 1));
            levels.push_back(levelFromJson(world[l], def ? *def : LevelProgress{},
                                           where + "[" + std::to_string(l + 1) + "]", cut));
        }
        worlds.push_back(std::move(levels));
    }
    return worlds;
}

/// A save file we cannot use is kept for the player (or us) to look at,
/// under a name nothing will write over.
void moveAside(const std::string& path) {
    std::string target = path + kDamagedSuffix;
    // Tries ".damaged" first, then ".damaged-2", ".damaged-3" and so on, until a name is free.
    for (int n = 2; eng::rt().files().exists(target); ++n) target = path + kDamagedSuffix + "-" + std::to_string(n);
    std::error_code ec;
    // With an error_code the rename reports failure instead of throwing, so the launch goes on.
    // The file then stays at the save path, where the next successful save replaces it.
    fs::rename(path, target, ec);
    if (ec) {
        eng::print("save file " + path + " could not be kept aside: " + ec.message());
    } else {
        eng::print("save file " + path + " is damaged; kept as " + target + ", starting from the defaults");
    }
}

} // namespace

SaveRecord builtInDefaults() {
    SaveRecord r;
    r.mulch = 0;
    // Only world 1 is listed, with its twelve levels, and 1-1 is opened below. The other worlds
    // are added by fillerSaveData.
    r.levelData = {std::vector<LevelProgress>(SaveRecord::kLevels)};
    r.levelData[0][0].unlocked = true;
    r.bonusesOwned.assign(SaveRecord::kBonuses, 0);
    r.hatsOwned = {1, 19};
    r.hatEquipped = 1;
    r.nextLevel = {1, 1};
    r.hasRatedApp = false;
    return r;
}

json toJson(const SaveRecord& r) {
    json j = json::object();
    j["mulch"] = r.mulch;
    json worlds = json::array();
    for (const auto& world : r.levelData) {
        json levels = json::array();
        for (const auto& l : world)
            levels.push_back({{"unlocked", l.unlocked}, {"score", l.score}, {"beatWithHats", l.beatWithHats}});
        worlds.push_back(std::move(levels));
    }
    j["levelData"] = std::move(worlds);
    j["bonusesOwned"] = r.bonusesOwned;
    j["hatsOwned"] = r.hatsOwned;
    j["hatEquipped"] = r.hatEquipped;
    j["nextLevel"] = {{"world", r.nextLevel.world}, {"level", r.nextLevel.level}};
    j["sfxMuted"] = r.sfxMuted;
    j["musicMuted"] = r.musicMuted;
    j["playedHordeMode"] = r.playedHordeMode;
    j["lastRatePrompt"] = r.lastRatePrompt;
    j["levelsSinceRatePrompt"] = r.levelsSinceRatePrompt;
    // Written only when set, because fromJson tells a missing key from a stored false.
    if (r.hasRatedApp) j["hasRatedApp"] = *r.hasRatedApp;
    j["noRatePrompt"] = r.noRatePrompt;
    j["pressWatermark"] = r.pressWatermark;
    return j;
}

SaveRecord fromJson(const json& j, const SaveRecord& fallback) {
    SaveRecord r = fallback;
    // Optional fields read as their absence does, not as the fallback's.
    r.playedHordeMode = false;
    r.levelsSinceRatePrompt = 0;
    r.hasRatedApp.reset();
    r.noRatePrompt = false;
    r.pressWatermark = false;
    // A value that is no object returns the fallback whole, without the resets made above.
    if (!j.is_object()) return fallback;
    CutLists cut;

    // Fractions are rounded down rather than refused, so 12.7 loads as 12; wholeNumber would
    // reject it. The upper limit is the one addMulch keeps to, so a balance it has capped loads
    // again.
    readField<int64_t>(j, "mulch", r.mulch, [](const json& v) -> std::optional<int64_t> {
        if (!v.is_number()) return std::nullopt;
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < 0 || d > static_cast<double>(kMaxMulch)) return std::nullopt;
        return static_cast<int64_t>(std::floor(d));
    });
    if (auto it = j.find("levelData"); it != j.end()) {
        if (it->is_array()) r.levelData = levelDataFromJson(*it, fallback, cut);
        else rejected("levelData");
    }
    if (auto it = j.find("bonusesOwned"); it != j.end()) {
        if (it->is_array()) {
            r.bonusesOwned.clear();
            if (it->size() > static_cast<size_t>(SaveRecord::kBonuses)) noteCut(cut, "bonusesOwned", it->size());
            for (size_t i = 0; i < std::min<size_t>(it->size(), SaveRecord::kBonuses); ++i) {
                auto n = wholeNumber((*it)[i]);
                // A bad count becomes 0 and is not skipped, since the position is the bonus id:
                // [2, -1, 5] loads as 2, 0, 5 and bonus 3 keeps its count. The fallback's count is
                // not used here.
                if (!n || *n < 0 || *n > 1000000000) {
                    if (!(*it)[i].is_null()) rejected("bonusesOwned[" + std::to_string(i + 1) + "]");
                    r.bonusesOwned.push_back(0);
                } else {
                    r.bonusesOwned.push_back(static_cast<int>(*n));
                }
            }
        } else {
            rejected("bonusesOwned");
        }
    }
    if (auto it = j.find("hatsOwned"); it != j.end()) {
        // A value that is no array and a list without one valid id both end up empty, and then the
        // fallback's hats stay.
        std::vector<int> hats = it->is_array() ? hatList(*it, "hatsOwned", cut) : std::vector<int>{};
        if (hats.empty()) rejected("hatsOwned");
        else r.hatsOwned = std::move(hats);
    }
    readField<int>(j, "hatEquipped", r.hatEquipped, [](const json& v) -> std::optional<int> {
        auto n = wholeNumber(v);
        if (n && isHatId(*n)) return static_cast<int>(*n);
        return std::nullopt;
    });
    auto owned = [&](int id) { return std::find(r.hatsOwned.begin(), r.hatsOwned.end(), id) != r.hatsOwned.end(); };
    // Needs the final hatsOwned, so it must come after that list is read. With hats {5, 7} owned,
    // 9 equipped and a fallback of 1, neither 9 nor 1 is owned, so 5 is put on. The push below
    // covers an empty list, and so the equipped hat is owned in the end.
    if (!owned(r.hatEquipped)) {
        rejected("hatEquipped (not an owned hat)");
        r.hatEquipped = owned(fallback.hatEquipped) || r.hatsOwned.empty() ? fallback.hatEquipped : r.hatsOwned.front();
        if (!owned(r.hatEquipped)) r.hatsOwned.push_back(r.hatEquipped);
    }
    readField<LevelRef>(j, "nextLevel", r.nextLevel, [](const json& v) -> std::optional<LevelRef> {
        if (!v.is_object() || !v.contains("world") || !v.contains("level")) return std::nullopt;
        auto w = wholeNumber(v["world"]);
        auto l = wholeNumber(v["level"]);
        // World 5 is let through although only four can be played, because 5-1 is what follows the
        // last level.
        if (!w || !l || *w < 1 || *w > 5 || *l < 1 || *l > SaveRecord::kLevels) return std::nullopt;
        return LevelRef{static_cast<int>(*w), static_cast<int>(*l)};
    });
    readField<bool>(j, "sfxMuted", r.sfxMuted, asBool);
    readField<bool>(j, "musicMuted", r.musicMuted, asBool);
    readField<bool>(j, "playedHordeMode", r.playedHordeMode, asBool);
    readField<int64_t>(j, "lastRatePrompt", r.lastRatePrompt, [](const json& v) -> std::optional<int64_t> {
        if (!v.is_number()) return std::nullopt;
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < 0 || d > 9e15) return std::nullopt;
        return static_cast<int64_t>(std::floor(d));
    });
    readField<int>(j, "levelsSinceRatePrompt", r.levelsSinceRatePrompt, [](const json& v) -> std::optional<int> {
        auto n = wholeNumber(v);
        if (n && *n >= 0 && *n < 1000000000) return static_cast<int>(*n);
        return std::nullopt;
    });
    // Missing and malformed differ here: a missing key leaves the field unset, which keeps
    // shouldShowRatePrompt false, while a wrong type takes the fallback's answer.
    if (auto it = j.find("hasRatedApp"); it != j.end()) {
        if (it->is_boolean()) r.hasRatedApp = it->get<bool>();
        else {
            rejected("hasRatedApp");
            r.hasRatedApp = fallback.hasRatedApp;
        }
    }
    readField<bool>(j, "noRatePrompt", r.noRatePrompt, asBool);
    readField<bool>(j, "pressWatermark", r.pressWatermark, asBool);
    if (!cut.empty()) {
        std::string line = "save file: lists longer than they can be were cut to length:";
        for (size_t i = 0; i < cut.size(); ++i) line += (i ? ", " : " ") + cut[i];
        eng::print(line);
    }
    return r;
}

SaveRecord defaultsFromText(const std::optional<std::string>& text) {
    // Being the fallback, this lets the defaults file name just the fields it changes. The
    // optional fields are the exception: a file without hasRatedApp leaves it unset, not at the
    // built-in false.
    SaveRecord base = builtInDefaults();
    if (!text) {
        eng::print("defaults file " + std::string(kDefaultsFileName) + " missing; using built-in defaults");
        return base;
    }
    // With exceptions off, broken text gives a discarded value, which is no object either, so one
    // test catches both cases.
    json j = json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        eng::print("defaults file " + std::string(kDefaultsFileName) + " is damaged; using built-in defaults");
        return base;
    }
    return fromJson(j, base);
}

std::optional<std::string> jsonFile(const std::string& name, Folder folder) {
    auto& files = eng::rt().files();
    const std::string path = folder == Folder::Documents ? files.documentsPath(name) : files.resourcePath(name);
    if (!files.exists(path)) return std::nullopt;
    return files.readText(path, kMaxSaveFileBytes);
}

void loadSavedData() {
    recentlyUnlocked = RecentlyUnlocked{};
    currentMusic.clear();

    const SaveRecord defaults = defaultsFromText(jsonFile(kDefaultsFileName, Folder::Resources));
    auto& files = eng::rt().files();
    const std::string savePath = files.documentsPath(kSaveFileName);

    std::optional<SaveRecord> loaded;
    // There are three outcomes: an object is loaded, a file that is there but unusable is moved
    // aside, and with no file the player is new. Moving aside has to happen before anything saves,
    // or the new record would overwrite the damaged file.
    if (auto text = jsonFile(kSaveFileName)) {
        json j = json::parse(*text, nullptr, false);
        if (j.is_object()) loaded = fromJson(j, defaults);
        else moveAside(savePath);
    } else if (files.exists(savePath)) {
        moveAside(savePath);  // there but unreadable, or bigger than any save
    }

    if (loaded) {
        savedData = std::move(*loaded);
    } else {
        savedData = defaults;
        // A new player is first asked to rate the game two days from now,
        // not on the first visit to the level grid.
        savedData.lastRatePrompt = static_cast<int64_t>(std::floor(eng::rt().clock().wallSeconds()));
    }

    // The mutes save the record, so savedData must already hold the loaded one; run earlier, they
    // would write a blank record over the player's progress.
    if (savedData.sfxMuted) muteSfxChannels();
    if (savedData.musicMuted) muteMusicChannel();
    fillerSaveData(defaults);
}

void fillerSaveData(const SaveRecord& defaults) {
    if (savedData.pressWatermark) makePressWatermark();
    // Called for its side effect: asking for a slot creates a missing count, and the result is not
    // needed.
    for (int id = 1; id <= SaveRecord::kBonuses; ++id) savedData.bonusSlot(id);
    auto& worlds = savedData.levelData;
    if (worlds.size() < SaveRecord::kWorlds) worlds.resize(SaveRecord::kWorlds);
    for (size_t w = 0; w < worlds.size(); ++w) {
        auto& levels = worlds[w];
        // Starts behind the entries already there, so stored progress is untouched: a world with
        // 10 levels gains only 11 and 12.
        for (size_t l = levels.size(); l < SaveRecord::kLevels; ++l) {
            const LevelProgress* def = defaults.level(static_cast<int>(w + 1), static_cast<int>(l + 1));
            levels.push_back(def ? *def : LevelProgress{});
        }
    }
}

bool saveUserData() {
    const std::string path = eng::rt().files().documentsPath(kSaveFileName);
    // Serialises the complete record each time, so fields unknown to SaveRecord that stood in the
    // old file are not carried over.
    if (!eng::rt().files().writeTextAtomic(path, toJson(savedData).dump())) {
        eng::print("saveUserData: could not save " + std::string(kSaveFileName) + "; the previous save is kept");
        return false;
    }
    return true;
}

} // namespace game
