// A fast brain flung into a crowd on real physics: the zombies it runs into
// take the blow, though the crowd's resting contacts skip continuous collision.
#include "enemy_fixture.h"
#include "game/enemies/zombieBumper.h"
#include "game/enemies/zombieNormal.h"

namespace game::testing {
namespace {

class CrowdTest : public EnemyTest {};

TEST_F(CrowdTest, AFastBrainFlungIntoACrowdHitsTheZombiesInItsPath) {
    // Box2D's top speed at the level's scale (2 m a step), and a brisk fling.
    for (double speed : {1500.0, 900.0}) {
        SCOPED_TRACE(speed);
        arena();
        // A block of normal zombies across the brain's path, a bumper at its
        // front, the brain flung at it from the left.
        auto bumper = add(BumperZombie::create(420, 320));
        std::vector<std::shared_ptr<NormalZombie>> block;
        for (int col = 0; col < 3; ++col)
            for (int row = -2; row <= 2; ++row)
                block.push_back(add(NormalZombie::create(480 + col * 30, 320 + row * 45)));
        brain->displayObject->setPosition(200, 320);
        flingBrain(speed, 0);
        int frames = 0;
        while (frames < 20 && !bumper->isImmune) {
            h.step();
            ++frames;
        }
        EXPECT_TRUE(bumper->isImmune) << "the bumper in front was not hit";
        EXPECT_LE(frames, 8);
        // The brain bounces off or ploughs on; either way it never comes
        // out beyond the block untouched.
        for (int i = 0; i < 20; ++i) h.step();
        int hit = 0;
        for (const auto& z : block) hit += (z->dying || z->isDead || z->isImmune || z->isStunned) ? 1 : 0;
        if (brain->displayObject->x() > 540) {
            EXPECT_GE(hit, 1);
        }
        leave();
    }
}

} // namespace
} // namespace game::testing
