// One frame of the level scene (frame loop, physics step, drawing) with the
// brain, the walls and 200 actors that carry static bodies, the brain sliding.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/runtime.h"
#include "engine/physics/world.h"
#include "engine/render/renderer.h"
#include "engine/scene/sceneManager.h"
#include "engine/testing/harness.h"
#include "game/core/collisionFilters.h"
#include "game/core/globals.h"
#include "game/core/saveData.h"
#include "game/level/brain.h"
#include "game/level/levelLoader.h"
#include "game/level/levelScene.h"
#include "game/worldObjects/crate.h"

namespace {

// Its update does nothing, so the 200 actors load the frame with bodies and rectangles but with no
// logic of their own.
class Prop : public game::WorldActor {
public:
    void update() override {}
};

// Returns the folder, not the file, for the level loader to search. The folder name is fixed, so a
// later call finds it there and writes the same record over the old one.
std::string writeFixture() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "cranidoo_bench_layouts";
    fs::create_directories(dir);
    nlohmann::json level = {{"levelName", "bench"}, {"levelMode", "normal"}, {"playerSpawn", {{"x", 640}, {"y", 960}}},
                            {"dimensions", {{"x", 0}, {"y", 0}, {"w", 1280}, {"h", 1920}}}, {"walls", nlohmann::json::array()},
                            {"zombies", nlohmann::json::array()}};
    nlohmann::json actors = nlohmann::json::array();
    // Ten rows of twenty: i = 45 is column 5, row 2, so x = 80 + 5 * 60 = 380 and y = 100 + 2 *
    // 180 = 460. The last, i = 199, lands at 1220, 1720, still inside the 1280 by 1920 level.
    for (int i = 0; i < 200; ++i)
        actors.push_back({{"type", "crate"}, {"x", 80 + (i % 20) * 60}, {"y", 100 + (i / 20) * 180}});
    level["actors"] = actors;
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before the loader opens it. The name has to match the world 1, level 2 asked for below.
    std::ofstream(dir / "level1-2.json") << level.dump();
    return dir.string();
}

void BM_LevelFrame(benchmark::State& state) {
    // 1: the renderer is made up front, so each step draws its frame too.
    const bool drawn = state.range(0) == 1;
    eng::testing::Harness h{3};
    game::setScreenMetrics();
    game::savedData = game::builtInDefaults();
    game::levelLayoutFolder() = writeFixture();
    game::ActorKind crate = game::worldObjects::crateKind();
    // Reads x and y without a check, so each crate record must carry both, as the fixture's do. It
    // also needs a current level with its physics world.
    crate.create = [](const game::ActorRecord& r) -> game::WorldActorPtr {
        auto a = std::make_shared<Prop>();
        a->name = "crateController";
        a->canHaveStar = true;
        a->displayObject = eng::display::newRect(game::currentLevel()->worldGroup, *r.x, *r.y, 24, 24);
        eng::physics::BodyDef def;
        def.type = eng::physics::BodyType::Static;
        eng::physics::ShapeDef shape;
        shape.filter = game::worldCollisionFilter;
        def.shapes.push_back(shape);
        game::currentLevel()->physics->addBody(*a->displayObject, def);
        return a;
    };
    game::declareActorKind(crate);
    game::registerLevelScene();
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    o.time = 0;
    o.params = {{"world", 1}, {"level", 2}};
    eng::rt().scenes().gotoScene("level", o);
    // One step outside the timed loop.
    h.step();
    if (drawn) h.runtime().renderer();
    int n = 0;
    for (auto _ : state) {
        // Pushes on timed frames 0, 60, 120 and so on.
        if (n++ % 60 == 0) game::brain->body()->applyLinearImpulse(150, 200);  // keep it moving and bouncing
        h.step();
    }
    // The counters describe the last frame alone, not an average over the run.
    if (drawn) {
        const eng::Renderer& r = h.runtime().renderer();
        state.counters["softQuads"] = r.softQuadsLastFrame();
        state.counters["sdlBatches"] = r.batchesLastFrame();
        state.counters["culled"] = r.culledLastFrame();
    }
    state.SetLabel(drawn ? "brain, 4 walls, 200 actors, drawn" : "brain, 4 walls, 200 actors, not drawn");
    // The registry outlives this call, and Google Benchmark enters the function again for the
    // other argument, so the kind declared here is dropped.
    game::actorKinds().clear();
}
// Argument 1: the frame is drawn as well; 0: loop and physics alone.
BENCHMARK(BM_LevelFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
