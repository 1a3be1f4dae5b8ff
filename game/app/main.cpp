// The game's executable: a window with the letterboxed content, the launch
// sequence, then the frame loop until the window is closed.

#include <cstdio>
#include <cstring>

#include "engine/audio/mixer.h"
#include "engine/core/runtime.h"
#include "game/core/startup.h"
#include "game/scenes/sceneRegistry.h"

namespace {
constexpr const char* kUsage = "usage: cranidoo [--help] [--version]";

void printHelp() {
    std::printf("%s\n\n"
                "Fling a brain through walled levels full of zombies.\n"
                "The mouse is the finger: press on the brain, drag away from it and let go.\n\n"
                "Keys:\n"
                "  Escape           pause and continue in a level; Back in the menus; skip the movie\n"
                "  F11, Alt+Enter   toggle full screen\n\n"
                "Options:\n"
                "  --help           show this help and exit\n"
                "  --version        show the version and exit\n",
                kUsage);
}
} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printHelp();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("cranidoo %s\n", CRANIDOO_VERSION);
            return 0;
        }
        std::fprintf(stderr, "cranidoo: unknown option '%s'\n%s\n", argv[i], kUsage);
        return 2;
    }

    eng::RuntimeConfig config;
    config.headless = false;
    eng::Runtime runtime(config);
    if (!runtime.hasWindow()) {
        // Without a window nothing could be seen or stopped: say so and leave.
        std::fprintf(stderr,
                     "cranidoo: %s. The game needs a graphical desktop: run it from one, or set DISPLAY "
                     "(or WAYLAND_DISPLAY) to a running display; ./test runs the tests without one.\n",
                     runtime.windowError().c_str());
        return 1;
    }
    // Made after the runtime and gone before it: the mixer joins the runtime's frame.
    eng::audio::Mixer mixer;

    game::registerGame();
    game::launch();
    runtime.run();
    return 0;
}
