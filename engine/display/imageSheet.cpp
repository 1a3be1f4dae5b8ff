#include "engine/display/imageSheet.h"

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/display/factories.h"
#include "engine/render/texture.h"

namespace eng {

std::shared_ptr<ImageSheet> ImageSheet::create(const nlohmann::json& info, const std::string& texturePath) {
    auto sheet = std::shared_ptr<ImageSheet>(new ImageSheet());
    sheet->texturePath_ = texturePath;
    double contentWidth = 0;
    try {
        const auto& s = info.at("sheet");
        for (const auto& f : s.at("frames")) {
            SheetFrame fr;
            fr.x = f.at("x").get<int>();
            fr.y = f.at("y").get<int>();
            fr.width = f.at("width").get<int>();
            fr.height = f.at("height").get<int>();
            fr.sourceX = f.value("sourceX", 0);
            fr.sourceY = f.value("sourceY", 0);
            fr.sourceWidth = f.value("sourceWidth", fr.width);
            fr.sourceHeight = f.value("sourceHeight", fr.height);
            sheet->frames_.push_back(fr);
        }
        contentWidth = s.value("sheetContentWidth", 0.0);
        if (info.contains("frameIndex"))
            for (const auto& [name, number] : info.at("frameIndex").items()) sheet->names_[name] = number.get<int>();
    } catch (const nlohmann::json::exception& e) {
        print("image sheet for \"" + texturePath + "\" is malformed: " + e.what());
        return nullptr;
    }
    if (!hasRuntime()) return sheet;
    auto [file, scale] = display::chooseImageFile(texturePath);
    sheet->texture_ = rt().textures().load(file, scale);
    if (!sheet->texture_) return nullptr;  // the loader has said why
    sheet->textureScale_ = contentWidth > 0 ? sheet->texture_->width / contentWidth : scale;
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
