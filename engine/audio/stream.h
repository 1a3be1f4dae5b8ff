#pragma once

#include "engine/audio/decoder.h"
#include "engine/audio/source.h"

namespace eng::audio {

/// Music: a file kept open and decoded while it plays. It has one read
/// position, so one stream plays on one channel at a time.
/// Where it stands after a play: a stream that played to its end is rewound
/// (so the next play starts it again), a stopped one keeps its place (give or
/// take what the output had buffered ahead), and rewind() moves it to the start.
class Stream final : public Source {
public:
    /// Opens the file and checks that it decodes. Returns null when it is
    /// missing or undecodable, with the reason in *error. Logs nothing.
    static std::shared_ptr<Stream> open(const std::string& path, const std::string& fileName,
                                        std::string* error);

    bool isStream() const override { return true; }

    /// Decodes up to maxFrames frames (maxFrames * channels() samples).
    /// Returns how many; fewer than asked means the end was reached.
    int64_t read(int16_t* out, int64_t maxFrames);

    /// Back to the first frame.
    void rewind();

    /// Frames decoded since the start (or since the last rewind).
    int64_t position() const { return position_; }

    /// For a forked copy of the process, first thing after fork(): every
    /// stream lets go of its file, whose descriptor and read position it
    /// shares with the parent (reading it would move the parent's place and
    /// garble both decoders), and plays on as silence of the length its
    /// header claims, so the copy's timing stays close to the parent's.
    static void closeFilesInForkedCopy();

    ~Stream() override;

private:
    Stream(std::string path, int rate, int channels, int64_t frames);

    Decoder decoder_;
    int64_t position_ = 0;
    bool silent_ = false;  ///< its file let go: reads give silence

    friend class Mixer;
};

using StreamPtr = std::shared_ptr<Stream>;

}  // namespace eng::audio
