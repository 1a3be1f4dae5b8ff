// levelsearch: records the levels' replay files, the proofs that each level
// can be won with its three stars (see README).
//
//   levelsearch [--jobs N] --all OUTDIR     every level, N side by side (all cores by default)
//   levelsearch [--jobs N] OUTDIR LEVEL...  the levels named ("level3-4" or "3-4")
//   levelsearch --replay FILE               plays a replay file and says whether it holds
//
// Each level is searched in a process of its own, which writes
// OUTDIR/<level>.json and then plays the file again in a fresh process (the
// way the replay tests do) before the level counts as done. A level the
// search cannot win keeps its old file. Exit status 0 when every level named
// was recorded and holds.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/layouts/bot/levelSearch.h"
#include "tests/game/layouts/bot/replayFile.h"
#include "tools/levels/levelStream.h"

namespace {

using game::bot::LevelId;
using Clock = std::chrono::steady_clock;
constexpr uint64_t kWays = 4;

int usage() {
    std::fprintf(stderr,
                 "usage: levelsearch [--jobs N] --all OUTDIR\n"
                 "       levelsearch [--jobs N] OUTDIR LEVEL...\n"
                 "       levelsearch --replay FILE\n");
    return 2;
}

/// Plays a replay file in this process; 0 when it holds.
int checkReplay(const std::string& path) {
    const std::string stem = std::filesystem::path(path).stem().string();
    LevelId id;
    if (!game::bot::parseLevel(stem, id)) {
        std::fprintf(stderr, "levelsearch: %s names no level\n", path.c_str());
        return 1;
    }
    const std::string fault = game::bot::replayFault(id, path);
    if (!fault.empty()) std::fprintf(stderr, "%s\n", fault.c_str());
    return fault.empty() ? 0 : 1;
}

/// Searches one level and writes its file, then hands over to a fresh
/// process that plays the file again; returns only on a failure.
int searchOne(const std::string& self, LevelId id, const std::string& outDir) {
    const std::string name = id.name();
    const uint32_t seed = levels::levelStreamSeed(name);
    // A search that backtracks to its limit is begun again another way: a few
    // ways find what one may miss in the hardest levels.
    game::bot::SearchResult r;
    uint64_t way = 0;
    while (!r.won && way < kWays) r = game::bot::search(id, seed, ++way);
    if (!r.won) {
        std::printf("%-10s NOT WON in %d ways; the last: %zu flings, %d backtracks; the search ended at frame %d with %d stars, health %.0f%s; alive:%s\n",
                    name.c_str(), static_cast<int>(kWays), r.flings.size(), r.backtracks, r.end.frame, r.end.stars, r.end.hp,
                    r.end.ended ? (r.end.won ? ", won" : ", lost") : ", still playing", r.left.c_str());
        return 1;
    }
    game::bot::Replay replay;
    replay.level = name;
    replay.seed = seed;
    replay.flings = r.flings;
    replay.endFrame = r.end.frame;
    replay.health = r.end.hp;
    replay.deaths = r.end.deaths;
    const std::string path = outDir + "/" + name + ".json", part = path + ".part";
    std::ofstream(part) << game::bot::formatReplay(replay);
    std::filesystem::rename(part, path);
    std::printf("%-10s won at %6.1f s of play  %3zu flings  health %3.0f of %3.0f  (way %d, %d backtracks)\n", name.c_str(),
                r.end.frame / 30.0, r.flings.size(), r.end.hp, r.end.hpMax, static_cast<int>(way), r.backtracks);
    std::fflush(stdout);
    execl(self.c_str(), "levelsearch", "--replay", path.c_str(), static_cast<char*>(nullptr));
    std::perror("levelsearch: cannot run itself");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--replay") return checkReplay(args[1]);
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    if (args.size() == 3 && args[0] == "--one") {
        LevelId id;
        if (!game::bot::parseLevel(args[1], id)) return usage();
        return searchOne(self, id, args[2]);
    }
    // The options may stand anywhere: "--all OUTDIR" reads as well as "OUTDIR --all".
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool all = false;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--jobs" && i + 1 < args.size()) {
            jobs = static_cast<unsigned>(std::max(1, std::atoi(args[++i].c_str())));
        } else if (args[i] == "--all") {
            all = true;
        } else {
            rest.push_back(args[i]);
        }
    }
    if (rest.empty() || all == (rest.size() > 1)) return usage();
    const std::string outDir = rest[0];
    std::vector<LevelId> levels;
    if (all) {
        levels = game::bot::allLevels();
    } else {
        for (size_t i = 1; i < rest.size(); ++i) {
            LevelId id;
            if (!game::bot::parseLevel(rest[i], id)) {
                std::fprintf(stderr, "levelsearch: no level %s\n", rest[i].c_str());
                return usage();
            }
            levels.push_back(id);
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (!std::filesystem::is_directory(outDir)) {
        std::fprintf(stderr, "levelsearch: cannot make the folder %s\n", outDir.c_str());
        return 1;
    }

    const auto start = Clock::now();
    struct Running {
        LevelId id;
        Clock::time_point since;
    };
    std::map<pid_t, Running> running;
    std::vector<std::string> failed;
    size_t next = 0;
    while (next < levels.size() || !running.empty()) {
        while (next < levels.size() && running.size() < jobs) {
            const LevelId id = levels[next++];
            const pid_t pid = fork();
            if (pid == 0) {
                execl(self.c_str(), "levelsearch", "--one", id.name().c_str(), outDir.c_str(), static_cast<char*>(nullptr));
                _exit(127);
            }
            if (pid < 0) {
                failed.push_back(id.name() + " (could not start)");
                continue;
            }
            running[pid] = {id, Clock::now()};
        }
        int status = 0;
        const pid_t done = wait(&status);
        if (done < 0) break;
        auto it = running.find(done);
        if (it == running.end()) continue;
        const double took = std::chrono::duration<double>(Clock::now() - it->second.since).count();
        const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::printf("-- %s %s in %.0f s\n", it->second.id.name().c_str(), ok ? "recorded" : "FAILED", took);
        std::fflush(stdout);
        if (!ok) failed.push_back(it->second.id.name());
        running.erase(it);
    }
    const double total = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("levelsearch: %zu of %zu levels recorded in %.0f s\n", levels.size() - failed.size(), levels.size(), total);
    if (!failed.empty()) {
        std::printf("levelsearch: not recorded:");
        for (const std::string& f : failed) std::printf(" %s", f.c_str());
        std::printf("\n");
        return 1;
    }
    return 0;
}
