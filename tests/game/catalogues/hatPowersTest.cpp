// The hats' hooks: bursts, the Vampire, the sounds, the Chef Hat's extra piece
// and the Fancy Top Hat's bonus, directly and inside a running level.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/recordingBackend.h"
#include "engine/core/runtime.h"
#include "engine/display/factories.h"
#include "engine/physics/world.h"
#include "engine/scene/sceneManager.h"
#include "engine/testing/harness.h"
#include "game/catalogues/bonusDB.h"
#include "game/catalogues/grinderReward.h"
#include "game/catalogues/hatDB.h"
#include "game/catalogues/hatPowers.h"
#include "game/core/globals.h"
#include "game/core/saveData.h"
#include "game/core/soundTable.h"
#include "game/enemies/enemyKinds.h"
#include "game/enemies/zombieNormal.h"
#include "game/level/actorContracts.h"
#include "game/level/brain.h"
#include "game/level/hud.h"
#include "game/level/levelEnding.h"
#include "game/level/levelLoader.h"
#include "game/level/levelScene.h"
#include "game/level/pausing.h"
#include "game/scenes/meatGrinder.h"

namespace game {
namespace {

// --- test doubles -------------------------------------------------------------------

/// A zombie that keeps the death contract the hooks rely on: die() stores the
/// sprite's place, spills three pieces into `debris` and removes the sprite;
/// createDebris() adds one piece where the zombie is, or where it died.
class TestZombie : public Zombie {
public:
    static constexpr int kPieces = 3;
    void die() override {
        if (isDead) return;
        isDead = true;
        oldX = displayObject->x();
        oldY = displayObject->y();
        for (int i = 0; i < kPieces; ++i) createDebris();
        displayObject->removeSelf();
    }
    void createDebris() override {
        const bool standing = displayObject && !displayObject->removed();
        const double x = standing ? displayObject->x() : oldX;
        const double y = standing ? displayObject->y() : oldY;
        debris.push_back(DebrisPiece{eng::display::newCircle(nullptr, x, y, 10), 1});
    }
};

std::shared_ptr<TestZombie> deadZombieAt(double x, double y) {
    auto z = std::make_shared<TestZombie>();
    z->displayObject = eng::display::newCircle(nullptr, x, y, 10);
    z->die();
    return z;
}

/// The grinder's side of the Top Hat's bonus. `creditsItself` plays a grinder
/// that also pays the bonus into the save record, as one reading allows.
class FakeGrinder : public GrinderReward {
public:
    explicit FakeGrinder(double startReward, bool paysItself = false) : reward(startReward), creditsItself(paysItself) {
        setActiveGrinder(this);
    }
    ~FakeGrinder() override { setActiveGrinder(nullptr); }
    double getMulchReward() const override { return reward; }
    void addMulchBonusReward(double amount) override {
        ++goldenReadouts;
        const double growth = bonusRewardGrowth(amount);
        reward += growth;
        if (creditsItself) {
            savedData.mulch += static_cast<int64_t>(growth);
            saveUserData();
        }
    }
    double reward;
    bool creditsItself;
    int goldenReadouts = 0;
};

/// A short silent mono WAV, enough for the mixer to play.
std::string writeWav(const std::string& path) {
    const int rate = 22050, samples = rate / 5;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + samples * 2);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(samples * 2);
    for (int i = 0; i < samples; ++i) u16(0);
    return path;
}

// --- hooks on their own -----------------------------------------------------------------

/// A visit with its groups, heads-up display and brain, without the scene.
class HatHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedData = SaveRecord{};
        hatDB.initialize();
        level = std::make_unique<LevelState>();
        eng::physics::WorldSettings ws;
        ws.gravityY = 0;
        ws.pointsPerMetre = kLevelPointsPerMetre;
        level->physics = std::make_unique<eng::physics::World>(ws);
        level->physics->start();
        level->physics->pause();
        level->ui = std::make_unique<Hud>(*level);
        brain = Brain::create(*level, 160, 240);
        brain->stackParts();
        h.clearLines();
    }
    void TearDown() override {
        brain.reset();
        level.reset();
        savedData = SaveRecord{};
    }
    eng::testing::Harness h;
    std::unique_ptr<LevelState> level;
};

