#pragma once
// The levels a test that sweeps every level plays. Natively and under the
// sanitizers that is all forty-eight. Under valgrind's memcheck, where each
// level costs twenty times as much, CI sets CRANIDOO_LEVEL_SWEEP=kinds: the
// sweep then plays the fewest levels that between them meet every kind of
// world object, every zombie kind (placed or released by a spawner) and every
// level mode. Uninitialised reads belong to code paths, which those levels
// reach; the other levels only place the same kinds elsewhere.

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::testing {

/// What a level's record meets: "actor saw", "zombie bumper", "mode horde".
/// A record that cannot be read meets nothing, so the sweep still plays it.
inline std::set<std::string> kindsMet(const std::string& recordPath) {
    std::set<std::string> met;
    std::ifstream in(recordPath);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) return {"unreadable " + recordPath};
    met.insert("mode " + j.value("levelMode", std::string("normal")));
    for (const auto& a : j.value("actors", nlohmann::json::array())) {
        met.insert("actor " + a.value("type", std::string()));
        for (const auto& z : a.value("sequence", nlohmann::json::array()))
            if (z.is_string()) met.insert("zombie " + z.get<std::string>());
    }
    for (const auto& z : j.value("zombies", nlohmann::json::array())) met.insert("zombie " + z.value("type", std::string()));
    return met;
}

/// The names ("level1-1") of the levels 1-1 to 4-12 of `folder` a sweep plays (see the top).
inline std::set<std::string> sweptLevels(const std::string& folder) {
    std::vector<std::string> all;
    for (int w = 1; w <= 4; ++w)
        for (int l = 1; l <= 12; ++l) all.push_back("level" + std::to_string(w) + "-" + std::to_string(l));
    const char* sweep = std::getenv("CRANIDOO_LEVEL_SWEEP");
    if (!sweep || std::string(sweep) != "kinds") return {all.begin(), all.end()};

    std::vector<std::set<std::string>> met;
    std::set<std::string> unmet;
    for (const std::string& name : all) {
        met.push_back(kindsMet(folder + "/" + name + ".json"));
        unmet.insert(met.back().begin(), met.back().end());
    }
    // Greedy: the level that meets most of what is still unmet, the first on a tie.
    std::set<std::string> out;
    while (!unmet.empty()) {
        size_t best = 0, bestNew = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            size_t fresh = 0;
            for (const std::string& k : met[i]) fresh += unmet.count(k);
            if (fresh > bestNew) best = i, bestNew = fresh;
        }
        out.insert(all[best]);
        for (const std::string& k : met[best]) unmet.erase(k);
    }
    return out;
}

} // namespace game::testing
