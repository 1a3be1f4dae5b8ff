/*
 * Encodes BGRA pictures and stereo float sound into an MP4 container through two libavcodec
 * encoders that share one packet and one muxer. The constructor must set up both encoders and both
 * streams before it writes the header, since the header describes them. After that each picture or
 * block of sound is sent to its encoder, and the packets that are ready are drained into the
 * container at once. Finishing flushes both encoders and writes the trailer, after which nothing
 * more may be added.
 */
#include "tools/movie/encoder.h"

#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace movie {
namespace {

std::string averr(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

// FFmpeg reports failure as a negative code; zero and positive results pass. Throwing here lets
// the calls below read as a plain sequence.
void check(int code, const char* what) {
  if (code < 0) throw std::runtime_error(std::string(what) + ": " + averr(code));
}

}  // namespace

// Owns every FFmpeg object. It is complete before the Encoder constructor's body runs, so a throw
// halfway through still frees whatever was made; the free functions accept pointers that are still
// null.
struct Encoder::Impl {
  EncoderSettings s;
  AVFormatContext* fmt = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* vstream = nullptr;
  AVStream* astream = nullptr;
  SwsContext* sws = nullptr;
  AVFrame* vframe = nullptr;
  AVPacket* pkt = nullptr;
  int64_t nextVideoPts = 0;
  bool finished = false;

  // Takes packets until the encoder wants more input (EAGAIN) or has been flushed to its end
  // (EOF). It runs after each send, because an encoder whose output is left waiting may refuse the
  // next frame.
  void drain(AVCodecContext* ctx, AVStream* st) {
    while (true) {
      int r = avcodec_receive_packet(ctx, pkt);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
      check(r, "encoding");
      // The muxer may replace a stream's time base when the header is written. If it picked
      // 1/15360, frame 3 at 1/30 becomes 1536, still 0.1 s.
      av_packet_rescale_ts(pkt, ctx->time_base, st->time_base);
      pkt->stream_index = st->index;
      // This call takes over the packet's data and leaves the packet blank, so one packet serves
      // both streams.
      check(av_interleaved_write_frame(fmt, pkt), "writing a packet");
    }
  }

  ~Impl() {
    sws_freeContext(sws);
    av_frame_free(&vframe);
    av_packet_free(&pkt);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (fmt) {
      // The file handle hangs off the container, so it has to be closed before the container is
      // freed.
      if (fmt->pb) avio_closep(&fmt->pb);
      avformat_free_context(fmt);
    }
  }
};

Encoder::Encoder(const std::string& path, const EncoderSettings& settings) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.s = settings;
  av_log_set_level(AV_LOG_WARNING);  // the encoders' statistics would flood the build log
  check(avformat_alloc_output_context2(&m.fmt, nullptr, "mp4", path.c_str()), "opening the container");
  m.fmt->flags |= AVFMT_FLAG_BITEXACT;
  m.fmt->max_interleave_delta = 0;  // the sound comes after the frames: hold packets until both are there

  // Video: H.264 where the build of libavcodec has it, else MPEG-4 Part 2.
  const AVCodec* vc = avcodec_find_encoder_by_name("libx264");
  if (!vc) vc = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!vc) throw std::runtime_error("no MPEG-4 video encoder in this libavcodec");
  m.video = avcodec_alloc_context3(vc);
  m.video->width = settings.width;
  m.video->height = settings.height;
  m.video->time_base = AVRational{1, settings.fps};
  m.video->framerate = AVRational{settings.fps, 1};
  m.video->pix_fmt = AV_PIX_FMT_YUV420P;
  m.video->gop_size = settings.fps;
  m.video->bit_rate = settings.videoBitrate;
  m.video->flags |= AV_CODEC_FLAG_BITEXACT;
  // MP4 keeps the codec's setup data in the file header, not in the stream. The flag must be set
  // before the encoder is opened for that data to reach the stream parameters.
  if (m.fmt->oformat->flags & AVFMT_GLOBALHEADER) m.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (std::string(vc->name) == "libx264") {
    av_opt_set(m.video->priv_data, "preset", "medium", 0);
    av_opt_set(m.video->priv_data, "profile", "main", 0);  // plays on phones and in every player
    // Constant quality takes over from the bit rate set above, which then matters only for the
    // MPEG-4 fallback.
    av_opt_set_int(m.video->priv_data, "crf", 20, 0);
  }
  check(avcodec_open2(m.video, vc, nullptr), "opening the video encoder");
  m.vstream = avformat_new_stream(m.fmt, nullptr);
  m.vstream->time_base = m.video->time_base;
  m.vstream->avg_frame_rate = m.video->framerate;
  check(avcodec_parameters_from_context(m.vstream->codecpar, m.video), "video parameters");

  const AVCodec* ac = avcodec_find_encoder_by_name("aac");
  if (!ac) throw std::runtime_error("no native AAC encoder in this libavcodec");
  m.audio = avcodec_alloc_context3(ac);
  m.audio->sample_rate = settings.sampleRate;
  m.audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
  av_channel_layout_default(&m.audio->ch_layout, 2);
  m.audio->bit_rate = settings.audioBitrate;
  m.audio->time_base = AVRational{1, settings.sampleRate};
  m.audio->flags |= AV_CODEC_FLAG_BITEXACT;
  if (m.fmt->oformat->flags & AVFMT_GLOBALHEADER) m.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  check(avcodec_open2(m.audio, ac, nullptr), "opening the AAC encoder");
  m.astream = avformat_new_stream(m.fmt, nullptr);
  m.astream->time_base = m.audio->time_base;
  check(avcodec_parameters_from_context(m.astream->codecpar, m.audio), "audio parameters");

  check(avio_open(&m.fmt->pb, path.c_str(), AVIO_FLAG_WRITE), "creating the file");
  check(avformat_write_header(m.fmt, nullptr), "writing the header");

  m.sws = sws_getContext(settings.width, settings.height, AV_PIX_FMT_BGRA, settings.width, settings.height,
                         AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  if (!m.sws) throw std::runtime_error("no colour converter from BGRA to YUV 4:2:0");
  m.vframe = av_frame_alloc();
  m.vframe->format = AV_PIX_FMT_YUV420P;
  m.vframe->width = settings.width;
  m.vframe->height = settings.height;
  check(av_frame_get_buffer(m.vframe, 0), "allocating a frame");
  m.pkt = av_packet_alloc();
}

