// The real sound path: the real executable on an X server, OpenAL Soft's own
// file writer as its output device (its "wave" driver, chosen by a config file
// written here), and what the written file holds around what the game did.
// The writer keeps pace with the clock, so the file's length when the game
// prints a line tells where in the file that moment lies.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/game/app/xDesktop.h"
#include "tests/testFiles.h"

namespace {

using xdesk::Desktop;
using xdesk::Game;

constexpr int kRate = 44100;
constexpr double kMusicVolume = 0.7;
// Below this root mean square a stretch counts as silent (full scale is 1).
constexpr double kSilent = 1e-4;

using namespace xdesk::buttons;

/// A folder with the sound config and a save record holding the switches.
std::filesystem::path prepare(bool musicMuted, bool sfxMuted) {
    char tmpl[] = "/tmp/cranidoo-sound-XXXXXX";
    const std::filesystem::path d = mkdtemp(tmpl) ? tmpl : "/tmp/cranidoo-sound";
    std::filesystem::create_directories(d / "data/cranidoo");
    std::ofstream(d / "alsoft.conf") << "[general]\ndrivers = wave\nfrequency = " << kRate
                                     << "\nchannels = stereo\nsample-type = int16\n[wave]\nfile = "
                                     << (d / "out.wav").string() << "\n";
    std::ofstream(d / "data/cranidoo/eggBasket.json") << "{\"musicMuted\": " << (musicMuted ? "true" : "false")
                                                      << ", \"sfxMuted\": " << (sfxMuted ? "true" : "false")
                                                      << "}\n";
    return d;
}

/// Interleaved stereo samples as fractions of full scale.
using Samples = std::vector<float>;

/// Root mean square of [from, to) seconds.
double rms(const Samples& s, double from, double to) {
    const size_t a = std::min(s.size(), size_t(std::max(0.0, from) * kRate) * 2);
    const size_t b = std::min(s.size(), size_t(std::max(0.0, to) * kRate) * 2);
    if (b <= a) return 0;
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(b - a));
}

