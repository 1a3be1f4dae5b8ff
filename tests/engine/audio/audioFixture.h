#pragma once

// Shared set-up of the audio tests: sound files written by the test itself
// into a fresh temp folder, and a mixer over a recording backend stepped one
// frame (1/30 s) at a time.

#include "engine/audio/mixer.h"
#include "engine/audio/recordingBackend.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace eng::audio::testing {

constexpr double kFrameMs = 1000.0 / 30.0;
constexpr int kRate = 22050;

/// Writes a sine tone of ms milliseconds; format is a libsndfile major|minor.
inline std::string writeTone(const std::filesystem::path& file, double ms, int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                             int channels = 1, int rate = kRate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    if (!f) return file.string();
    const auto frames = static_cast<sf_count_t>(std::llround(ms * rate / 1000.0));
    std::vector<float> data(static_cast<size_t>(frames) * channels);
    for (sf_count_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data[i * channels + c] = static_cast<float>(0.5f * std::sin(static_cast<double>(i) * 2.0 * M_PI * 440.0 / rate));
    sf_writef_float(f, data.data(), frames);
    sf_close(f);
    return file.string();
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("cranidoo_audio_" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        auto backend = std::make_unique<RecordingBackend>();
        rec = backend.get();
        mix = std::make_unique<Mixer>(std::move(backend));
    }
    void TearDown() override {
        mix.reset();
        std::filesystem::remove_all(dir);
    }

    /// A WAV tone of ms milliseconds, loaded whole.
    SoundPtr tone(double ms, const std::string& name = "tone.wav") {
        return mix->loadSound(writeTone(dir / name, ms));
    }

    /// Advances the mixer by n frames of virtual time.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            now += kFrameMs;
            mix->update(now);
        }
    }

    std::filesystem::path dir;
    RecordingBackend* rec = nullptr;
    std::unique_ptr<Mixer> mix;
    double now = 0.0;
};

/// Records every completion: its channel, flag and the time it ran.
struct Completions {
    struct Entry {
        int channel;
        bool completed;
        double atMs;
    };
    std::vector<Entry> entries;
    const double* clock = nullptr;

    CompletionFn fn() {
        return [this](const CompletionEvent& e) { entries.push_back({e.channel, e.completed, clock ? *clock : 0.0}); };
    }
};

}  // namespace eng::audio::testing
