/*
 * Muxes one or two encoders into a single file: writeMovie opens the encoders and adds their
 * streams, writes the header, sends all pictures and then all sound, and closes with the trailer.
 * After each frame sent, detail::drain moves the finished packets from encoder to muxer. The order
 * matters, since the header needs the streams' codec parameters and drain needs the time bases
 * that the header settles.
 */
#pragma once
// Writes a short test movie with FFmpeg's own encoders: 64 by 96 pictures
// (mpeg4) and, when asked, a stereo tone (mp2), into an .mp4 file.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace movietest {

// Both sides must stay even, because the colour planes are stored at half size, here 32 by 48.
constexpr int kWidth = 64, kHeight = 96, kFps = 30;

namespace detail {
// Succeeds when the encoder wants another frame (EAGAIN) or, once flushed, has given its last
// packet (EOF); other codes are failures.
inline bool drain(AVCodecContext* enc, AVStream* st, AVFormatContext* fmt) {
    AVPacket* pkt = av_packet_alloc();
    int rc;
    while ((rc = avcodec_receive_packet(enc, pkt)) == 0) {
        // The muxer may have changed the stream's time base in avformat_write_header, so unscaled
        // times could play at the wrong speed.
        av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
        pkt->stream_index = st->index;
        // The muxer takes over the packet's data and leaves pkt blank, so the loop can reuse it.
        if (av_interleaved_write_frame(fmt, pkt) < 0) { av_packet_free(&pkt); return false; }
    }
    av_packet_free(&pkt);
    return rc == AVERROR(EAGAIN) || rc == AVERROR_EOF;
}
} // namespace detail

/// Returns false (with a gtest failure) when any step of the encoding fails.
inline bool writeMovie(const std::string& path, int frames, bool withSound) {
    AVFormatContext* fmt = nullptr;
    if (avformat_alloc_output_context2(&fmt, nullptr, "mp4", path.c_str()) < 0) { ADD_FAILURE() << "no mp4 muxer"; return false; }

    const AVCodec* vcodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* vst = avformat_new_stream(fmt, nullptr);
    AVCodecContext* venc = avcodec_alloc_context3(vcodec);
    venc->width = kWidth;
    venc->height = kHeight;
    venc->pix_fmt = AV_PIX_FMT_YUV420P;
    venc->time_base = AVRational{1, kFps};
    venc->framerate = AVRational{kFps, 1};
    venc->gop_size = 10;
    venc->bit_rate = 200000;
    // Must be set before avcodec_open2: mp4 keeps the codec's setup data in the file header.
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) venc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(venc, vcodec, nullptr) < 0) { ADD_FAILURE() << "mpeg4 encoder"; return false; }
    avcodec_parameters_from_context(vst->codecpar, venc);
    vst->time_base = venc->time_base;

    AVCodecContext* aenc = nullptr;
    AVStream* ast = nullptr;
    if (withSound) {
        const AVCodec* acodec = avcodec_find_encoder(AV_CODEC_ID_MP2);
        ast = avformat_new_stream(fmt, nullptr);
        aenc = avcodec_alloc_context3(acodec);
        aenc->sample_fmt = AV_SAMPLE_FMT_S16;
        aenc->sample_rate = 44100;
        av_channel_layout_default(&aenc->ch_layout, 2);
        aenc->bit_rate = 128000;
        aenc->time_base = AVRational{1, 44100};
        if (fmt->oformat->flags & AVFMT_GLOBALHEADER) aenc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(aenc, acodec, nullptr) < 0) { ADD_FAILURE() << "mp2 encoder"; return false; }
        avcodec_parameters_from_context(ast->codecpar, aenc);
        ast->time_base = aenc->time_base;
    }

    if (avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(fmt, nullptr) < 0) {
        ADD_FAILURE() << "cannot write " << path;
        return false;
    }

    bool ok = true;
    AVFrame* pic = av_frame_alloc();
    pic->format = venc->pix_fmt;
    pic->width = kWidth;
    pic->height = kHeight;
    av_frame_get_buffer(pic, 0);
    for (int i = 0; i < frames && ok; ++i) {
        // The encoder may still hold the previous picture's buffer, so the frame needs one of its
        // own before the pixels change.
        av_frame_make_writable(pic);
        // A brightness ramp that shifts with each picture: column 32 of picture 15 gets 32 * 3 +
        // 15 * 5 = 171. Values above 255 wrap.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pic->data[0][y * pic->linesize[0] + x] = uint8_t(x * 3 + i * 5);
        for (int y = 0; y < kHeight / 2; ++y)
            for (int x = 0; x < kWidth / 2; ++x) {
                pic->data[1][y * pic->linesize[1] + x] = 128;
                pic->data[2][y * pic->linesize[2] + x] = 128;
            }
        pic->pts = i;
        ok = avcodec_send_frame(venc, pic) >= 0 && detail::drain(venc, vst, fmt);
    }
    // A null frame starts the flush, so the next drain also collects the packets the encoder was
    // holding back.
    avcodec_send_frame(venc, nullptr);
    ok = ok && detail::drain(venc, vst, fmt);
    av_frame_free(&pic);

    if (aenc) {
        AVFrame* snd = av_frame_alloc();
        snd->format = aenc->sample_fmt;
        snd->nb_samples = aenc->frame_size;
        av_channel_layout_copy(&snd->ch_layout, &aenc->ch_layout);
        snd->sample_rate = 44100;
        av_frame_get_buffer(snd, 0);
        // That is 1470 samples a picture, 44100 for 30 pictures. The loop sends whole encoder
        // frames, so the sound can run slightly longer.
        const int total = 44100 * frames / kFps;
        for (int at = 0; at < total && ok; at += aenc->frame_size) {
            av_frame_make_writable(snd);
            auto* s = reinterpret_cast<int16_t*>(snd->data[0]);
            for (int k = 0; k < aenc->frame_size; ++k)
                s[2 * k] = s[2 * k + 1] = int16_t(8000 * std::sin((at + k) * 2 * M_PI * 440 / 44100.0));
            snd->pts = at;
            ok = avcodec_send_frame(aenc, snd) >= 0 && detail::drain(aenc, ast, fmt);
        }
        avcodec_send_frame(aenc, nullptr);
        ok = ok && detail::drain(aenc, ast, fmt);
        av_frame_free(&snd);
        avcodec_free_context(&aenc);
    }

    // The trailer call stands before ok so that it runs even after an earlier failure; it needs
    // fmt->pb still open.
    ok = av_write_trailer(fmt) == 0 && ok;
    avcodec_free_context(&venc);
    avio_closep(&fmt->pb);
    avformat_free_context(fmt);
    EXPECT_TRUE(ok) << "encoding " << path;
    return ok;
}

} // namespace movietest
