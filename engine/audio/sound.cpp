/*
 * Decodes a whole audio file block by block into one interleaved sample buffer and wraps it in a
 * Sound, or returns null with a reason.
 */
#include "engine/audio/sound.h"

#include "engine/audio/decoder.h"

namespace eng::audio {

namespace {
// Decoding in blocks avoids trusting the header's frame count, which MP3
// files only estimate.
constexpr int64_t kDecodeBlockFrames = 16384;
}  // namespace

// The length comes from the samples really decoded: 88200 samples in 2 channels make 44100 frames.
// The base is built first, so the size is read before the vector is moved away.
Sound::Sound(std::string path, int rate, int channels, std::vector<int16_t> samples)
    : Source(std::move(path), rate, channels,
             static_cast<int64_t>(samples.size()) / (channels > 0 ? channels : 1)),
      samples_(std::move(samples)) {}

std::shared_ptr<Sound> Sound::decode(const std::string& path, const std::string& fileName,
                                     std::string* error) {
    Decoder decoder;
    if (!decoder.open(fileName)) {
        if (error) *error = decoder.error();
        return nullptr;
    }
    const int channels = decoder.channels();
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(decoder.frames()) * channels);
    for (;;) {
        const size_t used = samples.size();
        samples.resize(used + kDecodeBlockFrames * channels);
        const int64_t got = decoder.read(samples.data() + used, kDecodeBlockFrames);
        // Cuts off the unfilled tail of the block. A file of 20000 frames gives 16384, then 3616,
        // and that short block ends the loop.
        samples.resize(used + got * channels);
        if (got < kDecodeBlockFrames) break;
    }
    if (samples.empty()) {
        if (error) *error = "no audio could be decoded";
        return nullptr;
    }
    samples.shrink_to_fit();
    return std::shared_ptr<Sound>(new Sound(path, decoder.sampleRate(), channels, std::move(samples)));
}

}  // namespace eng::audio
