#pragma once

#include "engine/audio/backend.h"

#include <AL/alc.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>


namespace eng::audio {

/// Output through OpenAL Soft: one AL source per voice. Sounds become one AL
/// buffer each (made at their first play, kept until disposed); streams are
/// fed through a small ring of queued buffers from advance(), so music only
/// decodes a fraction of a second ahead.
class OpenALBackend final : public Backend {
public:
    /// Frames decoded into each queued stream buffer.
    static constexpr int kStreamBufferFrames = 8192;
    /// Buffers queued per streaming voice: about 0.7 s ahead at 44.1 kHz,
    /// plenty against a late frame at 30 per second.
    static constexpr int kStreamBuffers = 4;
    /// Copies of a sound kept queued when it loops a counted number of times.
    static constexpr int kLoopQueueDepth = 3;

    /// Opens the default device; null (after cleaning up) when none opens.
    static std::unique_ptr<OpenALBackend> open();
    /// Opens a loopback device that renders only when render() is called:
    /// 16-bit stereo at sampleRate. For measuring the mixing cost without
    /// a sound card. Null when the extension is missing.
    static std::unique_ptr<OpenALBackend> openLoopback(int sampleRate);

    ~OpenALBackend() override;

    const char* name() const override { return "openal"; }

    /// Loopback devices only: mixes frames frames of stereo into out.
    void render(int16_t* out, int frames);

    void start(int voice, const SourcePtr& source, int loops, float gain, float pitch) override;
    void stop(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void rewind(int voice) override;
    void setGain(int voice, float gain) override;
    void setPitch(int voice, float pitch) override;
    void advance(double nowMs, double dtMs, std::vector<int>& ended) override;
    void release(const Source& source) override;

private:
    struct Voice {
        SourcePtr source;
        unsigned alSource = 0;
        int loopsLeft = 0;      // passes still to queue (-1 endless)
        bool paused = false;
        bool draining = false;  // stream: everything is queued, waiting for the end
        std::array<unsigned, kStreamBuffers> streamBuffers{};
    };

    OpenALBackend(ALCdevice* device, bool loopback);
    bool init();
    unsigned bufferFor(const Source& sound);
    /// Queues stream data into the given buffers; returns how many were queued.
    int feed(Voice& v, const unsigned* buffers, int count);
    void clearQueue(Voice& v);
    bool valid(int voice) const { return voice >= 1 && voice <= kVoices && voices_[voice].alSource != 0; }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool loopback_ = false;
    std::array<Voice, kVoices + 1> voices_{};  // 0 unused
    std::unordered_map<const Source*, unsigned> soundBuffers_;
    std::vector<int16_t> scratch_;
};

}  // namespace eng::audio
