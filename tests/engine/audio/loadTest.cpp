#include "audioFixture.h"

#include <fstream>

namespace eng::audio::testing {
namespace {

/// Console lines printed while fn runs.
template <class Fn>
std::vector<std::string> linesDuring(Fn fn) {
    ::testing::internal::CaptureStdout();
    fn();
    std::string out = ::testing::internal::GetCapturedStdout();
    std::vector<std::string> lines;
    size_t start = 0;
    // Only text ended by a newline counts: "a\nb\n" gives two lines, but "a\nb" gives just "a".
    for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(out.substr(start, nl - start));
    return lines;
}

TEST_F(AudioTest, DecodesWavOggAndMp3ToTheirLength) {
    struct Case {
        const char* file;
        int format;
        int channels;
        double toleranceMs;  // MP3 adds encoder delay and padding
    };
    const Case cases[] = {
        {"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 0.1},
        {"stereo.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 0.1},
        {"quad.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 0.1},
        {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 1.0},
        {"layer3.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1, 120.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // 750 ms at 44100 Hz is 33075 frames. The rate differs from the fixture's default of
        // 22050, so a loader that assumed the default would fail below.
        const std::string path = writeTone(dir / c.file, 750, c.format, c.channels, 44100);
        SoundPtr s = mix->loadSound(path);
        ASSERT_TRUE(s);
        // More than two channels are brought down to two: the quad file must report min(4, 2) = 2,
        // while mono stays 1.
        EXPECT_EQ(s->channels(), std::min(c.channels, 2));
        EXPECT_EQ(s->sampleRate(), 44100);
        EXPECT_NEAR(s->lengthMs(), 750.0, c.toleranceMs);
        EXPECT_EQ(s->path(), path);

        StreamPtr st = mix->loadStream(path);
        ASSERT_TRUE(st);
        EXPECT_EQ(st->channels(), s->channels());
    }
}

TEST_F(AudioTest, MissingOrGarbageFileGivesNothingAndOneLogLine) {
    {
        std::ofstream garbage(dir / "garbage.mp3", std::ios::binary);
        for (int i = 0; i < 4096; ++i) garbage.put(static_cast<char>((i * 7919) & 0xff));
    }
    std::ofstream(dir / "empty.wav").close();
    // A real sound cut short, as a download or a copy that broke off leaves it.
    for (const char* name : {"cut.mp3", "cut.wav"}) {
        const std::string whole = writeTone(dir / (std::string("whole-") + name), 750,
                                            name[4] == 'm' ? SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III
                                                           : SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        std::filesystem::copy_file(whole, dir / name);
        std::filesystem::resize_file(dir / name, 20);
    }

    const std::string missing = (dir / "nothing_here.wav").string();
    const std::string files[] = {missing, (dir / "garbage.mp3").string(), (dir / "empty.wav").string(),
                                 (dir / "cut.mp3").string(), (dir / "cut.wav").string()};
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        SoundPtr s;
        auto lines = linesDuring([&] { s = mix->loadSound(f); });
        EXPECT_FALSE(s);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(f), std::string::npos);
        // A file that is there is damaged, not missing.
        EXPECT_EQ(lines[0].find("damaged") != std::string::npos, f != missing) << lines[0];
        EXPECT_EQ(lines[0].find("does not exist"), std::string::npos) << lines[0];

        StreamPtr st;
        lines = linesDuring([&] { st = mix->loadStream(f); });
        EXPECT_FALSE(st);
        EXPECT_EQ(lines.size(), 1u);

        // Playing nothing does nothing, and says nothing.
        lines = linesDuring([&] {
            EXPECT_EQ(mix->play(s), 0);
            EXPECT_EQ(mix->play(st, {.channel = 1}), 0);
            mix->rewind(st);
            mix->dispose(s);
        });
        EXPECT_TRUE(lines.empty());
    }
    EXPECT_TRUE(rec->events().empty());
}

}  // namespace
}  // namespace eng::audio::testing