TEST_F(HatHookTest, BurstsAtTheZombiesLastPlaceAreFreedWhenTheyFade) {
    auto z = deadZombieAt(10.4, 20.6);
    hatPowers::partyHatZombieDeath(*z);
    EXPECT_TRUE(h.logged("PartyHat: Confetti explosion at (10, 21)!"));
    ASSERT_EQ(level->foregroundGroup->numChildren(), 4);
    eng::ObjectPtr big = level->foregroundGroup->child(0);
    EXPECT_DOUBLE_EQ(big->xScale(), 0.5);
    EXPECT_DOUBLE_EQ(big->yScale(), 1);
    for (int i = 1; i <= 3; ++i) {
        eng::ObjectPtr piece = level->foregroundGroup->child(i);
        EXPECT_LE(std::abs(piece->x() - 10), 100);
        EXPECT_LE(std::abs(piece->y() - 21), 100);
        EXPECT_GE(piece->rotation(), 1);
        EXPECT_LE(piece->rotation(), 360);
    }
    // Only the first small piece is tinted.
    const eng::Color white{1, 1, 1, 1};
    EXPECT_EQ(level->foregroundGroup->child(2)->fillColor().r, white.r);
    EXPECT_EQ(level->foregroundGroup->child(3)->fillColor().b, white.b);

    hatPowers::wizardHatZombieDeath(*z);
    EXPECT_TRUE(h.logged("WizardHat: Magic explosion at (10, 21)!"));
    EXPECT_EQ(level->foregroundGroup->numChildren(), 8);

    h.stepMillis(1600);  // the big bursts are done, the pieces still fading
    EXPECT_EQ(level->foregroundGroup->numChildren(), 6);
    h.stepMillis(1000);
    EXPECT_EQ(level->foregroundGroup->numChildren(), 0);
    EXPECT_TRUE(big->removed());
}

TEST_F(HatHookTest, BurstPositionIsTheStandingSpriteElseWhereTheZombieDied) {
    struct Case {
        double oldX, oldY;
        std::string line;
    };
    // Rounded halves up; just left of 0 is 0, not "-0".
    const Case cases[] = {{-0.3, 0.2, "(0, 0)"}, {-2.5, 2.5, "(-2, 3)"}, {-0.7, 99.49, "(-1, 99)"}};
    for (const Case& c : cases) {
        TestZombie z;
        z.oldX = c.oldX;
        z.oldY = c.oldY;
        h.clearLines();
        hatPowers::wizardHatZombieDeath(z);
        EXPECT_TRUE(h.logged("WizardHat: Magic explosion at " + c.line + "!")) << c.line;
    }
    TestZombie standing;
    standing.oldX = 5;
    standing.displayObject = eng::display::newCircle(nullptr, 40.2, 50.6, 10);
    EXPECT_EQ(hatPowers::burstPosition(standing).x, 40);
    EXPECT_EQ(hatPowers::burstPosition(standing).y, 51);
}

TEST_F(HatHookTest, VampireHealsPastFullHealthUpTo999) {
    auto z = deadZombieAt(0, 0);
    hatPowers::vampireZombieDeath(*z);
    EXPECT_TRUE(h.logged("Vampire hat restoring health"));
    EXPECT_DOUBLE_EQ(brain->hp, 310);
    EXPECT_DOUBLE_EQ(brain->hpMax, 300);
    brain->hp = 995;
    hatPowers::vampireZombieDeath(*z);
    EXPECT_DOUBLE_EQ(brain->hp, 999);
}

TEST_F(HatHookTest, VampireDrainIsSilent) {
    hatPowers::vampireRecurring();
    EXPECT_DOUBLE_EQ(brain->hp, 299.75);
    EXPECT_NE(brain->faceFrame(), "brain_hurt");
}

