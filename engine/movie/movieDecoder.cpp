/*
 * Wraps FFmpeg to give pictures one at a time and the sound track in one piece. open() sets up the
 * demuxer and video decoder that nextFrame() then pulls from, feeding packets only when the
 * decoder asks for more. At the end of the input the decoder is drained, and ended_ makes every
 * later nextFrame() return false until the next open(). readSound() opens the file again with
 * contexts of its own, so it can run between pictures without moving the video position. An empty
 * error() after a false nextFrame() means a plain end.
 */
#include "engine/movie/movieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace eng {

namespace {
std::string avError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

/// Opens a decoder for stream `index` of `format`; null on failure.
AVCodecContext* openCodec(AVFormatContext* format, int index) {
    const AVCodecParameters* par = format->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx) return nullptr;
    if (avcodec_parameters_to_context(ctx, par) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
        // The context is ours until it is returned, so a failed setup must free it; on success the
        // caller takes it over.
        avcodec_free_context(&ctx);
        return nullptr;
    }
    return ctx;
}
} // namespace

MovieDecoder::~MovieDecoder() { close(); }

void MovieDecoder::close() {
    sws_freeContext(sws_);
    // sws_freeContext() takes the pointer by value, so it is cleared by hand; the other calls null
    // theirs. All of them accept null, which lets close() run on a half-opened or already closed
    // decoder.
    sws_ = nullptr;
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&video_);
    avformat_close_input(&format_);
}

bool MovieDecoder::fail(const std::string& what, int code) {
    error_ = code < 0 ? what + ": " + avError(code) : what;
    // Frees whatever open() had set up so far. close() leaves error_ alone, so the message
    // outlives it.
    close();
    return false;
}

bool MovieDecoder::open(const std::string& path) {
    // The console is the game's only log: FFmpeg's own chatter is silenced,
    // and a failure is told in one line of ours.
    av_log_set_level(AV_LOG_QUIET);
    close();
    path_ = path;
    error_.clear();
    draining_ = ended_ = false;
    // Below zero means that no picture has been timed yet, so nextFrame() accepts the first
    // timestamp as it comes.
    lastTimeMs_ = -1;

    int rc = avformat_open_input(&format_, path.c_str(), nullptr, nullptr);
    if (rc < 0) return fail("cannot open", rc);
    rc = avformat_find_stream_info(format_, nullptr);
    if (rc < 0) return fail("no stream information", rc);
    videoStream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoStream_ < 0) return fail("no video stream", -1);
    // Passing the video stream makes FFmpeg prefer sound that belongs to the same programme.
    audioStream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, videoStream_, nullptr, 0);
    if (audioStream_ < 0) audioStream_ = -1;

    video_ = openCodec(format_, videoStream_);
    if (!video_) return fail("no decoder for its video", -1);
    // Fixes the output size for the whole movie; nextFrame() scales every picture to it, even if
    // the stream changes size midway.
    width_ = video_->width;
    height_ = video_->height;
    if (width_ <= 0 || height_ <= 0) return fail("video without a size", -1);

    const AVStream* stream = format_->streams[videoStream_];
    timeBase_ = av_q2d(stream->time_base);
    const AVRational rate = av_guess_frame_rate(format_, const_cast<AVStream*>(stream), nullptr);
    // The rate is a fraction of frames per second, turned over here: 30000/1001 gives about 33.37
    // ms. An unknown rate leaves frameMillis_ as it was.
    if (rate.num > 0 && rate.den > 0) frameMillis_ = 1000.0 * rate.den / rate.num;

    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!frame_ || !packet_) return fail("out of memory", -1);
    return true;
}

bool MovieDecoder::nextFrame(MovieFrame& out) {
    if (!video_ || ended_) return false;
    for (;;) {
        // Asks for a picture before feeding anything, since one packet may yield several or none.
        // EAGAIN leads to the feeding loop below, and then back here.
        int rc = avcodec_receive_frame(video_, frame_);
        if (rc == 0) {
            const int64_t pts = frame_->best_effort_timestamp;
            // Timestamps count in units of the stream's time base: 180000 at 1/90000 s is 2000 ms.
            // A picture without one follows its predecessor by one frame.
            double t = pts != AV_NOPTS_VALUE ? static_cast<double>(pts) * timeBase_ * 1000.0
                                             : lastTimeMs_ + frameMillis_;
            // For example, after a picture at 400 ms with 40 ms frames, one stamped 380 is moved
            // to 440.
            if (lastTimeMs_ >= 0 && t <= lastTimeMs_) t = lastTimeMs_ + frameMillis_;  // keep time moving on
            lastTimeMs_ = t;

            // Returns the same scaler while size and pixel format stay the same, and builds a new
            // one when the stream changes either.
            sws_ = sws_getCachedContext(sws_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
                                        width_, height_, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (!sws_) {
                error_ = "cannot convert its pictures";
                ended_ = true;
                return false;
            }
            out.width = width_;
            out.height = height_;
            out.timeMs = t;
            // Rows are packed with no padding, which is what show() in movie.cpp relies on when it
            // steps by width * 4. A buffer that is already large enough is reused.
            out.pixels.resize(static_cast<size_t>(width_) * height_ * 4);
            uint8_t* dst[4] = {out.pixels.data(), nullptr, nullptr, nullptr};
            int dstStride[4] = {width_ * 4, 0, 0, 0};
            sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, dst, dstStride);
            av_frame_unref(frame_);
            return true;
        }
        if (rc == AVERROR_EOF) {
            // error_ stays empty here; that is how the caller tells a finished movie from a broken
            // one.
            ended_ = true;
            return false;
        }
        if (rc != AVERROR(EAGAIN)) {
            error_ = "video decoding failed: " + avError(rc);
            ended_ = true;
            return false;
        }
        if (draining_) {  // EAGAIN while draining should not happen; end rather than spin
            ended_ = true;
            return false;
        }
        // The decoder wants more input.
        for (;;) {
            rc = av_read_frame(format_, packet_);
            if (rc < 0) {
                draining_ = true;
                // Any failed read counts as the end of the input. The null packet puts the decoder
                // into draining, so it hands out the pictures it still holds back for reordering;
                // without it the last few would be lost.
                avcodec_send_packet(video_, nullptr);
                break;
            }
            if (packet_->stream_index != videoStream_) {
                // Packets of other streams, sound included, are dropped here. Each one read must
                // be unreferenced before the next read, or its data leaks.
                av_packet_unref(packet_);
                continue;
            }
            // A damaged packet is dropped; the next key frame recovers.
            avcodec_send_packet(video_, packet_);
            av_packet_unref(packet_);
            break;
        }
    }
}

