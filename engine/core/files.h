#pragma once
// Files in the resource folder (read only) and the documents folder (saves).

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace eng {

/// The folder of the running executable.
std::string executableDir();
/// The nearest folder named "assets" in the executable's folder or one above
/// it: how tests, benchmarks and tools inside the build tree find the baked
/// resources wherever they are started from. Empty when there is none.
std::string findAssetsAboveExecutable();

/// Resolves paths and reads and writes text and JSON. Failures are never
/// thrown: each logs one clear console line and returns empty/false.
class Files {
public:
    /// Empty arguments pick the defaults: resources beside the executable
    /// ("<exe dir>/assets", or "<exe dir>/../share/cranidoo" when installed),
    /// documents in $XDG_DATA_HOME/cranidoo or ~/.local/share/cranidoo.
    Files(std::string resourceDir, std::string documentsDir);

    const std::string& resourceDir() const { return resourceDir_; }
    const std::string& documentsDir() const { return documentsDir_; }

    /// `rel` inside the resource folder; an absolute path is returned as is.
    std::string resourcePath(const std::string& rel) const;
    /// `rel` inside the documents folder (created on first write).
    std::string documentsPath(const std::string& rel) const;

    bool exists(const std::string& path) const;
    /// Whole file as text; logs and returns nullopt when it cannot be read,
    /// or when it is larger than `maxBytes` (then nothing of it is read).
    std::optional<std::string> readText(const std::string& path,
                                        std::uintmax_t maxBytes = std::numeric_limits<std::uintmax_t>::max()) const;
    /// Parsed JSON; logs one line naming the file on a missing or damaged file.
    std::optional<nlohmann::json> readJson(const std::string& path) const;
    /// Writes through a temporary file of a unique name in the target's
    /// folder, flushed and synced, then renamed over the target, and syncs the
    /// folder, so neither a crash mid-write, nor a power cut after it, nor
    /// another process writing the same file at once leaves a half-written,
    /// mixed or older file.
    bool writeTextAtomic(const std::string& path, const std::string& text) const;

private:
    std::string resourceDir_;
    std::string documentsDir_;
};

} // namespace eng