TEST_F(HatHookTest, ChefHatAddsOnePieceWhereTheZombieDied) {
    auto z = deadZombieAt(50, 60);
    ASSERT_EQ(debris.size(), 3u);
    hatPowers::chefHatZombieDeath(*z);
    EXPECT_TRUE(h.logged("ChefHat: chop chop chop"));
    ASSERT_EQ(debris.size(), 4u);
    EXPECT_DOUBLE_EQ(debris.back().displayObject->x(), 50);
    EXPECT_DOUBLE_EQ(debris.back().displayObject->y(), 60);
    EXPECT_DOUBLE_EQ(debris.back().mulchValue, 1);
}

TEST_F(HatHookTest, SombreroAndCowboyPlayOnTheBrainsChannelEachStoppingTheLast) {
    eng::audio::Mixer mixer;
    auto& rec = static_cast<eng::audio::RecordingBackend&>(mixer.backend());
    const std::string rattle = writeWav(h.documentsDir() + "/rattle.wav");
    const std::string ricochet = writeWav(h.documentsDir() + "/ricochet.wav");
    sfx.brain.rattle = mixer.loadSound(rattle);
    sfx.brain.ricochet = mixer.loadSound(ricochet);
    ASSERT_TRUE(sfx.brain.rattle && sfx.brain.ricochet);

    auto z = deadZombieAt(0, 0);
    hatPowers::sombreroZombieDeath(*z);
    EXPECT_TRUE(h.logged("Sombrero: maraca-shaka-shaka"));
    ASSERT_TRUE(rec.active(audioChannels.brain));
    EXPECT_EQ(rec.source(audioChannels.brain), sfx.brain.rattle);
    const double pitch = rec.pitch(audioChannels.brain);
    EXPECT_GE(pitch, 0.8);
    EXPECT_LE(pitch, 1.2);

    hatPowers::cowboyZombieDeath(*z);
    EXPECT_TRUE(h.logged("Cowboy: gunshot p-zang!"));
    EXPECT_EQ(rec.source(audioChannels.brain), sfx.brain.ricochet);
    EXPECT_EQ(rec.eventsOf(eng::audio::RecordingBackend::Kind::Start).size(), 2u);
    EXPECT_EQ(rec.eventsOf(eng::audio::RecordingBackend::Kind::Stop).size(), 1u);

    sfx.brain.rattle.reset();
    sfx.brain.ricochet.reset();
}

// --- the Fancy Top Hat's bonus --------------------------------------------------------------

int64_t savedMulch(const eng::testing::Harness& h) {
    std::ifstream f(h.documentsDir() + "/" + kSaveFileName);
    return nlohmann::json::parse(f).value("mulch", int64_t{-1});
}

