/*
 * Keeps sound on one mixer, with the volumes set here being a channel's default times the master
 * volume, or zero when muted. Effects are loaded into registry slots and started by playSound,
 * while music goes from playMusic to playCurrentMusicTrack, which hands itself to the mixer as
 * completion callback and so loops the track. The current track's path and handle are shared state
 * that playMusic replaces together. Channel set-up empties the effect registry, so it has to run
 * before any effect is loaded.
 */
#include "game/core/audio.h"

#include <memory>

#include "engine/core/runtime.h"
#include "game/core/saveData.h"
#include "game/core/soundTable.h"

namespace game {

namespace {

// Filled only when gameMixer() finds no current mixer, so resetting it at shutdown never destroys
// a mixer made elsewhere.
std::unique_ptr<eng::audio::Mixer> ownMixer;

constexpr int kLastChannel = eng::audio::Mixer::kChannels;

} // namespace

eng::audio::Mixer& gameMixer() {
    if (auto* m = eng::audio::currentMixer()) return *m;
    ownMixer = std::make_unique<eng::audio::Mixer>();
    return *ownMixer;
}

// The result excludes the master volume, which callers multiply in: music at a master of 0.5 plays
// at 0.7 x 0.5 = 0.35.
float channelDefaultVolume(int channel) {
    const auto& c = audioChannels;
    if (channel == c.music) return 0.7f;
    if (channel == c.saw) return 0.05f;
    if (channel == c.toxic) return 0.2f;
    if (channel == c.background) return 0.6f;
    if (channel == c.zombies) return 0.6f;
    if (channel == c.brain) return 0.5f;
    if (channel == c.foreground) return 0.6f;
    if (channel == c.snow) return 1.0f;
    if (channel == c.ui) return 0.2f;
    if (channel == c.electro) return 0.2f;
    return kUnnamedChannelVolume;
}

void setupAudioChannels() {
    auto& m = gameMixer();
    // Channel 0 addresses every channel, so this comes first; after the loop it would flatten the
    // named defaults.
    m.setVolume(0, kUnnamedChannelVolume * audioMasterVolume);
    // Relies on the named channels being numbered without gaps from music to electro.
    for (int ch = audioChannels.music; ch <= audioChannels.electro; ++ch)
        m.setVolume(ch, channelDefaultVolume(ch) * audioMasterVolume);
    m.reserveChannels(kReservedChannels);
    sfx = SfxRegistry{};
}

SoundPtr loadSound(SoundPtr& slot, const std::string& path) {
    // A failed load leaves the slot null, so the next call tries again.
    if (!slot) slot = gameMixer().loadSound(path);
    return slot;
}

SoundPtr loadSound(SoundList& list, size_t number, const std::string& path) {
    // Numbers are unsigned and start at 1; 0 would wrap round in number - 1.
    if (number < 1) return nullptr;
    // Growing a list of 2 for number 5 leaves elements 3 and 4 null, and randomSound may draw such
    // a gap.
    if (list.size() < number) list.resize(number);
    return loadSound(list[number - 1], path);
}

void unloadSound(SoundPtr& slot) {
    if (!slot) return;
    gameMixer().dispose(slot);
    slot.reset();
}

void unloadSound(SoundList& list, size_t number) {
    if (number >= 1 && number <= list.size()) unloadSound(list[number - 1]);
}

SoundPtr randomSound(const SoundList& list) {
    if (list.empty()) return nullptr;
    return list[static_cast<size_t>(eng::rt().random().range(1, static_cast<int>(list.size())) - 1)];
}

int playSound(const SoundPtr& sound, bool randomPitch, eng::audio::PlayOptions options) {
    auto& m = gameMixer();
    // Stopping first lets the old play's callback reset the pitch before the new one is set below.
    if (options.channel > 0) m.stop(options.channel);
    if (!randomPitch) return m.play(sound, std::move(options));

    // The pitch must come back to 1 however the play ends, and the caller's
    // own callback still runs after it.
    options.onComplete = [callerFn = std::move(options.onComplete)](const eng::audio::CompletionEvent& e) {
        resetPitch(e);
        if (callerFn) callerFn(e);
    };
    const int channel = m.play(sound, std::move(options));
    if (channel > 0) {
        // The channel may be known only once play returns. A k of -20 gives pitch 0.8, 20 gives
        // 1.2.
        const int k = eng::rt().random().range(-20, 20);
        m.setPitch(channel, 1.0f + static_cast<float>(k) / 100.0f);
    }
    return channel;
}

void resetPitch(const eng::audio::CompletionEvent& event) {
    if (event.channel > 0) gameMixer().setPitch(event.channel, 1.0f);
}

// Ignores the saved mute switches, so calling it on a muted channel makes that channel audible
// again.
void resetVolume(int channel) { gameMixer().setVolume(channel, channelDefaultVolume(channel) * audioMasterVolume); }

void muteChannel(int channel) {
    eng::print("muting channel " + std::to_string(channel));
    gameMixer().setVolume(channel, 0.0f);
}

void muteSfxChannels() {
    savedData.sfxMuted = true;
    saveUserData();
    for (int ch = 1; ch <= kLastChannel; ++ch)
        if (ch != audioChannels.music) muteChannel(ch);
}

void unmuteSfxChannels() {
    savedData.sfxMuted = false;
    saveUserData();
    for (int ch = 1; ch <= kLastChannel; ++ch)
        if (ch != audioChannels.music) resetVolume(ch);
}

void muteMusicChannel() {
    savedData.musicMuted = true;
    saveUserData();
    muteChannel(audioChannels.music);
}

void unmuteMusicChannel() {
    savedData.musicMuted = false;
    saveUserData();
    resetVolume(audioChannels.music);
}

void playMusic(const std::string& path, bool force) {
    auto& m = gameMixer();
    if (!path.empty() && path != currentMusic) {
        if (path == musicTracks::track01 && currentMusic == musicTracks::lab && !force) {
            eng::print("not interrupting Lab music for M1");
            return;
        }
        // The stopped track reports completed as false, so its callback does not start it again
        // during the swap.
        m.stop(audioChannels.music);
        m.dispose(currentMusicHandle);
        currentMusicHandle.reset();
        currentMusic = path;
        currentMusicHandle = m.loadStream(path);
        eng::print("playing new music track (" + path + ")");
        if (force || path == musicTracks::lab || path == musicTracks::track02) m.rewind(currentMusicHandle);
    }
    playCurrentMusicTrack(nullptr);
}

void playCurrentMusicTrack(const eng::audio::CompletionEvent* event) {
    // A null event is a direct request to play; only a natural end passes this check as an event.
    if (event && !event->completed) {
        eng::print("not playing current music track");
        return;
    }
    eng::print("playing current music track (" + currentMusic + ")");
    eng::audio::PlayOptions o;
    o.channel = audioChannels.music;
    o.onComplete = [](const eng::audio::CompletionEvent& e) { playCurrentMusicTrack(&e); };
    gameMixer().play(currentMusicHandle, std::move(o));
}

void shutdownAudio() {
    // Asks for the current mixer directly, since gameMixer() would create one just to shut it
    // down.
    if (auto* m = eng::audio::currentMixer()) {
        m->stop(0);
        unloadSounds("");
        m->dispose(currentMusicHandle);
    }
    sfx = SfxRegistry{};
    currentMusicHandle.reset();
    currentMusic.clear();
    // Goes last, because the disposals above still need the mixer.
    ownMixer.reset();
}

} // namespace game
