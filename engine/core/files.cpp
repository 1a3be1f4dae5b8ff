#include "engine/core/files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/console.h"

namespace fs = std::filesystem;

namespace eng {
std::string executableDir() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the current folder stands in for the executable's.
    return ec ? std::string(".") : p.parent_path().string();
}

// Checks the executable's own folder first, then each parent, so the nearest "assets" wins: from
// /a/b/bin it tries /a/b/bin/assets, then /a/b/assets. Returns an empty string when none is found.
std::string findAssetsAboveExecutable() {
    std::error_code ec;
    for (fs::path dir = executableDir(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_directory(dir / "assets", ec)) return (dir / "assets").string();
        // The root is its own parent, so without this check the loop would never end there.
        if (dir == dir.parent_path()) break;
    }
    return {};
}

namespace {

std::string defaultResourceDir() {
    const fs::path dir = executableDir();
    if (fs::is_directory(dir / "assets")) return (dir / "assets").string();
    if (fs::is_directory(dir / ".." / "share" / "cranidoo"))
        return fs::weakly_canonical(dir / ".." / "share" / "cranidoo").string();
    // Nothing was found, but a definite path is still returned, so later failures to read name a
    // real location.
    return (dir / "assets").string();
}

std::string defaultDocumentsDir() {
    // An empty variable counts as unset, here and for HOME below; without either, the path starts
    // at the current folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "cranidoo").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : ".") / ".local" / "share" / "cranidoo").string();
}

} // namespace

Files::Files(std::string resourceDir, std::string documentsDir)
    : resourceDir_(resourceDir.empty() ? defaultResourceDir() : std::move(resourceDir)),
      documentsDir_(documentsDir.empty() ? defaultDocumentsDir() : std::move(documentsDir)) {}

std::string Files::resourcePath(const std::string& rel) const {
    // Absolute paths pass through untouched, so callers may hand in either kind.
    if (!rel.empty() && rel[0] == '/') return rel;
    return (fs::path(resourceDir_) / rel).string();
}

std::string Files::documentsPath(const std::string& rel) const {
    if (!rel.empty() && rel[0] == '/') return rel;
    return (fs::path(documentsDir_) / rel).string();
}

bool Files::exists(const std::string& path) const {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::optional<std::string> Files::readText(const std::string& path, std::uintmax_t maxBytes) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        print("cannot read file \"" + path + "\": " + std::strerror(errno));
        return std::nullopt;
    }
    // Read in pieces and stop past the limit, so an oversized file (or one
    // that never ends) costs no more than the limit to refuse.
    std::string text;
    char piece[1 << 16];
    // The last, short piece makes read() fail yet still leaves bytes to keep, hence the gcount()
    // test: 70000 bytes arrive as 65536, then 4464, and the next try yields 0 and stops.
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        text.append(piece, static_cast<size_t>(in.gcount()));
        // A file of exactly maxBytes is accepted.
        if (text.size() > maxBytes) {
            print("file \"" + path + "\" is larger than the " + std::to_string(maxBytes) + " bytes it can be; not read");
            return std::nullopt;
        }
    }
    // Reaching the end sets only the eof and fail bits; bad() singles out a real read error, so a
    // partial text is not returned as whole.
    if (in.bad()) {
        print("cannot read file \"" + path + "\": " + std::strerror(errno));
        return std::nullopt;
    }
    return text;
}

std::optional<nlohmann::json> Files::readJson(const std::string& path) const {
    auto text = readText(path);
    if (!text) return std::nullopt;
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        // Not only syntax: a number too big for a double ("2e500") is an
        // out_of_range error of its own. The message ends with what the
        // parser last read, which may be a whole damaged value.
        print("damaged JSON file \"" + path + "\": " + loggedValue(e.what(), 4 * kLoggedValueBytes));
        return std::nullopt;
    }
}

bool Files::writeTextAtomic(const std::string& path, const std::string& text) const {
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // A name of its own beside the target: two copies of the game saving at
    // once would otherwise write into one temporary file and rename a mix of
    // both. Each rename now puts a whole record in place, and the last wins.
    std::string tmp = path + ".tmp.XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        print("cannot write file \"" + path + "\": " + std::strerror(errno));
        return false;
    }
    // mkostemp makes it private; the saved file keeps 0644 less the umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0644 & ~mask);
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            print("cannot write file \"" + path + "\": " + std::strerror(errno));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        print("cannot write file \"" + path + "\": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        print("cannot replace file \"" + path + "\": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename lives in the folder's own data: until that reaches the disk
    // a power cut can bring the old file back, so the folder is synced too.
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || (::fsync(dir) != 0 && errno != EINVAL)) {
        // The new file is in place; only its surviving a power cut is unsure.
        print("wrote file \"" + path + "\" but could not sync its folder: " + std::strerror(errno));
    }
    if (dir >= 0) ::close(dir);
    return true;
}

} // namespace eng
