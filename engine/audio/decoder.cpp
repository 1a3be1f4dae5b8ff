#include "engine/audio/decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace eng::audio {

namespace {
// More than this many channels is not a sound a game ships; refuse it rather
// than allocate for nonsense in a damaged header.
constexpr int kMaxFileChannels = 16;
}  // namespace

Decoder::~Decoder() { close(); }

void Decoder::close() {
    if (file_) sf_close(file_);
    file_ = nullptr;
}

bool Decoder::open(const std::string& path) {
    close();
    path_ = path;
    SF_INFO info{};
    file_ = sf_open(path.c_str(), SFM_READ, &info);
    if (!file_) {
        const int code = sf_error(nullptr);
        std::error_code ec;
        if (code == SF_ERR_SYSTEM || !std::filesystem::is_regular_file(path, ec)) {
            error_ = sf_strerror(nullptr);  // missing or unreadable: the system's own reason
        } else {
            // The file is there: whatever libsndfile says (a sound cut short
            // is "File does not exist or is not a regular file"), it is
            // damaged. Only its public reasons are worth adding.
            error_ = "damaged, no sound can be decoded from it";
            if (code == SF_ERR_UNRECOGNISED_FORMAT || code == SF_ERR_MALFORMED_FILE ||
                code == SF_ERR_UNSUPPORTED_ENCODING)
                error_ += std::string(" (") + sf_strerror(nullptr) + ")";
        }
        return false;
    }
    if (info.channels < 1 || info.channels > kMaxFileChannels || info.samplerate <= 0) {
        error_ = "unsupported channel count or sample rate";
        close();
        return false;
    }
    // Tells libsndfile to scale float sources into the 16-bit range instead of
    // clipping them.
    sf_command(file_, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    sampleRate_ = info.samplerate;
    fileChannels_ = info.channels;
    outChannels_ = std::min(info.channels, 2);
    frames_ = info.frames > 0 ? info.frames : 0;
    error_.clear();
    return true;
}

int64_t Decoder::read(int16_t* out, int64_t maxFrames) {
    if (!file_ || maxFrames <= 0) return 0;
    if (fileChannels_ == outChannels_) {
        sf_count_t got = sf_readf_short(file_, out, maxFrames);
        return got > 0 ? got : 0;
    }
    fold_.resize(static_cast<size_t>(maxFrames) * fileChannels_);
    sf_count_t got = sf_readf_short(file_, fold_.data(), maxFrames);
    for (sf_count_t f = 0; f < got; ++f) {
        out[f * 2] = fold_[f * fileChannels_];
        out[f * 2 + 1] = fold_[f * fileChannels_ + 1];
    }
    return got > 0 ? got : 0;
}

bool Decoder::rewind() {
    if (!file_) return false;
    if (sf_seek(file_, 0, SEEK_SET) == 0) return true;
    std::string path = path_;
    return open(path);
}

}  // namespace eng::audio
