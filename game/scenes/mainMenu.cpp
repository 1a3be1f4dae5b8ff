#include "game/scenes/mainMenu.h"

#include "engine/core/runtime.h"
#include "engine/display/factories.h"
#include "engine/scene/sceneManager.h"
#include "game/core/audio.h"
#include "game/core/globals.h"

namespace game {

namespace {
constexpr double kMenuMusicFadeInMs = 10000;
}

void MainMenu::create(eng::SceneEvent&) {
    eng::TextOptions title;
    title.text = "Cranidoo";
    title.x = halfW;
    title.y = halfH - 40;
    title.font = "DejaVuSans-Bold";
    title.size = 40;
    title.align = eng::TextAlign::Center;
    eng::display::newText(view(), title);

    // The menu's own stream goes into currentMusicHandle without becoming
    // currentMusic, so the first playMusic after it always switches tracks
    // and releases this stream.
    auto& mixer = gameMixer();
    mixer.dispose(currentMusicHandle);
    currentMusicHandle = mixer.loadStream(musicTracks::menu);
    eng::audio::PlayOptions o;
    o.channel = audioChannels.music;
    o.loops = -1;
    o.fadeInMs = kMenuMusicFadeInMs;
    mixer.stop(audioChannels.music);
    musicChannel_ = mixer.play(currentMusicHandle, o);
}

void MainMenu::hide(eng::SceneEvent& event) {
    if (event.phase != eng::ScenePhase::Will || musicChannel_ == 0) return;
    gameMixer().stop(audioChannels.music);
    musicChannel_ = 0;
    if (!savedData.musicMuted) resetVolume(audioChannels.music);
}

void MainMenu::destroy(eng::SceneEvent&) { musicChannel_ = 0; }

void registerMainMenu() {
    eng::rt().scenes().registerScene(kMainMenuScene, [] { return std::make_shared<MainMenu>(); });
}

} // namespace game
