#pragma once
// A real level (empty arena, real Box2D, virtual clock, recording audio) with
// every world-object kind registered, and helpers to place actors and to send
// the brain into them at an exact speed.

#include <box2d/box2d.h>

#include <numeric>

#include "engine/audio/recordingBackend.h"
#include "game/core/audio.h"
#include "game/core/soundTable.h"
#include "game/level/pausing.h"
#include "game/worldObjects/worldObjectKinds.h"
#include "tests/game/level/levelFixture.h"

namespace game::testing {

class WorldTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        actorKinds().clear();
        registerWorldObjectKinds();
        levelLayoutFolder() = std::string(CRANIDOO_SOURCE_DIR) + "/tests/game/worldObjects/fixtures";
        setupAudioChannels();
        for (const char* branch : {"breaking", "hazards"}) loadSounds(branch);
    }

    void TearDown() override {
        leave();
        shutdownAudio();
        LevelTest::TearDown();
    }

    /// The empty arena, 3000 by 3000 world units, brain at (100, 100).
    LevelState& arena() { return open(2, 1); }

    /// Makes an actor the way the loader does and keeps it in worldActors.
    template <class T = WorldActor>
    std::shared_ptr<T> spawn(ActorRecord r) {
        WorldActorPtr a = actorKinds().at(r.type).create(r);
        if (a) worldActors.push_back(a);
        return std::dynamic_pointer_cast<T>(a);
    }
    static ActorRecord at(const std::string& type, double x, double y) {
        ActorRecord r;
        r.type = type;
        r.x = x;
        r.y = y;
        return r;
    }

    /// Puts the brain `gap` points left of (x, y), moving right at `speed`;
    /// the frame loop samples that speed at the next step.
    void sendBrain(double x, double y, double gap, double speed) {
        brain->displayObject->setPosition(x - gap, y);
        brain->body()->setLinearVelocity(speed, 0);
        brain->body()->setAngularVelocity(0);
    }

    static double mulchOf(size_t from) {
        double sum = 0;
        for (size_t i = from; i < debris.size(); ++i) sum += debris[i].mulchValue;
        return sum;
    }

    static b2Fixture* fixtureOf(const eng::DisplayObject& o) {
        eng::physics::Body* b = eng::physics::bodyOf(o);
        return b ? b->b2()->GetFixtureList() : nullptr;
    }

    eng::audio::RecordingBackend& rec() {
        return static_cast<eng::audio::RecordingBackend&>(eng::audio::mixer().backend());
    }
    /// Starts on a channel whose source path holds `fragment`.
    int starts(int channel, const std::string& fragment) {
        int n = 0;
        for (const auto& e : rec().eventsOf(eng::audio::RecordingBackend::Kind::Start))
            if (e.channel == channel && e.path.find(fragment) != std::string::npos) ++n;
        return n;
    }
    /// Starts anywhere (any channel) of a path holding `fragment`.
    int startsAnywhere(const std::string& fragment, int* channel = nullptr) {
        int n = 0;
        for (const auto& e : rec().eventsOf(eng::audio::RecordingBackend::Kind::Start))
            if (e.path.find(fragment) != std::string::npos) {
                ++n;
                if (channel) *channel = e.channel;
            }
        return n;
    }
};

}  // namespace game::testing
