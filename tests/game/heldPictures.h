#pragma once
// Every picture of the baked art decoded once and held: a removed scene lets
// go of its pictures, so a test that opens level after level would decode
// them all again each time (most of such a test's time).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/display/factories.h"
#include "engine/render/texture.h"

namespace game::testing {

/// The texture cache keeps every picture (as this screen chooses them) while
/// the returned handles live, as it does through one visit of the game.
inline std::vector<std::shared_ptr<eng::Texture>> holdEveryPicture() {
    namespace fs = std::filesystem;
    std::vector<std::shared_ptr<eng::Texture>> held;
    const fs::path assets = eng::rt().files().resourcePath("");
    for (const auto& entry : fs::recursive_directory_iterator(assets / "art")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".png" || name.find("@2x") != std::string::npos) continue;
        const auto [file, scale] = eng::display::chooseImageFile(fs::relative(entry.path(), assets).string());
        if (auto texture = eng::rt().textures().load(file, scale)) held.push_back(texture);
    }
    return held;
}

} // namespace game::testing
