// Mixing 32 playing channels for one 1/30 s frame: OpenAL Soft renders the
// frame through a loopback device and the mixer does its per-frame work
// (feeding the stream, fades, ends). "cpu_pct" is the time per frame over
// the frame's 33.3 ms: the part of one core that sound takes, in per cent.
#include "engine/audio/mixer.h"
#include "engine/audio/openalBackend.h"
#include "engine/audio/virtualBackend.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace {

using namespace eng::audio;

constexpr int kRate = 44100;
constexpr double kFrameMs = 1000.0 / 30.0;

std::string writeTone(const std::string& name, double seconds, int channels, int format) {
    const auto path = (std::filesystem::temp_directory_path() / name).string();
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    const auto frames = static_cast<sf_count_t>(seconds * kRate);
    std::vector<float> data(static_cast<size_t>(frames) * channels);
    for (sf_count_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data[i * channels + c] = static_cast<float>(0.3f * std::sin(static_cast<double>(i) * 0.05 * (c + 1)));
    sf_writef_float(f, data.data(), frames);
    sf_close(f);
    return path;
}

/// "cpu_pct": per cent of one core, the time per frame over the frame's length.
/// (Google Benchmark prints an "s" after an inverted rate; the figure is a percentage.)
void reportCpuShare(benchmark::State& state) {
    state.counters["cpu_pct"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameMs / 1000.0 / 100.0,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// 31 looping effects (mono and stereo, varied pitch and volume, some fading)
/// and one looping music stream: every channel busy.
void fill(Mixer& mix, SoundPtr mono, SoundPtr stereo, StreamPtr music) {
    mix.reserveChannels(27);
    mix.play(music, {.channel = 1, .loops = -1});
    for (int ch = 2; ch <= Mixer::kChannels; ++ch) {
        mix.setPitch(ch, 0.8f + 0.013f * static_cast<float>(ch));
        mix.setVolume(ch, 0.2f + 0.02f * static_cast<float>(ch));
        mix.play(ch % 2 ? mono : stereo, {.channel = ch, .loops = -1, .fadeInMs = ch % 3 ? 0.0 : 100000.0});
    }
}

void BM_Mix32ChannelsOpenAL(benchmark::State& state) {
    auto backend = OpenALBackend::openLoopback(kRate);
    if (!backend) {
        state.SkipWithError("no OpenAL loopback device");
        return;
    }
    OpenALBackend* al = backend.get();
    Mixer mix(std::move(backend));
    SoundPtr mono = mix.loadSound(writeTone("bench_mono.wav", 2.0, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    SoundPtr stereo = mix.loadSound(writeTone("bench_stereo.wav", 1.5, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    StreamPtr music = mix.loadStream(writeTone("bench_music.ogg", 20.0, 2, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    fill(mix, mono, stereo, music);

    const int frames = static_cast<int>(kRate / 30);
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    double now = 0.0;
    for (auto _ : state) {
        al->render(out.data(), frames);
        now += kFrameMs;
        mix.update(now);
        benchmark::DoNotOptimize(out.data());
    }
    int playing = 0;
    for (int ch = 1; ch <= Mixer::kChannels; ++ch) playing += mix.isChannelPlaying(ch);
    state.counters["playing"] = playing;
    reportCpuShare(state);
}
BENCHMARK(BM_Mix32ChannelsOpenAL)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// The mixer's own bookkeeping on the null backend (no rendering).
void BM_Update32ChannelsVirtual(benchmark::State& state) {
    Mixer mix(std::make_unique<VirtualBackend>());
    SoundPtr mono = mix.loadSound(writeTone("bench_mono.wav", 2.0, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    SoundPtr stereo = mix.loadSound(writeTone("bench_stereo.wav", 1.5, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    StreamPtr music = mix.loadStream(writeTone("bench_music.ogg", 20.0, 2, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    fill(mix, mono, stereo, music);
    double now = 0.0;
    for (auto _ : state) {
        now += kFrameMs;
        mix.update(now);
    }
    reportCpuShare(state);
}
BENCHMARK(BM_Update32ChannelsVirtual)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
