#pragma once

#include "engine/audio/source.h"

#include <vector>

namespace eng::audio {

/// A sound effect decoded whole into memory at load time, so that playing it
/// costs no decoding. Many channels may play one sound at once.
class Sound final : public Source {
public:
    /// Decodes the whole file. Returns null when it is missing or cannot be
    /// decoded, with the reason in *error. Logs nothing: the mixer does.
    static std::shared_ptr<Sound> decode(const std::string& path, const std::string& fileName,
                                         std::string* error);

    bool isStream() const override { return false; }

    /// Interleaved 16-bit samples, frames() * channels() of them.
    const std::vector<int16_t>& samples() const { return samples_; }

private:
    Sound(std::string path, int rate, int channels, std::vector<int16_t> samples);

    std::vector<int16_t> samples_;

    friend class Mixer;
};

using SoundPtr = std::shared_ptr<Sound>;

}  // namespace eng::audio
