#include "tests/game/layouts/bot/levelSearch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <thread>

#include "engine/audio/stream.h"
#include "game/core/globals.h"
#include "game/level/brain.h"

namespace game::bot {

namespace {

/// Bounds of the search, whatever the level.
constexpr int kMaxFlings = 300;
constexpr int kMaxFrames = 30 * 60 * 6;
constexpr int kMaxBacktracks = 60;
constexpr int kBacktrackFlings = 3;

/// How good a standing is for a player who wants the win with three stars.
double score(const Standing& s) {
    if (s.ended) {
        if (s.won && s.stars == 3) return 1e12 - s.frame;
        return s.won ? -1e11 : -1e12;  // a win without the stars is a dead end too
    }
    return s.stars * 1e7 + s.deaths * 2e4 + s.stunned * 8e3 + s.spawnerHits * 6e3 + s.hp * 300 - s.toTarget * 10;
}

/// The standing after each fling and the rest that follows, each seen from a
/// copy of the process. The copies run side by side, a few at a time: each
/// starts from the same frame, so the scores do not depend on how many run.
std::vector<double> lookAhead(Play& play, const std::vector<Fling>& flings) {
    const size_t jobs = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<double> scores(flings.size(), -1e13);
    struct Copy {
        size_t index;
        pid_t pid;
        int from;
    };
    std::vector<Copy> running;
    auto collect = [&](const Copy& c) {
        double sc = -1e13;
        if (read(c.from, &sc, sizeof sc) == sizeof sc) scores[c.index] = sc;
        close(c.from);
        waitpid(c.pid, nullptr, 0);
    };
    for (size_t i = 0; i < flings.size(); ++i) {
        if (running.size() >= jobs) {
            collect(running.front());
            running.erase(running.begin());
        }
        int fds[2];
        if (pipe(fds) != 0) continue;
        const pid_t pid = fork();
        if (pid == 0) {
            // The copy shares the parent's open music file and its read position: it lets go of it.
            eng::audio::Stream::closeFilesInForkedCopy();
            close(fds[0]);
            for (const Copy& c : running) close(c.from);
            play.fling(flings[i]);
            play.settle();
            const double sc = score(play.standing());
            const ssize_t wrote = write(fds[1], &sc, sizeof sc);
            _exit(wrote == sizeof sc ? 0 : 1);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            continue;
        }
        running.push_back({i, pid, fds[0]});
    }
    for (const Copy& c : running) collect(c);
    return scores;
}

/// Flings worth trying from here: at the nearest things still to hit, then about.
std::vector<Fling> candidates(const Play& play, uint64_t& noise) {
    auto rnd = [&noise] {
        noise = noise * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(noise >> 11) / 9007199254740992.0;
    };
    std::vector<Fling> out;
    const double bx = brain->displayObject->x(), by = brain->displayObject->y();
    auto targets = play.targets();
    std::sort(targets.begin(), targets.end(), [&](const Play::Target& a, const Play::Target& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        return std::hypot(a.x - bx, a.y - by) < std::hypot(b.x - bx, b.y - by);
    });
    int taken[3] = {0, 0, 0};
    for (const auto& t : targets) {
        if (taken[t.rank]++ >= 3) continue;
        const double a = std::atan2(t.y - by, t.x - bx);
        for (double p : {1.0, 0.6}) out.push_back({a, p});
        out.push_back({a + 0.12, 1.0});
        out.push_back({a - 0.12, 1.0});
    }
    // Along the way round the bodies to the nearest thing still to hit.
    for (double ahead : {120.0, 250.0, 400.0}) {
        const auto [px, py] = play.paths.along(bx, by, ahead);
        if (std::hypot(px - bx, py - by) < 20) continue;
        const double a = std::atan2(py - by, px - bx);
        out.push_back({a, 1.0});
        out.push_back({a, 0.6});
    }
    const double turn = rnd() * 2 * M_PI;
    for (int i = 0; i < 12; ++i) out.push_back({turn + i * M_PI / 6, 1.0});
    for (int i = 0; i < 6; ++i) out.push_back({turn + i * M_PI / 3 + 0.5, 0.5});
    return out;
}

} // namespace

SearchResult search(LevelId id, uint32_t seed, uint64_t way) {
    SearchResult r;
    std::vector<Fling> kept;
    uint64_t noise = way;
    auto play = std::make_unique<Play>(id, seed);
    while (true) {
        const Standing now = play->standing();
        const bool stuck = now.ended || kept.size() >= static_cast<size_t>(kMaxFlings) || now.frame >= kMaxFrames;
        if (now.ended && now.won && now.stars == 3) {
            r.won = true;
            break;
        }
        // In level 12 of world 4 the pause button ends the level as won: once the stars are found, that is the way out.
        if (id.world == 4 && id.level == 12 && now.stars == 3 && !now.ended) {
            Fling tap;
            tap.pauseTap = true;
            tap.frame = play->frame();
            play->fling(tap);
            play->step(1);
            kept.push_back(tap);
            continue;
        }
        if (stuck) {
            if (r.backtracks >= kMaxBacktracks) break;
            // Give up the last few flings and search again from there, by other ways.
            ++r.backtracks;
            const size_t back = std::min(kept.size(), static_cast<size_t>(kBacktrackFlings * (1 + r.backtracks / 8)));
            kept.resize(kept.size() - back);
            noise = noise * 31 + 17 + r.backtracks;
            play.reset();
            play = replay(id, seed, kept);
            // The first fling after a backtrack is one the search did not take before.
            play->aim();
            auto cs = candidates(*play, noise);
            Fling f = cs[static_cast<size_t>(noise % cs.size())];
            f.frame = play->frame();
            play->fling(f);
            play->settle();
            kept.push_back(f);
            continue;
        }
        play->aim();
        const auto cs = candidates(*play, noise);
        Fling best;
        double bestScore = -std::numeric_limits<double>::infinity();
        const std::vector<double> scores = lookAhead(*play, cs);
        for (size_t i = 0; i < cs.size(); ++i)
            if (scores[i] > bestScore) {
                bestScore = scores[i];
                best = cs[i];
            }
        best.frame = play->frame();
        play->fling(best);
        play->settle();
        kept.push_back(best);
        if (std::getenv("CRANIDOO_BOT_TRACE")) {
            const Standing s = play->standing();
            std::string left;
            for (const auto& t : play->targets()) left += " " + std::to_string(t.rank) + "@" + std::to_string(int(t.x)) + "," + std::to_string(int(t.y));
            std::printf("fling %zu frame %d stars %d deaths %d hp %.0f score %.0f brain %d,%d targets:%s\n", kept.size(), s.frame, s.stars,
                        s.deaths, s.hp, bestScore, int(brain->displayObject->x()), int(brain->displayObject->y()), left.c_str());
        }
    }
    r.flings = kept;
    r.end = play->standing();
    // What was left standing, for the report of a level the search could not win.
    r.left = play->whatIsLeft();
    return r;
}

} // namespace game::bot
