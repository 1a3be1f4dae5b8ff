#pragma once
// One headless run of the game for the picture tool: the real runtime at 640
// by 960 pixels with a seeded random source, a silent recording mixer, a
// fresh documents folder (a new player's save, removed afterwards), the
// launch run through to the title menu, and virtual time stepped a frame at a
// time, so that the same build always makes the same pictures.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/displayObject.h"
#include "engine/input/touch.h"

namespace eng {
class Runtime;
namespace audio {
class Mixer;
}
} // namespace eng

namespace shots {

class Session {
public:
    Session(const std::string& resourceDir, uint32_t seed);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void step(int frames = 1);
    void stepMillis(double ms);
    /// Steps (at most `maxMs`) until `done` holds; false if it never did.
    template <class F> bool stepUntil(F done, double maxMs) {
        for (double t = 0; t <= maxMs; t += 1000.0 / 30) {
            if (done()) return true;
            step();
        }
        return done();
    }

    void touch(eng::TouchPhase phase, double x, double y);
    void tap(double x, double y);
    /// Taps the middle of what `obj` covers on the screen.
    void tapOn(const eng::DisplayObject& obj);

    /// Goes to a scene at once, with no transition.
    void go(const std::string& scene, nlohmann::json params = nlohmann::json::object());
    /// Opens a level afresh the way the game does, through the relay scene;
    /// false if it did not open.
    bool openLevel(int world, int level, bool credits = false);
    /// Shows a modal overlay as its openers do (a 200 ms zoom).
    void overlay(const std::string& name, nlohmann::json params = nlohmann::json::object());

    /// Plays the open level for `ms`: every second and a half the brain is
    /// pulled back and flung toward the nearest living zombie (or across the
    /// level when none is left), with real touches on the screen.
    void play(double ms);

    /// A played save: every level of the four worlds open, the first five of
    /// each won with a different number of stars, and mulch to spend.
    void givePlayedSave();

    /// Draws the frame and writes it as a PNG; false when it could not.
    bool capture(const std::string& path);

    eng::Runtime& runtime() { return *runtime_; }

private:
    void fling();

    std::string docs_;
    std::unique_ptr<eng::Runtime> runtime_;
    std::unique_ptr<eng::audio::Mixer> mixer_;
};

} // namespace shots
