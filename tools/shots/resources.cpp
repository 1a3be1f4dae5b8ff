/*
 * Chooses the resource folder and checks it for four sample files, so that a wrong or half-built
 * folder is reported by name before a game is started.
 */
#include "tools/shots/resources.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/files.h"

namespace fs = std::filesystem;

namespace shots {

std::string findResources(const std::string& given) {
    const std::string found = given.empty() ? eng::findAssetsAboveExecutable() : given;
    if (found.empty())
        throw std::runtime_error("no game resources: no \"assets\" folder above " + eng::executableDir() +
                                 "; build the game first, or name the folder with --assets DIR");
    // A path that cannot be made canonical is kept as it was found; the checks below then decide
    // whether it will do.
    std::error_code ec;
    const fs::path abs = fs::weakly_canonical(found, ec);
    const fs::path root = ec ? fs::path(found) : abs;
    for (const char* need : {"art/hats/hats.json", "art/brain/brain.png", "layouts/level1-1.json",
                             "layouts/levelCredits.json"}) {
        if (!fs::exists(root / need, ec))
            throw std::runtime_error("no game resources at " + root.string() + " (" + need +
                                     " is missing): build the game first, or name the folder with --assets DIR");
    }
    return root.string();
}

} // namespace shots
