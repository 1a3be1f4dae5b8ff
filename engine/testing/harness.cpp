/*
 * Builds a headless Runtime over a private temporary folder, then lets a test drive it by hand.
 * The input helpers go through touch, which injects one event and steps one frame, so tap and drag
 * also advance virtual time. What happened is read back from the captured console or from rendered
 * pixels. The folder name carries the process id, which is how a later harness finds what a
 * crashed test left behind.
 */
#include "engine/testing/harness.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "engine/render/renderer.h"

namespace fs = std::filesystem;

namespace eng::testing {

namespace {
constexpr const char* kFolderPrefix = "cranidoo-test-";

/// A test that crashed never ran its destructor: its folder, named after its
/// process, is removed by the next harness once that process is gone.
void removeFoldersOfDeadTests(const fs::path& tmp) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(tmp, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kFolderPrefix, 0) != 0) continue;
        const std::string rest = name.substr(std::char_traits<char>::length(kFolderPrefix));
        // For "cranidoo-test-1234-aB3xYz" the rest is "1234-aB3xYz", so the dash is at 4 and the
        // process id is 1234.
        const size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos) continue;
        const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
        // strtol gives 0 for text that is no number, and kill would take zero or a negative id as
        // a group of processes.
        if (pid <= 0 || pid == static_cast<long>(getpid())) continue;
        // Signal 0 delivers nothing and just tests existence. Errors other than ESRCH, such as
        // EPERM, mean the process may still live, so its folder stays.
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        fs::remove_all(entry.path(), ignored);
    }
}
} // namespace

Harness::Harness(uint32_t seed, int pixelW, int pixelH) {
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    removeFoldersOfDeadTests(tmp);
    std::string tmpl = (tmp / (kFolderPrefix + std::to_string(getpid()) + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so it needs this writable buffer; the result points into
    // it and is copied to docs_.
    const char* dir = mkdtemp(tmpl.data());
    if (!dir) throw std::runtime_error("harness: cannot make a documents folder under " + tmp.string());
    docs_ = dir;
    RuntimeConfig cfg;
    cfg.headless = true;
    cfg.seed = seed;
    cfg.windowW = pixelW;
    cfg.windowH = pixelH;
    // The baked resources named in CRANIDOO_ASSETS (a build that bakes none of
    // its own, such as the fuzz build, names a normal build's), else those of
    // the build the test program belongs to, wherever it is started.
    const char* given = std::getenv("CRANIDOO_ASSETS");
    cfg.resourceDir = given && *given ? std::string(given) : findAssetsAboveExecutable();
    if (cfg.resourceDir.empty()) {
        static bool told = false;
        if (!told)
            std::fprintf(stderr, "harness: no assets folder in or above %s; build the project first\n",
                         executableDir().c_str());
        told = true;
        cfg.resourceDir = (fs::path(executableDir()) / "assets").string();
    }
    cfg.documentsDir = docs_;
    rt_ = std::make_unique<Runtime>(cfg);
    rt_->console().capture(true);
    rt_->console().setEcho(std::getenv("CRANIDOO_ECHO") != nullptr);
}

Harness::~Harness() {
    // The runtime must go while its folder still exists; left to member destruction, it would
    // outlive the folder.
    rt_.reset();
    std::error_code ec;
    fs::remove_all(docs_, ec);
}

void Harness::step(int n) {
    for (int i = 0; i < n; ++i) rt_->step();
}

void Harness::stepMillis(double ms) {
    // The tiny subtraction absorbs rounding: 100 ms is 3 frames, even if the division yields
    // 3.0000000001.
    step(static_cast<int>(std::ceil(ms / Clock::kFrameMillis - 1e-9)));
}

void Harness::touch(TouchPhase phase, double x, double y) {
    rt_->input().injectTouch(phase, x, y);
    step();
}

void Harness::tap(double x, double y) {
    touch(TouchPhase::Began, x, y);
    touch(TouchPhase::Ended, x, y);
}

void Harness::drag(double x1, double y1, double x2, double y2, int steps) {
    touch(TouchPhase::Began, x1, y1);
    // The last move lands exactly on the end point: 0 to 100 in 4 steps gives 25, 50, 75, 100. The
    // whole drag takes steps + 2 frames.
    for (int i = 1; i <= steps; ++i)
        touch(TouchPhase::Moved, x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
    touch(TouchPhase::Ended, x2, y2);
}

const std::vector<std::string>& Harness::lines() const { return rt_->console().lines(); }
bool Harness::logged(const std::string& fragment) const { return rt_->console().contains(fragment); }
void Harness::clearLines() { rt_->console().clear(); }

bool Harness::renderPng(const std::string& path) { return rt_->saveFramePng(path); }

SDL_Surface* Harness::renderPixels() {
    rt_->draw();
    return rt_->renderer().readPixels();
}

uint32_t Harness::pixel(SDL_Surface* s, int px, int py) {
    if (!s || px < 0 || py < 0 || px >= s->w || py >= s->h) return 0;
    // The pitch counts bytes and may include padding, so the row is found through a byte pointer
    // before pixels are indexed.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + py * s->pitch);
    return row[px];
}

} // namespace eng::testing