bool MovieDecoder::readSound(std::vector<int16_t>& samples) {
    samples.clear();
    if (audioStream_ < 0) return false;

    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path_.c_str(), nullptr, nullptr) < 0) return false;
    // The guards free everything on each early return, and in reverse order, so the codec context
    // goes before the file it was opened from.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> formatGuard(
        format, [](AVFormatContext* f) { avformat_close_input(&f); });
    if (avformat_find_stream_info(format, nullptr) < 0) return false;
    // The index comes from open()'s reading of the file, so it is checked against this reading
    // before use.
    if (audioStream_ >= static_cast<int>(format->nb_streams)) return false;

    AVCodecContext* ctx = openCodec(format, audioStream_);
    if (!ctx) return false;
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> ctxGuard(
        ctx, [](AVCodecContext* c) { avcodec_free_context(&c); });

    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // Zeroed first: av_channel_layout_copy frees whatever the destination already holds.
    AVChannelLayout inLayout{};
    // Some files give only a channel count, or not even that. The resampler needs a real layout,
    // so the default one for the count is used, with stereo standing in for no count at all.
    if (ctx->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || ctx->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&inLayout, ctx->ch_layout.nb_channels > 0 ? ctx->ch_layout.nb_channels : 2);
    else if (av_channel_layout_copy(&inLayout, &ctx->ch_layout) < 0)
        return false;
    SwrContext* swr = nullptr;
    int rc = swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, kSoundRate, &inLayout, ctx->sample_fmt,
                                 ctx->sample_rate, 0, nullptr);
    // The resampler has its own copy of the layout by now, so ours is released before the result
    // is checked and neither path leaks it.
    av_channel_layout_uninit(&inLayout);
    if (rc < 0 || !swr || swr_init(swr) < 0) {
        swr_free(&swr);
        return false;
    }
    std::unique_ptr<SwrContext, void (*)(SwrContext*)> swrGuard(swr, [](SwrContext* s) { swr_free(&s); });

    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::unique_ptr<AVPacket, void (*)(AVPacket*)> packetGuard(packet, [](AVPacket* p) { av_packet_free(&p); });
    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frameGuard(frame, [](AVFrame* f) { av_frame_free(&f); });
    if (!packet || !frame) return false;

    auto convert = [&](const AVFrame* in) {
        // An upper bound, not the exact count. The vector grows by that much and is then cut back
        // to what arrived: with room for 1100 and 1024 converted, 2048 values stay, two per sample
        // frame. A failed conversion adds nothing.
        const int room = swr_get_out_samples(swr, in ? in->nb_samples : 0);
        if (room <= 0) return;
        const size_t at = samples.size();
        samples.resize(at + static_cast<size_t>(room) * 2);
        // Interleaved output uses a single plane, so one pointer is enough for both channels.
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(samples.data() + at)};
        const int got = swr_convert(swr, out, room, in ? const_cast<const uint8_t**>(in->extended_data) : nullptr,
                                    in ? in->nb_samples : 0);
        samples.resize(at + static_cast<size_t>(got > 0 ? got : 0) * 2);
    };
    auto drain = [&] {
        while (avcodec_receive_frame(ctx, frame) == 0) {
            convert(frame);
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        // A packet the decoder refuses is skipped and the track goes on. Draining after each
        // accepted one leaves the decoder room for the next.
        if (packet->stream_index == audioStream_ && avcodec_send_packet(ctx, packet) >= 0) drain();
        av_packet_unref(packet);
    }
    // The order matters: the null packet flushes the decoder, drain() converts what comes out, and
    // only then is the resampler emptied. Otherwise the end of the track would be cut off or out
    // of place.
    avcodec_send_packet(ctx, nullptr);
    drain();
    convert(nullptr);  // what the resampler still holds
    // A track that yields no samples counts as a failure, so the caller never writes an empty
    // sound file.
    return !samples.empty();
}

} // namespace eng
