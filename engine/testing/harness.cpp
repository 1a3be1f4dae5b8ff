#include "engine/testing/harness.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/render/renderer.h"

namespace fs = std::filesystem;

namespace eng::testing {

Harness::Harness(uint32_t seed, int pixelW, int pixelH) {
    char tmpl[] = "/tmp/cranidoo-test-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    docs_ = dir ? dir : "/tmp";
    RuntimeConfig cfg;
    cfg.headless = true;
    cfg.seed = seed;
    cfg.windowW = pixelW;
    cfg.windowH = pixelH;
    // Tests run from the build folder, where the baked resources live.
    std::error_code ec;
    cfg.resourceDir = fs::absolute("assets", ec).string();
    cfg.documentsDir = docs_;
    rt_ = std::make_unique<Runtime>(cfg);
    rt_->console().capture(true);
    rt_->console().setEcho(std::getenv("CRANIDOO_ECHO") != nullptr);
}

Harness::~Harness() {
    rt_.reset();
    std::error_code ec;
    if (docs_ != "/tmp") fs::remove_all(docs_, ec);
}

void Harness::step(int n) {
    for (int i = 0; i < n; ++i) rt_->step();
}

void Harness::stepMillis(double ms) {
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
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + py * s->pitch);
    return row[px];
}

} // namespace eng::testing
