// Cost of one physics frame at a busy level's size: 500 moving circles among
// 200 static boxes, with write-back and collision listeners. Aim: below 2 ms.

#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/display/shapes.h"
#include "engine/physics/physics.h"

namespace {

constexpr int kCircles = 500;
constexpr int kBoxes = 200;
constexpr double kArena = 2000;  // points a side, walled in

using namespace eng;
using namespace eng::physics;

struct Scene {
    World world{WorldSettings{0, 0, 25}};
    std::vector<ObjectPtr> objects;
    long events = 0;

    Scene() {
        std::mt19937 random(42);
        std::uniform_real_distribution<double> place(60, kArena - 60);
        std::uniform_real_distribution<double> speed(-600, 600);

        BodyDef wallDef;
        wallDef.type = BodyType::Static;
        // Four walls, then scattered crates: 200 static boxes in all.
        const double walls[4][4] = {{kArena / 2, -10, kArena + 40, 20}, {kArena / 2, kArena + 10, kArena + 40, 20},
                                    {-10, kArena / 2, 20, kArena}, {kArena + 10, kArena / 2, 20, kArena}};
        for (const auto& w : walls) addStatic(w[0], w[1], w[2], w[3], wallDef);
        for (int i = 4; i < kBoxes; ++i) addStatic(place(random), place(random), 30, 30, wallDef);

        BodyDef ballDef;
        ShapeDef shape;
        shape.geometry = Circle{10};
        shape.friction = 0;
        shape.bounce = 1;  // keeps everything moving, the costly case
        ballDef.shapes = {shape};
        for (int i = 0; i < kCircles; ++i) {
            auto ball = std::make_shared<CircleShape>(10);
            ball->setPosition(place(random), place(random));
            Body* body = world.addBody(*ball, ballDef);
            body->setLinearVelocity(speed(random), speed(random));
            setCollisionListener(*ball, [this](const CollisionEvent&) { ++events; });
            objects.push_back(ball);
        }
        world.start();
    }

    void addStatic(double x, double y, double w, double h, const BodyDef& def) {
        auto box = std::make_shared<RectShape>(w, h);
        box->setPosition(x, y);
        world.addBody(*box, def);
        objects.push_back(box);
    }
};

void BM_WorldStep500Circles200Boxes(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 30; ++i) scene.world.step();  // past the first contacts
    scene.events = 0;
    for (auto _ : state) scene.world.step();
    state.counters["events/step"] =
        benchmark::Counter(double(scene.events), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WorldStep500Circles200Boxes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
