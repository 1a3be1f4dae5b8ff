// The relay scene: what it passes on to each destination, that it frees the
// other scenes first, its loading image, and the intro movie before 1-1.

#include "engine/movie/movie.h"
#include "engine/scene/sceneManager.h"
#include "game/scenes/dummyScene.h"
#include "tests/game/scenes/overlaysFixture.h"

namespace game::testing {
namespace {

// Tests the relay from two sides. First relayHop alone, with no runtime, turns a request into
// destination, trimmed params and log line. Then the real scene is entered through go(), and the
// recorded openings show when it moved on and with which params. With a fade it moves on once the
// fade has ended, without one at once, and for the intro movie only when the movie ends or is
// skipped.
TEST(RelayHopTest, PassesOnOnlyWhatEachDestinationReads) {
    struct Case {
        nlohmann::json in;
        nlohmann::json out;
        std::string log;
    };
    // For example, the first request carries five keys and only world and level come out. World
    // matters to the lab only when it was entered from the level select menu, so the fifth case
    // drops it.
    const std::vector<Case> cases = {
        {{{"destination", "level"}, {"world", 2}, {"level", 10}, {"showLoading", true}, {"from", "x"}},
         {{"world", 2}, {"level", 10}},
         "dummy: Going to level2-10"},
        {{{"destination", "level"}, {"world", 1}, {"level", 0}, {"isCredits", true}},
         {{"world", 1}, {"level", 0}, {"isCredits", true}},
         "dummy: Going to level1-0"},
        {{{"destination", "levelSelectMenu"}, {"world", 5}, {"level", 3}, {"showLoading", true}},
         {{"world", 5}},  // past the last world: the grid brings it back
         "dummy: Going to levelSelectMenu5"},
        {{{"destination", "theLab"}, {"from", "levelSelectMenu"}, {"world", 3}},
         {{"from", "levelSelectMenu"}, {"world", 3}},
         "dummy: Going to theLab"},
        {{{"destination", "theLab"}, {"from", "worldSelectMenu"}, {"world", 3}},
         {{"from", "worldSelectMenu"}},
         "dummy: Going to theLab"},
        {{{"destination", "worldSelectMenu"}, {"showLoading", true}, {"world", 2}},
         nlohmann::json::object(),
         "dummy: Going to worldSelectMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.dump());
        const RelayHop hop = relayHop(c.in);
        // Each request here must have a destination: the case is const, and reading a missing key
        // of a const JSON object is not allowed.
        EXPECT_EQ(hop.destination, c.in["destination"]);
        // Whole objects are compared, so a key passed on needlessly fails as surely as a missing
        // one.
        EXPECT_EQ(hop.params, c.out);
        EXPECT_EQ(hop.logLine, c.log);
    }
}

class RelayTest : public OverlayTest {
protected:
    // The relay is registered after the base set-up, and oldScene is added as something for it to
    // free.
    void SetUp() override {
        OverlayTest::SetUp();
        registerDummyScene();
        eng::rt().scenes().registerScene("oldScene", [] { return std::make_shared<RecordingScene>("oldScene"); });
    }
    // Without an effect the change takes no time, so its results can be checked right after the
    // call; any other effect takes 200 ms and needs stepping.
    void go(const std::string& name, nlohmann::json params, eng::SceneEffect effect = eng::SceneEffect::None) {
        eng::SceneOptions o;
        o.effect = effect;
        o.time = effect == eng::SceneEffect::None ? 0 : 200;
        o.params = std::move(params);
        eng::rt().scenes().gotoScene(name, o);
    }
    // Looked up anew each time, as the relay may have been freed and built again in between; null
    // if the scene found is no DummyScene.
    std::shared_ptr<DummyScene> relay() const {
        return std::dynamic_pointer_cast<DummyScene>(eng::rt().scenes().getScene(kDummyScene));
    }
};

TEST_F(RelayTest, FreesTheOtherScenesThenFadesToTheDestination) {
    // Entered first, so that there is another built scene when the relay arrives.
    go("oldScene", {});
    go(kDummyScene, {{"destination", "levelSelectMenu"}, {"world", 2}, {"showLoading", true}}, eng::SceneEffect::Fade);
    ASSERT_NE(relay(), nullptr);
    ASSERT_NE(relay()->loadingImage(), nullptr);
    EXPECT_TRUE(relay()->loadingImage()->isVisible());
    EXPECT_TRUE(h.logged("dummy: showing loading image"));
    // The image is already up, but nothing is opened while the fade into the relay still runs.
    EXPECT_TRUE(openings("levelSelectMenu").empty());
    h.stepMillis(250);  // the fade into the relay, then its entry
    EXPECT_TRUE(h.logged("dummy: Going to levelSelectMenu2"));
    EXPECT_FALSE(eng::rt().scenes().isBuilt("oldScene"));
    ASSERT_EQ(openings("levelSelectMenu").size(), 1u);
    EXPECT_EQ(openings("levelSelectMenu")[0].params, (nlohmann::json{{"world", 2}}));
    // The way out is a fade too, so the destination becomes current only after it.
    h.stepMillis(250);
    EXPECT_EQ(eng::rt().scenes().currentSceneName(), "levelSelectMenu");

    // Entered again while still built, without the image asked for.
    go(kDummyScene, {{"destination", "worldSelectMenu"}});
    // A relay that is entered again keeps its image and only hides it, hence a check of visibility
    // and not for null.
    EXPECT_FALSE(relay()->loadingImage()->isVisible());
    ASSERT_EQ(openings("worldSelectMenu").size(), 1u);
    EXPECT_EQ(openings("worldSelectMenu")[0].params, nlohmann::json::object());
}

// Uses the fixture's own level scene, not a recorder, so the flag is followed all the way to the
// level that is loaded.
TEST_F(RelayTest, RestartingTheCreditsLevelReloadsTheCreditsLevel) {
    go(kDummyScene, {{"destination", "level"}, {"world", 1}, {"level", 0}, {"isCredits", true}});
    EXPECT_EQ(relay()->loadingImage(), nullptr);  // nothing of its own without showLoading
    h.stepMillis(300);
    ASSERT_EQ(eng::rt().scenes().currentSceneName(), "level");
    EXPECT_TRUE(isCredits);
    ASSERT_NE(worldInfo, nullptr);
    EXPECT_EQ(worldInfo->name, "levelCredits");
    EXPECT_FALSE(eng::rt().scenes().isBuilt(kDummyScene));  // the level clears the relay away
}

TEST_F(RelayTest, IntroMoviePlaysThenLevelOneOneOpensWithOnlyItsNumbers) {
    // A recorder takes the place of the level, so that the params it is opened with can be read.
    eng::rt().scenes().registerScene("level", [] { return std::make_shared<RecordingScene>("level"); });
    go("oldScene", {});
    go(kDummyScene, {{"destination", "introMovie"}, {"showLoading", true}});
    // The other scenes are freed before the movie plays, not after it.
    EXPECT_FALSE(eng::rt().scenes().isBuilt("oldScene"));
    auto movie = relay()->movie();
    ASSERT_NE(movie, nullptr);
    h.step(30);
    EXPECT_TRUE(openings("level").empty());  // waits for the movie's end
    EXPECT_FALSE(movie->ended());
    int frames = 0;
    // The limit of 3600 steps turns a movie that never ends into a failed check instead of a
    // hanging test.
    while (!movie->ended() && frames < 30 * 120) {
        h.step();
        ++frames;
    }
    ASSERT_TRUE(movie->ended());
    // The relay acts on the movie's end in a step of its own, so one more is needed before the
    // level opens.
    h.step();
    ASSERT_EQ(openings("level").size(), 1u);
    EXPECT_EQ(openings("level")[0].params, (nlohmann::json{{"world", 1}, {"level", 1}}));

    // A skip ends it just the same.
    opened().clear();
    // Leaves the recorded level, so that the relay is entered afresh for the second run.
    go("oldScene", {});
    go(kDummyScene, {{"destination", "introMovie"}});
    relay()->movie()->skip();
    h.step();
    ASSERT_EQ(openings("level").size(), 1u);
}

TEST_F(RelayTest, IntroSoundtrackIsMusicAndFollowsTheMusicSwitch) {
    eng::rt().scenes().registerScene("level", [] { return std::make_shared<RecordingScene>("level"); });
    struct Case { bool musicMuted, sfxMuted; float volume; };
    // The two switches are set opposite in both cases, so a soundtrack that followed the effects
    // switch would get the wrong volume each time.
    for (const Case c : {Case{false, true, 0.7f}, Case{true, false, 0.0f}}) {
        SCOPED_TRACE(c.musicMuted);
        c.musicMuted ? muteMusicChannel() : unmuteMusicChannel();
        c.sfxMuted ? muteSfxChannels() : unmuteSfxChannels();
        go("oldScene", {});
        go(kDummyScene, {{"destination", "introMovie"}});
        auto movie = relay()->movie();
        ASSERT_NE(movie, nullptr);
        h.step(5);
        ASSERT_EQ(movie->soundChannel(), audioChannels.music);
        // Muting does not stop the track: in the second case it plays on at volume 0.
        EXPECT_TRUE(gameMixer().isChannelPlaying(audioChannels.music));
        EXPECT_FLOAT_EQ(gameMixer().volume(audioChannels.music), c.volume);
        // Ends this movie, so that the next case starts its own.
        movie->skip();
        h.step();
    }
}

} // namespace
} // namespace game::testing
