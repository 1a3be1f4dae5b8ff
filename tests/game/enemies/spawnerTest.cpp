// Spawners: releases up to their totals, the horde counter and the win, and
// the breakable spawner's blows and two-step break.
#include <fstream>

#include "enemyFixture.h"
#include "game/enemies/zombieNormal.h"
#include "game/enemies/spawner.h"
#include "game/enemies/zombieScared.h"

namespace game::testing {
namespace {

class SpawnerTest : public EnemyTest {
protected:
    /// Opens the horde level and closes its notice, which resumes it.
    LevelState& horde() {
        LevelState& level = open(2, 6);
        EXPECT_NE(find("notification"), nullptr);
        eng::rt().scenes().hideOverlay();
        EXPECT_FALSE(gameClock.isPaused());
        return level;
    }
    static std::shared_ptr<Spawner> spawnerAt(size_t i) {
        size_t n = 0;
        for (const WorldActorPtr& a : worldActors)
            if (auto s = std::dynamic_pointer_cast<Spawner>(a); s && n++ == i) return s;
        return nullptr;
    }
    void stepUntil(double ms) {
        while (gameClock.time() <= ms) h.step();
    }
    /// Marks a zombie dying and lets the AI count it.
    void kill(const ZombiePtr& z) {
        z->takeDamage(0);
        h.step();
    }
};

TEST_F(SpawnerTest, AHordeReleasesUpToItsTotalsCountsDownAndIsWonAtTheLastKill) {
    LevelState& level = horde();
    auto a = spawnerAt(0);
    auto b = spawnerAt(1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(hordeRemaining, 5);
    EXPECT_FALSE(a->canHaveStar);  // sturdy
    // Nothing before the rate has passed; then one each in the first frame after.
    while (gameClock.time() <= 2000) {
        EXPECT_TRUE(zombies.empty());
        h.step();
    }
    ASSERT_EQ(zombies.size(), 2u);
    EXPECT_EQ(zombiesAlive, 2);
    EXPECT_EQ(level.ui->hordeCounter.label->text(), "5");  // changes only at deaths
    auto n1 = std::dynamic_pointer_cast<ZombieBase>(zombies[0]);
    auto s1 = std::dynamic_pointer_cast<ZombieBase>(zombies[1]);
    EXPECT_EQ(n1->kind, "normal");
    EXPECT_EQ(s1->kind, "scared");
    EXPECT_TRUE(n1->autoAggro);
    EXPECT_FALSE(s1->autoAggro);  // the scared kind takes none
    EXPECT_EQ(n1->spawner.lock(), a);
    // Released 50 to the left, or to the right when flipped (centres 550, 100).
    EXPECT_NEAR(n1->wanderBase.x, 500, 1e-9);
    EXPECT_NEAR(s1->wanderBase.x, 150, 1e-9);

    kill(s1);
    EXPECT_EQ(hordeRemaining, 4);
    EXPECT_EQ(level.ui->hordeCounter.label->text(), "4");
    EXPECT_EQ(b->currentZombies, 0);
    const double first = a->lastSpawnTime;
    stepUntil(first + 2000);
    ASSERT_EQ(zombies.size(), 3u);  // a's second; b is spent (totalMax 1)
    EXPECT_GT(a->lastSpawnTime - first, 2000);
    EXPECT_LT(a->lastSpawnTime - first, 2000 + 34);
    EXPECT_EQ(a->currentZombies, 2);
    stepUntil(a->lastSpawnTime + 2100);
    EXPECT_EQ(zombies.size(), 3u);  // a waits at its max
    kill(zombies[0]);
    h.step();
    ASSERT_EQ(zombies.size(), 4u);  // the place is filled at once: the interval ran on
    EXPECT_EQ(zombies[3]->kind, "bumper");
    kill(zombies[2]);
    stepUntil(a->lastSpawnTime + 2000);
    ASSERT_EQ(zombies.size(), 5u);  // the sequence wraps: normal again
    EXPECT_EQ(zombies[4]->kind, "normal");
    EXPECT_EQ(a->spawnedTotal, 4);
    kill(zombies[3]);
    stepUntil(gameClock.time() + 4000);
    EXPECT_EQ(zombies.size(), 5u);  // the total is reached, places or not
    EXPECT_FALSE(levelEnded);
    kill(zombies[4]);
    EXPECT_EQ(hordeRemaining, 0);
    EXPECT_EQ(level.ui->hordeCounter.label->text(), "0");
    EXPECT_TRUE(levelEnded);
    EXPECT_TRUE(level.levelScore.has_value());
}

TEST_F(SpawnerTest, AHordeIsWonWhenEveryReleasedZombieIsDeadEvenWithMoreToCome) {
    LevelState& level = horde();
    stepUntil(2000);
    ASSERT_EQ(zombies.size(), 2u);
    zombies[0]->takeDamage(0);
    zombies[1]->takeDamage(0);
    h.step();
    EXPECT_EQ(hordeRemaining, 3);
    EXPECT_TRUE(levelEnded);
    EXPECT_TRUE(level.levelScore.has_value());  // won: no zombie alive
    EXPECT_EQ(count("all zombies are dead, ending level"), 1);
}

TEST_F(SpawnerTest, AHordeRecordWithoutItsTotalIsPlayedAsANormalLevelAfterOneLine) {
    LevelState& level = open(2, 12);
    int lines = 0;
    for (const std::string& l : eng::rt().console().lines())
        if (l.find("hordeTotal") != std::string::npos) {
            ++lines;
            EXPECT_NE(l.find("level2-12.json"), std::string::npos) << l;
        }
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(h.logged("horde to defeat"));
    EXPECT_EQ(find("notification"), nullptr);  // no horde notice
    h.stepMillis(2100);
    ASSERT_EQ(zombies.size(), 1u);
    kill(zombies[0]);
    EXPECT_EQ(level.ui->hordeCounter.label->text(), "0");
    EXPECT_TRUE(levelEnded);
    EXPECT_TRUE(level.levelScore.has_value());
}

TEST_F(SpawnerTest, AHugeValueFromADamagedFileIsQuotedInTheLogByAShortPrefix) {
    const std::string huge(1 << 20, 'z');
    const std::string base =
        R"("playerSpawn": {"x": 640, "y": 640}, "dimensions": {"x": 0, "y": 0, "w": 1280, "h": 1280})";
    struct Case { std::string record; const char* line; };
    const Case cases[] = {
        {"{" + base + R"(, "zombies": [{"type": ")" + huge + R"(", "x": 100, "y": 100}]})",
         "level: no zombie kind 'zzz"},
        {"{" + base + R"(, "levelName": ")" + huge + R"("})", "level: Loading level2-3, 'zzz"},
        {"{" + base + R"(, "actors": [{"type": "spawner", "x": 900, "y": 900, "rate": 100, "max": 1, "sequence": [")" +
             huge + R"("]}]})",
         "spawner: no zombie kind 'zzz"},
        {"{" + base + R"(, "levelName": ")" + huge, "damaged JSON file"},  // cut short inside the value
    };
    levelLayoutFolder() = h.documentsDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::ofstream(h.documentsDir() + "/level2-3.json") << c.record;
        eng::rt().console().clear();
        open(2, 3);
        h.stepMillis(300);
        EXPECT_TRUE(h.logged(c.line));
        for (const std::string& l : eng::rt().console().lines()) EXPECT_LT(l.size(), 400u) << l.substr(0, 100);
        leave();
    }
    // An atlas description with a frame name of a megabyte: its frame is
    // refused by a line that quotes the name's first bytes only.
    {
        const ArtOverride art = editedArt("hugeNameArt", "zombies/normal.json",
                                          [&](nlohmann::json& d) { d["frameIndex"][huge] = "one"; });
        arena();
        eng::rt().console().clear();
        add(NormalZombie::create(300, 300));
        EXPECT_TRUE(h.logged("frame \"zzz"));
        for (const std::string& l : eng::rt().console().lines()) EXPECT_LT(l.size(), 400u) << l.substr(0, 100);
    }
}

