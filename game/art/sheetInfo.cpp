#include "game/art/sheetInfo.h"

#include <cstdint>
#include <vector>

#include "engine/core/console.h"
#include "engine/display/imageSheet.h"

namespace game::art {

std::optional<SheetInfo> SheetInfo::fromJson(const nlohmann::json& json, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<SheetInfo> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!json.is_object() || !json.contains("sheet") || !json.contains("frameIndex")) return fail("no sheet or frameIndex");
    const auto& sheet = json["sheet"];
    if (!sheet.is_object() || !sheet.contains("frames") || !sheet["frames"].is_array()) return fail("sheet has no frames");
    // Whole numbers are range-checked before any cast: a wider one would wrap
    // round into a small number and name another frame or size.
    auto wholeIn = [](const nlohmann::json& v, int64_t lo, int64_t hi) {
        if (!v.is_number_integer()) return false;
        if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            return u <= static_cast<uint64_t>(hi) && static_cast<int64_t>(u) >= lo;
        }
        return v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
    };
    if (!sheet.contains("sheetContentWidth") || !wholeIn(sheet["sheetContentWidth"], 1, eng::kMaxSheetUnits) ||
        !sheet.contains("sheetContentHeight") || !wholeIn(sheet["sheetContentHeight"], 1, eng::kMaxSheetUnits))
        return fail("sheet has no content size");
    const int count = static_cast<int>(sheet["frames"].size());
    for (const auto& f : sheet["frames"]) {
        for (const char* key : {"x", "y", "width", "height"})
            if (!f.contains(key) || !f[key].is_number_integer()) return fail(std::string("a frame lacks ") + key);
    }
    const auto& index = json["frameIndex"];
    if (!index.is_object()) return fail("frameIndex is not a map");
    SheetInfo info;
    std::vector<bool> taken(count + 1, false);
    for (auto it = index.begin(); it != index.end(); ++it) {
        const std::string frame = "frame \"" + eng::loggedValue(it.key()) + "\"";
        if (!it.value().is_number_integer()) return fail(frame + " has no number");
        if (!wholeIn(it.value(), 1, count))
            return fail(frame + " has number " + it.value().dump() + " of " + std::to_string(count));
        const int n = static_cast<int>(it.value().get<int64_t>());
        if (taken[n]) return fail("two names for frame " + std::to_string(n));
        taken[n] = true;
        info.index_[it.key()] = n;
    }
    info.record_ = {{"sheet", sheet}, {"frameIndex", index}};
    return info;
}

std::optional<int> SheetInfo::getFrameIndex(std::string_view name) const {
    auto it = index_.find(std::string(name));
    if (it == index_.end()) return std::nullopt;
    return it->second;
}

}  // namespace game::art
