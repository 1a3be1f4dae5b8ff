// The game's executable: a window with the letterboxed content, the launch
// sequence, then the frame loop until the window is closed.

#include "engine/audio/mixer.h"
#include "engine/core/runtime.h"
#include "game/core/startup.h"
#include "game/scenes/sceneRegistry.h"

int main() {
    eng::RuntimeConfig config;
    config.headless = false;
    eng::Runtime runtime(config);
    // Made after the runtime and gone before it: the mixer joins the runtime's frame.
    eng::audio::Mixer mixer;

    game::registerScenes();
    game::launch();
    runtime.run();
    return 0;
}
