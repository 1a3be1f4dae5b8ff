/*
 * Loads atlas descriptions by module name and keeps them, so that a file is read and its problems
 * logged once per library. A request goes from the cache to the reader, then through JSON parsing
 * and the SheetInfo checks, and ends as a stored pointer, null on failure. Callers get plain
 * pointers owned by the library, valid only as long as it lives.
 */
#include "game/art/sheetLibrary.h"

#include "engine/core/console.h"
#include "engine/core/files.h"
#include "engine/core/runtime.h"

#include "game/art/artPaths.h"

#include <fstream>
#include <sstream>

namespace game::art {

namespace {

// An unopened file gives nothing, while an empty one gives empty text, which is later reported as
// invalid JSON.
SheetLibrary::Reader folderReader(std::string dir) {
    return [dir = std::move(dir)](const std::string& path) -> std::optional<std::string> {
        std::ifstream in(dir + "/" + path, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
}

std::unique_ptr<SheetLibrary>& sharedSlot() {
    static std::unique_ptr<SheetLibrary> library;
    return library;
}

}  // namespace

SheetLibrary::SheetLibrary(std::string resourceDir)
    : SheetLibrary(folderReader(std::move(resourceDir)), [](const std::string& line) { eng::print(line); }) {}

SheetLibrary::SheetLibrary(Reader reader, Logger logger) : reader_(std::move(reader)), logger_(std::move(logger)) {}

const SheetInfo* SheetLibrary::get(const std::string& module) {
    auto found = loaded_.find(module);
    if (found != loaded_.end()) return found->second.get();
    // A failure is remembered too, so a broken file is reported once.
    std::unique_ptr<SheetInfo>& slot = loaded_[module];
    // The slot already holds null in the map, so each early return below leaves the failure on
    // record.
    const std::string path = descriptionPath(module);
    std::optional<std::string> text = reader_(path);
    if (!text) {
        logger_("sheet info " + module + ": cannot read " + path);
        return nullptr;
    }
    // The false turns exceptions off; bad text comes back as a discarded value instead.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        logger_("sheet info " + module + ": " + path + " is not valid JSON");
        return nullptr;
    }
    std::string why;
    std::vector<std::string> refused;
    std::optional<SheetInfo> info = SheetInfo::fromJson(json, &why, &refused);
    // Logged before the test for total failure, because a usable description may also have refused
    // frames.
    for (const std::string& line : refused) logger_("sheet info " + module + ": " + path + ": " + line);
    if (!info) {
        logger_("sheet info " + module + ": " + path + " is damaged (" + why + ")");
        return nullptr;
    }
    slot = std::make_unique<SheetInfo>(std::move(*info));
    return slot.get();
}

const SheetInfo* SheetLibrary::background(int world) {
    std::optional<std::string> module = backgroundModule(world);
    if (!module) return nullptr;
    // The index stays within the four slots because backgroundModule gives a name only for worlds
    // 1 to 4.
    const SheetInfo*& slot = backgrounds_[world - 1];
    // A failed world stays null and asks again each time, but get answers from its cache without
    // logging.
    if (!slot) slot = get(*module);
    return slot;
}

SheetLibrary& SheetLibrary::shared() {
    auto& slot = sharedSlot();
    // The running game's resource folder; for code that runs without a
    // runtime (the tools), the build's assets above the executable.
    if (!slot)
        slot = std::make_unique<SheetLibrary>(eng::hasRuntime() ? eng::rt().files().resourcePath("")
                                                                : eng::findAssetsAboveExecutable());
    return *slot;
}

// Replaces the whole library, so references from shared() and SheetInfo pointers taken earlier
// must be fetched again.
void SheetLibrary::setSharedResourceDir(const std::string& dir) { sharedSlot() = std::make_unique<SheetLibrary>(dir); }

}  // namespace game::art
