#pragma once
// SheetInfo: the description of one packed texture as baked: the frame
// rectangles handed to the engine's image sheet, and the map from frame name
// to frame number.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::art {

class SheetInfo {
public:
    /// Builds a description from its JSON form. Returns nothing, and says why
    /// in `error`, when the record as a whole is no description (frames or
    /// the name map missing, a texture side that is no power of two from 16
    /// to 1024). A frame that breaks the rules (a rectangle not wholly inside
    /// the texture, some but not all four trim fields, a negative offset, no
    /// name or several) is refused alone: it keeps its number and draws
    /// nothing at its shown size, and `refused` gets one line naming it and
    /// why; so does a name whose number is no frame, which is dropped.
    static std::optional<SheetInfo> fromJson(const nlohmann::json& description, std::string* error = nullptr,
                                             std::vector<std::string>* refused = nullptr);

    /// Texture sides allowed, in single-size pixels.
    static constexpr int kMinTextureSide = 16;
    static constexpr int kMaxTextureSide = 1024;

    /// The "sheet" record ({frames, sheetContentWidth, sheetContentHeight})
    /// as read, refused frames blanked, for the engine's image-sheet
    /// constructor.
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
