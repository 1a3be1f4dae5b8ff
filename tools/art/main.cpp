// artbake: draws the game's art at build time.
//   artbake --manifest assets/art/atlases.json --out build/assets [--stamp file] [--jobs n]
//   artbake --manifest assets/art/atlases.json --assets build/assets --contact-sheet out.png
//           [--filter art.zombies] [--scale 2] [--width 900]

#include "tools/art/bake.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#ifndef ARTBAKE_DEFAULT_MANIFEST
#define ARTBAKE_DEFAULT_MANIFEST "assets/art/atlases.json"
#endif
#ifndef ARTBAKE_DEFAULT_ASSETS
#define ARTBAKE_DEFAULT_ASSETS "assets"
#endif

namespace {

// Returns 2, so that a caller can tell a bad command line from a failed bake, which returns 1.
int usage() {
    std::cerr << "usage: artbake [--manifest file] --out dir [--stamp file] [--jobs n]\n"
                 "       artbake [--manifest file] [--assets dir] --contact-sheet out.png [--filter text] [--scale 1|2] [--width points]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string manifestPath = ARTBAKE_DEFAULT_MANIFEST, outDir, stamp, contact, filter;
    std::string assetDir = ARTBAKE_DEFAULT_ASSETS;
    // hardware_concurrency may return 0 when the count is unknown, so at least one job is forced.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    int scale = 1, width = 1800;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the word after the current option and moves i past it, so the loop doesn't read a
        // value as an option. An option at the end of the line throws, and the catch below turns
        // that into the usage text.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(a);
            return argv[++i];
        };
        try {
            if (a == "--manifest") manifestPath = value();
            else if (a == "--out") outDir = value();
            else if (a == "--stamp") stamp = value();
            else if (a == "--jobs") jobs = std::max(1, std::stoi(value()));
            else if (a == "--contact-sheet") contact = value();
            else if (a == "--assets") assetDir = value();
            else if (a == "--filter") filter = value();
            else if (a == "--scale") scale = std::stoi(value());
            else if (a == "--width") width = std::stoi(value());
            else return usage();
        } catch (const std::exception&) {
            return usage();
        }
    }
    if (outDir.empty() && contact.empty()) return usage();
    try {
        nlohmann::json manifest = artbake::loadManifest(manifestPath);
        // The contact sheet wins when both outputs are given: it returns before the bake, so
        // outDir, stamp and jobs have no effect with it.
        if (!contact.empty()) {
            artbake::writeContactSheet(manifest, assetDir, contact, filter, scale, width);
            std::cout << "artbake: contact sheet written to " << contact << "\n";
            return 0;
        }
        auto start = std::chrono::steady_clock::now();
        std::vector<std::string> errors = artbake::bakeAll(manifest, outDir, jobs);
        // All collected errors are printed before giving up. Returning here leaves the stamp
        // unwritten, so a build that depends on it will run the bake again.
        if (!errors.empty()) {
            for (const auto& e : errors) std::cerr << "artbake: error: " << e << "\n";
            return 1;
        }
        if (!stamp.empty()) {
            std::ofstream s(stamp);
            s << "baked\n";
        }
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        size_t frames = 0;
        for (const auto& a : manifest["atlases"]) frames += a["frames"].size();
        // The "images" list is optional in the manifest and counts as zero when absent.
        std::printf("artbake: %zu atlases (%zu frames) and %zu images in %.1f s\n", manifest["atlases"].size(), frames,
                    manifest.value("images", nlohmann::json::array()).size(), secs);
    } catch (const std::exception& e) {
        std::cerr << "artbake: error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
