#pragma once
// A real X desktop for the executable's tests: Xvfb on a display number it
// picks itself, optionally a window manager (openbox), and the real game in
// it with its output captured; input goes through the X server (xdotool) and
// pictures are read back from it. Everything started here is stopped by the
// destructors, also when a test fails half-way.
//
// Nothing here sleeps as a verdict: every wait is for a condition, with a
// hang guard far above what a busy machine needs.

#include <X11/Xlib.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace xdesk {

/// Hang guard of every wait (seconds): room for a sanitizer build drawing a
/// 4K window in software on a busy machine.
constexpr double kPatience = 60.0;
/// How long a tap or key press is given to answer before it is tried again:
/// long enough for a sanitizer build, so that a slow answer is not pressed
/// twice (a second Escape would close the pause it opened).
constexpr double kAnswer = 5.0;

/// Polls `done` every 50 ms until it holds or `seconds` pass.
template <class F>
bool waitUntil(F done, double seconds = kPatience) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

/// A started program; the destructor ends it (TERM, then KILL) and reaps it.
class Child {
public:
    Child() = default;
    /// `env` replaces the environment; output goes to `outFd` (-1: nowhere).
    /// `keepFd` stays open in the child (Xvfb's -displayfd).
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, int outFd, int keepFd = -1);
    ~Child() { stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    /// True while it runs.
    bool running();
    /// Its exit status once it has ended by itself (-1 while running or killed).
    int exitStatus() const { return status_; }
    void stop();

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

/// Content points of the buttons the tests press, as the headless pictures show them.
namespace buttons {
constexpr double kPlayX = 160, kPlayY = 288;          // title: Play
constexpr double kWorldOneX = 160, kWorldOneY = 215;  // carousel: the World 1 panel
constexpr double kPanelSkyX = 100, kPanelSkyY = 130;  // and a point of its light blue sky
constexpr double kLevelOneX = 63, kLevelOneY = 100;   // level grid: level 1
constexpr double kContinueX = 160, kContinueY = 120;  // pause overlay: Continue
} // namespace buttons

/// A window's place on the root, its inside and the decorations around it.
struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
    int left = 0, right = 0, top = 0, bottom = 0;  ///< frame extents (0 without a window manager)
};

/// What a screenshot of the window shows against the letterbox of its size.
struct Picture {
    long barsLit = 0;     ///< pixels not black in the bars (beyond a pixel of rounding)
    long contentLit = 0;  ///< pixels not black in the content area
    long content = 0;     ///< pixels of the content area
    bool holds() const { return barsLit == 0 && contentLit * 4 > content; }
};

class Desktop {
public:
    Desktop(int width, int height, bool windowManager);
    ~Desktop();
    bool ok() const { return x_ != nullptr; }
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool hasWindowManager() const { return wm_ != nullptr; }
    Display* x() const { return x_; }
    /// Runs an X client (xdotool ...) on this display; true on status 0.
    bool run(const std::string& shellCommand) const;

private:
    int width_, height_;
    std::string name_;
    std::unique_ptr<Child> xvfb_, wm_;
    Display* x_ = nullptr;
};

class Game {
public:
    /// Starts the real executable on `desk` with a save folder of its own;
    /// `env` adds variables or replaces those set here ("NAME=value").
    Game(Desktop& desk, const std::vector<std::string>& env = {});
    ~Game();
    const std::filesystem::path& home() const { return home_; }
    /// Everything it printed so far (standard output and error).
    std::string output();
    /// True when `text` was printed at or after offset `from` of the output.
    bool printed(const std::string& text, size_t from = 0) { return output().find(text, from) != std::string::npos; }
    bool waitForLine(const std::string& text, double seconds = kPatience, size_t from = 0);
    Child& process() { return *proc_; }

    /// Finds its window once mapped; false after the hang guard.
    bool findWindow();
    Window window() const { return win_; }
    Geometry geometry();
    bool waitForSize(int w, int h);

    /// A screenshot of the window judged against its letterbox.
    Picture look();
    /// Waits for a picture that holds on two looks in a row; `last` says
    /// what the last look saw when it never did.
    bool waitForPicture(Picture& last);
    /// The colour (0xRRGGBB) shown at content point (cx, cy).
    unsigned long colourAt(double cx, double cy);
    /// Presses and releases the mouse on content point (cx, cy).
    bool tap(double cx, double cy);
    /// Taps (cx, cy) until `line` is printed anew (a tap in a scene change
    /// is swallowed by design); false if it never is.
    bool tapUntil(double cx, double cy, const std::string& line);
    /// A key (xdotool's names) to the window, focused first.
    bool key(const std::string& name);
    /// Presses `name` until `line` is printed anew.
    bool keyUntil(const std::string& name, const std::string& line);
    bool resize(int w, int h);
    /// Waits for the carousel to have slid its first panel in: a tap while it
    /// slides may leave it scrolled away.
    bool waitForFirstPanel();

private:
    /// Root pixel of content point (cx, cy) in the window's letterbox now.
    void toRoot(double cx, double cy, int& x, int& y);

    Desktop& desk_;
    std::filesystem::path home_;
    std::unique_ptr<Child> proc_;
    int readFd_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::string out_;
    Window win_ = 0;
};

} // namespace xdesk
