#pragma once

#include "engine/audio/backend.h"
#include "engine/audio/runtimeLink.h"
#include "engine/audio/sound.h"
#include "engine/audio/stream.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng::audio {

/// What a completion callback is told.
struct CompletionEvent {
    /// The channel the play was on (free again when the callback runs).
    int channel = 0;
    /// True when the sound played to its end (including its loops, or up to
    /// its duration limit); false when it was stopped, faded out or disposed.
    bool completed = false;
    /// What was playing.
    SourcePtr source;
};

using CompletionFn = std::function<void(const CompletionEvent&)>;

/// Settings of one play.
struct PlayOptions {
    /// 1..32 to play on that channel (only when it is free); 0 takes the
    /// lowest free channel above the reserved ones.
    int channel = 0;
    /// Extra passes after the first: 0 plays once, 2 three times, -1 endlessly.
    int loops = 0;
    /// Stops the play after this many milliseconds of playing (paused time
    /// does not count); the stop counts as completed. 0 means no limit.
    double durationMs = 0.0;
    /// Rises from silence to the channel's volume over this many milliseconds.
    double fadeInMs = 0.0;
    /// Runs on the game's thread when the play ends for any reason: from the
    /// frame update for an end of its own, from inside stop()/fadeOut()/
    /// dispose() otherwise. It may play, stop, or change anything.
    CompletionFn onComplete{};
};

/// The game's audio mixer: 32 numbered channels, each with a volume and a
/// pitch that stay when its sound ends, under one master volume.
///
/// Channels are numbered 1..32; in the calls that take a channel, 0 means
/// every channel. The first reserveChannels(n) channels are only used when a
/// play names them. Time comes from update(nowMs); once a runtime exists the
/// mixer joins its frame (after physics) and nobody needs to call it.
/// Everything happens on the game's thread; nothing here is thread-safe.
class Mixer {
public:
    static constexpr int kChannels = Backend::kVoices;
    /// Volume of every channel before anyone sets one.
    static constexpr float kDefaultVolume = 1.0f;
    /// Pitch is kept inside this range: OpenAL refuses 0 and below.
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 8.0f;

    /// Picks the output: the recording backend when the current runtime is
    /// headless, else OpenAL on the default device, else the null backend
    /// (logging one line that sound is off). Becomes the current mixer.
    Mixer();
    /// Plays through the given backend (tests pass a RecordingBackend).
    /// Becomes the current mixer.
    explicit Mixer(std::unique_ptr<Backend> backend);
    /// Stops everything without running callbacks (their owners may be gone)
    /// and, if it was the current mixer, makes the newest mixer still alive
    /// current (none when it was the last).
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // --- Loading ----------------------------------------------------------

    /// Decodes a whole file (WAV, OGG, MP3). A relative path is looked up in
    /// the resource folder. On a missing or undecodable file logs one line and
    /// returns null.
    SoundPtr loadSound(const std::string& path);
    /// Opens a file to be decoded as it plays (music). Null and one log line on failure.
    StreamPtr loadStream(const std::string& path);
    /// Stops every channel playing it (callbacks run, not completed), frees
    /// its data and marks it disposed. Null does nothing.
    void dispose(const SourcePtr& source);

    // --- Playing ----------------------------------------------------------

    /// Plays source and returns its channel, or 0 when nothing plays: a null
    /// or disposed source, a named channel that is busy (left undisturbed),
    /// no free channel, or a stream already playing elsewhere. The channel's
    /// own volume and pitch apply.
    int play(const SourcePtr& source, PlayOptions options = {});

    /// Ends the play on channel (0: all); its callback runs with completed false.
    void stop(int channel = 0);
    /// Holds the play on channel (0: all); its time, fades and limit wait too.
    void pause(int channel = 0);
    void resume(int channel = 0);
    /// Starts the play on channel again from its first frame.
    void rewindChannel(int channel);
    /// Moves a stream to its first frame, whether it is playing or not.
    void rewind(const StreamPtr& stream);
    /// Lowers the play on channel (0: all) to silence over ms and then stops
    /// it (completed false). The channel's volume setting is left alone.
    void fadeOut(int channel, double ms);

    // --- Channels ---------------------------------------------------------

    /// True while a play is on the channel and not paused.
    bool isChannelPlaying(int channel) const;
    bool isChannelPaused(int channel) const;
    /// True while a play is on the channel, playing or paused.
    bool isChannelActive(int channel) const;
    /// The source on the channel, or null.
    SourcePtr channelSource(int channel) const;

    /// Keeps channels 1..n for plays that name them (clamped to 0..32).
    /// Returns the number reserved.
    int reserveChannels(int n);
    int reservedChannels() const { return reserved_; }
    /// The lowest free unreserved channel at or above start, or 0.
    int findFreeChannel(int start = 1) const;

    /// Volume 0..1 of channel; 0 sets every channel.
    void setVolume(int channel, float volume);
    /// Volume of channel 1..32 (0 for any other number).
    float volume(int channel) const;
    /// A factor 0..1 over every channel.
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }
    /// Pitch of channel (0: all), 1 = as recorded, 2 = an octave up and
    /// twice as fast. Kept until set again.
    void setPitch(int channel, float pitch);
    float pitch(int channel) const;

    // --- Time -------------------------------------------------------------

    /// Advances to nowMs (milliseconds, never going back): the backend plays
    /// on, fades and limits move, and callbacks of plays that ended run.
    void update(double nowMs);
    double now() const { return now_; }

    Backend& backend() { return *backend_; }

private:
    struct Play {
        SourcePtr source;
        CompletionFn onComplete{};
        bool paused = false;
        double playedMs = 0.0;    // time spent playing (not paused)
        double durationMs = 0.0;  // 0: no limit
        double fadeInMs = 0.0;
        double fadeOutStartMs = -1.0;  // playedMs when a fade-out began, <0: none
        double fadeOutMs = 0.0;
        float fadeOutFrom = 1.0f;      // the fade factor when it began
    };
    struct Channel {
        Play play;  // play.source null: the channel is free
        float volume = kDefaultVolume;
        float pitch = 1.0f;
    };
    struct Pending {
        CompletionFn fn;
        CompletionEvent event;
    };

    void init();
    bool valid(int channel) const { return channel >= 1 && channel <= kChannels; }
    float fadeFactor(const Play& p) const;
    void pushGain(int channel);
    /// Frees the channel and hands back its callback to run.
    Pending finish(int channel, bool completed);
    static void runAll(std::vector<Pending>& pending);
    std::string resolve(const std::string& path) const;

    std::unique_ptr<Backend> backend_;
    std::array<Channel, kChannels + 1> channels_{};  // 0 unused
    int reserved_ = 0;
    float master_ = 1.0f;
    double now_ = 0.0;
    std::vector<int> ended_;  // scratch for the backend's reports
    link::FrameHook frameHook_;
};

/// The current mixer (the last one constructed and still alive), or null.
Mixer* currentMixer();
/// The current mixer; there must be one.
Mixer& mixer();

}  // namespace eng::audio
