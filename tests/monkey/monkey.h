#pragma once
// The monkey: a random player that starts the real game as the executable
// does (runtime, mixer, every registered scene, the launch) on the headless
// harness, and from a seed injects taps, drags, long presses, brain flings,
// crank turns and the Escape key, biased towards what can be touched on the
// screen it sees.
//
// After every frame it checks what a player relies on:
//   - no exception escapes a frame (sanitizer reports end the process);
//   - the save file, whenever it is written, decodes without a rejected
//     field and holds the progress the game has in memory;
//   - mulch never goes below 0, rises only under the meat grinder and falls
//     only in the Lab;
//   - zombiesAlive and hordeRemaining agree with the zombies that exist;
//   - the game is never stuck: when the scene and the overlay have not
//     changed for a while, it tries every reachable control in turn (and the
//     crank and the brain), and some of them must change one of the two.
// A failure names the seed, the scene, the overlay and the recent actions,
// and leaves a PNG of the screen in Options::failDir.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class DisplayObject;
}

namespace monkey {

enum class StartSave {
    Fresh,  ///< no save file: a new player
    Rich,   ///< much mulch, every level unlocked, bonuses and hats owned
};

/// Handles that must not pile up over a long run.
struct HandleCounts {
    long displayObjects = 0;
    long bodies = 0;
    long physicsWorlds = 0;
    long sounds = 0;  ///< sounds and streams
    long textures = 0;
    long cachedTextures = 0;  ///< of textures: the cache's, which keeps every image it loaded
    long timers = 0;
    long tweens = 0;
    long frameListeners = 0;
    long stepHooks = 0;
    long memoryHandlers = 0;
    long globalTouchListeners = 0;
};
HandleCounts countHandles();

/// One reading of a soak run.
struct Sample {
    double virtualMinutes = 0;
    std::string scene, overlay;
    uint64_t residentBytes = 0;
    uint64_t textureBytes = 0;
    /// Of residentBytes, pages of mapped files: the libraries' code, paged in
    /// as each part is first used, so bounded by their size.
    uint64_t fileBytes = 0;
    /// What the program holds on the C library's heap (allocated, not freed),
    /// unlike residentBytes, which also counts what the allocator keeps.
    uint64_t heapBytes = 0;
    HandleCounts handles;
};

struct Options {
    uint32_t seed = 1;
    StartSave save = StartSave::Fresh;
    double virtualMinutes = 3;
    /// With no change of scene or overlay for this long, every reachable
    /// control is tried in turn...
    double quietMs = 45000;
    /// ...and if none changes either within this long, the game is stuck.
    double probeMs = 45000;
    /// When named, a run that has played its minutes plays on until a change
    /// into this scene is under way, and the game closes right then.
    std::string closeDuringChangeTo;
    /// Where the PNG of a failure goes (made when needed).
    std::string failDir = "monkey-failures";
    /// Called every virtual minute (the soak run's readings).
    std::function<void(const Sample&)> onMinute;
    /// Called once a screen (scene and overlay) has stood still for a second
    /// after each arrival: the soak run compares visits of the same screen.
    std::function<void(const Sample&)> onSettled;
};

struct Stats {
    long frames = 0;
    long taps = 0, drags = 0, longPresses = 0, flings = 0, crankTurns = 0;
    long saves = 0;
    long levelsStarted = 0, wins = 0, losses = 0, grindsDone = 0, labSpends = 0;
    std::map<std::string, long> entered;  ///< scene or overlay name -> times shown
    std::map<std::string, double> firstShownMs;  ///< name -> virtual time it was first shown
    double realSeconds = 0;
};

struct Result {
    bool passed = true;
    std::string failure;  ///< what went wrong, with seed, scene, overlay and recent actions
    std::string png;      ///< the screen at the failure, when written
    Stats stats;
};

/// The credits level's figures still standing (a file of its own: the enemy
/// and credits headers cannot be included together).
std::vector<std::shared_ptr<eng::DisplayObject>> standingCreditsFigures();

/// One seeded run on a runtime of its own.
Result run(const Options& options);

/// "fresh" or "rich".
const char* saveName(StartSave save);

} // namespace monkey
