#pragma once
// Shared set-up of the core tests: a headless runtime stepped one frame at a
// time, a mixer over a recording backend, and the game's globals put back to
// a new player's state.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/recordingBackend.h"
#include "engine/testing/harness.h"
#include "game/catalogues/bonusDB.h"
#include "game/core/audio.h"
#include "game/core/gameClock.h"
#include "game/core/globals.h"
#include "game/core/saveData.h"
#include "tests/game/freshGlobals.h"

namespace game::testing {

/// Writes a short mono WAV tone and returns its path.
inline std::string writeTone(const std::filesystem::path& file, double ms) {
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    std::filesystem::create_directories(file.parent_path());
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!f) return file.string();
    const auto frames = static_cast<sf_count_t>(std::llround(ms * info.samplerate / 1000.0));
    std::vector<float> data(static_cast<size_t>(frames));
    for (sf_count_t i = 0; i < frames; ++i)
        data[i] = static_cast<float>(0.4f * std::sin(static_cast<double>(i) * 2.0 * M_PI * 440.0 / info.samplerate));
    sf_writef_float(f, data.data(), frames);
    sf_close(f);
    return file.string();
}

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<eng::audio::RecordingBackend>();
        rec = backend.get();
        mixer = std::make_unique<eng::audio::Mixer>(std::move(backend));
        resetGlobals();
    }
    void TearDown() override {
        shutdownAudio();
        mixer.reset();
    }

    static void resetGlobals() { resetGameGlobals(); }

    std::string docs(const std::string& name) const { return h.documentsDir() + "/" + name; }
    void writeFile(const std::string& path, const std::string& text) const {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string readFile(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    /// The lines logged since the last clear that contain fragment, in order.
    std::vector<std::string> linesWith(const std::string& fragment) const {
        std::vector<std::string> out;
        for (const auto& l : h.lines())
            if (l.find(fragment) != std::string::npos) out.push_back(l);
        return out;
    }
    /// A temporary tone inside the documents folder (absolute path).
    SoundPtr tone(const std::string& name, double ms) {
        return mixer->loadSound(writeTone(std::filesystem::path(h.documentsDir()) / "sounds" / name, ms));
    }

    eng::testing::Harness h{7};
    eng::audio::RecordingBackend* rec = nullptr;
    std::unique_ptr<eng::audio::Mixer> mixer;
};

} // namespace game::testing
