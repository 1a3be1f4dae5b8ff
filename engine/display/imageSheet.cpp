#include "engine/display/imageSheet.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/display/factories.h"
#include "engine/render/texture.h"

namespace eng {

namespace {

/// A number of a frame or of the sheet that is not a whole number from 0 to
/// kMaxSheetUnits: reading it as an int would be undefined, and a texture
/// never measures so much.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool isUnits(const nlohmann::json& v) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return d == std::floor(d) && d >= 0 && d <= kMaxSheetUnits;
}

int units(const nlohmann::json& record, const char* key) {
    const nlohmann::json& v = record.at(key);
    if (!isUnits(v)) throw Malformed(std::string(key) + " is not a whole number from 0 to " + std::to_string(kMaxSheetUnits));
    return static_cast<int>(v.get<double>());
}

int unitsOr(const nlohmann::json& record, const char* key, int otherwise) {
    return record.contains(key) ? units(record, key) : otherwise;
}

} // namespace

std::shared_ptr<ImageSheet> ImageSheet::create(const nlohmann::json& info, const std::string& texturePath) {
    auto sheet = std::shared_ptr<ImageSheet>(new ImageSheet());
    sheet->texturePath_ = texturePath;
    int contentWidth = 0;
    try {
        const auto& s = info.at("sheet");
        for (const auto& f : s.at("frames")) {
            SheetFrame fr;
            fr.x = units(f, "x");
            fr.y = units(f, "y");
            fr.width = units(f, "width");
            fr.height = units(f, "height");
            fr.sourceX = unitsOr(f, "sourceX", 0);
            fr.sourceY = unitsOr(f, "sourceY", 0);
            fr.sourceWidth = unitsOr(f, "sourceWidth", fr.width);
            fr.sourceHeight = unitsOr(f, "sourceHeight", fr.height);
            sheet->frames_.push_back(fr);
        }
        contentWidth = unitsOr(s, "sheetContentWidth", 0);
        // A name whose number is no frame of the sheet is left out, as if unknown.
        if (info.contains("frameIndex"))
            for (const auto& [name, number] : info.at("frameIndex").items())
                if (isUnits(number) && number.get<double>() >= 1 && number.get<double>() <= sheet->numFrames())
                    sheet->names_[name] = static_cast<int>(number.get<double>());
    } catch (const std::exception& e) {
        // nlohmann's own errors (a key missing, a value of the wrong type) or ours.
        print("image sheet for \"" + texturePath + "\" is malformed: " + e.what());
        return nullptr;
    }
    if (!hasRuntime()) return sheet;
    auto [file, scale] = display::chooseImageFile(texturePath);
    // Without its pixels (the loader has said why) the sheet still knows its
    // frames: what shows them keeps its size and draws a placeholder.
    sheet->texture_ = rt().textures().load(file, scale);
    sheet->textureScale_ = contentWidth > 0 && sheet->texture_
                               ? static_cast<double>(sheet->texture_->width) / contentWidth
                               : scale;
    return sheet;
}

std::shared_ptr<ImageSheet> ImageSheet::load(const std::string& jsonPath, const std::string& texturePath) {
    auto json = rt().files().readJson(rt().files().resourcePath(jsonPath));
    if (!json) return nullptr;
    return create(*json, texturePath);
}

const SheetFrame* ImageSheet::frame(int number) const {
    if (number < 1 || number > numFrames()) return nullptr;
    return &frames_[static_cast<size_t>(number - 1)];
}

int ImageSheet::frameIndex(const std::string& name) const {
    auto it = names_.find(name);
    return it == names_.end() ? 0 : it->second;
}

} // namespace eng
