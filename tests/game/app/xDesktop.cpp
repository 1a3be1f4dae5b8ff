/*
 * Runs a private Xvfb server, with openbox on request, starts the game in it and drives it from
 * outside through shell commands. Child owns a process group; Desktop owns the server, the window
 * manager and one X connection; Game owns the game's process and a thread that collects its output
 * under a mutex. Callers check Desktop::ok() first, then call findWindow(), since geometry,
 * pictures and input all rest on the window id it stores. Pictures and taps share one mapping: a
 * 320 by 480 content area scaled to fit and centred in the window.
 */
#include "tests/game/app/xDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xdesk {
namespace {

// A window that vanishes while we look at it must not end the test program.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// The pointers lead into the strings of `v`, so `v` must outlive the result. The closing null ends
// the list for execvpe.
std::vector<char*> cStrings(const std::vector<std::string>& v) {
    std::vector<char*> out;
    for (const auto& s : v) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

std::string envOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

// Searches depth first and returns 0 when nothing matches. A window with the right name that is
// not viewable yet is passed over, so callers can poll until it is mapped.
Window findNamed(Display* d, Window w, const char* name) {
    char* n = nullptr;
    XWindowAttributes a;
    if (XFetchName(d, w, &n) && n) {
        const bool match = std::strcmp(n, name) == 0;
        XFree(n);
        if (match && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return w;
    }
    Window root, parent, *kids = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = findNamed(d, kids[i], name);
    if (kids) XFree(kids);
    return found;
}

} // namespace

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, int outFd, int keepFd) {
    pid_ = fork();
    // The parent leaves here with the child's id. A failed fork leaves -1, which running() reads
    // as not running.
    if (pid_ != 0) return;
    // The child: its own process group, so that stopping it stops what it starts.
    setpgid(0, 0);
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, 0);
    dup2(outFd >= 0 ? outFd : devNull, 1);
    dup2(outFd >= 0 ? outFd : devNull, 2);
    // Drops the inherited descriptors, among them the pipe ends: a write end left open here would
    // keep the pipe's reader from seeing its end.
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) close(fd);
    auto args = cStrings(argv);
    auto vars = cStrings(env);
    execvpe(args[0], args.data(), vars.data());
    // Reached only if the exec failed. _exit skips the exit handlers and buffered output copied
    // from the test program; 127 is the shell's status for a command not found.
    _exit(127);
}

// Also reaps: once the end is seen the status is kept and pid_ becomes -1, so a number the system
// may hand out again is not signalled later.
bool Child::running() {
    if (pid_ <= 0) return false;
    int st = 0;
    if (waitpid(pid_, &st, WNOHANG) == pid_) {
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        pid_ = -1;
        return false;
    }
    return true;
}

