#include "tools/shots/resources.h"

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace shots {

std::string executableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) throw std::runtime_error("cannot tell where this executable lies (/proc/self/exe): " + ec.message());
    return exe.parent_path().string();
}

std::string findResources(const std::string& given) {
    const fs::path dir = given.empty() ? fs::path(executableDir()) / ".." / ".." / "assets" : fs::path(given);
    std::error_code ec;
    const fs::path abs = fs::weakly_canonical(dir, ec);
    const fs::path root = ec ? dir : abs;
    for (const char* need : {"art/hats/hats.json", "art/brain/brain.png", "layouts/level1-1.json",
                             "layouts/levelCredits.json"}) {
        if (!fs::exists(root / need, ec))
            throw std::runtime_error("no game resources at " + root.string() + " (" + need +
                                     " is missing): build the game first, or name the folder with --assets DIR");
    }
    return root.string();
}

} // namespace shots
