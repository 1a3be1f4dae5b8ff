#pragma once
// Reading a movie file with FFmpeg: video frames one by one as 32-bit pixels,
// and the whole sound track at once as 16-bit stereo.

#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace eng {

/// One decoded picture: width * height pixels in B, G, R, A byte order (SDL_PIXELFORMAT_BGRA32; rows
/// packed) and its presentation time.
struct MovieFrame {
    int width = 0, height = 0;
    double timeMs = 0;
    std::vector<uint8_t> pixels;
};

/// Decodes a movie's first video stream. Not copyable. Every failure is
/// reported through error() (one line's worth), never thrown.
class MovieDecoder {
public:
    /// Sound is resampled to this rate and to two channels.
    static constexpr int kSoundRate = 44100;

    MovieDecoder() = default;
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    /// Opens the file and its video decoder; false (with error()) when the
    /// file is missing, is no movie, or has no decodable video stream.
    bool open(const std::string& path);
    const std::string& error() const { return error_; }

    int width() const { return width_; }
    int height() const { return height_; }
    /// Length of one frame in ms by the stream's frame rate (33.3 if unknown).
    double frameMillis() const { return frameMillis_; }
    bool hasSound() const { return audioStream_ >= 0; }

    /// Decodes the next picture into `out`. False at the end of the stream
    /// or when decoding fails for good (error() says which; the end leaves
    /// it empty). Damaged packets are skipped.
    bool nextFrame(MovieFrame& out);

    /// Decodes the whole sound track into interleaved 16-bit stereo at
    /// kSoundRate, from a second reading of the file (the video reading is
    /// left where it is). False when there is none or it cannot be decoded.
    bool readSound(std::vector<int16_t>& samples);

private:
    void close();
    bool fail(const std::string& what, int code);

    std::string path_;
    std::string error_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* sws_ = nullptr;
    int videoStream_ = -1;
    int audioStream_ = -1;
    int width_ = 0, height_ = 0;
    double timeBase_ = 0;  // seconds per pts unit
    double frameMillis_ = 1000.0 / 30.0;
    double lastTimeMs_ = -1;
    bool draining_ = false;
    bool ended_ = false;
};

} // namespace eng
