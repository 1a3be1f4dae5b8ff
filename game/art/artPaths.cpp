/*
 * Derives resource paths from dotted module names by string work alone, without checking that the
 * files exist.
 */
#include "game/art/artPaths.h"

#include <algorithm>

namespace game::art {

std::string modulePath(const std::string& module) {
    std::string p = module;
    std::replace(p.begin(), p.end(), '.', '/');
    return p;
}

std::string texturePath(const std::string& module) { return modulePath(module) + ".png"; }

std::string descriptionPath(const std::string& module) { return modulePath(module) + ".json"; }

std::optional<std::string> backgroundModule(int world) {
    // The 0 is part of the literal, so only one-digit worlds fit the pattern: 3 gives world03.
    if (world < 1 || world > 4) return std::nullopt;
    return "art.backgrounds.world0" + std::to_string(world);
}

std::optional<std::string> backgroundTexturePath(int world) {
    if (world < 1 || world > 4) return std::nullopt;
    return "art/backgrounds/world0" + std::to_string(world) + ".png";
}

}  // namespace game::art
