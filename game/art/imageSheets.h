#pragma once
// Image sheets of the game's atlases, built through the engine from the
// shared descriptions and the module-to-path rule.

#include "engine/display/imageSheet.h"
#include "game/art/sheetLibrary.h"

#include <string>

namespace game::art {

/// A new image sheet of `module` ("art.hud.hud") on its texture
/// ("art/hud/hud.png", or its "@2x" twin on a double-size screen); nullptr
/// when the description or the texture cannot be read (each says why once).
/// The caller owns the sheet; the description stays shared.
eng::SheetPtr buildImageSheet(const std::string& module, SheetLibrary& library = SheetLibrary::shared());

/// The image sheet of world 1 to 4's background atlas; nullptr for another world.
eng::SheetPtr buildBackgroundSheet(int world, SheetLibrary& library = SheetLibrary::shared());

}  // namespace game::art