TEST_F(HatHookTest, TopHatBonusIsCreditedOnce) {
    struct Case {
        double reward;
        bool grinderCreditsToo;
        double rewardAfter;
    };
    // 95 asks for 9.5, which rounds to 10 and grows the reward by twice that.
    const Case cases[] = {{95, false, 115}, {95, true, 115}, {50, false, 60}, {4, false, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        // The grinder has credited the reward before the hook fires.
        savedData.mulch = 1000 + static_cast<int64_t>(c.reward);
        FakeGrinder grinder(c.reward, c.grinderCreditsToo);
        h.clearLines();
        hatPowers::topHatLevelEnd();
        EXPECT_TRUE(h.logged("TopHat: You get a mulch bonus!"));
        EXPECT_EQ(grinder.goldenReadouts, 1);
        EXPECT_DOUBLE_EQ(grinder.reward, c.rewardAfter);
        EXPECT_EQ(savedData.mulch, 1000 + static_cast<int64_t>(c.rewardAfter));
        EXPECT_EQ(savedMulch(h), savedData.mulch);
    }
}

TEST_F(HatHookTest, TopHatBonusStopsAtTheLargestBalanceASaveKeeps) {
    savedData.mulch = kMaxMulch - 5;
    FakeGrinder grinder(95);
    hatPowers::topHatLevelEnd();
    EXPECT_DOUBLE_EQ(grinder.reward, 115);  // the readout still shows the whole bonus
    EXPECT_EQ(savedData.mulch, kMaxMulch);
    EXPECT_EQ(savedMulch(h), kMaxMulch);
}

TEST_F(HatHookTest, TopHatWithoutAGrinderCreditsNothing) {
    savedData.mulch = 7;
    hatPowers::topHatLevelEnd();
    EXPECT_EQ(savedData.mulch, 7);
}

// --- inside a running level ---------------------------------------------------------------------

/// The scene "level" on the fixture levels with the real zombie kinds and the
/// real AI step, and the real meat grinder over the ended level.
class LevelHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedData = SaveRecord{};
        hatDB.initialize();
        levelLayoutFolder() = std::string(CRANIDOO_SOURCE_DIR) + "/tests/game/catalogues/fixtures";
        registerEnemyKinds();
        registerLevelScene();
        registerMeatGrinder();
    }
    void TearDown() override {
        eng::rt().scenes().removeAll();
        actorKinds().clear();
        zombieKinds().clear();
        zombieTick() = nullptr;
        levelLayoutFolder() = "layouts";
        hatDB.initialize();  // undoes a spied hook
        savedData = SaveRecord{};
    }

    /// Level 1-1: two zombies far from the brain. Level 1-2: one of them
    /// 100 points left of it, the other far off.
    LevelScene& open(int hatId, int levelNum = 1) {
        savedData.hatEquipped = hatId;
        eng::SceneOptions o;
        o.params = {{"world", 1}, {"level", levelNum}};
        eng::rt().scenes().gotoScene("level", o);
        h.step(2);
        auto scene = std::dynamic_pointer_cast<LevelScene>(eng::rt().scenes().getScene("level"));
        EXPECT_TRUE(scene && brain);
        EXPECT_EQ(zombies.size(), 2u);
        return *scene;
    }

    int count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : eng::rt().console().lines()) n += l == line;
        return n;
    }

    eng::testing::Harness h;
    eng::audio::Mixer mixer;
};

TEST_F(LevelHookTest, VampireDrainsEveryFrameOfPlayOnly) {
    LevelScene& scene = open(hatIds::vampire);
    EXPECT_DOUBLE_EQ(brain->hpMax, 300);
    const double start = brain->hp;
    h.step(30);
    EXPECT_DOUBLE_EQ(brain->hp, start - 7.5);  // 0.25 a frame, 7.5 a second

    pauseLevel(scene.state(), false);
    h.step(30);
    EXPECT_DOUBLE_EQ(brain->hp, start - 7.5);
    resumeLevel(scene.state());
    h.step(4);
    EXPECT_DOUBLE_EQ(brain->hp, start - 8.5);

    // A kill heals 10; the drain goes on.
    zombies[0]->takeDamage(0);
    h.step(1);
    EXPECT_DOUBLE_EQ(brain->hp, start - 8.5 + 10 - 0.25);

    // The last kill ends the level: no drain after it.
    zombies[1]->takeDamage(0);
    h.step(1);
    ASSERT_TRUE(levelEnded);
    const double atEnd = brain->hp;
    h.step(30);
    EXPECT_DOUBLE_EQ(brain->hp, atEnd);
}