TEST_F(SpawnerTest, ABreakableSpawnerTakesThreeBlowsThenBreaksInTwoSteps) {
    open(2, 2);
    auto s = spawnerAt(0);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->canHaveStar);
    EXPECT_EQ(s->displayObject->name, "spawner");
    auto sprite = std::dynamic_pointer_cast<eng::Sprite>(s->displayObject);
    ASSERT_TRUE(sprite);
    const auto& sheet = sprite->sheet();
    EXPECT_EQ(sprite->sheetFrame(), sheet->frameIndex("spawner_dmg01"));
    // Each blow of the flung brain touches the spawner and the goo beneath
    // it, the same box: still one blow, one hit point.
    const double sx = s->displayObject->x(), sy = s->displayObject->y();
    auto blow = [&] {
        brain->displayObject->setPosition(sx, sy - 110);
        flingBrain(0, 700);
        for (int i = 0; i < 15 && brain->body()->linearVelocity().y > 0; ++i) h.step();
        h.step(10);  // bounced back off
    };
    blow();
    EXPECT_EQ(s->hp, 2);
    EXPECT_EQ(sprite->sheetFrame(), sheet->frameIndex("spawner_dmg02"));
    blow();
    EXPECT_EQ(s->hp, 1);
    EXPECT_EQ(sprite->sheetFrame(), sheet->frameIndex("spawner_dmg03"));

    // The third blow breaks it; the star shows in the next update.
    s->hasStar = true;
    const int stars = starsDiscovered;
    const size_t before = debris.size();
    brain->displayObject->setPosition(sx, sy - 110);
    flingBrain(0, 700);
    for (int i = 0; i < 15 && !s->isBreaking; ++i) h.step();
    ASSERT_TRUE(s->isBreaking);
    EXPECT_TRUE(h.logged("spawner: died"));
    EXPECT_TRUE(sprite->removed());
    EXPECT_EQ(debris.size() - before, 7u);
    double mulch = 0;
    for (size_t i = before; i < debris.size(); ++i) mulch += debris[i].mulchValue;
    EXPECT_EQ(mulch, 9);
    // The two parts lie on top of the five guts, the second beneath the first.
    const eng::GroupPtr& back = currentLevel()->backgroundGroup;
    const int second = back->indexOf(s->backgroundObject.get());
    for (size_t i = before; i < before + 5; ++i) EXPECT_LT(back->indexOf(debris[i].displayObject.get()), second);
    EXPECT_LT(second, back->indexOf(s->displayObject.get()));
    EXPECT_EQ(plays("Metal_Trash_0"), 1);
    // A second report of the same blow changes nothing.
    s->takeDamage(1);
    EXPECT_EQ(debris.size() - before, 7u);
    h.step();
    EXPECT_EQ(starsDiscovered, stars + 1);
    EXPECT_TRUE(s->isBroken);
    EXPECT_FALSE(s->isBreaking);
    EXPECT_NE(eng::physics::bodyOf(*s->displayObject), nullptr);
    EXPECT_NE(eng::physics::bodyOf(*s->backgroundObject), nullptr);
    EXPECT_NEAR(s->backgroundObject->x(), s->displayObject->x() - 75, 5);
    // Broken, it releases nothing more.
    const size_t made = zombies.size();
    h.stepMillis(4000);
    EXPECT_EQ(zombies.size(), made);
}

