#pragma once
// Image sheets: one packed texture and the rectangles of its frames.

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

struct Texture;

/// The largest number a sheet record may hold (a frame's corner or size, the
/// sheet's width), in single-size units; textures are far smaller.
inline constexpr int kMaxSheetUnits = 1 << 16;

/// One frame of a sheet, in single-size sheet units. `sourceWidth/Height` is
/// the untrimmed size; `sourceX/Y` the offset of the stored pixels inside it.
struct SheetFrame {
    int x = 0, y = 0, width = 0, height = 0;
    int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
};

/// Built from a SheetInfo record ({"sheet": {"frames": [...],
/// "sheetContentWidth", "sheetContentHeight"}, "frameIndex": {name: number}})
/// and the texture's path. Frames are numbered from 1. The "@2x" texture is
/// used when the screen asks for it; the frame numbers serve both.
class ImageSheet {
public:
    /// Null (with one console line saying why) when the record is malformed
    /// (a key missing, a frame's number or the sheet's width not a whole one
    /// from 0 to kMaxSheetUnits). A name whose number is no frame is left out,
    /// as if unknown. A texture that cannot be loaded leaves a sheet without
    /// pixels (`texture()` null), whose frames keep their sizes.
    static std::shared_ptr<ImageSheet> create(const nlohmann::json& sheetInfo,
                                              const std::string& texturePath);
    /// Reads the record from a JSON file first.
    static std::shared_ptr<ImageSheet> load(const std::string& jsonPath,
                                            const std::string& texturePath);

    int numFrames() const { return static_cast<int>(frames_.size()); }
    /// 1-based; nullptr when out of range.
    const SheetFrame* frame(int number) const;
    /// Frame number of a frame name, or 0 when the name is unknown.
    int frameIndex(const std::string& name) const;
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    /// Texture pixels per sheet unit (2 for an "@2x" texture).
    double textureScale() const { return textureScale_; }
    const std::string& texturePath() const { return texturePath_; }

private:
    std::vector<SheetFrame> frames_;
    std::map<std::string, int> names_;
    std::shared_ptr<Texture> texture_;
    double textureScale_ = 1;
    std::string texturePath_;
};

using SheetPtr = std::shared_ptr<ImageSheet>;

} // namespace eng