/// A game whose sound goes to a WAV file.
class RecordedGame {
public:
    RecordedGame(Desktop& desk, bool musicMuted, bool sfxMuted)
        : dir_(prepare(musicMuted, sfxMuted)),
          game_(desk, {"ALSOFT_CONF=" + (dir_ / "alsoft.conf").string(), "XDG_DATA_HOME=" + (dir_ / "data").string()}) {}
    ~RecordedGame() {
        game_.process().stop();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Game& game() { return game_; }
    /// Seconds of sound written so far: where in the file "now" lies.
    double now() const {
        std::error_code ec;
        const auto size = std::filesystem::file_size(dir_ / "out.wav", ec);
        return ec || size < kHeader ? 0.0 : double(size - kHeader) / (4.0 * kRate);
    }
    bool waitUntilWritten(double seconds) {
        return xdesk::waitUntil([&] { return now() >= seconds; });
    }
    /// Stops the game and reads what it wrote.
    Samples finish() {
        game_.process().stop();
        const std::string bytes = testfiles::readFile(dir_ / "out.wav");
        Samples out;
        const size_t data = bytes.find("data");
        if (data == std::string::npos) return out;
        std::vector<int16_t> raw((bytes.size() - data - 8) / 2);
        std::memcpy(raw.data(), bytes.data() + data + 8, raw.size() * 2);
        for (int16_t v : raw) out.push_back(v / 32768.0f);
        return out;
    }

private:
    // The writer's header (WAVE_FORMAT_EXTENSIBLE) before the samples.
    static constexpr uintmax_t kHeader = 68;
    std::filesystem::path dir_;
    Game game_;
};

/// Per 50 ms, the mean square of a music file (both channels alike).
std::vector<double> meanSquares(const std::string& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    std::vector<double> out;
    if (!f) return out;
    const int block = info.samplerate / 20;
    std::vector<float> buf(size_t(block) * size_t(info.channels));
    sf_count_t n;
    while ((n = sf_readf_float(f, buf.data(), block)) > 0) {
        double sum = 0;
        for (sf_count_t i = 0; i < n * info.channels; ++i) sum += double(buf[size_t(i)]) * buf[size_t(i)];
        out.push_back(sum / double(n * info.channels));
    }
    sf_close(f);
    return out;
}

/// Starts at the title with its window found.
void toTitle(Game& game) {
    ASSERT_TRUE(game.waitForLine("going to main menu")) << game.output();
    ASSERT_TRUE(game.findWindow());
}

/// Where in the file the tour's moments lie.
struct Moments {
    double worldTap = 0;  ///< the World 1 panel is tapped (it plays its sound)
    double intro = 0;     ///< the intro movie starts
};

/// From the title to the intro movie.
void toIntro(RecordedGame& run, Moments& at) {
    Game& game = run.game();
    ASSERT_TRUE(game.tapUntil(kPlayX, kPlayY, "dummy: Going to worldSelectMenu")) << game.output();
    ASSERT_TRUE(game.waitForFirstPanel());
    at.worldTap = run.now();
    ASSERT_TRUE(game.tapUntil(kWorldOneX, kWorldOneY, "level select background")) << game.output();
    ASSERT_TRUE(game.tapUntil(kLevelOneX, kLevelOneY, "dummy: showing loading image")) << game.output();
    at.intro = run.now();
}

TEST(Sound, TheMusicSoundsAtTheMusicChannelsVolume) {
    Desktop desk(640, 480, false);
    ASSERT_TRUE(desk.ok());
    RecordedGame run(desk, false, false);
    Game& game = run.game();
    toTitle(game);
    // The title starts its track in the frame it prints this, fading in over
    // ten seconds of game time: heard, at a level that depends on the pace.
    const double title = run.now();
    ASSERT_TRUE(run.waitUntilWritten(title + 2));
    // The carousel's track starts at the channel's full volume.
    const size_t from = game.output().size();
    ASSERT_TRUE(game.tapUntil(kPlayX, kPlayY, "dummy: Going to worldSelectMenu")) << game.output();
    ASSERT_TRUE(game.waitForLine("playing new music track (audio/music/Jev_Music_01.mp3)", xdesk::kPatience, from));
    const double carousel = run.now();
    ASSERT_TRUE(run.waitUntilWritten(carousel + 4));
    const Samples s = run.finish();
    EXPECT_GT(rms(s, title + 1, title + 2), 10 * kSilent) << "the title's music";

    const std::vector<double> track = meanSquares(std::string(CRANIDOO_TEST_ASSETS) + "/audio/music/Jev_Music_01.mp3");
    ASSERT_GT(track.size(), 80u);
    double expected = 0;  // from 0.5 to 3.5 s into the track, at gain 0.7
    for (size_t i = 10; i < 70; ++i) expected += kMusicVolume * kMusicVolume * track[i];
    expected = std::sqrt(expected / 60);
    const double heard = rms(s, carousel + 0.5, carousel + 3.5);
    EXPECT_NEAR(heard / expected, 1.0, 0.25) << "heard " << heard << ", expected " << expected;
}

TEST(Sound, TheMusicSwitchSilencesTheMusicAndTheIntroButNotATap) {
    Desktop desk(640, 480, false);
    ASSERT_TRUE(desk.ok());
    RecordedGame run(desk, true, false);
    toTitle(run.game());
    const double title = run.now();
    ASSERT_TRUE(run.waitUntilWritten(title + 1.5));
    Moments at;
    toIntro(run, at);
    ASSERT_TRUE(run.waitUntilWritten(at.intro + 3));
    const Samples s = run.finish();
    EXPECT_LT(rms(s, title, title + 1.5), kSilent) << "the title's music is muted";
    EXPECT_GT(rms(s, at.worldTap, at.worldTap + 1.0), 100 * kSilent) << "the World 1 panel's sound";
    EXPECT_LT(rms(s, at.intro + 1, at.intro + 3), kSilent) << "the intro's soundtrack is music";
}

TEST(Sound, WithEffectsMutedTheIntroSoundtrackStillPlays) {
    Desktop desk(640, 480, false);
    ASSERT_TRUE(desk.ok());
    RecordedGame run(desk, false, true);
    toTitle(run.game());
    Moments at;
    toIntro(run, at);
    // The level grid stopped the music: what is heard now is the intro's.
    ASSERT_TRUE(run.waitUntilWritten(at.intro + 3));
    const Samples s = run.finish();
    EXPECT_GT(rms(s, at.intro + 1, at.intro + 3), 100 * kSilent) << "the intro's soundtrack follows the music switch";
}

TEST(Sound, BothSwitchesSilenceEverything) {
    Desktop desk(640, 480, false);
    ASSERT_TRUE(desk.ok());
    RecordedGame run(desk, true, true);
    toTitle(run.game());
    Moments at;
    toIntro(run, at);
    ASSERT_TRUE(run.waitUntilWritten(at.intro + 2));
    const Samples s = run.finish();
    ASSERT_GT(s.size(), size_t(kRate) * 2 * 3);
    EXPECT_LT(rms(s, 0, at.intro + 2), kSilent) << "taps, music and the intro";
}

} // namespace
