#include "game/art/sheetInfo.h"

#include <vector>

namespace game::art {

std::optional<SheetInfo> SheetInfo::fromJson(const nlohmann::json& json, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<SheetInfo> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!json.is_object() || !json.contains("sheet") || !json.contains("frameIndex")) return fail("no sheet or frameIndex");
    const auto& sheet = json["sheet"];
    if (!sheet.is_object() || !sheet.contains("frames") || !sheet["frames"].is_array()) return fail("sheet has no frames");
    if (!sheet.contains("sheetContentWidth") || !sheet["sheetContentWidth"].is_number_integer() ||
        !sheet.contains("sheetContentHeight") || !sheet["sheetContentHeight"].is_number_integer())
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
        if (!it.value().is_number_integer()) return fail("frame \"" + it.key() + "\" has no number");
        int n = it.value().get<int>();
        if (n < 1 || n > count) return fail("frame \"" + it.key() + "\" has number " + std::to_string(n) + " of " + std::to_string(count));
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
