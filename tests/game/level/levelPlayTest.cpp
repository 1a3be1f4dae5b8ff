// Playing a level: HUD, camera and clamp, pausing, consumables, damage,
// the Lifeline, and the endings.
#include <cmath>

#include "game/catalogues/bonusDB.h"
#include "game/level/levelEnding.h"
#include "game/level/pausing.h"
#include "levelFixture.h"

namespace game::testing {
namespace {

// The tests open a level by world and level number, move time on with the harness by frames or
// milliseconds, and then read the shared game state: brain, zombies, camera, gameClock and
// savedData. Bonus counts and other save data must be in place before open(), because the level
// spends them as it starts. Scenes the level opens are looked up by name with find(), which gives
// their parameters and opening time. Zombies are cast to FakeZombie to read how often the level
// paused, resumed or unlatched them.
class LevelPlayTest : public LevelTest {};

TEST_F(LevelPlayTest, HealthTableFacesAndCap) {
    LevelState& level = open(1, 2);
    Hud& ui = *level.ui;
    struct Case { double hp; const char* label; int face; };
    // The pairs 59/60 and 149/150 sit on either side of the two face limits. 37.5 is shown as 38,
    // and 1200 as the cap of 999.
    const Case cases[] = {{59, "59", kFaceDying}, {60, "60", kFaceHurt}, {149, "149", kFaceHurt},
                          {150, "150", kFaceNormal}, {300, "300", kFaceNormal}, {37.5, "38", kFaceDying},
                          {1200, "999", kFaceNormal}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        brain->hp = c.hp;
        ui.health.update(c.hp);
        EXPECT_EQ(ui.health.label->text(), c.label);
        EXPECT_EQ(ui.health.iconFrame(), c.face);
    }
    // The last row passed in 1200, so update() writes the cap back to the brain and does not just
    // shorten the label.
    EXPECT_DOUBLE_EQ(brain->hp, 999);
    EXPECT_FALSE(ui.health.setIcon(0));
    EXPECT_FALSE(ui.health.setIcon(6));
    // The damage face returns to the health face 500 ms later, also paused.
    pauseLevel(level, false);
    ui.health.setIcon(kFaceTakeDamage, 500);
    // 400 ms is 100 short of the delay, and the further 150 ms end 50 past it. The brain still has
    // 999 hp, so the face it returns to is the normal one.
    h.stepMillis(400);
    EXPECT_EQ(ui.health.iconFrame(), kFaceTakeDamage);
    h.stepMillis(150);
    EXPECT_EQ(ui.health.iconFrame(), kFaceNormal);
}

TEST_F(LevelPlayTest, CameraFollowsAndTheBrainIsClampedAtEachEdge) {
    LevelState& level = open(1, 2);
    // With halfW at 160 the camera's target becomes 160 - 400 = -240. It starts at -160 for the
    // spawn at x 320, so one frame brings it to -176.
    brain->displayObject->setPosition(400, 480);
    h.step();
    // A fifth of the gap per frame.
    EXPECT_NEAR(camera.x, -160 + 0.2 * (-240 - -160), 1e-9);
    struct Case { double x, y, ex, ey; };
    // The level is 640 by 960. Each row crosses one edge, and the coordinate that was inside must
    // come back unchanged.
    const Case cases[] = {{-10, 300, 0, 300}, {700, 300, 640, 300}, {300, -5, 300, 0}, {300, 1000, 300, 960}};
    for (const Case& c : cases) {
        brain->displayObject->setPosition(c.x, c.y);
        clampBrain(level);
        EXPECT_DOUBLE_EQ(brain->displayObject->x(), c.ex);
        EXPECT_DOUBLE_EQ(brain->displayObject->y(), c.ey);
    }
    // Small offsets snap to 0.
    brain->displayObject->setPosition(halfW - 0.6 / 0.2, halfH);
    // The brain stands 3 left of the centre, so the target is 3 and a fifth of the gap is 0.6.
    // That is small enough to be dropped, and the world group must follow the camera to 0.
    camera = {0, 0, 1};
    updateCamera(level);
    EXPECT_DOUBLE_EQ(camera.x, 0);
    EXPECT_DOUBLE_EQ(level.worldGroup->x(), 0);
}

TEST_F(LevelPlayTest, PausingStopsClockPhysicsAndAnimations) {
    LevelState& level = open(1, 2);
    auto* z = static_cast<FakeZombie*>(zombies[0].get());
    h.step(3);
    // The speed makes a stopped world visible: x must hold still during the pause and grow again
    // after it, which also shows that the pause keeps the velocity.
    brain->body()->setLinearVelocity(300, 0);
    pressPause(level);
    const Opened* menu = find("pauseMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->params["world"], 1);
    EXPECT_FALSE(menu->params.contains("score"));
    const double t = gameClock.time();
    const double x = brain->displayObject->x();
    // Thirty frames are about a second, well past the 300 ms after which the button hides.
    h.step(30);
    EXPECT_DOUBLE_EQ(gameClock.time(), t);
    EXPECT_DOUBLE_EQ(brain->displayObject->x(), x);
    EXPECT_EQ(z->paused, 1);
    EXPECT_FALSE(level.ui->pause.button->isVisible());  // hidden 300 ms after the tap
    // Closing the menu is enough to resume the level; the test makes no resume call of its own.
    eng::rt().scenes().hideOverlay();
    EXPECT_EQ(z->resumed, 1);
    EXPECT_TRUE(level.ui->pause.button->isVisible());
    h.step();
    EXPECT_GT(gameClock.time(), t);
    EXPECT_GT(brain->displayObject->x(), x);
}

TEST_F(LevelPlayTest, ConsumablesAtLevelStart) {
    struct Case { std::vector<int> owned; std::vector<int> announced; std::vector<int> left; bool cold; };
    // Position i in a row stands for bonus id 2 + i. The second row shows that id 5 is announced
    // but not spent at the start, as it is used up only by a revive. In the third row ids 2, 3 and
    // 4 lose one each, so 1, 2, 1 become 0, 1, 0.
    const Case cases[] = {
        {{0, 0, 0, 0}, {}, {0, 0, 0, 0}, false},
        {{0, 0, 0, 1}, {5}, {0, 0, 0, 1}, false},
        {{1, 2, 1, 0}, {2, 3, 4}, {0, 1, 0, 0}, true},
    };
    for (const Case& c : cases) {
        // The list of openings outlives a visit, so without this find() could return the notice of
        // an earlier row.
        opened().clear();
        for (int i = 0; i < 4; ++i) *savedData.bonusSlot(2 + i) = c.owned[i];
        open(1, 2);
        const Opened* note = find("notification");
        if (c.announced.empty()) {
            EXPECT_EQ(note, nullptr);
            EXPECT_FALSE(gameClock.isPaused());
        } else {
            ASSERT_NE(note, nullptr);
            EXPECT_EQ(note->params["messageType"], "bonusUsed");
            EXPECT_EQ(note->params["bonusIDs"].get<std::vector<int>>(), c.announced);
            EXPECT_TRUE(gameClock.isPaused());
        }
        for (int i = 0; i < 4; ++i) EXPECT_EQ(savedData.bonusCount(2 + i), c.left[i]);
        EXPECT_EQ(isUsingColdSnap, c.cold);
        if (c.cold) {
            EXPECT_FLOAT_EQ(static_cast<FakeZombie*>(zombies[0].get())->tinted.r, 128 / 255.f);
        }
        // Brain Surgery and Vitamin counted at creation: 300 + 100 + 50.
        EXPECT_DOUBLE_EQ(brain->hpMax, 300 + (c.owned[0] ? 100 : 0) + (c.owned[2] ? 50 : 0));
        leave();
    }
}

TEST_F(LevelPlayTest, SpentBonusesAreLoggedByTheirCatalogueNames) {
    // The names must be loaded before the level opens, since the lines checked below are logged
    // while it opens.
    bonusDB.initialize();
    *savedData.bonusSlot(bonusIds::coldSnap) = 1;
    *savedData.bonusSlot(bonusIds::vitamin) = 1;
    open(1, 2);
    EXPECT_TRUE(h.logged("removed one Cold Snap from bonuses owned"));
    EXPECT_TRUE(h.logged("removed one Vitamin from bonuses owned"));
}

TEST_F(LevelPlayTest, AHurtBrainShakesTheCameraOnlyWithin300MsOfARealElectricHit) {
    LevelState& level = open(1, 2);
    brain->hp = 200;
    // Twenty camera steps with the camera already on its target: any change is shake.
    auto shakes = [&] {
        bool moved = false;
        for (int i = 0; i < 20; ++i) {
            // The target is halfW - (halfW - 100) = 100, just where the camera is put, so
            // following adds nothing. Both are set again each turn so that one turn's shake does
            // not run into the next.
            brain->displayObject->setPosition(halfW - 100, halfH - 100);
            camera = {100, 100, 1};
            updateCamera(level);
            moved = moved || camera.x != 100 || camera.y != 100;
        }
        return moved;
    };
    // Below 300 a last-hit time that began at 0 would pass for a recent hit, so the next check
    // proves something only this early.
    ASSERT_LT(gameClock.time(), 300);
    EXPECT_FALSE(shakes());  // no hit yet, though the clock is near 0
    brain->takeDamage(10, std::nullopt, "electric");
    EXPECT_TRUE(shakes());
    h.stepMillis(400);
    EXPECT_FALSE(shakes());
}

TEST_F(LevelPlayTest, SawAndElectricSpacingOnTheGameClockAcrossAPause) {
    LevelState& level = open(1, 2);
    auto saw = eng::display::newRect(level.worldGroup, 0, 0, 5, 5);
    saw->name = "saw";
    // The damage is read from the tags of the object that was hit: 300 - 20 = 280.
    DisplayTags tags;
    tags.damage = 20;
    saw->data = tags;
    auto coil = eng::display::newRect(level.worldGroup, 0, 0, 5, 5);
    coil->name = "electroCoil";
    setStaticFlag(*coil, true);
    auto barrier = eng::display::newRect(level.worldGroup, 0, 0, 5, 5);
    barrier->name = "electroBarrier";
    // Hands the brain a contact directly, without an overlap in physics, so that only the game
    // clock decides whether it hurts.
    auto hit = [&](const eng::ObjectPtr& other) {
        eng::physics::CollisionEvent e;
        e.phase = eng::physics::CollisionPhase::Began;
        e.object = brain->displayObject;
        e.other = other;
        brain->handleCollision(e);
    };
    // Puts the first touch clear of the start of the clock, so it cannot be refused as too soon
    // even if the last hit counts from 0.
    h.stepMillis(400);
    hit(saw);
    EXPECT_DOUBLE_EQ(brain->hp, 280);
    EXPECT_TRUE(h.logged("brain hit saw for -20 hp"));
    // Paused for a long while: the game clock does not move on.
    pauseLevel(level, false);
    h.stepMillis(2000);
    eng::rt().scenes().hideOverlay();
    resumeLevel(level);
    // Only 200 ms of game time have passed since the first hit, as the 2000 paused ones do not
    // count. The 150 ms further on make 350, and the saw hurts again.
    h.stepMillis(200);
    hit(saw);
    EXPECT_DOUBLE_EQ(brain->hp, 280);
    h.stepMillis(150);
    hit(saw);
    EXPECT_DOUBLE_EQ(brain->hp, 260);
    // A barrier and a coil within 300 ms hurt once together.
    hit(barrier);
    // The clock has not moved since the barrier took 10, so the coil takes nothing: 260 - 10 =
    // 250.
    hit(coil);
    EXPECT_DOUBLE_EQ(brain->hp, 250);
    EXPECT_EQ(brain->lastElectricDamage, gameClock.time());
    // The coil stands still: riders are knocked off, immune for 200 ms.
    auto* z = static_cast<FakeZombie*>(zombies[0].get());
    z->latchedOn = true;
    // The coil's damage is still held back at this moment, yet it knocks the rider off: the two
    // effects do not depend on each other. The count is 1 because the zombie was not latched on at
    // the coil's first hit.
    hit(coil);
    EXPECT_EQ(z->unlatched, 1);
    EXPECT_DOUBLE_EQ(z->immunity, 200);
}

TEST_F(LevelPlayTest, LifelineReviveTable) {
    *savedData.bonusSlot(5) = 2;
    open(1, 2);
    // Zombie 0 at 30 right and 40 below the brain, zombie 1 exactly 200 away.
    zombies[0]->displayObject->setPosition(brain->displayObject->x() + 30, brain->displayObject->y() + 40);
    zombies[1]->displayObject->setPosition(brain->displayObject->x() + 200, brain->displayObject->y());
    zombies[0]->latchedOn = true;
    // The mass is needed below to turn the velocity back into a push that does not depend on the
    // zombie's body.
    const double m0 = eng::physics::bodyOf(*zombies[0]->displayObject)->mass();
    brain->takeDamage(1000);
    EXPECT_EQ(savedData.bonusCount(5), 1);
    EXPECT_DOUBLE_EQ(brain->hp, brain->hpMax);
    EXPECT_FALSE(levelEnded);
    EXPECT_EQ(static_cast<FakeZombie*>(zombies[0].get())->unlatched, 1);
    const eng::Point v0 = eng::physics::bodyOf(*zombies[0]->displayObject)->linearVelocity();
    // The offset of 30 and 40 makes a distance of 50. The pushes 37.5 and 50 keep the same 3 to 4
    // ratio, so the zombie flies straight away from the brain.
    EXPECT_NEAR(v0.x * m0 / 25, 37.5, 1e-3);
    EXPECT_NEAR(v0.y * m0 / 25, 50, 1e-3);
    // The reach excludes its own limit: at exactly 200 there is no push.
    EXPECT_DOUBLE_EQ(eng::physics::bodyOf(*zombies[1]->displayObject)->linearVelocity().x, 0);
    brain->takeDamage(1000, std::nullopt, "drain", true);
    EXPECT_EQ(savedData.bonusCount(5), 0);
    EXPECT_FALSE(levelEnded);
    // No Lifeline is left, so the brain dies, and its health stops at 0 instead of 300 - 1000 =
    // -700.
    brain->takeDamage(1000);
    EXPECT_TRUE(levelEnded);
    EXPECT_DOUBLE_EQ(brain->hp, 0);
}

TEST_F(LevelPlayTest, WinScoresTheDebrisAndOpensTheGrinderLater) {
    LevelState& level = open(1, 6);  // horde record with unlockHats
    // The pieces have no display object; scoring needs only the entries, and twelve of them give
    // 12.
    for (int i = 0; i < 12; ++i) debris.push_back(DebrisPiece{nullptr, 1});
    zombiesAlive = 0;
    eng::rt().scenes().hideOverlay();  // the horde notice
    const double t0 = eng::rt().clock().millis();
    endLevel(level);
    EXPECT_EQ(level.levelScore, 12);
    EXPECT_TRUE(levelEnded);
    EXPECT_EQ(level.ui->health.iconFrame(), kFaceVictory);
    endLevel(level);  // a second call does nothing
    // 1400 ms fall short of the 1500 ms delay, and 200 more pass it.
    h.stepMillis(1400);
    EXPECT_EQ(find("meatGrinder"), nullptr);
    h.stepMillis(200);
    const Opened* grinder = find("meatGrinder");
    ASSERT_NE(grinder, nullptr);
    EXPECT_GE(grinder->atMillis - t0, 1500 - 1e-6);
    EXPECT_EQ(grinder->params, (nlohmann::json{{"world", 1}, {"level", 6}, {"score", 12}, {"hats", {27}}}));
}

TEST_F(LevelPlayTest, DeadBrainLosesEvenWithNoZombieAliveAndRetryReopensTheLevel) {
    LevelState& level = open(1, 6);  // horde, nothing released yet
    eng::rt().scenes().hideOverlay();
    // No zombie alive would otherwise mean a win, so this shows that the brain's death decides
    // first.
    zombiesAlive = 0;
    brain->takeDamage(5000);
    EXPECT_TRUE(levelEnded);
    EXPECT_TRUE(level.levelFailed);
    EXPECT_FALSE(level.levelScore.has_value());
    EXPECT_TRUE(h.logged("bad ending! D:"));
    // Longer than the delay before a win opens the grinder, so a loss is shown not to open it
    // late.
    h.stepMillis(2000);
    EXPECT_EQ(find("meatGrinder"), nullptr);
    // A retry goes through a relay scene, which is told the destination and the same world and
    // level.
    level.restartLevel();
    const Opened* relay = find("dummyScene");
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(relay->params, (nlohmann::json{{"destination", "level"}, {"world", 1}, {"level", 6}}));
}

TEST_F(LevelPlayTest, WorldFourLevelTwelvePauseButtonWins) {
    LevelState& level = open(4, 12);
    EXPECT_EQ(zombiesAlive, 2);
    // Two zombies are still alive, so the win comes from the button alone. With no debris the
    // score is 0, which is still a score, unlike the empty one after a loss.
    pressPause(level);
    EXPECT_EQ(find("pauseMenu"), nullptr);
    EXPECT_TRUE(cheated);
    EXPECT_TRUE(levelEnded);
    EXPECT_EQ(level.levelScore, 0);
    h.stepMillis(1600);
    ASSERT_NE(find("meatGrinder"), nullptr);
    leave();
    // The cheat flag is global, so the next level has to clear it when it opens.
    open(1, 2);
    EXPECT_FALSE(cheated);
}

TEST_F(LevelPlayTest, TeardownCancelsEverythingTheVisitStarted) {
    LevelState& level = open(1, 1);  // with the tutorial hand
    ASSERT_NE(level.swipeTutorial, nullptr);
    h.step(10);
    // This and the next two calls leave work pending when the level is left, such as the face
    // change due in 500 ms.
    brain->emoteHurt();
    level.ui->health.setIcon(kFaceTakeDamage, 500);
    brain->takeDamage(10, std::nullopt, "saw");
    leave();
    EXPECT_EQ(currentLevel(), nullptr);
    EXPECT_EQ(eng::rt().timers().count(), 0u);
    // Sixty frames are about two seconds, longer than the face change would have waited.
    h.step(60);  // nothing fires on freed objects
}

} // namespace
} // namespace game::testing
