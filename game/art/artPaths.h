#pragma once
// Where an atlas lives: a texture's module name is its path under the
// resources without ".png", with "." for each "/".

#include <optional>
#include <string>

namespace game::art {

/// "art.objects.crate" -> "art/objects/crate".
std::string modulePath(const std::string& module);
/// "art.objects.crate" -> "art/objects/crate.png" (the "@2x" twin lies beside it).
std::string texturePath(const std::string& module);
/// "art.objects.crate" -> "art/objects/crate.json", the baked description.
std::string descriptionPath(const std::string& module);

/// The background atlas of world 1 to 4 ("art.backgrounds.world03"); nothing
/// for any other number.
std::optional<std::string> backgroundModule(int world);
/// "art/backgrounds/world0" + world + ".png" for world 1 to 4.
std::optional<std::string> backgroundTexturePath(int world);

}  // namespace game::art
