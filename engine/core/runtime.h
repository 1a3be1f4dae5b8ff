#pragma once
// The runtime: owner of every engine service and the fixed-step frame loop.
//
// Frame order of one step (fixed; other modules join through step hooks):
//   1 input events (touches, taps, focus loss)
//   2 timers
//   3 tweens, then sprite animations
//   4 per-frame listeners, in registration order
//   5 step hooks of phase Physics (physics step and its collision events)
//   6 step hooks of phase AfterPhysics (audio completions, movie)
//   7 drawing, when a renderer exists
// The clock advances one frame (1000/30 ms) at the start of each step.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/console.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"

struct SDL_Window;

namespace eng {

class Group;
class Renderer;
class TextureCache;
class InputRouter;
class Timers;
class Tweens;
class SceneManager;
class Sprite;

/// How a runtime is made. Tests keep the defaults (headless).
struct RuntimeConfig {
    bool headless = true;        ///< no window; a software renderer is made on demand
    uint32_t seed = 1;           ///< random source seed
    std::string resourceDir;     ///< empty: found beside the executable
    std::string documentsDir;    ///< empty: $XDG_DATA_HOME/cranidoo
    int windowW = 640;           ///< window (or headless target) size in pixels
    int windowH = 960;
    std::string title = "Cranidoo";
};

/// Where a step hook runs within a frame.
enum class StepPhase { Physics, AfterPhysics };

/// One per program (one per test). Construction makes it current for `rt()`;
/// destruction restores the previous one. Not copyable.
class Runtime {
public:
    explicit Runtime(RuntimeConfig config = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Advances exactly one frame of 1/30 s (see the frame order above).
    void step();
    /// Real-time loop with a window at 30 frames a second until `quit()`.
    void run();
    void quit() { quitting_ = true; }
    bool quitting() const { return quitting_; }

    /// Per-frame listener, called in registration order; returns an id.
    int addFrameListener(std::function<void()> fn);
    /// Safe to call from inside a listener (the removed one is not called again).
    void removeFrameListener(int id);
    /// How engine modules (physics, audio, movie) join the frame.
    int addStepHook(StepPhase phase, std::function<void()> fn);
    void removeStepHook(int id);

    /// Low-memory warning handlers; the window has no such event, so the
    /// warning is raised only by `raiseMemoryWarning()` (tests, debug key).
    int onMemoryWarning(std::function<void()> fn);
    void removeMemoryWarning(int id);
    void raiseMemoryWarning();

    /// How many frame listeners, step hooks and memory-warning handlers are
    /// installed now (leak checks: none should pile up over a long run).
    size_t frameListenerCount() const { return liveHooks(frameListeners_); }
    size_t stepHookCount() const { return liveHooks(physicsHooks_) + liveHooks(afterPhysicsHooks_); }
    size_t memoryHandlerCount() const { return liveHooks(memoryHandlers_); }

    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    Console& console() { return console_; }
    Files& files() { return *files_; }
    Screen& screen() { return screen_; }
    /// Root of the display list; scene views live inside it.
    const std::shared_ptr<Group>& stage() const { return stage_; }
    InputRouter& input() { return *input_; }
    Timers& timers() { return *timers_; }
    Tweens& tweens() { return *tweens_; }
    SceneManager& scenes() { return *scenes_; }
    TextureCache& textures() { return *textures_; }
    /// The renderer; headless, a software one over a surface is made here on
    /// first use (so runs that never draw never pay for it).
    Renderer& renderer();
    bool hasRenderer() const { return renderer_ != nullptr; }
    /// Draws the stage now (step() does this itself when a renderer exists).
    void draw();
    /// Draws and writes the frame to a PNG file; false (logged) on failure.
    bool saveFramePng(const std::string& path);

    uint64_t frameCount() const { return frameCount_; }
    bool headless() const { return config_.headless; }
    /// A windowed runtime whose video system, window or renderer could not
    /// start has none of them; this says why (empty when all started).
    const std::string& windowError() const { return windowError_; }
    bool hasWindow() const { return window_ != nullptr && renderer_ != nullptr; }
    /// Between the window and desktop-wide full screen, letterboxed either way
    /// (F11 and Alt+Enter do this).
    void toggleFullscreen();
    bool isFullscreen() const;
    const RuntimeConfig& config() const { return config_; }

    /// Window pixel size changed (also used by tests to re-letterbox).
    void setPixelSize(int w, int h);

    /// Sprites register here while playing so they advance each frame.
    void registerPlayingSprite(const std::shared_ptr<Sprite>& sprite);

private:
    struct Hook { int id; std::function<void()> fn; bool alive; };
    void pollEvents();
    /// The renderer and the letterbox follow the window's new size.
    void refreshWindowSize();
    /// Full screen done by the runtime itself, where no window manager runs.
    void toggleOwnFullscreen();
    void advanceSprites();
    static void runHooks(std::vector<Hook>& hooks);
    static size_t liveHooks(const std::vector<Hook>& hooks);

    RuntimeConfig config_;
    Runtime* previous_ = nullptr;
    bool quitting_ = false;
    std::string windowError_;
    uint64_t frameCount_ = 0;
    int nextId_ = 1;

    Clock clock_;
    Random random_;
    Console console_;
    Screen screen_;
    std::unique_ptr<Files> files_;
    std::unique_ptr<TextureCache> textures_;
    std::shared_ptr<Group> stage_;
    std::unique_ptr<InputRouter> input_;
    std::unique_ptr<Timers> timers_;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Renderer> renderer_;
    SDL_Window* window_ = nullptr;
    bool ownFullscreen_ = false;
    struct { int x = 0, y = 0, w = 0, h = 0; } windowed_;  ///< restored when own full screen ends

    std::vector<Hook> frameListeners_;
    std::vector<Hook> physicsHooks_;
    std::vector<Hook> afterPhysicsHooks_;
    std::vector<Hook> memoryHandlers_;
    std::vector<std::weak_ptr<Sprite>> playingSprites_;
};

/// The current runtime. Calling it with none alive is a programming error
/// (it aborts with a message rather than touching freed memory).
Runtime& rt();
/// True while some runtime is alive.
bool hasRuntime();

} // namespace eng
