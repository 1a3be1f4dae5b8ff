// Every real level with the real zombie kinds and spawners: ten seconds of
// play with the brain flung about, keeping the death counts true to the
// zombies that exist.
#include <filesystem>

#include "enemyFixture.h"
#include "tests/game/levelSweep.h"

namespace game::testing {
namespace {

// Recounts the zombies list after every step and compares it with the running totals zombiesAlive
// and hordeRemaining, so a death missed or counted twice fails in the frame where it happens.
class LayoutsSmokeTest : public EnemyTest {};

TEST_F(LayoutsSmokeTest, EveryLevelPlaysWithCountsTrueToItsZombies) {
    const std::string folder = std::string(CRANIDOO_SOURCE_DIR) + "/game/layouts";
    ASSERT_TRUE(std::filesystem::exists(folder + "/level1-1.json")) << "no layouts in " << folder;
    // Replaces the fixtures folder chosen in SetUp, so it has to come before the first open.
    levelLayoutFolder() = folder;
    const std::set<std::string> swept = sweptLevels(folder);
    for (int world = 1; world <= 4; ++world) {
        for (int number = 1; number <= 12; ++number) {
            const std::string name = "level" + std::to_string(world) + "-" + std::to_string(number);
            if (!swept.count(name)) continue;
            SCOPED_TRACE(name);
            LevelState& level = open(world, number);
            // A horde level opens paused under its notice; hiding it lets the clock run.
            if (eng::rt().scenes().overlayName() == "notification") eng::rt().scenes().hideOverlay();
            const int total = worldInfo->isHorde() ? worldInfo->hordeTotal.value_or(0) : 0;
            for (int frame = 0; frame < 300 && !levelEnded; ++frame) {
                // A new fling every 45 frames: x alternates, y is -300 only at multiples of 135.
                // Frame 0 gives (-500, -300), 45 (500, 300), 90 (-500, 300), 135 (500, -300).
                if (frame % 45 == 0) flingBrain(frame % 90 ? 500 : -500, frame % 135 ? 300 : -300);
                h.step();
                // Dead zombies stay in the list, so one pass yields both counts.
                int standing = 0, counted = 0;
                for (const ZombiePtr& z : zombies) {
                    auto b = std::dynamic_pointer_cast<ZombieBase>(z);
                    ASSERT_TRUE(b);
                    (b->died ? counted : standing) += 1;
                }
                ASSERT_EQ(zombiesAlive, standing);
                if (worldInfo->isHorde()) {
                    // Zombies still to be released are in hordeRemaining but not in standing.
                    ASSERT_EQ(hordeRemaining, total - counted);
                }
            }
            (void)level;
            leave();
        }
    }
}

} // namespace
} // namespace game::testing
