/*
 * Keeps the state of 32 channels and turns calls on them into commands for one backend voice per
 * channel. A channel is busy exactly while its play holds a source; play fills that record, and
 * finish empties it and returns the callback. Each frame, update lets the backend advance,
 * collects the voices that ended, then applies duration limits and fades. Calls that end plays
 * gather their callbacks in a local list and run it last, so a callback may call back into the
 * mixer freely.
 */
#include "engine/audio/mixer.h"

#include "engine/audio/openalBackend.h"
#include "engine/audio/recordingBackend.h"
#include "engine/audio/runtimeLink.h"
#include "engine/audio/virtualBackend.h"

#include <algorithm>

namespace eng::audio {

namespace {
Mixer* gCurrent = nullptr;
// Every mixer alive, oldest first. Mixers need not go in the order they came
// (the game makes one of its own when it finds none, which can outlive one
// made after it), so the current one falls back to the newest still alive,
// never to one already gone.
std::vector<Mixer*>& liveMixers() {
    // Built on the first call, so a mixer constructed during static initialisation finds the list
    // ready.
    static std::vector<Mixer*> live;
    return live;
}
// Frame times are sums of 33.333... ms; a limit of 300 ms must be met after
// nine of them despite rounding.
constexpr double kTimeSlackMs = 1e-6;
}  // namespace

Mixer* currentMixer() { return gCurrent; }
Mixer& mixer() { return *gCurrent; }

Mixer::Mixer() {
    // The order matters: the headless flag is asked for only once a runtime is known to exist.
    if (link::hasRuntime() && link::runtimeHeadless()) {
        backend_ = std::make_unique<RecordingBackend>();
    } else if (auto openal = OpenALBackend::open()) {
        backend_ = std::move(openal);
    } else {
        link::print("audio: no output device could be opened, sound is off");
        backend_ = std::make_unique<VirtualBackend>();
    }
    init();
}

Mixer::Mixer(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<VirtualBackend>();
    init();
}

void Mixer::init() {
    liveMixers().push_back(this);
    gCurrent = this;
    // Taken before the hook is set, so the first frame counts time from construction and not from
    // zero.
    now_ = link::runtimeMillis();
    frameHook_ = link::hookFrame([this] { update(link::runtimeMillis()); });
}

Mixer::~Mixer() {
    // The hook's lambda holds this, so it must go before anything else is torn down.
    link::unhookFrame(frameHook_);
    for (int ch = 1; ch <= kChannels; ++ch)
        if (channels_[ch].play.source) backend_->stop(ch);
    auto& live = liveMixers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (gCurrent == this) gCurrent = live.empty() ? nullptr : live.back();
}

// --- Loading ---------------------------------------------------------------

std::string Mixer::resolve(const std::string& path) const {
    if (path.empty() || path.front() == '/') return path;
    return link::resourcePath(path);
}

SoundPtr Mixer::loadSound(const std::string& path) {
    std::string error;
    SoundPtr sound = Sound::decode(path, resolve(path), &error);
    // The log shows the path as the caller wrote it, not the resolved one.
    if (!sound) link::print("audio: cannot load sound \"" + path + "\": " + error);
    return sound;
}

StreamPtr Mixer::loadStream(const std::string& path) {
    std::string error;
    StreamPtr stream = Stream::open(path, resolve(path), &error);
    if (!stream) link::print("audio: cannot open stream \"" + path + "\": " + error);
    return stream;
}

void Mixer::dispose(const SourcePtr& source) {
    // The order here is fixed: voices stop first because release requires that nothing plays the
    // source, and the disposed mark is set before callbacks run, so one that tries to play the
    // source again gets 0.
    if (!source || source->disposed_) return;
    std::vector<Pending> pending;
    for (int ch = 1; ch <= kChannels; ++ch) {
        if (channels_[ch].play.source != source) continue;
        backend_->stop(ch);
        pending.push_back(finish(ch, false));
    }
    source->disposed_ = true;
    backend_->release(*source);
    if (source->isStream()) {
        static_cast<Stream&>(*source).decoder_.close();
    } else {
        auto& sound = static_cast<Sound&>(*source);
        sound.samples_.clear();
        // Clearing a vector keeps its capacity, so this asks for the memory itself back.
        sound.samples_.shrink_to_fit();
    }
    runAll(pending);
}

// --- Playing ---------------------------------------------------------------

int Mixer::play(const SourcePtr& source, PlayOptions options) {
    if (!source || source->disposed()) return 0;
    if (source->isStream()) {
        // A stream has a single read position, so two channels would steal frames from each other.
        for (int ch = 1; ch <= kChannels; ++ch)
            if (channels_[ch].play.source == source) return 0;
    }
    int ch = options.channel;
    if (ch == 0) {
        ch = findFreeChannel(1);
        if (ch == 0) return 0;
    } else if (!valid(ch) || channels_[ch].play.source) {
        return 0;
    }

    Play& p = channels_[ch].play;
    p = Play{};
    p.source = source;
    p.onComplete = std::move(options.onComplete);
    p.durationMs = std::max(0.0, options.durationMs);
    p.fadeInMs = std::max(0.0, options.fadeInMs);
    const int loops = std::max(-1, options.loops);
    // With master 0.5, channel volume 0.8 and no fade, the voice starts at 0.4. With a fade-in it
    // starts at 0, because playedMs is still 0.
    backend_->start(ch, source, loops, master_ * channels_[ch].volume * fadeFactor(p), channels_[ch].pitch);
    return ch;
}

void Mixer::stop(int channel) {
    std::vector<Pending> pending;
    for (int ch = 1; ch <= kChannels; ++ch) {
        if ((channel != 0 && ch != channel) || !channels_[ch].play.source) continue;
        backend_->stop(ch);
        pending.push_back(finish(ch, false));
    }
    runAll(pending);
}

void Mixer::pause(int channel) {
    for (int ch = 1; ch <= kChannels; ++ch) {
        Play& p = channels_[ch].play;
        if ((channel != 0 && ch != channel) || !p.source || p.paused) continue;
        p.paused = true;
        backend_->pause(ch);
    }
}

void Mixer::resume(int channel) {
    for (int ch = 1; ch <= kChannels; ++ch) {
        Play& p = channels_[ch].play;
        if ((channel != 0 && ch != channel) || !p.source || !p.paused) continue;
        p.paused = false;
        backend_->resume(ch);
    }
}

// Zero is not a valid channel here, so it does nothing instead of meaning all. Only the sound's
// position moves: playedMs runs on, so a play limited to 300 ms and rewound at 200 ms still ends
// 100 ms later.
void Mixer::rewindChannel(int channel) {
    if (isChannelActive(channel)) backend_->rewind(channel);
}

void Mixer::rewind(const StreamPtr& stream) {
    if (!stream || stream->disposed()) return;
    for (int ch = 1; ch <= kChannels; ++ch) {
        if (channels_[ch].play.source == stream) {
            // A playing stream must be rewound by the backend, which may hold frames decoded
            // ahead. Since play allows a stream on one channel at a time, the first match is the
            // only one.
            backend_->rewind(ch);
            return;
        }
    }
    stream->rewind();
}

void Mixer::fadeOut(int channel, double ms) {
    std::vector<Pending> pending;
    for (int ch = 1; ch <= kChannels; ++ch) {
        Play& p = channels_[ch].play;
        if ((channel != 0 && ch != channel) || !p.source) continue;
        if (ms <= 0.0) {
            backend_->stop(ch);
            pending.push_back(finish(ch, false));
            continue;
        }
        // Must be read before the two fields below change, since fadeFactor uses them. A new fade
        // thus starts from the level reached: halfway through a 1000 ms fade the factor is 0.5,
        // and a new 200 ms fade passes 0.25 after 100 ms.
        p.fadeOutFrom = fadeFactor(p);
        p.fadeOutStartMs = p.playedMs;
        p.fadeOutMs = ms;
    }
    runAll(pending);
}

// --- Channels --------------------------------------------------------------

bool Mixer::isChannelPlaying(int channel) const {
    return isChannelActive(channel) && !channels_[channel].play.paused;
}

bool Mixer::isChannelPaused(int channel) const {
    return isChannelActive(channel) && channels_[channel].play.paused;
}

bool Mixer::isChannelActive(int channel) const {
    return valid(channel) && channels_[channel].play.source != nullptr;
}

SourcePtr Mixer::channelSource(int channel) const {
    return valid(channel) ? channels_[channel].play.source : nullptr;
}

int Mixer::reserveChannels(int n) {
    reserved_ = std::clamp(n, 0, kChannels);
    return reserved_;
}

int Mixer::findFreeChannel(int start) const {
    // With 4 channels reserved the search begins at 5 even if start is 1; with all 32 reserved the
    // loop does not run and the result is 0.
    for (int ch = std::max(start, reserved_ + 1); ch <= kChannels; ++ch)
        if (!channels_[ch].play.source) return ch;
    return 0;
}

void Mixer::setVolume(int channel, float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    for (int ch = 1; ch <= kChannels; ++ch) {
        if (channel != 0 && ch != channel) continue;
        channels_[ch].volume = volume;
        pushGain(ch);
    }
}

float Mixer::volume(int channel) const { return valid(channel) ? channels_[channel].volume : 0.0f; }

void Mixer::setMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    for (int ch = 1; ch <= kChannels; ++ch) pushGain(ch);
}