void Child::stop() {
    if (!running()) return;
    // A negative id addresses the whole group the child made with setpgid. The wait below reaps
    // through running(); after 5 seconds KILL follows, and status_ then stays -1.
    kill(-pid_, SIGTERM);
    if (!waitUntil([&] { return !running(); }, 5.0)) {
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

// Each early return before the connection opens leaves x_ null, which is how ok() reports failure.
Desktop::Desktop(int width, int height, bool windowManager) : width_(width), height_(height) {
    XSetErrorHandler(ignoreXError);
    // Xvfb picks a free display number itself and writes it to the pipe.
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    xvfb_ = std::make_unique<Child>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten",
                                 "tcp"},
        std::vector<std::string>{"PATH=" + envOr("PATH", "/usr/bin:/bin")}, -1, fds[1]);
    // With this copy closed, an Xvfb that dies early ends the read with 0 instead of leaving poll
    // to run out its time.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The number may come in pieces, so only the newline proves it complete: "12\n" becomes the
    // name ":12".
    while (number.find('\n') == std::string::npos && poll(&p, 1, int(kPatience * 1000)) > 0) {
        char buf[16];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, size_t(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) return;
    name_ = ":" + number.substr(0, number.find('\n'));
    waitUntil([&] { return (x_ = XOpenDisplay(name_.c_str())) != nullptr; });
    if (!x_ || !windowManager) return;

    wm_ = std::make_unique<Child>(std::vector<std::string>{"openbox"},
                                  std::vector<std::string>{"PATH=" + envOr("PATH", "/usr/bin:/bin"),
                                                           "DISPLAY=" + name_, "HOME=/nonexistent"},
                                  -1);
    // A window manager following the EWMH standard sets this root property when it takes charge;
    // one item in it means that windows are now managed.
    const Atom check = XInternAtom(x_, "_NET_SUPPORTING_WM_CHECK", False);
    const bool managed = waitUntil([&] {
        Atom type;
        int format;
        unsigned long count = 0, after;
        unsigned char* data = nullptr;
        XGetWindowProperty(x_, DefaultRootWindow(x_), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data);
        if (data) XFree(data);
        return count == 1;
    });
    // Dropping the connection makes ok() false, so no test goes on without the manager it asked
    // for.
    if (!managed) {
        XCloseDisplay(x_);
        x_ = nullptr;
    }
}

Desktop::~Desktop() {
    // The connection goes before the server, because Xlib by default ends the whole program when
    // it finds its connection broken.
    if (x_) XCloseDisplay(x_);
    wm_.reset();
    xvfb_.reset();
}

bool Desktop::run(const std::string& shellCommand) const {
    // The display, the time limit and the redirection cover a single simple command, so callers
    // make one call per command. A command that hangs is ended after 20 seconds and counts as
    // failed.
    const std::string cmd = "DISPLAY=" + name_ + " timeout 20 " + shellCommand + " > /dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

Game::Game(Desktop& desk, const std::vector<std::string>& env) : desk_(desk) {
    char tmpl[] = "/tmp/cranidoo-desktop-XXXXXX";
    if (mkdtemp(tmpl)) home_ = tmpl;
    std::filesystem::create_directories(home_ / "data");
    std::filesystem::create_directories(home_ / "run");
    std::vector<std::string> vars = {"PATH=" + envOr("PATH", "/usr/bin:/bin"), "DISPLAY=" + desk.name(),
                                     "HOME=" + home_.string(), "XDG_DATA_HOME=" + (home_ / "data").string(),
                                     "XDG_RUNTIME_DIR=" + (home_ / "run").string()};
    for (const std::string& v : env) {  // given variables take the place of the defaults
        // The '=' stays in the prefix, so "HOME=/x" replaces HOME but not a longer name beginning
        // the same way. Each entry must hold an '=': without one the prefix is empty and matches
        // every default.
        const std::string name = v.substr(0, v.find('=') + 1);
        std::erase_if(vars, [&](const std::string& old) { return old.starts_with(name); });
        vars.push_back(v);
    }
    int fds[2];
    if (pipe(fds) != 0) return;
    proc_ = std::make_unique<Child>(std::vector<std::string>{CRANIDOO_EXECUTABLE}, vars, fds[1]);
    close(fds[1]);
    readFd_ = fds[0];
    // Draining the pipe all the time keeps the game from blocking on a full one. The lock is taken
    // after read returns, so output() does not wait for the game to print.
    reader_ = std::thread([this] {
        char buf[4096];
        ssize_t n;
        while ((n = read(readFd_, buf, sizeof buf)) > 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            out_.append(buf, size_t(n));
        }
    });
}

Game::~Game() {
    // The order matters: ending the game closes the pipe's write end, which lets the thread's read
    // return 0. Joining first would wait on a running game, and the descriptor must stay open
    // until the thread is done.
    proc_.reset();
    if (reader_.joinable()) reader_.join();
    if (readFd_ >= 0) close(readFd_);
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
}

std::string Game::output() {
    std::lock_guard<std::mutex> lock(mutex_);
    return out_;
}

bool Game::waitForLine(const std::string& text, double seconds, size_t from) {
    return waitUntil([&] { return printed(text, from); }, seconds);
}

bool Game::findWindow() {
    return waitUntil([&] { return (win_ = findNamed(desk_.x(), DefaultRootWindow(desk_.x()), "Cranidoo")) != 0; });
}

Geometry Game::geometry() {
    Geometry g;
    Display* d = desk_.x();
    XWindowAttributes a;
    // For a window that is gone the result stays all zero, which look() takes as no picture.
    if (!XGetWindowAttributes(d, win_, &a)) return g;
    g.w = a.width;
    g.h = a.height;
    Window child;
    XTranslateCoordinates(d, win_, DefaultRootWindow(d), 0, 0, &g.x, &g.y, &child);
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    XGetWindowProperty(d, win_, XInternAtom(d, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL, &type,
                       &format, &count, &after, &data);
    if (data && count == 4) {
        // Xlib hands over 32-bit property items as longs, even where a long has 64 bits. The order
        // is left, right, top, bottom.
        const auto* e = reinterpret_cast<const long*>(data);
        g.left = int(e[0]);
        g.right = int(e[1]);
        g.top = int(e[2]);
        g.bottom = int(e[3]);
    }
    if (data) XFree(data);
    return g;
}

bool Game::waitForSize(int w, int h) {
    return waitUntil([&] {
        const Geometry g = geometry();
        return g.w == w && g.h == h;
    });
}

Picture Game::look() {
    Picture pic;
    const Geometry g = geometry();
    if (g.w <= 0 || g.h <= 0) return pic;
    // Only what lies on the screen can be read back.
    const int x0 = std::max(0, g.x), y0 = std::max(0, g.y);
    const int x1 = std::min(desk_.width(), g.x + g.w), y1 = std::min(desk_.height(), g.y + g.h);
    if (x1 <= x0 || y1 <= y0) return pic;
    XImage* img = XGetImage(desk_.x(), DefaultRootWindow(desk_.x()), x0, y0, unsigned(x1 - x0), unsigned(y1 - y0),
                            AllPlanes, ZPixmap);
    if (!img) return pic;
    // The same letterbox as in toRoot(). A 640 by 480 window gives scale min(2, 1) = 1 and left
    // (640 - 320) / 2 = 160, so the content fills columns 160 to 479 with a bar on each side.
    const double scale = std::min(g.w / 320.0, g.h / 480.0);
    const double left = (g.w - 320 * scale) / 2, top = (g.h - 480 * scale) / 2;
    const long cl = std::lround(left), ct = std::lround(top);
    const long cr = std::lround(left + 320 * scale), cb = std::lround(top + 480 * scale);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned long px = XGetPixel(img, x - x0, y - y0);
            // A channel must exceed 8 of 255 to count, so nearly black pixels pass as black.
            const bool lit = ((px >> 16) & 0xff) > 8 || ((px >> 8) & 0xff) > 8 || (px & 0xff) > 8;
            const long wx = x - g.x, wy = y - g.y;
            // A rim of one pixel around the content counts for neither side, as rounding may put
            // it in either. With content columns 160 to 479, columns 159 and 480 are left out.
            if (wx >= cl && wx < cr && wy >= ct && wy < cb) {
                ++pic.content;
                pic.contentLit += lit;
            } else if (wx < cl - 1 || wx > cr || wy < ct - 1 || wy > cb) {
                pic.barsLit += lit;
            }
        }
    }
    XDestroyImage(img);
    return pic;
}

bool Game::waitForPicture(Picture& last) {
    int inARow = 0;
    return waitUntil([&] {
        last = look();
        // One failing look starts the count again, so a single good frame during a redraw is not
        // enough.
        inARow = last.holds() ? inARow + 1 : 0;
        return inARow >= 2;
    });
}

void Game::toRoot(double cx, double cy, int& x, int& y) {
    // Asked anew for each point, so taps follow a window that was moved or resized. In a 640 by
    // 480 window at the origin, content point (160, 288) lands on root pixel (320, 288).
    const Geometry g = geometry();
    const double scale = std::min(g.w / 320.0, g.h / 480.0);
    x = g.x + int(std::lround((g.w - 320 * scale) / 2 + cx * scale));
    y = g.y + int(std::lround((g.h - 480 * scale) / 2 + cy * scale));
}

unsigned long Game::colourAt(double cx, double cy) {
    int x, y;
    toRoot(cx, cy, x, y);
    // A point off the screen gives 0, the same as black, so callers should look for a colour that
    // is not black.
    if (x < 0 || y < 0 || x >= desk_.width() || y >= desk_.height()) return 0;
    XImage* img = XGetImage(desk_.x(), DefaultRootWindow(desk_.x()), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return 0;
    const unsigned long px = XGetPixel(img, 0, 0) & 0xffffff;
    XDestroyImage(img);
    return px;
}

bool Game::tap(double cx, double cy) {
    int x, y;
    toRoot(cx, cy, x, y);
    return desk_.run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                     " click 1");
}

bool Game::tapUntil(double cx, double cy, const std::string& line) {
    // Taken once before the first tap: older lines do not count, but a late answer to an earlier
    // tap does.
    const size_t from = output().size();
    return waitUntil([&] { return tap(cx, cy) && waitForLine(line, kAnswer, from); });
}

bool Game::keyUntil(const std::string& name, const std::string& line) {
    const size_t from = output().size();
    return waitUntil([&] { return key(name) && waitForLine(line, kAnswer, from); });
}

bool Game::key(const std::string& name) {
    const std::string id = std::to_string(win_);
    // Activating a window is a request to a window manager; without one the focus is set directly.
    const std::string focus = desk_.hasWindowManager() ? "windowactivate --sync " : "windowfocus --sync ";
    return desk_.run("xdotool " + focus + id) && desk_.run("xdotool key " + name);
}

bool Game::resize(int w, int h) {
    // The command's success does not prove the new size, so the window's own inside size is
    // awaited.
    return desk_.run("xdotool windowsize " + std::to_string(win_) + " " + std::to_string(w) + " " +
                     std::to_string(h)) &&
           waitForSize(w, h);
}

bool Game::waitForFirstPanel() {
    return waitUntil([&] {
        const unsigned long c = colourAt(buttons::kPanelSkyX, buttons::kPanelSkyY);
        const int r = int(c >> 16) & 0xff, g = int(c >> 8) & 0xff, b = int(c) & 0xff;
        // Bounds for light blue: white fails on red, and the 0 of an unreadable point fails on
        // blue.
        return b > 180 && r < 140 && g > 120;
    });
}

} // namespace xdesk
