/*
 * Joins a description held by the SheetLibrary with its texture path to create an image sheet,
 * giving null before the engine is asked when there is no description.
 */
#include "game/art/imageSheets.h"

#include "game/art/artPaths.h"

namespace game::art {

eng::SheetPtr buildImageSheet(const std::string& module, SheetLibrary& library) {
    const SheetInfo* info = library.get(module);
    if (!info) return nullptr;
    return eng::ImageSheet::create(info->record(), texturePath(module));
}

eng::SheetPtr buildBackgroundSheet(int world, SheetLibrary& library) {
    std::optional<std::string> module = backgroundModule(world);
    if (!module) return nullptr;
    return buildImageSheet(*module, library);
}

}  // namespace game::art
