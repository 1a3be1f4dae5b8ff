/*
 * Plays voices against the time handed to advance(), with no device behind them. A voice is active
 * while its source is set: start() sets it, stop() or running out clears it. advance() turns
 * elapsed milliseconds into frames and play() consumes them, looping or ending the voice. note()
 * gets now_, the time of the latest advance(), except for an end, which is timed inside the step.
 */
#include "engine/audio/virtualBackend.h"

#include "engine/audio/stream.h"

#include <algorithm>
#include <cmath>

namespace eng::audio {

namespace {
constexpr int64_t kStreamChunkFrames = 4096;
// Frame steps of 33.333... ms add up to a hair under whole lengths; this much
// short of the end counts as the end.
constexpr double kEndSlackFrames = 1e-6;
}  // namespace

void VirtualBackend::start(int voice, const SourcePtr& source, int loops, float gain, float pitch) {
    if (!valid(voice) || !source) return;
    // Replaces a voice that is still playing without a Stop note. A stream is not rewound here, so
    // it carries on from its own read position.
    voices_[voice] = Voice{source, loops, false, gain, pitch, 0.0};
    note(Note::Start, voice, now_);
}

void VirtualBackend::stop(int voice) {
    if (!active(voice)) return;
    // Cleared before the note, so an override of note() already finds source(voice) null.
    voices_[voice].source = nullptr;
    note(Note::Stop, voice, now_);
}

void VirtualBackend::pause(int voice) {
    if (!active(voice) || voices_[voice].paused) return;
    voices_[voice].paused = true;
    note(Note::Pause, voice, now_);
}

void VirtualBackend::resume(int voice) {
    if (!paused(voice)) return;
    voices_[voice].paused = false;
    note(Note::Resume, voice, now_);
}

void VirtualBackend::rewind(int voice) {
    if (!active(voice)) return;
    Voice& v = voices_[voice];
    v.position = 0.0;
    if (v.source->isStream()) static_cast<Stream&>(*v.source).rewind();
    note(Note::Rewind, voice, now_);
}

void VirtualBackend::setGain(int voice, float gain) {
    if (valid(voice)) voices_[voice].gain = gain;
}

void VirtualBackend::setPitch(int voice, float pitch) {
    if (valid(voice)) voices_[voice].pitch = pitch;
}

double VirtualBackend::play(Voice& v, double frames) {
    if (!v.source->isStream()) {
        const double length = static_cast<double>(v.source->frames());
        v.position += frames;
        while (v.position + kEndSlackFrames >= length) {
            // Length 1000, position 900 and 300 more frames leave 200 over. The clamp matters when
            // the slack ends a sound just short of its length: a negative result would mean "still
            // playing".
            if (v.loopsLeft == 0 || length <= 0.0) return std::max(0.0, v.position - length);
            v.position -= length;
            if (v.loopsLeft > 0) --v.loopsLeft;
        }
        return -1.0;
    }

    // Streams decode what they pass over, so their end is the decoder's.
    auto& stream = static_cast<Stream&>(*v.source);
    const double target = v.position + frames;
    // The difference of floors keeps whole reads in step with the fractional position: 10.4 to
    // 11.1 reads one frame, 11.1 to 11.8 none.
    int64_t want = static_cast<int64_t>(std::floor(target + kEndSlackFrames)) -
                   static_cast<int64_t>(std::floor(v.position + kEndSlackFrames));
    v.position = target;
    scratch_.resize(kStreamChunkFrames * 2);
    bool passHadAudio = stream.position() > 0;
    while (want > 0) {
        const int64_t ask = std::min(want, kStreamChunkFrames);
        const int64_t got = stream.read(scratch_.data(), ask);
        want -= got;
        if (got > 0) passHadAudio = true;
        if (got == ask) continue;
        // Ran out: loop if asked to, unless the file yields nothing at all
        // (that would loop for ever without time passing).
        if (v.loopsLeft == 0 || !passHadAudio) {
            stream.rewind();
            return static_cast<double>(want);
        }
        if (v.loopsLeft > 0) --v.loopsLeft;
        stream.rewind();
        passHadAudio = false;
        // The frames still wanted are read from the new pass: if 100 were asked and 30 came, it
        // stands at 70.
        v.position = static_cast<double>(want);
    }
    return -1.0;
}

void VirtualBackend::advance(double nowMs, double dtMs, std::vector<int>& ended) {
    const double stepStart = now_;
    now_ = nowMs;
    if (dtMs <= 0.0) return;
    for (int i = 1; i <= kVoices; ++i) {
        Voice& v = voices_[i];
        if (!v.source || v.paused) continue;
        const double framesPerMs = static_cast<float>(v.source->sampleRate()) * v.pitch / 1000.0;
        if (framesPerMs <= 0.0) continue;
        const double left = play(v, dtMs * framesPerMs);
        if (left < 0.0) continue;
        v.source = nullptr;
        ended.push_back(i);
        // With 88.2 frames per ms, 882 left over place the end 10 ms before nowMs.
        note(Note::End, i, std::max(stepStart, nowMs - left / framesPerMs));
    }
}

}  // namespace eng::audio
