#pragma once
// Atlas descriptions, each read once per run on first use and then shared by
// every user. Image sheets are built from them by `buildImageSheet`
// (game/art/imageSheets.h).

#include "game/art/sheetInfo.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace game::art {

class SheetLibrary {
public:
    /// Reads a resource file by its path under the resources ("art/hud/hud.json").
    using Reader = std::function<std::optional<std::string>(const std::string& path)>;
    /// Receives one plain line per problem.
    using Logger = std::function<void(const std::string& line)>;

    /// Reads files from the folder `resourceDir` and logs to the console.
    explicit SheetLibrary(std::string resourceDir);
    SheetLibrary(Reader reader, Logger logger);

    /// The description of `module` ("art.objects.crate"), or nullptr (with one
    /// log line, once) when its file is missing or damaged as a whole; a
    /// damaged frame costs only itself, with a line of its own.
    const SheetInfo* get(const std::string& module);

    /// The four-slot background table: world 1 to 4's atlas; nullptr for
    /// another number.
    const SheetInfo* background(int world);

    /// The library shared by the whole game, reading from the runtime's
    /// resource folder (with no runtime, the build's assets above the
    /// executable) until `setSharedResourceDir` says otherwise.
    static SheetLibrary& shared();
    /// Points the shared library at the resource folder (drops what it read).
    static void setSharedResourceDir(const std::string& dir);

private:
    Reader reader_;
    Logger logger_;
    // unique_ptr keeps every SheetInfo at one address for the whole run.
    std::map<std::string, std::unique_ptr<SheetInfo>> loaded_;
    std::array<const SheetInfo*, 4> backgrounds_{};
};

}  // namespace game::art