TEST_F(SpawnerTest, ABlowLastsWhileTheBrainTouchesStepAfterStepAndARealReboundIsANewOne) {
    // A fast brain flung at the spawner between it and a wall just above: in
    // a narrow gap it touches it again in the very next step (one blow); in a
    // wider one it is apart for a whole step before it comes back (two).
    struct Case { double gap; int blows; };
    for (const Case c : {Case{70, 1}, Case{130, 2}}) {
        SCOPED_TRACE(c.gap);
        LevelState& level = open(2, 2);
        auto s = spawnerAt(0);
        ASSERT_TRUE(s);
        const double sx = s->displayObject->x();
        const double top = s->displayObject->y() - s->displayObject->height() / 2;
        createWall(level, sx - 200, top - c.gap - 20, 400, 20);
        brain->displayObject->setPosition(sx, top - c.gap / 2);
        flingBrain(0, 3629);
        h.step(6);
        EXPECT_EQ(s->hp, 3 - c.blows);
        leave();
    }
}

TEST_F(SpawnerTest, AZombieReleasedByASpawnerIsCountedAndTellsItAtDeath) {
    open(2, 2);
    auto s = spawnerAt(0);
    ASSERT_EQ(zombies.size(), 1u);  // the placed scared zombie
    EXPECT_EQ(zombiesAlive, 1);
    stepUntil(2000);
    ASSERT_EQ(zombies.size(), 2u);
    EXPECT_EQ(zombiesAlive, 2);
    EXPECT_EQ(s->currentZombies, 1);
    kill(zombies[1]);
    EXPECT_EQ(s->currentZombies, 0);
    EXPECT_EQ(zombiesAlive, 1);
    EXPECT_EQ(currentLevel()->ui->hordeCounter.label->text(), "1");
}

TEST_F(SpawnerTest, ASpawnerWithoutASequenceBreaksAtOnce) {
    open(2, 1);
    const size_t before = debris.size();
    auto s = Spawner::create(200, 200, std::nullopt);
    EXPECT_TRUE(s->isBreaking);
    EXPECT_EQ(debris.size() - before, 7u);
    auto sturdy = Spawner::create(400, 200, std::vector<std::string>{}, std::nullopt, std::nullopt, std::nullopt,
                                  false, true);
    EXPECT_TRUE(sturdy->isBreaking);
    s->update();
    EXPECT_TRUE(s->isBroken);
}

} // namespace
} // namespace game::testing
