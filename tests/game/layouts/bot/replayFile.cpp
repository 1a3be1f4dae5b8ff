#include "tests/game/layouts/bot/replayFile.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/core/globals.h"
#include "tools/levels/levelStream.h"

namespace game::bot {

std::string replaysFolder() { return std::string(CRANIDOO_SOURCE_DIR) + "/game/layouts/replays"; }

std::string searchCommand() { return "build/tools/levels/levelsearch --all game/layouts/replays"; }

std::string formatReplay(const Replay& r) {
    using nlohmann::json;
    std::ostringstream out;
    out << "{\n  \"level\": " << json(r.level).dump() << ",\n  \"seed\": " << r.seed << ",\n  \"flings\": [";
    for (size_t i = 0; i < r.flings.size(); ++i) {
        const Fling& f = r.flings[i];
        // Angles keep every digit: a replay must drag exactly where the search did.
        json j = f.pauseTap ? json{{"frame", f.frame}, {"pauseTap", true}} : json{{"frame", f.frame}, {"angle", f.angle}, {"power", f.power}};
        out << (i ? ",\n    " : "\n    ") << j.dump();
    }
    out << (r.flings.empty() ? "]" : "\n  ]") << ",\n  \"end\": "
        << json{{"frame", r.endFrame}, {"health", r.health}, {"deaths", r.deaths}}.dump() << "\n}\n";
    return out.str();
}

std::optional<Replay> readReplay(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "no file " + path;
        return std::nullopt;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        Replay r;
        r.level = j.at("level").get<std::string>();
        r.seed = j.at("seed").get<uint32_t>();
        for (const auto& f : j.at("flings")) {
            Fling fl;
            fl.frame = f.at("frame").get<int>();
            fl.pauseTap = f.value("pauseTap", false);
            if (!fl.pauseTap) {
                fl.angle = f.at("angle").get<double>();
                fl.power = f.at("power").get<double>();
            }
            r.flings.push_back(fl);
        }
        const auto& end = j.at("end");
        r.endFrame = end.at("frame").get<int>();
        r.health = end.at("health").get<double>();
        r.deaths = end.at("deaths").get<int>();
        return r;
    } catch (const std::exception& e) {
        if (error) *error = path + ": " + e.what();
        return std::nullopt;
    }
}

std::string replayFault(LevelId id, const std::string& path) {
    const std::string name = id.name(), again = "; run the search again: " + searchCommand();
    std::string error;
    const std::optional<Replay> r = readReplay(path, &error);
    if (!r) return name + ": " + error + again;
    if (r->level != name) return name + ": " + path + " holds the replay of " + r->level + again;
    if (r->seed != levels::levelStreamSeed(name)) return name + ": the replay was recorded on another random stream" + again;
    auto play = replay(id, r->seed, r->flings);
    // Played on past the recorded end, so that a later win says when it came.
    play->step(r->endFrame - play->frame());
    if (!levelEnded) play->step(30 * 60);
    const Standing s = play->standing();
    std::ostringstream out;
    if (!s.ended || !s.won) out << (s.ended ? "the replay loses" : "the replay no longer wins") << " (frame " << s.frame << ", health " << s.hp << ", " << s.deaths << " zombies dead)";
    else if (s.stars != 3) out << "the replay wins with " << s.stars << " stars";
    else if (s.frame != r->endFrame) out << "the replay wins on frame " << s.frame << ", not on frame " << r->endFrame;
    else if (s.hp != r->health) out << "the replay wins with health " << s.hp << ", not " << r->health;
    else if (s.deaths != r->deaths) out << "the replay wins with " << s.deaths << " zombies dead, not " << r->deaths;
    else return "";
    return name + ": " + out.str() + again;
}

} // namespace game::bot
