#include "engine/audio/stream.h"

#include <algorithm>
#include <vector>

namespace eng::audio {

namespace {
/// Every stream alive, for closeFilesInForkedCopy (one thread: no lock).
/// Never destroyed: a stream held by a global may go after this file's
/// statics at exit, and must still find the list to leave it.
std::vector<Stream*>& liveStreams() {
    static auto* streams = new std::vector<Stream*>;
    return *streams;
}
}  // namespace

Stream::Stream(std::string path, int rate, int channels, int64_t frames)
    : Source(std::move(path), rate, channels, frames) {
    liveStreams().push_back(this);
}

Stream::~Stream() {
    auto& all = liveStreams();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Stream::closeFilesInForkedCopy() {
    for (Stream* s : liveStreams()) {
        s->decoder_.close();
        s->silent_ = true;
    }
}

std::shared_ptr<Stream> Stream::open(const std::string& path, const std::string& fileName,
                                     std::string* error) {
    auto stream = std::shared_ptr<Stream>(new Stream(path, 0, 0, 0));
    Decoder& decoder = stream->decoder_;
    if (!decoder.open(fileName)) {
        if (error) *error = decoder.error();
        return nullptr;
    }
    // A header that opens but yields no audio is as useless as no file: find
    // out now, not when the music is due.
    int16_t probe[2 * 64];
    if (decoder.read(probe, 64) <= 0 || !decoder.rewind()) {
        if (error) *error = "no audio could be decoded";
        return nullptr;
    }
    stream->sampleRate_ = decoder.sampleRate();
    stream->channels_ = decoder.channels();
    stream->frames_ = decoder.frames();
    return stream;
}

int64_t Stream::read(int16_t* out, int64_t maxFrames) {
    if (disposed_) return 0;
    if (silent_) {
        const int64_t got = std::clamp<int64_t>(frames_ - position_, 0, maxFrames);
        std::fill(out, out + got * channels_, int16_t{0});
        position_ += got;
        return got;
    }
    const int64_t got = decoder_.read(out, maxFrames);
    position_ += got;
    return got;
}

void Stream::rewind() {
    if (!silent_) decoder_.rewind();
    position_ = 0;
}

}  // namespace eng::audio
