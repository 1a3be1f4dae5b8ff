/*
 * Plays the mixer's numbered voices through OpenAL, one AL source per voice, on the default device
 * or on a loopback device that renders into memory. Whole sounds are uploaded once to a cached
 * buffer that voices share, while streams pass through a small ring of buffers belonging to the
 * voice. start() fills a voice's queue, and advance() has to be called regularly afterwards,
 * because it alone refills queues during playback and notices that a voice has run out. A voice
 * counts as idle when its source pointer is null, which is what stop() and a natural end both
 * leave behind.
 */
#include "engine/audio/openalBackend.h"

#include "engine/audio/sound.h"
#include "engine/audio/stream.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>

namespace eng::audio {

namespace {
ALenum formatOf(const Source& s) { return s.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

extern "C" void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

/// On a machine without sound, ALSA and OpenAL Soft each write their own
/// lines on stderr when the device fails; the mixer says it in one line of
/// ours. A log level the user set is kept.
void quietSoundLibraries() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // OpenAL Soft loads ALSA itself: set the handler in the same loaded
    // library, and keep it loaded so the handler stays set.
    static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(ErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(ignoreAlsaMessage);
}
}  // namespace

std::unique_ptr<OpenALBackend> OpenALBackend::open() {
    // Runs before the first device call, so that a failing open is already muted.
    quietSoundLibraries();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    // From here the backend owns the device, so returning null below also closes it through the
    // destructor.
    std::unique_ptr<OpenALBackend> backend(new OpenALBackend(device, false));
    if (!backend->init()) return nullptr;
    return backend;
}

std::unique_ptr<OpenALBackend> OpenALBackend::openLoopback(int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto openFn = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!openFn) return nullptr;
    ALCdevice* device = openFn(nullptr);
    if (!device) return nullptr;
    std::unique_ptr<OpenALBackend> backend(new OpenALBackend(device, true));
    // Key and value pairs ended by a 0; they fix the output as 16-bit stereo, so render() writes
    // two samples per frame.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                            ALC_FREQUENCY, sampleRate, 0};
    // Made before init(), which would otherwise create a context without these attributes.
    backend->context_ = alcCreateContext(device, attrs);
    if (!backend->init()) return nullptr;
    return backend;
}

OpenALBackend::OpenALBackend(ALCdevice* device, bool loopback) : device_(device), loopback_(loopback) {}

bool OpenALBackend::init() {
    if (!context_) context_ = alcCreateContext(device_, nullptr);
    if (!context_ || !alcMakeContextCurrent(context_)) return false;
    // Clears any earlier error, so that the check in the loop sees only failures from creating
    // voices.
    alGetError();
    for (int i = 1; i <= kVoices; ++i) {
        Voice& v = voices_[i];
        alGenSources(1, &v.alSource);
        alGenBuffers(kStreamBuffers, v.streamBuffers.data());
        if (alGetError() != AL_NO_ERROR) {
            v.alSource = 0;
            return false;
        }
        // Game sounds are flat: no distance or direction.
        alSourcei(v.alSource, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.alSource, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(v.alSource, AL_ROLLOFF_FACTOR, 0.0f);
    }
    return true;
}

// Order matters: sources let go of their buffers before those are deleted, since OpenAL refuses to
// delete a buffer in use, and the context is made non-current before it is destroyed, with the
// device closed last.
OpenALBackend::~OpenALBackend() {
    if (context_) {
        alcMakeContextCurrent(context_);
        for (int i = 1; i <= kVoices; ++i) {
            Voice& v = voices_[i];
            if (!v.alSource) continue;
            alSourceStop(v.alSource);
            alSourcei(v.alSource, AL_BUFFER, 0);
            alDeleteSources(1, &v.alSource);
            alDeleteBuffers(kStreamBuffers, v.streamBuffers.data());
        }
        for (auto& [source, buffer] : soundBuffers_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_) alcCloseDevice(device_);
}

void OpenALBackend::render(int16_t* out, int frames) {
    if (!loopback_) return;
    static auto renderFn = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
    if (renderFn) renderFn(device_, out, frames);
}

// Uploads on first use and then answers from the cache, which is keyed by the object's address. An
// entry must be dropped through release() before that address can be reused, or a new sound would
// play the old samples. Only for sources that are not streams, as the cast is unchecked.
unsigned OpenALBackend::bufferFor(const Source& source) {
    auto it = soundBuffers_.find(&source);
    if (it != soundBuffers_.end()) return it->second;
    const auto& sound = static_cast<const Sound&>(source);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, formatOf(sound), sound.samples().data(),
                 static_cast<ALsizei>(sound.samples().size() * sizeof(int16_t)), sound.sampleRate());
    soundBuffers_[&source] = buffer;
    return buffer;
}

void OpenALBackend::release(const Source& source) {
    auto it = soundBuffers_.find(&source);
    if (it == soundBuffers_.end()) return;
    alDeleteBuffers(1, &it->second);
    soundBuffers_.erase(it);
}

void OpenALBackend::clearQueue(Voice& v) {
    // Stopping comes first because OpenAL does not allow the buffer of a playing source to be
    // changed.
    alSourceStop(v.alSource);
    alSourcei(v.alSource, AL_BUFFER, 0);  // also unqueues everything
    v.draining = false;
}

// Fills and queues up to count buffers from the stream, returning how many were queued. A pass
// that ends inside a buffer is followed by the next one in the same buffer, so loops have no gap.
// With loopsLeft 2 the stream is rewound twice, giving three passes, and the third end sets
// draining; a negative loopsLeft is never counted down.
int OpenALBackend::feed(Voice& v, const unsigned* buffers, int count) {
    auto& stream = static_cast<Stream&>(*v.source);
    const int channels = stream.channels();
    scratch_.resize(static_cast<size_t>(kStreamBufferFrames) * channels);
    int queued = 0;
    for (int b = 0; b < count && !v.draining; ++b) {
        int64_t filled = 0;
        bool rewoundEmpty = false;
        while (filled < kStreamBufferFrames) {
            const int64_t got = stream.read(scratch_.data() + filled * channels, kStreamBufferFrames - filled);
            filled += got;
            if (filled == kStreamBufferFrames) break;
            // The end: go round again or let the queue drain. A rewind that
            // yields nothing at once means an empty file; don't spin on it.
            if (v.loopsLeft == 0 || (got == 0 && rewoundEmpty)) {
                v.draining = true;
                break;
            }
            if (v.loopsLeft > 0) --v.loopsLeft;
            stream.rewind();
            rewoundEmpty = got == 0;
        }
        // The stream ended exactly on a buffer boundary, so there is nothing to queue; a partly
        // filled last buffer is still queued at its shorter length.
        if (filled == 0) break;
        alBufferData(buffers[b], formatOf(stream), scratch_.data(),
                     static_cast<ALsizei>(filled * channels * sizeof(int16_t)), stream.sampleRate());
        alSourceQueueBuffers(v.alSource, 1, &buffers[b]);
        ++queued;
    }
    return queued;
}

void OpenALBackend::start(int voice, const SourcePtr& source, int loops, float gain, float pitch) {
    if (!valid(voice) || !source) return;
    Voice& v = voices_[voice];
    // Also detaches a buffer left by an earlier sound, as a source holding a static buffer cannot
    // take a queue.
    clearQueue(v);
    v.source = source;
    v.paused = false;
    alSourcef(v.alSource, AL_GAIN, gain);
    alSourcef(v.alSource, AL_PITCH, pitch);
    if (source->isStream()) {
        alSourcei(v.alSource, AL_LOOPING, AL_FALSE);
        v.loopsLeft = loops;
        feed(v, v.streamBuffers.data(), kStreamBuffers);
    } else if (loops < 0) {
        alSourcei(v.alSource, AL_LOOPING, AL_TRUE);
        alSourcei(v.alSource, AL_BUFFER, static_cast<ALint>(bufferFor(*source)));
    } else {
        // Counted loops: the same buffer queued once per pass, topped up
        // in advance() so that a long count queues only a few at a time.
        alSourcei(v.alSource, AL_LOOPING, AL_FALSE);
        const unsigned buffer = bufferFor(*source);
        const int now = std::min(loops + 1, kLoopQueueDepth);
        for (int i = 0; i < now; ++i) alSourceQueueBuffers(v.alSource, 1, &buffer);
        // Passes still to be queued: if the depth were 4, loops 9 would mean ten passes, 4 queued
        // now and 6 left for advance().
        v.loopsLeft = loops + 1 - now;
    }
    alSourcePlay(v.alSource);
}

void OpenALBackend::stop(int voice) {
    if (!valid(voice) || !voices_[voice].source) return;
    clearQueue(voices_[voice]);
    voices_[voice].source = nullptr;
}

void OpenALBackend::pause(int voice) {
    if (!valid(voice) || !voices_[voice].source) return;
    voices_[voice].paused = true;
    alSourcePause(voices_[voice].alSource);
}

void OpenALBackend::resume(int voice) {
    // The paused check matters: alSourcePlay on a source already playing would restart it from the
    // beginning.
    if (!valid(voice) || !voices_[voice].source || !voices_[voice].paused) return;
    voices_[voice].paused = false;
    alSourcePlay(voices_[voice].alSource);
}

void OpenALBackend::rewind(int voice) {
    if (!valid(voice) || !voices_[voice].source) return;
    Voice& v = voices_[voice];
    if (v.source->isStream()) {
        clearQueue(v);
        static_cast<Stream&>(*v.source).rewind();
        feed(v, v.streamBuffers.data(), kStreamBuffers);
    } else {
        alSourceRewind(v.alSource);
    }
    if (!v.paused) alSourcePlay(v.alSource);
}

void OpenALBackend::setGain(int voice, float gain) {
    if (valid(voice)) alSourcef(voices_[voice].alSource, AL_GAIN, gain);
}

void OpenALBackend::setPitch(int voice, float pitch) {
    if (valid(voice)) alSourcef(voices_[voice].alSource, AL_PITCH, pitch);
}

// Both times are ignored, since OpenAL moves on with its device's own clock.
void OpenALBackend::advance(double, double, std::vector<int>& ended) {
    for (int i = 1; i <= kVoices; ++i) {
        Voice& v = voices_[i];
        // A paused source is not AL_PLAYING either, so without this skip the code below would set
        // it going again.
        if (!v.alSource || !v.source || v.paused) continue;
        ALint processed = 0;
        alGetSourcei(v.alSource, AL_BUFFERS_PROCESSED, &processed);
        if (processed > 0) {
            std::array<ALuint, kStreamBuffers + kLoopQueueDepth> done{};
            processed = std::min<ALint>(processed, static_cast<ALint>(done.size()));
            alSourceUnqueueBuffers(v.alSource, processed, done.data());
            if (v.source->isStream()) {
                feed(v, done.data(), processed);
            } else {
                // Each requeued buffer uses up one remaining pass: with 2 processed and loopsLeft
                // 1, one goes back and the queue shrinks by one.
                for (ALint k = 0; k < processed && v.loopsLeft > 0; ++k, --v.loopsLeft)
                    alSourceQueueBuffers(v.alSource, 1, &done[k]);
            }
        }
        ALint state = AL_STOPPED;
        alGetSourcei(v.alSource, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) continue;
        // Counted after the refill above, so zero means that nothing is left to play and the voice
        // has really ended.
        ALint queued = 0;
        alGetSourcei(v.alSource, AL_BUFFERS_QUEUED, &queued);
        if (queued > 0) {
            // Starved by a very late frame, and refilled just now: carry on.
            alSourcePlay(v.alSource);
            continue;
        }
        clearQueue(v);
        v.source = nullptr;
        ended.push_back(i);
    }
}

}  // namespace eng::audio
