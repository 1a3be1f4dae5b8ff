#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace eng::audio {

/// A libsndfile reader handing out 16-bit interleaved frames, mono or stereo.
/// Files with more channels are folded to their first two, so that every
/// backend only ever sees one of two layouts.
class Decoder {
public:
    Decoder() = default;
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    /// Opens a WAV, OGG, MP3 (or anything else libsndfile reads). On failure
    /// returns false and leaves the reason in error().
    bool open(const std::string& path);

    bool isOpen() const { return file_ != nullptr; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return outChannels_; }
    int64_t frames() const { return frames_; }
    const std::string& error() const { return error_; }

    /// Reads up to maxFrames frames into out (maxFrames * channels() samples).
    /// Returns the frames read; 0 at the end or on a decoding error.
    int64_t read(int16_t* out, int64_t maxFrames);

    /// Back to the first frame. Reopens the file when the format cannot seek.
    bool rewind();

    /// Closes the file; read() returns 0 from now on.
    void close();

private:
    std::string path_;
    SNDFILE* file_ = nullptr;
    int sampleRate_ = 0;
    int fileChannels_ = 0;
    int outChannels_ = 0;
    int64_t frames_ = 0;
    std::string error_;
    std::vector<int16_t> fold_;  // scratch for folding many channels to two
};

}  // namespace eng::audio
