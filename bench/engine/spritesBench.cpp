// 2000 sprites from one sheet, moving, turning and tinted, drawn by the
// software renderer at 640x960. Reports frames per second: through our own
// quad rasteriser (the headless default) and, for comparison, through SDL's
// SDL_RenderGeometry path.

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <nlohmann/json.hpp>

#include "engine/display/factories.h"
#include "engine/render/renderer.h"
#include "engine/testing/harness.h"

namespace {

constexpr int kSprites = 2000;
constexpr int kFrames = 8;
constexpr int kFrameSize = 16;  // points; 32 pixels at the "@2x" scale

// A sheet of 8 frames of a soft disc, written once to a temp folder.
eng::SheetPtr makeSheet(const std::string& dir) {
    const int px = kFrameSize * 2;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, px * kFrames, px, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int f = 0; f < kFrames; ++f)
        for (int y = 0; y < px; ++y)
            for (int x = 0; x < px; ++x) {
                const double dx = x - px / 2 + 0.5, dy = y - px / 2 + 0.5;
                const bool in = dx * dx + dy * dy < (px / 2) * (px / 2);
                const Uint32 c = in ? SDL_MapRGBA(s->format, 255, static_cast<Uint8>(255 - f * 20), 200, 255) : 0;
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + f * px + x] = c;
            }
    IMG_SavePNG(s, (dir + "/bench@2x.png").c_str());
    SDL_FreeSurface(s);
    nlohmann::json info;
    for (int f = 0; f < kFrames; ++f)
        info["sheet"]["frames"].push_back({{"x", f * kFrameSize}, {"y", 0}, {"width", kFrameSize}, {"height", kFrameSize}});
    info["sheet"]["sheetContentWidth"] = kFrameSize * kFrames;
    info["sheet"]["sheetContentHeight"] = kFrameSize;
    return eng::ImageSheet::create(info, dir + "/bench.png");
}

void BM_Sprites2000(benchmark::State& state, bool ownRaster) {
    eng::testing::Harness h(1, 640, 960);
    auto sheet = makeSheet(h.documentsDir());
    eng::Random& rnd = h.runtime().random();
    struct Mover { eng::SpritePtr s; double vx, vy, spin; };
    std::vector<Mover> movers;
    for (int i = 0; i < kSprites; ++i) {
        auto s = eng::display::newSprite(nullptr, sheet, {eng::SpriteSequence{"spin", 1, kFrames, {}, 400, 0}});
        s->setPosition(rnd.real() * 320, rnd.real() * 480);
        s->setFillColor(float(rnd.real()), float(rnd.real()), float(rnd.real()));
        s->play();
        movers.push_back({s, rnd.real() * 4 - 2, rnd.real() * 4 - 2, rnd.real() * 10 - 5});
    }
    h.runtime().addFrameListener([&] {
        for (auto& m : movers) {
            double x = m.s->x() + m.vx, y = m.s->y() + m.vy;
            if (x < 0 || x > 320) m.vx = -m.vx;
            if (y < 0 || y > 480) m.vy = -m.vy;
            m.s->setPosition(x, y);
            m.s->setRotation(m.s->rotation() + m.spin);
        }
    });
    h.runtime().renderer().setSoftwareRaster(ownRaster);  // draw every step from here on
    for (auto _ : state) h.step();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["batches"] = h.runtime().renderer().batchesLastFrame();
    state.counters["softQuads"] = h.runtime().renderer().softQuadsLastFrame();
}
BENCHMARK_CAPTURE(BM_Sprites2000, ownRaster, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Sprites2000, sdlGeometry, false)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