Encoder::~Encoder() = default;

std::string Encoder::videoCodecName() const { return impl_->video->codec->name; }

void Encoder::addFrame(const uint8_t* argb, int stride) {
  Impl& m = *impl_;
  // The encoder may still hold the previous picture's buffer; this gives the frame a fresh one in
  // that case, so queued pictures are not overwritten.
  check(av_frame_make_writable(m.vframe), "frame buffer");
  // cairo's ARGB32 is native-endian: B, G, R, A in memory on x86 and ARM.
  const uint8_t* src[1] = {argb};
  int srcStride[1] = {stride};
  sws_scale(m.sws, src, srcStride, 0, m.s.height, m.vframe->data, m.vframe->linesize);
  // Timestamps count frames in units of 1/fps, so at 30 fps frame 45 shows at 1.5 s.
  m.vframe->pts = m.nextVideoPts++;
  check(avcodec_send_frame(m.video, m.vframe), "sending a video frame");
  m.drain(m.video, m.vstream);
}

void Encoder::addAudio(const std::vector<float>& stereo) {
  Impl& m = *impl_;
  // The AAC encoder fixes this when it is opened. With 1024 samples a frame, 2500 stereo pairs
  // make three frames, the last holding 452 samples and 572 of silence.
  const int frameSize = m.audio->frame_size;
  const size_t total = stereo.size() / 2;
  AVFrame* f = av_frame_alloc();
  int64_t pts = 0;
  for (size_t at = 0; at < total; at += frameSize) {
    int n = int(std::min<size_t>(frameSize, total - at));
    f->nb_samples = frameSize;  // the AAC encoder takes whole frames; the last is padded with silence
    f->format = AV_SAMPLE_FMT_FLTP;
    f->sample_rate = m.s.sampleRate;
    av_channel_layout_copy(&f->ch_layout, &m.audio->ch_layout);
    check(av_frame_get_buffer(f, 0), "allocating audio");
    auto* l = reinterpret_cast<float*>(f->data[0]);
    auto* r = reinterpret_cast<float*>(f->data[1]);
    for (int i = 0; i < frameSize; ++i) {
      l[i] = i < n ? stereo[2 * (at + i)] : 0.0f;
      r[i] = i < n ? stereo[2 * (at + i) + 1] : 0.0f;
    }
    f->pts = pts;
    pts += frameSize;
    check(avcodec_send_frame(m.audio, f), "sending audio");
    // Unreferencing also resets the frame's fields, which is why they are all set again on each
    // round. The encoder keeps its own reference to the samples.
    av_frame_unref(f);
    m.drain(m.audio, m.astream);
  }
  av_frame_free(&f);
}

void Encoder::finish() {
  Impl& m = *impl_;
  if (m.finished) return;
  // Set before the flushing, so a call after a failed one returns at once and does not flush an
  // encoder twice.
  m.finished = true;
  // A null frame tells the encoder that no more input comes; the drain then runs until EOF and
  // collects the pictures it was holding back. The trailer must wait until both encoders are
  // empty.
  check(avcodec_send_frame(m.video, nullptr), "flushing video");
  m.drain(m.video, m.vstream);
  check(avcodec_send_frame(m.audio, nullptr), "flushing audio");
  m.drain(m.audio, m.astream);
  check(av_write_trailer(m.fmt), "writing the index");
}

}  // namespace movie
