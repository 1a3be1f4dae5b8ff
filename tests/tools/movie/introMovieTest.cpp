// The intro movie opens, is 640 by 960 at 30 frames a second for 10 to 15
// seconds, carries MPEG-4 video and AAC sound, and every frame decodes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

// Opens the movie with FFmpeg in two ways: one test reads only the stream parameters, the other
// decodes the whole video stream and counts its frames and those with contrast. Each test opens
// the file afresh through Opened, whose destructor closes it even when an ASSERT leaves the test
// early.
const std::string kMovie = std::string(CRANIDOO_TEST_ASSETS) + "/Jev_Open_iPhone.m4v";

struct Opened {
  AVFormatContext* fmt = nullptr;
  ~Opened() { avformat_close_input(&fmt); }
};

TEST(IntroMovie, HasTheSizeRateLengthAndStreamsThePlayerExpects) {
  Opened m;
  ASSERT_EQ(avformat_open_input(&m.fmt, kMovie.c_str(), nullptr, nullptr), 0) << kMovie;
  // Reads some packets to fill in what the header may not state, such as the average frame rate
  // checked below.
  ASSERT_GE(avformat_find_stream_info(m.fmt, nullptr), 0);
  int v = av_find_best_stream(m.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  int a = av_find_best_stream(m.fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  ASSERT_GE(v, 0) << "no video stream";
  ASSERT_GE(a, 0) << "no audio stream";
  const AVCodecParameters* vp = m.fmt->streams[v]->codecpar;
  const AVCodecParameters* ap = m.fmt->streams[a]->codecpar;
  EXPECT_TRUE(vp->codec_id == AV_CODEC_ID_H264 || vp->codec_id == AV_CODEC_ID_MPEG4) << avcodec_get_name(vp->codec_id);
  EXPECT_EQ(vp->width, 640);
  EXPECT_EQ(vp->height, 960);
  EXPECT_NEAR(av_q2d(m.fmt->streams[v]->avg_frame_rate), 30.0, 0.01);
  EXPECT_EQ(ap->codec_id, AV_CODEC_ID_AAC) << avcodec_get_name(ap->codec_id);
  EXPECT_EQ(ap->ch_layout.nb_channels, 2);
  // The duration is counted in units of 1/AV_TIME_BASE second, so 12 s is stored as 12000000.
  double seconds = double(m.fmt->duration) / AV_TIME_BASE;
  EXPECT_GE(seconds, 10.0);
  EXPECT_LE(seconds, 15.0);
}

TEST(IntroMovie, EveryFrameDecodesAndThePicturesAreNotBlank) {
  Opened m;
  ASSERT_EQ(avformat_open_input(&m.fmt, kMovie.c_str(), nullptr, nullptr), 0);
  ASSERT_GE(avformat_find_stream_info(m.fmt, nullptr), 0);
  const AVCodec* codec = nullptr;
  int v = av_find_best_stream(m.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  ASSERT_GE(v, 0);
  ASSERT_NE(codec, nullptr);
  AVCodecContext* dec = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(dec, m.fmt->streams[v]->codecpar);
  ASSERT_EQ(avcodec_open2(dec, codec, nullptr), 0);
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  int frames = 0, lively = 0;
  // Takes every frame the decoder has ready, since one packet may yield none or several.
  auto take = [&] {
    while (avcodec_receive_frame(dec, frame) == 0) {
      // Spread of the luma in the frame: a drawn scene has light and dark.
      double sum = 0, sq = 0;
      int n = 0;
      for (int y = 0; y < frame->height; y += 8)
        for (int x = 0; x < frame->width; x += 8) {
          // Rows are linesize bytes apart, which can be more than the width because of padding.
          double l = frame->data[0][y * frame->linesize[0] + x];
          sum += l;
          sq += l * l;
          ++n;
        }
      // This is the standard deviation. For half the samples at 50 and half at 90 it is sqrt(5300
      // - 4900) = 20. Rounding can push a flat frame's variance just below zero, hence the max.
      double spread = std::sqrt(std::max(0.0, sq / n - (sum / n) * (sum / n)));
      if (spread > 10) ++lively;
      ++frames;
    }
  };
  while (av_read_frame(m.fmt, pkt) == 0) {
    if (pkt->stream_index == v) {
      EXPECT_EQ(avcodec_send_packet(dec, pkt), 0);
      take();
    }
    av_packet_unref(pkt);
  }
  // A null packet tells the decoder that the stream has ended, so it releases the frames it still
  // holds; without it the last ones would go uncounted.
  avcodec_send_packet(dec, nullptr);
  take();
  // These bounds are 10 and 15 seconds at 30 frames a second.
  EXPECT_GE(frames, 300);
  EXPECT_LE(frames, 450);
  EXPECT_GT(lively, frames * 2 / 3) << "most frames should show a scene, not a flat colour";
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&dec);
}

}  // namespace
