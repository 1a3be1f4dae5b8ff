#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/liveCount.h"

namespace eng::audio {

/// Something a channel can play: a whole decoded sound or an open stream.
/// Handles are shared pointers; a null handle means "nothing" (a failed load),
/// and every mixer call given one does nothing.
class Source {
public:
    virtual ~Source() = default;

    /// True for a stream (decoded while it plays), false for a whole sound.
    virtual bool isStream() const = 0;

    /// The path it was loaded from, as given to the loader (used in logs and
    /// by the recording backend so that tests can tell sounds apart).
    const std::string& path() const { return path_; }

    /// Frames per second of the decoded audio.
    int sampleRate() const { return sampleRate_; }

    /// Interleaved channels of the decoded audio: 1 or 2 (more are folded to 2).
    int channels() const { return channels_; }

    /// Length in frames. For a stream this is what the file header claims, and
    /// the decoder's real end wins when they differ.
    int64_t frames() const { return frames_; }

    /// Length in milliseconds at pitch 1.
    double lengthMs() const { return sampleRate_ > 0 ? static_cast<double>(frames_) * 1000.0 / sampleRate_ : 0.0; }

    /// True once the mixer disposed of it; a disposed source plays nothing.
    bool disposed() const { return disposed_; }

    /// Sounds and streams alive in the program, disposed ones still held included.
    static long liveCount() { return LiveCount<Source>::live(); }

protected:
    Source(std::string path, int sampleRate, int channels, int64_t frames)
        : path_(std::move(path)), sampleRate_(sampleRate), channels_(channels), frames_(frames) {}

    std::string path_;
    int sampleRate_ = 0;
    int channels_ = 0;
    int64_t frames_ = 0;
    bool disposed_ = false;

    friend class Mixer;

private:
    LiveCount<Source> live_;
};

using SourcePtr = std::shared_ptr<Source>;

}  // namespace eng::audio
