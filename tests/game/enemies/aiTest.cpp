// The AI step: sight, chasing, lunges, latching and bites across a pause,
// Cold Snap, the counting of deaths and leaving the level.
#include "enemyFixture.h"
#include "game/catalogues/hatDB.h"
#include "game/catalogues/hatPowers.h"
#include "game/core/hatRecord.h"
#include "game/enemies/zombieBumper.h"
#include "game/enemies/zombieNormal.h"
#include "game/enemies/zombieScared.h"
#include "game/level/levelEnding.h"

namespace game::testing {
namespace {

class AiTest : public EnemyTest {};

constexpr double kPi = 3.14159265358979;

TEST_F(AiTest, SightIsMeasuredFromTheWanderBaseWithTheBrainsSightFactor) {
    arena();
    struct Case { double distance, factor; bool sees; };
    // The limit is the zombie's sight radius of 150 times the brain's factor, and the cases sit
    // one point to either side of it: 150 for a factor of 1, 225 for 1.5 and 75 for 0.5.
    const Case cases[] = {{149, 1, true}, {151, 1, false}, {151, 1.5, true}, {224, 1.5, true},
                          {226, 1.5, false}, {74, 0.5, true}, {76, 0.5, false}};
    const eng::Point b = brainAt();
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        brain->zombieSightRadiusMod = c.factor;
        // Every case gets its own direction, 45 degrees further round, so a check that compared x
        // or y alone instead of the true distance would fail.
        const double a = kPi / 4 * i++;
        auto z = add(NormalZombie::create(b.x + c.distance * std::cos(a), b.y + c.distance * std::sin(a)));
        EXPECT_EQ(ai::lookForTarget(z.get(), brain.get(), z->sightRadius) != nullptr, c.sees);
        // Standing next to the brain counts for nothing while the base is far.
        z->displayObject->setPosition(b.x + 10, b.y);
        EXPECT_EQ(ai::lookForTarget(z.get(), brain.get(), z->sightRadius) != nullptr, c.sees);
        // autoAggro overrides the range: even the zombie 226 points away, past its limit of 225,
        // now finds the brain.
        z->autoAggro = true;
        EXPECT_NE(ai::lookForTarget(z.get(), brain.get(), z->sightRadius), nullptr);
    }
    h.clearLines();
    // A null subject is reported on the console and yields no target instead of being
    // dereferenced.
    EXPECT_EQ(ai::lookForTarget(nullptr, brain.get(), 150), nullptr);
    EXPECT_TRUE(h.logged("ai.lookForTarget: Invalid arguments"));
    EXPECT_TRUE(h.logged("-- subject is invalid"));
}

TEST_F(AiTest, ASightedZombieWalksAndTakesItsFirstStepOnTheSameFrame) {
    arena();
    const eng::Point b = brainAt();
    auto z = add(NormalZombie::create(b.x + 120, b.y));
    // 200 points is beyond the sight radius of 150, so this one has to wander while the other, at
    // 120, chases.
    auto far = add(NormalZombie::create(b.x - 200, b.y));
    h.step();
    EXPECT_TRUE(z->aggro);
    EXPECT_EQ(z->sprite()->sequence(), "normal_walking");
    EXPECT_TRUE(z->sprite()->isPlaying());
    // The zombie starts level with the brain, so its whole step shows in x. Sighting and walking
    // share one tick; with the step put off to the next frame, x would still be b.x + 120.
    EXPECT_NEAR(z->displayObject->x(), b.x + 120 - normalZombie::kDefaultSpeed * 0.5, 1e-4);
    EXPECT_EQ(z->displayObject->xScale(), 1);  // the goal lies to its left
    EXPECT_FALSE(far->aggro);
    // A wander started at once (due at 0) and walks at full speed.
    EXPECT_FALSE(far->wanderCompleted);
}

TEST_F(AiTest, ColdSnapHalvesChaseAndFlightButNotWandering) {
    arena();
    // Set before the zombies are created, because their blue tint is checked before the first
    // step.
    isUsingColdSnap = true;
    const eng::Point b = brainAt();
    auto chaser = add(NormalZombie::create(b.x + 120, b.y));
    auto wanderer = add(NormalZombie::create(b.x - 250, b.y));
    auto runner = add(ScaredZombie::create(b.x, b.y + 150));
    EXPECT_EQ(chaser->displayObject->fillColor().b, 1.0f);
    EXPECT_NEAR(chaser->displayObject->fillColor().r, 128.0 / 255.0, 1e-4);
    // A wander's direction isn't known beforehand, so only the distance covered from here is
    // compared.
    const eng::Point w0{wanderer->displayObject->x(), wanderer->displayObject->y()};
    h.step();
    // The chaser's 0.9375 and the runner's 3.75 are halved to 0.46875 and 1.875 per frame, while
    // the wanderer keeps its full 0.9375. The runner's y grows because it flees straight down from
    // the brain.
    EXPECT_NEAR(chaser->displayObject->x(), b.x + 120 - 0.9375 / 2, 1e-4);
    EXPECT_NEAR(distanceTo(*wanderer->displayObject, w0), 0.9375, 1e-4);
    EXPECT_NEAR(runner->displayObject->y(), b.y + 150 + 3.75 / 2, 1e-4);
}

TEST_F(AiTest, ALungeStartsBetween75And100AndStallsAfter1500MsOfSteering) {
    arena();
    h.stepMillis(2100);  // lunges wait for 2000 ms after the last one (none: 0)
    const eng::Point b = brainAt();
    // 90 points lies inside the band of 75 to 100 in which a lunge may start.
    auto z = add(NormalZombie::create(b.x + 90, b.y, 0, std::nullopt, std::nullopt, std::nullopt, true));
    h.step();
    ASSERT_TRUE(z->isJumping);
    EXPECT_EQ(z->sprite()->sequence(), "normal_jumping");
    EXPECT_TRUE(z->jumpSwish->isVisible());
    const double start = z->lastJumpTime;
    // This step still walked at its own speed.
    EXPECT_NEAR(z->displayObject->x(), b.x + 90 - 0.9375, 1e-4);
    // The brain leaves; the lunge keeps to where it was, at 1.4 times the speed.
    brain->displayObject->setPosition(b.x, b.y + 250);
    // x is taken anew before each step, so after the loop it still holds the position before the
    // last frame and that frame's movement can be measured.
    double x = z->displayObject->x();
    h.step();
    // 1.4 times 0.9375 is 1.3125 points, still straight along x although the brain now stands 250
    // points below.
    EXPECT_NEAR(x - z->displayObject->x(), 1.4 * 0.9375, 1e-4);
    // The check at the top of the loop demands that the lunge lasts through every frame up to 1500
    // ms; the first frame past that limit leaves the loop and must have ended it.
    while (gameClock.time() - start <= 1500) {
        ASSERT_TRUE(z->isJumping);
        x = z->displayObject->x();
        h.step();
    }
    // The stall frame still took its jump step, then the 500 ms stun.
    EXPECT_NEAR(x - z->displayObject->x(), 1.4 * 0.9375, 1e-4);
    EXPECT_FALSE(z->isJumping);
    EXPECT_TRUE(z->isStunned);
    // The tolerance of 34 ms is one frame of the virtual clock, rounded up.
    EXPECT_NEAR(z->stunnedUntil, gameClock.time() + 500, 34);
}

/// Latches a kind onto the resting brain and records the bite times over
/// `ms` of play, with a pause of two seconds in the middle.
std::vector<double> biteTimes(EnemyTest& t, eng::testing::Harness& h, LevelState& level, double ms, double* damage) {
    std::vector<double> times;
    double hp = brain->hp;
    double pausedAt = -1;
    // The limit is compared with the game clock itself, which stands still during the pause, so ms
    // counts play time from the clock's zero and not from this call.
    for (int frame = 0; gameClock.time() < ms; ++frame) {
        if (frame == 60) {
            pausedAt = gameClock.time();
            pauseLevel(level, false);
            h.step(60);
            // Sixty frames pass while the level is paused; neither the clock nor the brain's
            // health may move.
            EXPECT_EQ(gameClock.time(), pausedAt);
            EXPECT_EQ(brain->hp, hp);
            resumeLevel(level);
        }
        h.step();
        // A bite is recognised by the drop in health. The new value becomes the reference for the
        // next one, and damage ends up holding the size of the last bite.
        if (brain->hp < hp) {
            *damage = hp - brain->hp;
            hp = brain->hp;
            times.push_back(gameClock.time());
        }
    }
    (void)t;
    return times;
}

TEST_F(AiTest, ALatchedZombieRidesTheBrainAndBitesEvery800MsAcrossAPause) {
    struct Case { const char* kind; double contact; double damage; };
    const Case cases[] = {{"normal", 37, 5}, {"bumper", 52, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        LevelState& level = arena();
        const eng::Point b = brainAt();
        ZombieRecord r;
        r.type = c.kind;
        // The contact distance differs per kind, and at that distance the zombie starts already
        // touching the brain, so two frames are enough to latch.
        r.x = b.x + c.contact;
        r.y = b.y;
        r.autoAggro = true;
        auto z = std::dynamic_pointer_cast<ZombieBase>(add(zombieKinds()[c.kind].create(r, 0)));
        h.step(2);
        ASSERT_TRUE(z->latchedOn);
        EXPECT_EQ(z->sprite()->sequence(), std::string(c.kind) + "_munching");
        double damage = 0;
        // A bite falls on the first frame more than 800 ms after the previous one, about every 833
        // ms, so 4200 ms holds at least four. The pause comes about two seconds in, between the
        // second and the third, so the gap checks below cover it as well.
        const std::vector<double> times = biteTimes(*this, h, level, 4200, &damage);
        EXPECT_EQ(damage, c.damage);
        ASSERT_GE(times.size(), 4u);
        EXPECT_GT(times[0], 800);
        EXPECT_LT(times[0], 800 + 34);
        for (size_t i = 1; i < times.size(); ++i) {
            EXPECT_GT(times[i] - times[i - 1], 800);
            EXPECT_LT(times[i] - times[i - 1], 800 + 34);
        }
        // Still at contact distance after the bites: the zombie stays with the brain through pause
        // and resume.
        EXPECT_LT(distanceTo(*z->displayObject, brainAt()), c.contact + 1);
        EXPECT_GT(plays("chomping/Zombie_Chomp_0"), 3);
        // Leaves the level so that the next kind starts in a fresh arena.
        leave();
    }
}

TEST_F(AiTest, ALatchFlungAwayWhileSettlingFallsOffWithoutAStun) {
    arena();
    const eng::Point b = brainAt();
    auto z = add(NormalZombie::create(b.x + 37, b.y, 0, std::nullopt, std::nullopt, std::nullopt, true));
    h.step(2);
    ASSERT_TRUE(z->latchedOn);
    // Moves the brain 150 points in one go, which leaves the zombie 187 points from its centre,
    // too far for the latch to hold.
    brain->displayObject->setPosition(b.x - 150, b.y);
    h.step();
    EXPECT_FALSE(z->latchedOn);
    EXPECT_FALSE(z->isStunned);
    EXPECT_NEAR(z->displayObject->x(), b.x - 150, 1e-4);  // put onto the centre for that frame
    // The flag is raised on the frame of the fall and used up by the next step, so it must be seen
    // set exactly once.
    EXPECT_TRUE(z->readyForNormalCollisionFilter);
    h.step();
    EXPECT_FALSE(z->readyForNormalCollisionFilter);
}

TEST_F(AiTest, AStunRebuildsTheBodyOnceAtTheNextStepCarryingItsVelocity) {
    arena();
    auto z = add(NormalZombie::create(500, 500));
    h.step();
    // The id is kept rather than the pointer, because a rebuild replaces the body and the old
    // pointer must not be used afterwards. The body is therefore fetched again after each step.
    const uint64_t id = eng::physics::bodyOf(*z->displayObject)->id();
    eng::physics::bodyOf(*z->displayObject)->setLinearVelocity(90, 0);
    z->stun(1000);  // not latched: still one rebuild
    // The stun itself leaves the body alone; the rebuild waits for the next step, and the step
    // after that must not repeat it.
    EXPECT_EQ(eng::physics::bodyOf(*z->displayObject)->id(), id);
    h.step();
    eng::physics::Body* rebuilt = eng::physics::bodyOf(*z->displayObject);
    EXPECT_NE(rebuilt->id(), id);
    // The new body starts with the old velocity; the bound lies below 90 to leave room for slowing
    // during the step.
    EXPECT_GT(rebuilt->linearVelocity().x, 60);
    const uint64_t second = rebuilt->id();
    h.step();
    EXPECT_EQ(eng::physics::bodyOf(*z->displayObject)->id(), second);
}

/// A hat whose death hook records what it saw and asks for one more piece.
struct HookHat {
    HatRecord record;
    struct Seen { bool levelEnded; int alive; size_t debris; };
    std::vector<Seen> seen;
    HookHat() {
        PowerEvents events;
        // The lambda keeps a pointer to this object, and the brain later points at its record, so
        // a HookHat must stay in place and outlive the steps in which zombies die.
        events.zombieDeath = [this](Zombie& z) {
            seen.push_back({levelEnded, zombiesAlive, debris.size()});
            z.createDebris();
        };
        record.id = 17;
        record.power = Power::create(17, std::nullopt, events);
    }
};

TEST_F(AiTest, DeathsAreCountedOnceInListOrderWithTheHookBeforeTheEnd) {
    LevelState& level = arena();
    HookHat hat;
    brain->layton = &hat.record;
    const eng::Point b = brainAt();
    auto first = add(NormalZombie::create(b.x + 250, b.y - 250));
    auto second = add(BumperZombie::create(b.x - 250, b.y - 250));
    auto third = add(NormalZombie::create(b.x + 250, b.y + 250));
    h.step();
    third->takeDamage();
    // takeDamage only starts the death; it is counted in the following step.
    h.step();
    EXPECT_EQ(zombiesAlive, 2);
    EXPECT_EQ(level.ui->hordeCounter.label->text(), "2");
    EXPECT_EQ(debris.size(), 3u + 1u);  // three pieces, then the hook's one
    // Keeps the sprite alive past the zombie's death; the arrow holds it weakly, so without this
    // reference the lock below could come back empty.
    const eng::ObjectPtr lastSprite = second->displayObject;
    // The last two die on one frame: the first count aims the arrow at the
    // second (still dying, not yet dead), the second count ends the level.
    first->takeDamage();
    second->takeDamage();
    h.step();
    EXPECT_EQ(zombiesAlive, 0);
    EXPECT_EQ(brain->arrow.target.lock(), lastSprite);
    ASSERT_EQ(hat.seen.size(), 3u);
    // The hook runs after the count has gone down but before the level ends: the third call sees 0
    // alive and levelEnded still false.
    for (const auto& s : hat.seen) EXPECT_FALSE(s.levelEnded);
    EXPECT_EQ(hat.seen[2].alive, 0);
    EXPECT_TRUE(levelEnded);
    ASSERT_TRUE(level.levelScore.has_value());
    // Three pieces for each normal zombie, five for the bumper and one from the hook for each
    // death: 14 in all.
    EXPECT_EQ(*level.levelScore, 3 + 1 + 3 + 1 + 5 + 1);  // the hook's pieces count
    EXPECT_EQ(*level.levelScore, static_cast<int>(debris.size()));
    // Two more seconds of play must not count a death or end the level again.
    h.stepMillis(2000);
    EXPECT_EQ(count("a zombie died"), 3);
    EXPECT_EQ(count("all zombies are dead, ending level"), 1);
    EXPECT_NE(find("meatGrinder"), nullptr);
    // The hook's piece lies where the zombie died.
    const DebrisPiece& extra = debris.back();
    EXPECT_NEAR(extra.displayObject->x(), second->oldX, 1e-4);
}

TEST_F(AiTest, TheVampireHatNeitherDrainsNorHealsOnceTheLevelHasEnded) {
    if (hatDB.size() == 0) hatDB.initialize();
    // Equipped before either arena is set up, so both levels are played with the hat.
    savedData.hatEquipped = hatIds::vampire;
    {
        SCOPED_TRACE("won");
        arena();
        auto last = add(NormalZombie::create(600, 600));
        h.step();
        const double hp = brain->hp;
        last->takeDamage();
        h.step();
        ASSERT_TRUE(levelEnded);
        // Any drain in the same frame would make the health fall short of this sum.
        EXPECT_DOUBLE_EQ(brain->hp, hp + hatPowers::kVampireHeal);  // healed, and no drain in the winning frame
        leave();
    }
    {
        SCOPED_TRACE("lost to a bite");
        arena();
        const eng::Point b = brainAt();
        auto biter = add(NormalZombie::create(b.x + 37, b.y, 0, std::nullopt, std::nullopt, std::nullopt, true));
        auto later = add(NormalZombie::create(600, 600));
        h.step(2);
        ASSERT_TRUE(biter->latchedOn);
        // Exactly one bite's worth of health, so the next bite brings it to 0 and loses the level.
        brain->hp = biter->munchDamage;
        // The time since the last bite is now the clock plus one whole interval, which is over the
        // limit as soon as the clock is past 0.
        biter->lastMunchTime = -biter->munchInterval;  // bites on its next tick
        // This zombie is due to die in the same step, but it comes after the biter in the list.
        // The bite ends the level first, so the death is neither counted nor healed for, and
        // zombiesAlive stays at 2.
        later->takeDamage();
        eng::rt().console().clear();
        h.step();
        ASSERT_TRUE(levelEnded);
        EXPECT_DOUBLE_EQ(brain->hp, 0);
        EXPECT_EQ(count("a zombie died"), 0);
        EXPECT_FALSE(h.logged("Vampire hat restoring health"));
        EXPECT_EQ(zombiesAlive, 2);
    }
}

TEST_F(AiTest, AZombieOutsideTheLevelDiesAndCountsAsAKill) {
    arena();
    HookHat hat;
    brain->layton = &hat.record;
    auto stays = add(NormalZombie::create(600, 600));
    struct Case { double x, y; };
    const Case cases[] = {{-0.5, 100}, {640.5, 100}, {100, -1}, {100, 641}};
    // Taken before the four strays and the edge zombie are added. With one zombie present it
    // becomes 5, then 6, and 2 must be left after the step.
    int alive = zombiesAlive + 4;
    // Created well inside and then moved, so it is the tick that finds them outside, one past each
    // side of the 640-point square.
    for (const Case& c : cases) add(NormalZombie::create(300, 300))->displayObject->setPosition(c.x, c.y);
    auto edge = add(NormalZombie::create(640, 0));  // edges count as inside
    alive += 1;
    // Loaded before the step so that the four death sounds can play and be counted.
    NormalZombie::loadSounds();
    h.step();
    EXPECT_EQ(zombiesAlive, alive - 4);
    EXPECT_EQ(hat.seen.size(), 4u);
    EXPECT_FALSE(edge->dying);
    EXPECT_FALSE(stays->dying);
    EXPECT_EQ(plays("Zombie_Basic_Death_03"), 4);
    // Two zombies are still alive, so kills by leaving must not end the level.
    EXPECT_FALSE(levelEnded);
}

TEST_F(AiTest, MissingArgumentsAreReported) {
    arena();
    ai::zombieTick(nullptr, nullptr, gameClock);
    EXPECT_TRUE(h.logged("ai.zombieTick: Invalid arguments"));
    EXPECT_TRUE(h.logged("-- zombie is invalid"));
    EXPECT_TRUE(h.logged("-- player is invalid"));
    auto z = add(NormalZombie::create(100, 100));
    // With aggro set, the missing target is what gets reported; with aggro cleared below,
    // followTarget returns false even for a valid target.
    z->aggro = true;
    EXPECT_FALSE(ai::followTarget(z.get(), nullptr, 1, gameClock));
    EXPECT_TRUE(h.logged("-- target is invalid"));
    z->aggro = false;
    EXPECT_FALSE(ai::followTarget(z.get(), brain.get(), 1, gameClock));
}

} // namespace
} // namespace game::testing
