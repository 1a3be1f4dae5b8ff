// Loading level records: scaling, walls, stars, kinds, counts.
#include "levelFixture.h"

namespace game::testing {
namespace {

struct Snapshot {
    std::vector<std::pair<double, double>> positions;
    eng::Point spawn;
    RecordRect dims;
};

Snapshot snapshot() {
    Snapshot s;
    for (const auto& a : worldActors)
        s.positions.emplace_back(a->displayObject ? a->displayObject->x() : a->x, a->displayObject ? a->displayObject->y() : a->y);
    for (const auto& z : zombies) s.positions.emplace_back(z->displayObject->x(), z->displayObject->y());
    s.spawn = {brain->displayObject->x(), brain->displayObject->y()};
    s.dims = *worldInfo->dimensions;
    return s;
}

class LevelLoaderTest : public LevelTest {};

TEST_F(LevelLoaderTest, LoadingTwiceGivesTheSameWorldPositions) {
    declareActorKind(standInKind("saw", [](const ActorRecord&) { return WorldActorPtr{}; }));
    open(1, 2);
    const Snapshot first = snapshot();
    // The brain is alone in the world group when it is made; its parts are
    // stacked above the actors later.
    EXPECT_TRUE(h.logged("brain spawned in worldGroup layer 1"));
    EXPECT_DOUBLE_EQ(first.spawn.x, 320);
    EXPECT_DOUBLE_EQ(first.spawn.y, 480);
    EXPECT_DOUBLE_EQ(first.dims.w, 640);
    EXPECT_DOUBLE_EQ(first.dims.h, 960);
    // The camera starts centred on the spawn.
    EXPECT_DOUBLE_EQ(worldInfo->cameraStart->x.value(), 160 - 320);
    leave();
    open(1, 2);
    const Snapshot second = snapshot();
    EXPECT_EQ(first.positions, second.positions);
    EXPECT_DOUBLE_EQ(second.spawn.x, first.spawn.x);
    EXPECT_DOUBLE_EQ(second.dims.w, first.dims.w);
    // The flee zone keeps its radius while its position is halved.
    const auto& flee = *worldActors[5];
    EXPECT_EQ(flee.name, "fleeZone");
    EXPECT_DOUBLE_EQ(flee.radius, 50);
    EXPECT_DOUBLE_EQ(flee.x, 100);
    // Saw path points are halved too (the saw's stand-in makes nothing).
    EXPECT_DOUBLE_EQ((*worldInfo->actors[7].path)[1].x, 150);
}

TEST_F(LevelLoaderTest, WallsCloseTheRectangleAndRecordWallsAreNotScaled) {
    LevelState& level = open(1, 2);
    ASSERT_EQ(level.levelWalls.size(), 5u);
    struct R { double l, t, w, h; };
    const R expected[] = {{-200, -200, 840, 200}, {-200, 0, 200, 960}, {640, 0, 200, 960}, {-200, 960, 840, 200}, {0, 0, 100, 100}};
    for (size_t i = 0; i < 5; ++i) {
        const auto& w = *level.levelWalls[i];
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(w.x() - w.width() / 2, expected[i].l);
        EXPECT_DOUBLE_EQ(w.y() - w.height() / 2, expected[i].t);
        EXPECT_DOUBLE_EQ(w.width(), expected[i].w);
        EXPECT_DOUBLE_EQ(w.height(), expected[i].h);
        EXPECT_FALSE(w.isVisible());
        ASSERT_NE(tagsOf(w), nullptr);
        EXPECT_TRUE(tagsOf(w)->isStatic);
        EXPECT_NE(eng::physics::bodyOf(w), nullptr);
    }
}

TEST_F(LevelLoaderTest, ThreeStarsAmongTheCandidatesOrNone) {
    open(1, 2);
    int stars = 0;
    for (const auto& a : worldActors) stars += a->hasStar ? 1 : 0;
    EXPECT_EQ(stars, 3);
    leave();
    h.runtime().console().clear();
    open(1, 3);  // two candidates only, and no dimensions
    for (const auto& a : worldActors) EXPECT_FALSE(a->hasStar);
    EXPECT_TRUE(h.logged("no starCandidates!"));
    EXPECT_TRUE(h.logged("level dimensions not specified! defaulting!"));
    EXPECT_DOUBLE_EQ(worldInfo->dimensions->w, 750);
}

TEST_F(LevelLoaderTest, SeededStarPlacementRepeats) {
    auto pick = [&] {
        h.runtime().random().seed(42);
        open(1, 2);
        std::vector<bool> s;
        for (const auto& a : worldActors) s.push_back(a->hasStar);
        leave();
        return s;
    };
    EXPECT_EQ(pick(), pick());
}

TEST_F(LevelLoaderTest, UnknownKindsAreSkippedAndOnlyMadeZombiesCount) {
    soundLoads() = soundUnloads() = 0;
    open(1, 2);
    // "trashcan" (lower-case c) and the unbuilt saw make nothing.
    EXPECT_EQ(worldActors.size(), 6u);
    // The "ghoul" record makes no zombie, so it cannot hold the level open.
    EXPECT_EQ(zombies.size(), 2u);
    EXPECT_EQ(zombiesAlive, 2);
    EXPECT_EQ(soundLoads(), 1);
    leave();
    EXPECT_EQ(soundUnloads(), 1);
    EXPECT_EQ(currentLevel(), nullptr);
    EXPECT_EQ(brain, nullptr);
}

TEST_F(LevelLoaderTest, DamagedRecordGivesAClearLineAndAnEmptyLevel) {
    std::string error;
    EXPECT_FALSE(parseLevelRecord(nlohmann::json::parse(R"({"levelName": "x"})"), &error));
    EXPECT_NE(error.find("playerSpawn"), std::string::npos);
    EXPECT_FALSE(parseLevelRecord(nlohmann::json::parse(R"({"playerSpawn": {"x": "a", "y": 1}})"), &error));
    EXPECT_NE(error.find("playerSpawn.x"), std::string::npos);
    open(3, 9);  // no such fixture
    EXPECT_TRUE(h.logged("level: cannot load level3-9"));
    EXPECT_NE(brain, nullptr);
    EXPECT_EQ(zombiesAlive, 0);
}

} // namespace
} // namespace game::testing
