#pragma once
// The save record on disk: "eggBasket.json" in the documents folder, read
// once at launch and written whole at the save points only. A new player
// starts from "eggBasketDefaults.json" among the resources.
//
// Reading is forgiving: a file that cannot be read or decoded is kept aside
// (renamed with a suffix) and the game starts from the defaults; a field of
// the wrong type or out of range falls back to its default on its own, so
// the player's valid progress is kept. Writing is atomic (temporary file,
// flush, rename), so an interrupted save leaves the previous one intact.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/core/globals.h"

namespace game {

inline constexpr const char* kSaveFileName = "eggBasket.json";
inline constexpr const char* kDefaultsFileName = "eggBasketDefaults.json";
/// Added to a save file that could not be decoded when it is moved aside.
inline constexpr const char* kDamagedSuffix = ".damaged";
/// The largest save or defaults file that is read. The fullest record there
/// can be (every level won with every hat, every count at its limit) writes
/// 11 KB, and 76 KB when an editor spreads it one value a line with four
/// spaces of indent; this leaves room beyond both. A bigger file is no save
/// of ours: it is kept aside as a damaged one rather than read, which would
/// freeze the start for seconds.
inline constexpr std::uintmax_t kMaxSaveFileBytes = 256 * 1024;
/// The largest balance a save file keeps: a load refuses more (the field
/// falls back to the default), so nothing may add past it (addMulch).
inline constexpr int64_t kMaxMulch = 9'000'000'000'000'000;

/// Reads the save record into savedData (defaults when there is none),
/// applies stored mutes (each a save point) and completes it. Once, at launch.
void loadSavedData();
/// Writes the whole of savedData over the save file. False (logged) when
/// the file could not be written; the previous file is then left as it was.
bool saveUserData();

enum class Folder { Documents, Resources };
/// Whole text of the named file, or nothing when it does not exist, cannot
/// be read or is larger than kMaxSaveFileBytes.
std::optional<std::string> jsonFile(const std::string& name, Folder folder = Folder::Documents);

/// The record as JSON (lists with the game's element 1 first).
nlohmann::json toJson(const SaveRecord& record);
/// A record from JSON, field by field: each field that is missing, of the
/// wrong type or out of range takes its value from `fallback` (the optional
/// fields take their "absent" reading instead). Logs each rejected field;
/// lists longer than they can be (more than 6 worlds of 12 levels, 8 bonus
/// counts, 38 hats) are cut to length, with one line for them all.
SaveRecord fromJson(const nlohmann::json& json, const SaveRecord& fallback);
/// The new player's record when not even the defaults file can be read.
SaveRecord builtInDefaults();
/// Adds missing bonus counts and level entries (6 worlds of 12), each level
/// entry as `defaults` has it (so a stored `[]` does not lock level 1-1), and
/// makes the press watermark when asked for. Does not save.
void fillerSaveData(const SaveRecord& defaults = builtInDefaults());
/// The new player's record from the defaults file's text (nothing: the file
/// could not be read), read over the built-in defaults; those alone, with a
/// line, when the text is missing or is no JSON object.
SaveRecord defaultsFromText(const std::optional<std::string>& text);

} // namespace game
