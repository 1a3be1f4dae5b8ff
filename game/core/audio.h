#pragma once
// Sound on the engine's 32-channel mixer: the named channels and their
// volumes, loading into the slots of the registry `sfx` (soundTable.h),
// effects with a random pitch, one streamed music track at a time, and the
// two mute switches (kept in the save record).

#include <string>

#include "engine/audio/mixer.h"
#include "game/core/globals.h"

namespace game {

/// The music tracks.
namespace musicTracks {
inline constexpr const char* menu = "audio/music/Menu_Zombies.mp3";
inline constexpr const char* track01 = "audio/music/Jev_Music_01.mp3";
inline constexpr const char* track02 = "audio/music/Jev_Music_02.mp3";
inline constexpr const char* lab = "audio/music/Jev_Music_Lab.mp3";
}

/// Channels below this one are kept for plays that name them.
inline constexpr int kReservedChannels = 27;
/// Volume of a channel that has no named default.
inline constexpr float kUnnamedChannelVolume = 0.2f;

/// The current mixer, made on first use when nobody made one (tests make
/// their own over a recording backend before the game starts).
eng::audio::Mixer& gameMixer();

/// Default volume of a named channel (1 to 10); kUnnamedChannelVolume else.
float channelDefaultVolume(int channel);

/// Launch set-up: every channel at 0.2, the named ones at their defaults,
/// channels 1 to 27 reserved, and `sfx` laid out empty.
void setupAudioChannels();

/// Loads path into an empty slot; a filled slot keeps its sound and nothing
/// is loaded. Returns what the slot holds (null when the load failed).
SoundPtr loadSound(SoundPtr& slot, const std::string& path);
/// The same for element `number` (from 1) of a list, grown when needed.
SoundPtr loadSound(SoundList& list, size_t number, const std::string& path);
/// Frees a filled slot and empties it.
void unloadSound(SoundPtr& slot);
void unloadSound(SoundList& list, size_t number);

/// One sound of a list, drawn with equal chances (null for an empty list).
SoundPtr randomSound(const SoundList& list);

/// Plays an effect and returns its channel (0 when nothing played). With a
/// channel in the options, whatever plays there is stopped first. With
/// randomPitch the channel's pitch becomes 1 + k/100 (k from -20 to 20) and
/// is set back to 1 when the play ends or is stopped, before the caller's own
/// completion callback runs. The caller's options are taken by value and
/// never changed.
int playSound(const SoundPtr& sound, bool randomPitch = false, eng::audio::PlayOptions options = {});

/// Sets the pitch of the event's channel back to 1.
void resetPitch(const eng::audio::CompletionEvent& event);
/// Channel at its default volume times the master volume.
void resetVolume(int channel);
/// Prints "muting channel N" and silences the channel.
void muteChannel(int channel);

/// The switches: each sets its field in the save record, saves, and sets
/// the volumes (effects: every channel but music; music: channel 1).
/// Muting only silences: everything plays on at volume 0.
void muteSfxChannels();
void unmuteSfxChannels();
void muteMusicChannel();
void unmuteMusicChannel();

/// Asks for a track. A new track replaces the current one (rewound when
/// forced, or for the Lab track and track 02); track 01 asked for without
/// force while the Lab track is current leaves the Lab track playing. The
/// current track is asked to play again either way, which leaves it
/// undisturbed when it plays already, and it starts over each time it ends.
void playMusic(const std::string& path, bool force = false);
/// Plays the current track on the music channel unless `event` tells of a
/// play that was stopped. The track's own completion callback.
void playCurrentMusicTrack(const eng::audio::CompletionEvent* event = nullptr);

/// Frees every loaded effect, the music stream and a mixer made here (tests;
/// the app never ends its audio early).
void shutdownAudio();

} // namespace game
