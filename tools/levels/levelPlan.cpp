/*
 * Turns the plan's JSON text into Plan and LevelPlan values, one level at a time in file order.
 * Optional keys that are left out keep a default or stay unset. One bad level stops the whole
 * read, so the caller gets either a full plan or an exception.
 */
#include "tools/levels/levelPlan.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace levels {

int LevelPlan::count(const std::string& kind) const {
    for (const auto& [k, n] : actors)
        if (k == kind) return n;
    return 0;
}

namespace {
// Walking an ordered_json keeps the pairs in the order the file lists them; a plain json object
// would sort the keys.
std::vector<std::pair<std::string, int>> counts(const nlohmann::ordered_json& j) {
    std::vector<std::pair<std::string, int>> out;
    for (auto it = j.begin(); it != j.end(); ++it) out.emplace_back(it.key(), it.value().get<int>());
    return out;
}
} // namespace

Plan readPlan(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read plan " + path);
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(in);
    Plan plan;
    plan.seed = j.at("seed").get<uint64_t>();
    for (const auto& l : j.at("levels")) {
        LevelPlan p;
        // Read before the try block, because the handler puts the name in its message.
        p.name = l.at("name").get<std::string>();
        try {
            // Both numbers must match: "level2-3" gives world 2 and level 3, while "level2" fills
            // only one and is refused.
            if (std::sscanf(p.name.c_str(), "level%d-%d", &p.world, &p.level) != 2) throw std::runtime_error("bad name");
            p.w = l.at("size").at("w").get<int>();
            p.h = l.at("size").at("h").get<int>();
            // operator[] on a const object is undefined for a missing key, so contains is asked
            // first.
            if (l.contains("hordeTotal")) p.hordeTotal = l["hordeTotal"].get<int>();
            if (l.contains("unlockHats")) p.unlockHats = l["unlockHats"].get<std::vector<int>>();
            p.zombies = counts(l.value("zombies", nlohmann::ordered_json::object()));
            p.actors = counts(l.value("actors", nlohmann::ordered_json::object()));
            for (const auto& s : l.value("spawners", nlohmann::ordered_json::array())) p.spawners.push_back(s);
            if (l.contains("saws")) {
                p.movingSaws = l["saws"].value("moving", 0);
                p.insideSaws = l["saws"].value("inside", 0);
                if (l["saws"].contains("movingInside")) p.movingInsideSaws = l["saws"]["movingInside"].get<int>();
            }
            p.wholeIceSheet = l.value("wholeIceSheet", false);
            p.rows = l.value("rows", 0);
            if (l.contains("rowsHorizontal")) p.rowsHorizontal = l["rowsHorizontal"].get<bool>();
            if (l.contains("passage")) p.passage = l["passage"].get<double>();
            p.fleeRadii = l.value("fleeRadii", std::vector<int>{});
            // The default's type decides what value() returns; a plain 1 would cut a 64-bit seed
            // down to int.
            p.seed = l.value("seed", uint64_t{1});
        } catch (const std::exception& e) {
            throw std::runtime_error("plan " + p.name + ": " + e.what());
        }
        plan.levels.push_back(std::move(p));
    }
    return plan;
}

} // namespace levels
