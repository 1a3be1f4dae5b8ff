// The long runs of the monkey, from the build folder (where the assets are):
//
//   tests/monkey/monkey_run [--seeds FIRST-LAST] [--minutes M] [--save fresh|rich|both] [--verbose]
//   tests/monkey/monkey_run --soak [--seeds S] [--minutes 60]
//
// The first runs every seed for M minutes of virtual time with each start
// save and prints one line per run; the second plays one seed for M minutes
// in this one process and prints resident and texture memory and the handle
// counts every virtual minute. --verbose lists the scenes and overlays each
// run showed. Exit status 1 when any run failed.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/monkey/monkey.h"

namespace {

void usage() {
    std::fputs("usage: monkey_run [--seeds FIRST-LAST] [--minutes M] [--save fresh|rich|both] [--verbose] [--soak]\n", stderr);
    std::exit(2);
}

double mb(uint64_t bytes) { return static_cast<double>(bytes) / 1048576.0; }

/// The handle counts the soak watches, by name.
std::vector<std::pair<const char*, long>> watched(const monkey::HandleCounts& c) {
    return {{"display objects", c.displayObjects},
            {"bodies", c.bodies},
            {"physics worlds", c.physicsWorlds},
            {"sounds", c.sounds},
            {"loose textures", c.textures - c.cachedTextures},
            {"timers", c.timers},
            {"tweens", c.tweens},
            {"frame listeners", c.frameListeners},
            {"step hooks", c.stepHooks},
            {"memory handlers", c.memoryHandlers},
            {"touch listeners", c.globalTouchListeners}};
}

/// One process, one seed, an hour of virtual time: memory every minute, and
/// the handles at every settled visit of each screen. A handle accumulates
/// when every visit of a screen in the last third of the run holds more of
/// it than any visit before. Memory is flat when the last third's peak of the
/// program's own resident memory is within kSlackMb of the peak before it,
/// beyond what newly seen images added to the texture cache. Pages of mapped
/// files are left out of that: they are the libraries' code, paged in when a
/// part is first used (the movie's decoder, the first time the intro plays),
/// bounded by the libraries' size and nothing a leak could grow.
int soakRun(unsigned seed, monkey::StartSave save, double minutes) {
    constexpr double kSlackMb = 8;
    monkey::Options o;
    o.seed = seed;
    o.save = save;
    o.virtualMinutes = minutes;
    std::printf("soak: seed %u, %s save, %.0f minutes of virtual time\n", seed, monkey::saveName(save), minutes);
    std::printf("%6s %8s %8s %8s %8s %8s %7s %6s %7s %6s %7s %7s %6s %6s  %s\n", "minute", "rss MB", "files MB", "heap MB", "tex MB", "objects",
                "bodies", "worlds", "sounds", "loose", "timers", "tweens", "frameL", "hooks", "screen");
    std::vector<monkey::Sample> minutesSeen;
    std::map<std::string, std::vector<monkey::Sample>> visits;
    o.onMinute = [&](const monkey::Sample& s) {
        minutesSeen.push_back(s);
        const auto& c = s.handles;
        std::printf("%6.0f %8.1f %8.1f %8.1f %8.1f %8ld %7ld %6ld %7ld %6ld %7ld %7ld %6ld %6ld  %s%s%s\n", s.virtualMinutes,
                    mb(s.residentBytes), mb(s.fileBytes), mb(s.heapBytes), mb(s.textureBytes), c.displayObjects, c.bodies, c.physicsWorlds, c.sounds,
                    c.textures - c.cachedTextures, c.timers, c.tweens, c.frameListeners,
                    c.stepHooks + c.memoryHandlers + c.globalTouchListeners, s.scene.c_str(),
                    s.overlay.empty() ? "" : " / ", s.overlay.c_str());
        std::fflush(stdout);
    };
    o.onSettled = [&](const monkey::Sample& s) { visits[s.scene + (s.overlay.empty() ? "" : " / " + s.overlay)].push_back(s); };
    const monkey::Result r = monkey::run(o);
    std::printf("soak: the game %s in %.0f s real time: %ld frames, %ld taps, %ld drags, %ld flings, %ld levels, "
                "%ld wins, %ld grinds, %ld saves\n",
                r.passed ? "passed every check" : "FAILED", r.stats.realSeconds, r.stats.frames, r.stats.taps,
                r.stats.drags, r.stats.flings, r.stats.levelsStarted, r.stats.wins, r.stats.grindsDone, r.stats.saves);
    if (!r.passed) std::printf("%s\n", r.failure.c_str());
    bool ok = r.passed;

    std::printf("\nsettled visits per screen (first / highest / last of each handle):\n");
    for (const auto& [screen, v] : visits) {
        std::printf("  %-32s %3zu visits:", screen.c_str(), v.size());
        const size_t early = v.size() * 2 / 3;
        for (size_t k = 0; k < watched(v[0].handles).size(); ++k) {
            long hi = 0, earlyHi = 0, lateLo = LONG_MAX;
            for (size_t i = 0; i < v.size(); ++i) {
                const long n = watched(v[i].handles)[k].second;
                hi = std::max(hi, n);
                if (i < early) earlyHi = std::max(earlyHi, n);
                else lateLo = std::min(lateLo, n);
            }
            const auto name = watched(v[0].handles)[k].first;
            if (hi > 0) std::printf(" %s %ld/%ld/%ld", name, watched(v.front().handles)[k].second, hi,
                                    watched(v.back().handles)[k].second);
            if (v.size() >= 6 && lateLo > earlyHi) {
                std::printf(" [ACCUMULATES]");
                ok = false;
            }
        }
        std::printf("\n");
    }

    if (minutesSeen.size() >= 3) {
        const size_t early = minutesSeen.size() * 2 / 3;
        double rssEarly = 0, rssLate = 0, ownEarly = 0, ownLate = 0, texEarly = 0, texLate = 0;
        for (size_t i = 0; i < minutesSeen.size(); ++i) {
            const monkey::Sample& m = minutesSeen[i];
            double& rss = i < early ? rssEarly : rssLate;
            double& own = i < early ? ownEarly : ownLate;
            double& tex = i < early ? texEarly : texLate;
            rss = std::max(rss, mb(m.residentBytes));
            own = std::max(own, mb(m.residentBytes - std::min(m.fileBytes, m.residentBytes)));
            tex = std::max(tex, mb(m.textureBytes));
        }
        const double growth = ownLate - ownEarly - std::max(0.0, texLate - texEarly);
        std::printf("memory: resident peak %.1f MB in the first two thirds, %.1f MB in the last third; of it the "
                    "program's own %.1f then %.1f MB; texture cache %.1f then %.1f MB: %s\n",
                    rssEarly, rssLate, ownEarly, ownLate, texEarly, texLate, growth <= kSlackMb ? "flat" : "GROWING");
        ok = ok && growth <= kSlackMb;
    }
    std::printf("soak: %s\n", ok ? "passed" : "FAILED");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    unsigned first = 1, last = 20;
    double minutes = 3;
    bool soak = false, minutesGiven = false, verbose = false;
    std::vector<monkey::StartSave> saves = {monkey::StartSave::Fresh, monkey::StartSave::Rich};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--soak") {
            soak = true;
        } else if (a == "--verbose") {
            verbose = true;
        } else if (a == "--seeds" && next) {
            const std::string s = argv[++i];
            const auto dash = s.find('-');
            first = static_cast<unsigned>(std::strtoul(s.c_str(), nullptr, 10));
            last = dash == std::string::npos ? first : static_cast<unsigned>(std::strtoul(s.c_str() + dash + 1, nullptr, 10));
        } else if (a == "--minutes" && next) {
            minutes = std::strtod(argv[++i], nullptr);
            minutesGiven = true;
        } else if (a == "--save" && next) {
            const std::string s = argv[++i];
            if (s == "fresh") saves = {monkey::StartSave::Fresh};
            else if (s == "rich") saves = {monkey::StartSave::Rich};
            else if (s != "both") usage();
        } else {
            usage();
        }
    }
    if (first == 0 || last < first || !(minutes > 0)) usage();

    if (soak) return soakRun(first, saves.size() == 1 ? saves[0] : monkey::StartSave::Rich, minutesGiven ? minutes : 60);

    int failures = 0, runs = 0;
    double virtualMinutes = 0, realSeconds = 0;
    for (unsigned seed = first; seed <= last; ++seed) {
        for (monkey::StartSave save : saves) {
            monkey::Options o;
            o.seed = seed;
            o.save = save;
            o.virtualMinutes = minutes;
            const monkey::Result r = monkey::run(o);
            ++runs;
            virtualMinutes += minutes;
            realSeconds += r.stats.realSeconds;
            std::printf("seed %3u %-5s %s  %5.1f s real, %6ld frames, %5ld taps, %4ld drags, %4ld flings, %4ld cranks, "
                        "%3ld levels (%ld won, %ld lost), %2ld grinds, %3ld saves, %2ld Lab spends\n",
                        seed, monkey::saveName(save), r.passed ? "ok  " : "FAIL", r.stats.realSeconds, r.stats.frames,
                        r.stats.taps, r.stats.drags, r.stats.flings, r.stats.crankTurns, r.stats.levelsStarted,
                        r.stats.wins, r.stats.losses, r.stats.grindsDone, r.stats.saves, r.stats.labSpends);
            if (verbose) {
                std::printf("         shown:");
                for (const auto& [name, n] : r.stats.entered)
                    std::printf(" %s %ld (first at %.1f s)", name.c_str(), n, r.stats.firstShownMs.at(name) / 1000);
                std::printf("\n");
            }
            if (!r.passed) {
                ++failures;
                std::printf("%s\n", r.failure.c_str());
            }
            std::fflush(stdout);
        }
    }
    std::printf("%d runs, %.0f minutes of virtual time in %.0f s: %d passed, %d failed\n", runs, virtualMinutes,
                realSeconds, runs - failures, failures);
    return failures ? 1 : 0;
}