TEST_F(LevelHookTest, HostileBrainsKillFiresTheHookOnceAndChefHatsPiecesCountInTheScore) {
    LevelScene& scene = open(hatIds::chefHat, 2);
    const int pieces = normalZombie::kDebrisPieces;
    // Flung hard at the near zombie: it dies at the brain's touch.
    const ZombiePtr near = zombies[0];
    const double dx = near->displayObject->x() - brain->displayObject->x();
    const double dy = near->displayObject->y() - brain->displayObject->y();
    brain->body()->setLinearVelocity(1500 * dx / std::hypot(dx, dy), 1500 * dy / std::hypot(dx, dy));
    for (int i = 0; i < 30 && !near->isDead; ++i) h.step();
    ASSERT_TRUE(near->isDead);
    EXPECT_TRUE(brain->hostile);
    h.step(30);  // a dead zombie's later ticks fire nothing
    EXPECT_EQ(count("ChefHat: chop chop chop"), 1);
    EXPECT_EQ(zombiesAlive, 1);
    EXPECT_EQ(debris.size(), static_cast<size_t>(pieces + 1));

    // A death marked in a pause is counted only once play resumes.
    pauseLevel(scene.state(), false);
    zombies[1]->takeDamage(0);
    h.step(30);
    EXPECT_EQ(count("ChefHat: chop chop chop"), 1);
    resumeLevel(scene.state());
    h.step(1);
    EXPECT_EQ(count("ChefHat: chop chop chop"), 2);
    ASSERT_TRUE(levelEnded);
    ASSERT_TRUE(scene.state().levelScore.has_value());
    EXPECT_EQ(*scene.state().levelScore, 2 * (pieces + 1));
}

TEST_F(LevelHookTest, WithoutTheChefHatEachZombieLeavesItsOwnPieces) {
    LevelScene& scene = open(8);
    for (const ZombiePtr& z : zombies) z->takeDamage(0);  // both die in the same frame
    h.step(1);
    ASSERT_TRUE(levelEnded);
    EXPECT_EQ(scene.state().levelScore, 2 * normalZombie::kDebrisPieces);
}

TEST_F(LevelHookTest, NoHookAfterTheLevelIsLost) {
    open(hatIds::vampire);
    brain->takeDamage(1000, std::nullopt, "normal", true);
    ASSERT_TRUE(levelEnded);
    const double atEnd = brain->hp;
    zombies[0]->takeDamage(0);
    h.step(30);
    EXPECT_EQ(count("Vampire hat restoring health"), 0);
    EXPECT_DOUBLE_EQ(brain->hp, atEnd);
}

TEST_F(LevelHookTest, TopHatThroughTheGrinderFiresOnceAfterTheRewardAndIsCreditedOnce) {
    // Spy on the real hook: when it runs the grinder has credited and saved.
    struct Call {
        int64_t mulch, saved;
    };
    std::vector<Call> calls;
    Power& power = *hatDB.hats[hatIds::topHat - 1].power;
    power.events.levelEnd = [&calls, this, original = power.events.levelEnd] {
        calls.push_back({savedData.mulch, savedMulch(h)});
        original();
    };
    open(hatIds::topHat);
    savedData.mulch = 1000;
    *savedData.bonusSlot(bonusIds::autoGrinder) = 1;
    for (const ZombiePtr& z : zombies) z->takeDamage(0);
    h.step(1);
    ASSERT_TRUE(levelEnded);
    ASSERT_FALSE(debris.empty());
    // Pieces worth 47.5 in all: a reward of 95.
    for (DebrisPiece& piece : debris) piece.mulchValue = 0;
    debris[0].mulchValue = 40;
    debris[1].mulchValue = 7.5;

    h.stepMillis(1700);  // the victory, then the grinder
    auto grinder = std::dynamic_pointer_cast<MeatGrinder>(eng::rt().scenes().getScene(kMeatGrinderScene));
    ASSERT_TRUE(grinder && grinder->autoGrinderButton);
    EXPECT_TRUE(calls.empty());
    const eng::Rect b = grinder->autoGrinderButton->contentBounds();
    h.touch(eng::TouchPhase::Began, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    for (int i = 0; i < 300 && !grinder->isComplete(); ++i) h.step();
    h.touch(eng::TouchPhase::Ended, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    ASSERT_TRUE(grinder->isComplete());
    h.step(150);  // the count-down

    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].mulch, 1000 + 95);
    EXPECT_EQ(calls[0].saved, 1000 + 95);
    EXPECT_TRUE(h.logged("TopHat: You get a mulch bonus!"));
    EXPECT_EQ(savedData.mulch, 1000 + 115);
    EXPECT_EQ(savedMulch(h), 1000 + 115);
}

} // namespace
} // namespace game