void Mixer::setPitch(int channel, float pitch) {
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    for (int ch = 1; ch <= kChannels; ++ch) {
        if (channel != 0 && ch != channel) continue;
        channels_[ch].pitch = pitch;
        // Sent to idle voices too, which does no harm because play passes the stored pitch again
        // at start.
        backend_->setPitch(ch, pitch);
    }
}

float Mixer::pitch(int channel) const { return valid(channel) ? channels_[channel].pitch : 1.0f; }

// --- Time ------------------------------------------------------------------

void Mixer::update(double nowMs) {
    // A clock that went back belongs to a fresh runtime: start counting from it.
    const double dt = nowMs > now_ ? nowMs - now_ : 0.0;
    now_ = nowMs;

    std::vector<Pending> pending;
    ended_.clear();
    backend_->advance(now_, dt, ended_);
    for (int ch : ended_) {
        // The channel may hold no play for a reported voice, and then there is nothing to finish.
        if (!channels_[ch].play.source) continue;
        // A stream that played out starts from the top next time.
        if (channels_[ch].play.source->isStream()) static_cast<Stream&>(*channels_[ch].play.source).rewind();
        pending.push_back(finish(ch, true));
    }

    for (int ch = 1; ch <= kChannels; ++ch) {
        Play& p = channels_[ch].play;
        if (!p.source || p.paused) continue;
        p.playedMs += dt;
        // Tested before the fade-out, so a play that reaches both ends in the same frame counts as
        // completed.
        if (p.durationMs > 0.0 && p.playedMs + kTimeSlackMs >= p.durationMs) {
            backend_->stop(ch);
            pending.push_back(finish(ch, true));
        } else if (p.fadeOutStartMs >= 0.0 && p.playedMs - p.fadeOutStartMs + kTimeSlackMs >= p.fadeOutMs) {
            backend_->stop(ch);
            pending.push_back(finish(ch, false));
        } else if (p.fadeOutStartMs >= 0.0 || p.playedMs - dt < p.fadeInMs) {
            // The test uses the time before this frame, so the gain is pushed once more after a
            // fade-in ends. With a 100 ms fade and 40 ms frames, the frame reaching 120 ms still
            // sets full gain; the next one pushes nothing.
            pushGain(ch);
        }
    }
    runAll(pending);
}

