// The four kinds against the brain on real physics: the hostile brain's
// blows, the bumper's impact, shove and sling slow-down, the tenderizer's
// swing, and the scared zombie's flight and refuges.
#include <functional>
#include <set>

#include <SDL2/SDL.h>
#include <nlohmann/json.hpp>

#include "enemyFixture.h"
#include "engine/render/texture.h"
#include "game/catalogues/hatDB.h"
#include "game/core/soundTable.h"
#include "game/enemies/fleeZone.h"
#include "game/enemies/spawner.h"
#include "game/enemies/zombieBumper.h"
#include "game/enemies/zombieNormal.h"
#include "game/enemies/zombieScared.h"
#include "game/enemies/zombieTenderizer.h"
#include "game/level/levelRecord.h"

namespace game::testing {
namespace {

class KindsTest : public EnemyTest {
protected:
    /// Flings the brain at the zombie (from `gap` to its left) and steps
    /// until the zombie is hit or `frames` pass. True when it was hit.
    bool strike(ZombieBase& z, double gap, double speed = 600, int frames = 20) {
        brain->displayObject->setPosition(z.displayObject->x() - gap, z.displayObject->y());
        flingBrain(speed, 0);
        const bool wasImmune = z.isImmune;
        for (int i = 0; i < frames; ++i) {
            h.step();
            if (z.dying || z.isDead || (z.isImmune && !wasImmune)) return true;
        }
        return false;
    }
};

// Each zombie kind's declaration is whole and makes the kind it names,
// where its record put it.
TEST_F(KindsTest, EveryZombieDeclarationMakesItsKindWhereItsRecordSays) {
    arena();
    ASSERT_FALSE(zombieKinds().empty());
    for (const auto& [type, kind] : zombieKinds()) {
        SCOPED_TRACE("zombie kind '" + type + "'");
        EXPECT_EQ(kind.type, type);
        ASSERT_TRUE(kind.create && kind.loadSounds && kind.unloadSounds);
        const auto record = parseLevelRecord(
            {{"playerSpawn", {{"x", 0}, {"y", 0}}}, {"zombies", {{{"type", type}, {"x", 400}, {"y", 600}}}}});
        ASSERT_TRUE(record && record->zombies.size() == 1);
        const ZombiePtr made = kind.create(record->zombies[0], 0);
        ASSERT_TRUE(made && made->displayObject);
        EXPECT_EQ(made->kind, type);
        EXPECT_DOUBLE_EQ(made->displayObject->x(), 400);
        EXPECT_DOUBLE_EQ(made->displayObject->y(), 600);
        zombies.push_back(made);
    }
}

TEST_F(KindsTest, AHostileBrainKillsANormalZombieAtATouchAndTheWizardHatHidesTheSplash) {
    if (hatDB.size() == 0) hatDB.initialize();
    for (int hat : {hatIds::partyHat, hatIds::wizardHat}) {
        SCOPED_TRACE(hat);
        savedData.hatEquipped = hat;
        recorder().clearEvents();
        LevelState& level = arena();
        auto z = add(NormalZombie::create(450, 320));
        ASSERT_TRUE(strike(*z, 90));
        h.step(2);
        EXPECT_TRUE(z->isDead);
        EXPECT_TRUE(z->displayObject->removed());
        EXPECT_EQ(z->splat->isVisible(), hat != hatIds::wizardHat);
        EXPECT_EQ(plays("Zombie_Basic_Death_03"), 1);
        EXPECT_TRUE(levelEnded);
        ASSERT_TRUE(level.levelScore.has_value());
        EXPECT_EQ(*level.levelScore, static_cast<int>(debris.size()));
        EXPECT_GE(debris.size(), 3u);  // the Party Hat's hook adds none, the Wizard Hat's none
        for (const DebrisPiece& d : debris) EXPECT_EQ(d.mulchValue, 1);
        leave();
    }
}

TEST_F(KindsTest, ABumperIsStunnedByTheFirstBlowAndKilledByABlowWhileStunned) {
    arena();
    auto z = add(BumperZombie::create(450, 320));
    ASSERT_TRUE(strike(*z, 100));
    EXPECT_FALSE(z->dying);
    EXPECT_TRUE(z->isImmune);
    // The two were shoved apart; the stun comes when the contact ends.
    for (int i = 0; i < 10 && !z->isStunned; ++i) h.step();
    ASSERT_TRUE(z->isStunned);
    EXPECT_FALSE(z->impacted);
    EXPECT_EQ(z->sprite()->sequence(), "bumper_stunned");
    EXPECT_NEAR(z->stunnedUntil - gameClock.time(), 3000, 34);
    EXPECT_EQ(plays("dizzy.mp3"), 1);
    h.stepMillis(300);
    ASSERT_FALSE(z->isImmune);
    ASSERT_TRUE(z->isStunned);
    BumperZombie::loadSounds();
    ASSERT_TRUE(strike(*z, 100));
    h.step(2);
    EXPECT_TRUE(z->isDead);
    EXPECT_EQ(debris.size(), 5u);
    EXPECT_EQ(plays("Zombie_Bumper_Death_01"), 1);
}

TEST_F(KindsTest, ASlowBrainTouchingAStunnedBumperIsShovedNotLatched) {
    arena();
    auto z = add(BumperZombie::create(450, 320));
    h.step();
    z->stun(5000);
    h.step();
    brain->displayObject->setPosition(z->displayObject->x() - 56, z->displayObject->y());
    flingBrain(80, 0);  // slow: not hostile
    for (int i = 0; i < 10 && !z->bouncedPlayer; ++i) h.step();
    EXPECT_TRUE(z->bouncedPlayer);
    EXPECT_FALSE(z->latchedOn);
    EXPECT_LT(brain->body()->linearVelocity().x, 0);  // pushed back
    h.stepMillis(250);
    EXPECT_FALSE(z->bouncedPlayer);  // the 200 ms lock, or the contact's end
}

TEST_F(KindsTest, ABumperLatchWeakensTheSlingUntilItLetsGo) {
    arena();
    const eng::Point b = brainAt();
    auto a = add(BumperZombie::create(b.x + 52, b.y, 0, std::nullopt, std::nullopt, std::nullopt, true));
    auto c = add(BumperZombie::create(b.x - 52, b.y, 0, std::nullopt, std::nullopt, std::nullopt, true));
    h.step(2);
    ASSERT_TRUE(a->latchedOn);
    ASSERT_TRUE(c->latchedOn);
    EXPECT_DOUBLE_EQ(brain->slingPower, 0.0);
    EXPECT_TRUE(h.logged("bumper latched, brain's slingPower is now 0"));
    // Unlatching gives the share back and stuns for 1500 ms.
    a->unlatch();
    EXPECT_DOUBLE_EQ(brain->slingPower, 0.5);
    EXPECT_TRUE(a->isStunned);
    EXPECT_NEAR(a->stunnedUntil - gameClock.time(), 1500, 1e-9);
    // Dying while latched lets go first.
    c->takeDamage();
    h.step();
    EXPECT_TRUE(c->isDead);
    EXPECT_DOUBLE_EQ(brain->slingPower, 1.0);
    EXPECT_EQ(plays("dizzy.mp3"), 2);
}

TEST_F(KindsTest, ABumperGivesTheSlingBackWhenItsLatchEndsHoweverItEnds) {
    // Hanging on below the brain: the break-off while settling, and the
    // impact stun when the fast brain carries it into a spawner it passes.
    enum class End { BreakOff, ImpactStun };
    for (End end : {End::BreakOff, End::ImpactStun}) {
        SCOPED_TRACE(end == End::BreakOff ? "break-off" : "impact stun");
        leave();
        arena();
        const eng::Point b = brainAt();
        auto z = add(BumperZombie::create(b.x, b.y + 52, 0, std::nullopt, std::nullopt, std::nullopt, true));
        h.step(2);
        ASSERT_TRUE(z->latchedOn);
        ASSERT_DOUBLE_EQ(brain->slingPower, 0.5);
        if (end == End::BreakOff) {
            flingBrain(0, -1500);  // away, faster than it can follow
            for (int i = 0; i < 3 && z->latchedOn; ++i) h.step();
            ASSERT_FALSE(z->latchedOn);
            EXPECT_FALSE(z->isStunned);
        } else {
            h.stepMillis(600);  // settled 32.5 below the brain's centre
            auto post = Spawner::create(b.x + 120, b.y + 75, std::vector<std::string>{"normal"}, std::nullopt,
                                        std::nullopt, std::nullopt, false, true);
            flingBrain(700, 0);
            for (int i = 0; i < 30 && !z->isStunned; ++i) h.step();
            ASSERT_TRUE(z->isStunned);
            EXPECT_FALSE(z->latchedOn);
        }
        EXPECT_DOUBLE_EQ(brain->slingPower, 1.0);
        // Its death afterwards gives nothing more back.
        z->takeDamage();
        h.step();
        ASSERT_TRUE(z->isDead);
        EXPECT_DOUBLE_EQ(brain->slingPower, 1.0);
    }
}

TEST_F(KindsTest, AChasingBumperOrTenderizerKeepsWalkingThroughAContactThatEndsAnOldWander) {
    // On its first frame a zombie starts a wander and then sees the brain:
    // it chases with that wander still open. Its first contact (a wall
    // ahead) ends the wander, and it walks on, animated.
    using Make = std::function<ZombieBasePtr(double, double)>;
    const std::pair<const char*, Make> kinds[] = {
        {"bumper", [](double x, double y) { return BumperZombie::create(x, y); }},
        {"tenderizer", [](double x, double y) { return TenderizerZombie::create(x, y); }},
    };
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        leave();
        LevelState& level = arena();
        const eng::Point b = brainAt();
        auto z = add(make(b.x - 140, b.y));
        h.step();
        ASSERT_TRUE(z->aggro);
        ASSERT_FALSE(z->wanderCompleted);
        createWall(level, z->displayObject->x() + 25, b.y - 60, 10, 120);
        for (int i = 0; i < 30 && !z->wanderCompleted; ++i) h.step();
        ASSERT_TRUE(z->wanderCompleted);
        EXPECT_FALSE(z->holdsStill());  // no swing: the brain is out of reach
        EXPECT_EQ(z->sprite()->sequence(), std::string(kind) + "_walking");
        EXPECT_TRUE(z->sprite()->isPlaying());
    }
}

TEST_F(KindsTest, TheTenderizerHitsAt300MsInReachAndSwingsFor900MsAcrossAPause) {
    LevelState& level = arena();
    const eng::Point b = brainAt();
    auto z = add(TenderizerZombie::create(b.x + 60, b.y, 0, std::nullopt, std::nullopt, true));
    EXPECT_EQ(z->sprite()->sequence(), "tenderizer_idle");
    EXPECT_DOUBLE_EQ(z->shadowOffset->y, 39);
    h.step();
    ASSERT_TRUE(z->isPunching);
    EXPECT_EQ(z->sprite()->sequence(), "tenderizer_punch");
    const double x = z->displayObject->x();
    // A pause of a second in the wind-up holds the timers.
    h.stepMillis(150);
    pauseLevel(level, false);
    h.stepMillis(1000);
    EXPECT_DOUBLE_EQ(brain->hp, 300);
    EXPECT_FALSE(z->isHostile);
    resumeLevel(level);
    h.stepMillis(100);
    EXPECT_DOUBLE_EQ(brain->hp, 300);
    h.stepMillis(100);
    EXPECT_DOUBLE_EQ(brain->hp, 270);
    EXPECT_TRUE(z->isHostile);
    // Knocked away from the zombie (to the left) with power 100: 394 pt/s.
    EXPECT_LT(brain->body()->linearVelocity().x, -300);
    EXPECT_DOUBLE_EQ(z->displayObject->x(), x);  // stands through the swing
    h.stepMillis(650);
    EXPECT_FALSE(z->isPunching);
    EXPECT_FALSE(z->isHostile);
    EXPECT_EQ(z->sprite()->sequence(), "tenderizer_walking");
}

TEST_F(KindsTest, TheTenderizersPunchFindsItsFramesByNameInAnyAtlasOrder) {
    // The level's atlas descriptions, with the tenderizer's frames moved on
    // by six places (rectangles and names together), so that its punch
    // frames are no longer frames 13 to 18.
    const int shift = 6;
    const ArtOverride shifted = editedArt("shiftedArt", "zombies/tenderizer.json", [&](nlohmann::json& d) {
        auto& frames = d["sheet"]["frames"];
        const int n = static_cast<int>(frames.size());
        nlohmann::json moved = frames;
        for (int i = 0; i < n; ++i) moved[(i + shift) % n] = frames[i];
        frames = moved;
        for (auto& [name, number] : d["frameIndex"].items()) number = (number.get<int>() - 1 + shift) % n + 1;
    });

    arena();
    const eng::Point b = brainAt();
    auto z = add(TenderizerZombie::create(b.x + 60, b.y, 0, std::nullopt, std::nullopt, true));
    const eng::SheetPtr sheet = z->sprite()->sheet();
    std::vector<int> expected;
    for (int k : {1, 2, 3, 4, 5, 6, 4, 2, 1})
        expected.push_back(sheet->frameIndex("tenderizer_punch000" + std::to_string(k)));
    ASSERT_EQ(expected.front(), 13 + shift);
    std::vector<int> shown;
    h.step();
    ASSERT_TRUE(z->isPunching);
    while (z->isPunching && z->sprite()->sequence() == "tenderizer_punch") {
        const int f = z->sprite()->sheetFrame();
        if (shown.empty() || shown.back() != f) shown.push_back(f);
        h.step();
    }
    EXPECT_EQ(shown, expected);
}

TEST_F(KindsTest, ABrainThatLeavesTheReachBeforeTheHitTakesNothing) {
    arena();
    const eng::Point b = brainAt();
    auto z = add(TenderizerZombie::create(b.x + 60, b.y, 0, std::nullopt, std::nullopt, true));
    h.step();
    ASSERT_TRUE(z->isPunching);
    brain->displayObject->setPosition(b.x - 100, b.y);
    h.stepMillis(400);
    EXPECT_DOUBLE_EQ(brain->hp, 300);
    EXPECT_TRUE(z->isPunching);
}

TEST_F(KindsTest, ARammedTenderizerIsStunnedAndABlowWhileStunnedKillsIt) {
    arena();
    auto z = add(TenderizerZombie::create(450, 320));
    ASSERT_TRUE(strike(*z, 120, 700));
    EXPECT_TRUE(z->isStunned);
    EXPECT_TRUE(z->isImmune);
    EXPECT_EQ(z->sprite()->sequence(), "tenderizer_stunned");
    EXPECT_NEAR(z->stunnedUntil - gameClock.time(), 1000, 34);
    h.stepMillis(300);
    TenderizerZombie::loadSounds();
    ASSERT_TRUE(strike(*z, 120, 700));
    h.step(2);
    EXPECT_TRUE(z->isDead);
    EXPECT_EQ(debris.size(), 8u);
    EXPECT_EQ(plays("Zombie_Tender_Death_"), 1);
}

TEST_F(KindsTest, ATenderizerInTheHostileWindowIgnoresARam) {
    arena();
    auto z = add(TenderizerZombie::create(450, 320));
    z->isPunching = true;
    z->isHostile = true;
    eng::physics::CollisionEvent e;
    e.phase = eng::physics::CollisionPhase::Began;
    e.object = z->displayObject;
    e.other = brain->displayObject;
    brain->hostile = true;
    z->handleCollision(e);
    EXPECT_FALSE(z->isStunned);
    EXPECT_FALSE(z->dying);
    z->isStunned = true;  // ... unless it is stunned
    z->handleCollision(e);
    EXPECT_TRUE(z->dying);
}

TEST_F(KindsTest, AScaredZombieFleesOppositeTheBrainAndCalmsDownAt200) {
    arena();
    const eng::Point b = brainAt();
    auto z = add(ScaredZombie::create(b.x + 100, b.y));
    h.step();
    ASSERT_TRUE(z->aggro);
    EXPECT_NEAR(z->displayObject->x(), b.x + 100 + 3.75, 1e-4);
    EXPECT_EQ(z->displayObject->xScale(), -1);  // its goal lies to its right
    // Calm at 200 from where it stands, whatever the sight factor.
    brain->zombieSightRadiusMod = 0.5;
    while (z->aggro && gameClock.time() < 3000) h.step();
    EXPECT_FALSE(z->aggro);
    EXPECT_NEAR(distanceTo(*z->displayObject, brainAt()), 200, 3.75 + 0.5);
    EXPECT_NEAR(z->wanderBase.x, z->displayObject->x(), 1e-4);
    EXPECT_EQ(z->sprite()->sequence(), "scared_idle");
}

TEST_F(KindsTest, ASlowBrainDoesNothingToAScaredZombieAndAFastOneKillsIt) {
    arena();
    auto z = add(ScaredZombie::create(450, 320));
    eng::physics::CollisionEvent touch;
    touch.phase = eng::physics::CollisionPhase::Began;
    touch.object = z->displayObject;
    touch.other = brain->displayObject;
    z->wander();
    z->handleCollision(touch);
    EXPECT_FALSE(z->dying);
    EXPECT_FALSE(z->aggro);
    EXPECT_TRUE(z->wanderCompleted);  // any contact ends a wander
    ScaredZombie::loadSounds();
    ASSERT_TRUE(strike(*z, 70, 600));
    h.step(2);
    EXPECT_TRUE(z->isDead);
    EXPECT_EQ(debris.size(), 4u);
    EXPECT_EQ(plays("scared/Zombie_Runner_Death_0"), 1);
}

TEST_F(KindsTest, InsideFleeZonesTheNearestCentreWinsAndTheZombieStaysThere) {
    arena();
    const eng::Point b = brainAt();
    // Two zones hold the zombie at (400, 320): centres 30 and 20 away, then a
    // third as near as the nearest, listed after it.
    worldActors.push_back(FleeZone::create(430, 320, 50));
    worldActors.push_back(FleeZone::create(400, 340, 50));
    worldActors.push_back(FleeZone::create(400, 300, 50));
    auto z = add(ScaredZombie::create(400, 320));
    EXPECT_EQ(b.x, 320);
    for (int i = 0; i < 20; ++i) h.step();
    EXPECT_NEAR(z->displayObject->x(), 400, 1e-4);
    EXPECT_NEAR(z->displayObject->y(), 340, 5);
    EXPECT_TRUE(z->aggro);
    EXPECT_TRUE(z->foundFleeZone);
    EXPECT_EQ(z->sprite()->sequence(), "scared_idle");
    // Standing there it trembles: its fear runs on through both frames,
    // though every step asks for it again.
    std::set<int> shown;
    for (int i = 0; i < 45; ++i) {
        h.step();
        shown.insert(z->sprite()->sheetFrame());
    }
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_TRUE(z->sprite()->isPlaying());
    // Without a zone it runs from the brain again.
    worldActors.clear();
    brain->displayObject->setPosition(400, 200);
    h.step();
    EXPECT_GT(z->displayObject->y(), 340);
    EXPECT_FALSE(z->foundFleeZone);
}

TEST_F(KindsTest, ALoadedFleeZoneKeepsItsRadiusAndHalvesItsCentre) {
    open(2, 2);
    const WorldActor* zone = nullptr;
    for (const WorldActorPtr& a : worldActors)
        if (a->name == "fleeZone") zone = a.get();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->x, 100);
    EXPECT_EQ(zone->y, 50);
    EXPECT_EQ(zone->radius, 50);
    EXPECT_EQ(zone->displayObject, nullptr);
}

