// Every level's proof, played again: the committed replay file of each level
// (written by the level search, tools: levelsearch) from the level's start on
// its own random stream, through the real level scene, the real kinds and real
// Box2D. It must win with the three stars on the frame recorded, with the
// health and deaths recorded. Anything that changes how a level plays (its
// record, a kind, the physics) fails here, naming the level: run the search
// again and commit the new files.
#include <gtest/gtest.h>

#include "tests/game/layouts/bot/replayFile.h"

namespace game::bot {
namespace {

class LevelReplay : public ::testing::TestWithParam<LevelId> {};

TEST_P(LevelReplay, WinsWithThreeStarsAndEndsAsRecorded) {
    const LevelId id = GetParam();
    const std::string fault = replayFault(id, replaysFolder() + "/" + id.name() + ".json");
    EXPECT_TRUE(fault.empty()) << fault;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelReplay, ::testing::ValuesIn(allLevels()),
                         [](const ::testing::TestParamInfo<LevelId>& i) {
                             return "W" + std::to_string(i.param.world) + "_" + std::to_string(i.param.level);
                         });

} // namespace
} // namespace game::bot