float Mixer::fadeFactor(const Play& p) const {
    float f = 1.0f;
    if (p.fadeInMs > 0.0 && p.playedMs < p.fadeInMs) f = static_cast<float>(p.playedMs / p.fadeInMs);
    if (p.fadeOutStartMs >= 0.0) {
        const double t = (p.playedMs - p.fadeOutStartMs) / p.fadeOutMs;
        // A fade-out replaces the fade-in factor instead of multiplying it, since fadeOutFrom
        // already contains it. The lower bound keeps a late frame from giving a negative gain.
        f = p.fadeOutFrom * static_cast<float>(std::max(0.0, 1.0 - t));
    }
    return f;
}

void Mixer::pushGain(int channel) {
    const Channel& c = channels_[channel];
    if (c.play.source) backend_->setGain(channel, master_ * c.volume * fadeFactor(c.play));
}

Mixer::Pending Mixer::finish(int channel, bool completed) {
    Play& p = channels_[channel].play;
    // The source moves into the event, which keeps it alive until the callback has run, while the
    // reset below frees the channel beforehand.
    Pending out{std::move(p.onComplete), CompletionEvent{channel, completed, std::move(p.source)}};
    p = Play{};
    return out;
}

void Mixer::runAll(std::vector<Pending>& pending) {
    for (Pending& p : pending)
        if (p.fn) p.fn(p.event);
}

}  // namespace eng::audio
