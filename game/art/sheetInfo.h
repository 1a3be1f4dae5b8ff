#pragma once
// SheetInfo: the description of one packed texture, exactly as baked: the
// frame rectangles handed to the engine's image sheet, and the map from frame
// name to frame number.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace game::art {

class SheetInfo {
public:
    /// Builds a description from its JSON form. Returns nothing, and says why
    /// in `error`, when the record is not a well-formed description (frames
    /// missing, a frame number outside 1..N, two names for one number).
    static std::optional<SheetInfo> fromJson(const nlohmann::json& json, std::string* error = nullptr);

    /// The "sheet" record ({frames, sheetContentWidth, sheetContentHeight}),
    /// unchanged, for the engine's image-sheet constructor.
    const nlohmann::json& getSheet() const { return record_["sheet"]; }

    /// The whole description ({sheet, frameIndex}), the form the engine's
    /// image sheet is built from.
    const nlohmann::json& record() const { return record_; }

    /// The number (from 1) of the frame with exactly this name, case and all;
    /// nothing for a name the atlas lacks.
    std::optional<int> getFrameIndex(std::string_view name) const;

    int frameCount() const { return static_cast<int>(getSheet()["frames"].size()); }
    int contentWidth() const { return getSheet()["sheetContentWidth"].get<int>(); }
    int contentHeight() const { return getSheet()["sheetContentHeight"].get<int>(); }

private:
    nlohmann::json record_;
    std::unordered_map<std::string, int> index_;
};

}  // namespace game::art
