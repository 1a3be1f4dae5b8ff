// movie_maker: draws and encodes the intro movie.
//   movie_maker <intro.json> <sounds.json> <music.json> <asset dir>
// Frames are drawn on all cores a second at a time and encoded in order;
// the soundtrack is the score plus effect cues, synthesised by tools/audio.

#include <atomic>
#include <cairo.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <thread>

#include "tools/audio/effects.h"
#include "tools/audio/music.h"
#include "tools/movie/encoder.h"
#include "tools/movie/storyboard.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Malformed JSON throws from the parser, so it ends up in main's handler just like a file that
// cannot be opened.
json readJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  return json::parse(in);
}

/// Score and cues mixed into one stereo buffer of the movie's length.
std::vector<float> soundtrack(const json& intro, const json& sounds, const json& music, int sr) {
  // Counts stereo pairs; the buffer holds two floats for each, left then right.
  const size_t frames = size_t(movie::kMovieSeconds * sr);
  std::vector<float> mix(frames * 2, 0.0f);

  snd::Buffer score = snd::renderTrack(intro.at("score"), music.at("instruments"), sr, -3.0);
  double musicGain = snd::dbToGain(intro.value("musicGainDb", -9.0));
  // The score is added float by float, so it has to be interleaved stereo already. A longer score
  // is cut at the movie's end, a shorter one leaves silence.
  for (size_t i = 0; i < std::min(mix.size(), score.size()); ++i) mix[i] += float(score[i] * musicGain);

  // Points into `sounds`, which must outlive the map. When two recipes share a path, the later one
  // wins.
  std::map<std::string, const json*> recipes;
  for (const json& s : sounds.at("sounds")) recipes[s.at("path").get<std::string>()] = &s;
  snd::EffectSettings settings = snd::EffectSettings::fromJson(sounds.value("settings", json::object()));
  // Overrides the rate from the file, so effects line up with the mix sample for sample.
  settings.sampleRate = sr;
  for (const json& cue : intro.at("cues")) {
    std::string name = cue.at("sound");
    if (!recipes.count(name)) throw std::runtime_error("cue names an unknown sound \"" + name + "\"");
    snd::Buffer fx = snd::renderEffect(*recipes[name], settings);
    double g = snd::dbToGain(cue.value("gainDb", 0.0));
    // A cue at 1.5 s starts at pair 66150 for 44100 Hz. Effects are mono and go equally to both
    // sides; overlapping cues add up, and a tail past the end is dropped.
    size_t at = size_t(cue.at("at").get<double>() * sr);
    for (size_t i = 0; i < fx.size() && at + i < frames; ++i) {
      mix[2 * (at + i)] += float(fx[i] * g);
      mix[2 * (at + i) + 1] += float(fx[i] * g);
    }
  }
  // Waits until every cue is in, as each one changes the level; the fades follow so that nothing
  // reshapes them.
  snd::matchLevel(mix, sr, 2, -3.0, -16.0);
  // Out with the picture's fade to black.
  snd::fadeEnds(mix, sr, 2, 0.01, 0.6);
  return mix;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: movie_maker <intro.json> <sounds.json> <music.json> <asset dir>\n";
    return 2;
  }
  try {
    json intro = readJson(argv[1]);
    json sounds = readJson(argv[2]);
    json music = readJson(argv[3]);
    movie::EncoderSettings settings;
    const fs::path target = fs::path(argv[4]) / intro.value("output", "Jev_Open_iPhone.m4v");
    fs::path temp = target;
    // Encoding goes to a neighbouring name and is renamed only after finish, so a failed run
    // leaves an earlier movie in place.
    temp += ".part.m4v";
    fs::create_directories(target.parent_path());

    // Comes before the encoder is made, so an unknown cue stops the run before any output file is
    // opened.
    std::vector<float> audio = soundtrack(intro, sounds, music, settings.sampleRate);
    movie::Encoder encoder(temp.string(), settings);

    const int total = int(movie::kMovieSeconds * settings.fps);
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, settings.width);
    const int batch = settings.fps;
    // One buffer for each frame of a batch, reused by the next batch; at 640 by 960 and 30 fps
    // they take about 74 MB.
    std::vector<std::vector<uint8_t>> pixels(batch, std::vector<uint8_t>(size_t(stride) * settings.height));
    // hardware_concurrency may return 0 when the count is unknown.
    unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    for (int first = 0; first < total; first += batch) {
      int count = std::min(batch, total - first);
      std::atomic<int> next{0};
      std::vector<std::thread> pool;
      for (unsigned w = 0; w < workers; ++w) {
        pool.emplace_back([&] {
          // The shared counter hands each index to exactly one thread, so no two draw into the
          // same buffer and no lock is needed.
          for (int i; (i = next++) < count;) {
            cairo_surface_t* surface = cairo_image_surface_create_for_data(
                pixels[i].data(), CAIRO_FORMAT_ARGB32, settings.width, settings.height, stride);
            cairo_t* cr = cairo_create(surface);
            // The buffer still holds a frame of the batch before, so it is painted over first.
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_paint(cr);
            // The storyboard draws in 320 by 480 units; at the default size each is two pixels.
            cairo_scale(cr, settings.width / 320.0, settings.height / 480.0);
            movie::drawFrame(cr, double(first + i) / settings.fps);
            cairo_destroy(cr);
            cairo_surface_flush(surface);
            cairo_surface_destroy(surface);
          }
        });
      }
      // All drawing must be done before the encoder reads the buffers, in frame order, and before
      // the next batch reuses them.
      for (auto& t : pool) t.join();
      for (int i = 0; i < count; ++i) encoder.addFrame(pixels[i].data(), stride);
    }
    encoder.addAudio(audio);
    encoder.finish();
    fs::rename(temp, target);
    std::cout << "movie_maker: " << total << " frames (" << encoder.videoCodecName() << ", AAC) to " << target.string()
              << "\n";
  } catch (const std::exception& e) {
    std::cerr << "movie_maker: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
