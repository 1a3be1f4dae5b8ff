// audio_baker: bakes the game's sound effects or music tracks.
//   audio_baker effects <sounds.json> <asset dir> <stamp file>
//   audio_baker music   <music.json>  <asset dir> <stamp file>
// Every file is rendered on a pool of threads, written beside its final
// name and renamed into place, so an interrupted build leaves no half file.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#include "tools/audio/effects.h"
#include "tools/audio/music.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

/// Runs job(i) for i in [0, count) on all cores; returns the errors.
template <typename Job>
std::vector<std::string> runParallel(size_t count, Job job) {
  // The workers share this counter. Each fetch and increment is one atomic step, so no index is
  // handed out twice, and a worker that finishes early simply takes the next one.
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::vector<std::string> errors;
  // No more threads than jobs, and at least one: 3 jobs on 8 cores start 3 workers. With no jobs,
  // the single worker finds the counter already at count and ends.
  unsigned workers = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), unsigned(count)));
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; ++w) {
    pool.emplace_back([&] {
      for (size_t i; (i = next++) < count;) {
        std::string error;
        // An exception that left a thread function would end the whole process, so it becomes an
        // error text and the remaining jobs still run.
        try {
          error = job(i);
        } catch (const std::exception& e) {
          error = e.what();
        }
        if (!error.empty()) {
          // Errors are stored as jobs finish, so their order can differ from the list and from run
          // to run.
          std::lock_guard lock(mutex);
          errors.push_back(error);
        }
      }
    });
  }
  // The workers hold references to the locals above, so all of them must end before this function
  // returns.
  for (auto& t : pool) t.join();
  return errors;
}

// Returns an empty string on success. The temporary file sits in the target's own directory, so
// the rename doesn't have to cross file systems.
std::string writeInPlace(const fs::path& target, const snd::Buffer& samples, int sr, int channels, double quality,
                         double peakDb) {
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  fs::path temp = target;
  temp += ".part.mp3";  // libsndfile picks nothing from the name, but keep it readable
  std::string error = snd::writeMp3AtPeak(temp.string(), samples, sr, channels, quality, peakDb);
  if (!error.empty()) return error;
  // Replaces an older file of that name. The error code overload reports failure through ec
  // instead of throwing.
  fs::rename(temp, target, ec);
  return ec ? "cannot rename into " + target.string() + ": " + ec.message() : "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 || (std::string(argv[1]) != "effects" && std::string(argv[1]) != "music")) {
    std::cerr << "usage: audio_baker effects|music <list.json> <asset dir> <stamp file>\n";
    return 2;
  }
  const std::string mode = argv[1];
  const fs::path assetDir = argv[3];
  json doc;
  try {
    std::ifstream in(argv[2]);
    if (!in) throw std::runtime_error("cannot open " + std::string(argv[2]));
    doc = json::parse(in);
  } catch (const std::exception& e) {
    std::cerr << "audio_baker: " << e.what() << "\n";
    return 1;
  }

  std::vector<std::string> errors;
  if (mode == "effects") {
    snd::EffectSettings settings = snd::EffectSettings::fromJson(doc.value("settings", json::object()));
    const json& sounds = doc.at("sounds");
    errors = runParallel(sounds.size(), [&](size_t i) {
      const json& entry = sounds.at(i);
      // Read before the try block so that the handler can put the path in front of the message.
      std::string path = entry.at("path").get<std::string>();
      try {
        snd::Buffer b = snd::renderEffect(entry, settings);
        return writeInPlace(assetDir / path, b, settings.sampleRate, 1, settings.mp3Quality, settings.peakDb);
      } catch (const std::exception& e) {
        return path + ": " + e.what();
      }
    });
    // A job yields at most one error, so the difference is the number of files that succeeded.
    std::cout << "audio_baker: " << sounds.size() - errors.size() << " effects baked\n";
  } else {
    // For music these settings sit at the top level of the document, while effects take theirs
    // from a "settings" object.
    const int sr = doc.value("sampleRate", 44100);
    const double peakDb = doc.value("peakDb", -3.0), quality = doc.value("mp3Quality", 0.5);
    const json& tracks = doc.at("tracks");
    errors = runParallel(tracks.size(), [&](size_t i) {
      const json& track = tracks.at(i);
      std::string path = track.at("path").get<std::string>();
      try {
        snd::Buffer b = snd::renderTrack(track, doc.at("instruments"), sr, peakDb);
        return writeInPlace(assetDir / path, b, sr, 2, quality, peakDb);
      } catch (const std::exception& e) {
        return path + ": " + e.what();
      }
    });
    std::cout << "audio_baker: " << tracks.size() - errors.size() << " music tracks baked\n";
  }
  for (const std::string& e : errors) std::cerr << "audio_baker: " << e << "\n";
  if (!errors.empty()) return 1;
  // Reached only when no job failed. After a failure the files already renamed stay in place, but
  // the stamp isn't touched.
  std::ofstream(argv[4]) << "baked\n";
  return 0;
}
