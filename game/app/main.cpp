// The game's executable: a window with the letterboxed content, the launch
// sequence, then the frame loop until the window is closed.

#include "engine/core/runtime.h"
#include "game/core/startup.h"
#include "game/scenes/mainMenu.h"

int main() {
    eng::RuntimeConfig config;
    config.headless = false;
    eng::Runtime runtime(config);

    game::registerMainMenu();
    game::launch();
    runtime.run();
    return 0;
}