TEST_F(KindsTest, EachKindsDebrisDrawsFromItsThreeLimbsAndItsShareOfTheGuts) {
    // Pieces are told apart by their box, the untrimmed size of their frame
    // (every limb and guts frame has its own).
    arena();
    struct Case {
        std::function<ZombieBasePtr()> make;
        const char* sheet;
        std::vector<std::string> limbs;
        int gutsFrames;
    };
    const Case cases[] = {
        {[] { return NormalZombie::create(200, 200); }, "art.zombies.normal", {"normal_arm", "normal_head", "normal_leg"}, 8},
        {[] { return BumperZombie::create(200, 200); }, "art.zombies.bumper", {"fat_arm", "fat_head", "fat_leg"}, 6},
        {[] { return ScaredZombie::create(200, 200); }, "art.zombies.runner", {"runner_arm", "runner_head", "runner_leg"}, 6},
        {[] { return TenderizerZombie::create(200, 200); }, "art.zombies.tenderizer",
         {"tenderizer_arm", "tenderizer_head", "tenderizer_stash"}, 6},
    };
    using Box = std::pair<double, double>;
    auto boxOf = [](const eng::SheetPtr& sheet, int frame) {
        eng::ImagePtr i = eng::display::newSheetImage(nullptr, sheet, frame);
        return Box{i->width(), i->height()};
    };
    const eng::SheetPtr guts = zombieSheet("art.zombies.guts");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        const eng::SheetPtr own = zombieSheet(c.sheet);
        std::set<Box> expected;
        for (const std::string& limb : c.limbs) expected.insert(boxOf(own, frameOf(own, limb)));
        for (int g = 1; g <= c.gutsFrames; ++g) expected.insert(boxOf(guts, g));
        ZombieBasePtr z = c.make();
        debris.clear();
        for (int i = 0; i < 400; ++i) z->createDebris();
        std::set<Box> seen;
        for (const DebrisPiece& d : debris) seen.insert({d.displayObject->width(), d.displayObject->height()});
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(KindsTest, EachKindsShadowIsBakedAtTheSizeAndAlphaItIsShownAt) {
    // A shadow whose image is not its shown size would be resampled every
    // frame; one tinted at run time could not take the copying path either.
    arena();
    const std::function<ZombieBasePtr()> kinds[] = {
        [] { return NormalZombie::create(200, 200); },
        [] { return BumperZombie::create(200, 200); },
        [] { return ScaredZombie::create(200, 200); },
        [] { return TenderizerZombie::create(200, 200); },
    };
    for (const auto& make : kinds) {
        ZombieBasePtr z = make();
        SCOPED_TRACE(z->kind);
        ASSERT_TRUE(z->shadow && z->shadow->hasTexture());
        const eng::Texture& tex = *z->shadow->texture();
        const double shownW = z->shadow->width(), shownH = z->shadow->height();
        EXPECT_NEAR(shownW, z->displayObject->width() * 1.2, 0.5);
        EXPECT_NEAR(shownH, z->displayObject->width() * 1.2 * 0.3, 0.5);
        EXPECT_EQ(tex.width, static_cast<int>(shownW * tex.pixelScale));
        EXPECT_EQ(tex.height, static_cast<int>(shownH * tex.pixelScale));
        const eng::Color c = z->shadow->fillColor();
        EXPECT_EQ(c.r + c.g + c.b + c.a, 4.0f) << "tinted at run time";
        // The middle texel: black at about half alpha.
        const auto* px = static_cast<const uint32_t*>(tex.surface->pixels);
        const uint32_t mid = px[(tex.height / 2) * (tex.surface->pitch / 4) + tex.width / 2];
        EXPECT_EQ(mid & 0xffffff, 0u);
        EXPECT_NEAR(double(mid >> 24), 128, 6);
        z->shadow->removeSelf();
    }
}

TEST_F(KindsTest, EveryKindsSheetsLeaveMemoryWithTheLevel) {
    arena();
    std::vector<ZombieBasePtr> made = {NormalZombie::create(200, 200), BumperZombie::create(200, 400),
                                       ScaredZombie::create(400, 200), TenderizerZombie::create(400, 400)};
    std::vector<std::weak_ptr<eng::Texture>> textures;
    for (const ZombieBasePtr& z : made) {
        textures.push_back(z->sprite()->texture());
        add(z)->takeDamage();
    }
    h.step();
    ASSERT_FALSE(debris.empty());
    for (const DebrisPiece& d : debris)
        textures.push_back(std::static_pointer_cast<eng::Image>(d.displayObject)->texture());
    made.clear();
    leave();
    for (const auto& t : textures) EXPECT_TRUE(t.expired());
}

TEST_F(KindsTest, SoundsLoadOnceAndUnloadWithTheirExactFiles) {
    arena();
    NormalZombie::loadSounds();
    const SoundPtr first = sfx.zombies.normal.death;
    NormalZombie::loadSounds();
    EXPECT_EQ(sfx.zombies.normal.death, first);
    BumperZombie::loadSounds();
    ScaredZombie::loadSounds();
    TenderizerZombie::loadSounds();
    // Every entry the table gives a kind is loaded by the kind, file for file.
    const auto filled = [](const SoundEntry& e) {
        const SoundSlot slot = e.slot(sfx);
        std::vector<std::string> paths;
        if (slot.one && *slot.one) paths.push_back((*slot.one)->path());
        if (slot.list)
            for (const SoundPtr& s : *slot.list) paths.push_back(s ? s->path() : "");
        return paths;
    };
    for (const SoundEntry& e : soundTable()) {
        if (e.load != SoundLoad::WithItsKind) continue;
        EXPECT_EQ(filled(e), std::vector<std::string>(e.files.begin(), e.files.end())) << e.name;
    }
    NormalZombie::unloadSounds();
    TenderizerZombie::unloadSounds();
    EXPECT_EQ(sfx.zombies.normal.death, nullptr);
    EXPECT_EQ(sfx.zombies.tenderizer.trigger, nullptr);
    for (const SoundPtr& s : sfx.zombies.tenderizer.moan) EXPECT_EQ(s, nullptr);
    EXPECT_NE(sfx.zombies.scared.moan.at(0), nullptr);  // another kind's stay
    EXPECT_TRUE(h.logged("unloading normal zombie sounds"));
}

} // namespace
} // namespace game::testing
