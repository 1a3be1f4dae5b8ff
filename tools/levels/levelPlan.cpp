/*
 * Turns the plan's JSON file into a Plan, level by level, and answers lookups by kind on the
 * result. readPlan fills a LevelPlan's counts first and its pins after, since readPin checks a pin
 * against those counts and against the pins already stored. A fault inside a level ends the whole
 * read with an exception, so no partly read plan is returned.
 */
#include "tools/levels/levelPlan.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace levels {

// The pointer goes into this plan's own pins, so adding to or clearing that list can leave it
// dangling.
const Pin* LevelPlan::pinOf(bool zombie, const std::string& kind, int index) const {
    for (const Pin& p : pins)
        if (p.zombie == zombie && p.kind == kind && p.index == index) return &p;
    return nullptr;
}

namespace {
// An ordered_json object iterates in file order, which keeps the kinds as the plan lists them; a
// count that is not a number throws from get.
std::vector<std::pair<std::string, int>> counts(const nlohmann::ordered_json& j) {
    std::vector<std::pair<std::string, int>> out;
    for (auto it = j.begin(); it != j.end(); ++it) out.emplace_back(it.key(), it.value().get<int>());
    return out;
}

// A kind that is not listed and one listed with 0 both give 0.
int countIn(const std::vector<std::pair<std::string, int>>& counts, const std::string& kind) {
    for (const auto& [k, n] : counts)
        if (k == kind) return n;
    return 0;
}

Pin readPin(const nlohmann::ordered_json& j, const LevelPlan& p) {
    if (!j.is_object()) throw std::runtime_error("a pin that is not an object");
    Pin pin;
    // Equal answers mean both keys are there or both are missing; past this line exactly one is.
    if (j.contains("actor") == j.contains("zombie")) throw std::runtime_error("a pin names neither \"actor\" nor \"zombie\", or both");
    pin.zombie = j.contains("zombie");
    pin.kind = j.at(pin.zombie ? "zombie" : "actor").get<std::string>();
    pin.index = j.at("index").get<int>();
    pin.x = j.at("x").get<int>();
    pin.y = j.at("y").get<int>();
    if (j.contains("orientation")) {
        pin.orientation = j["orientation"].get<std::string>();
        if (pin.orientation != "h" && pin.orientation != "v") throw std::runtime_error("pin of " + pin.entry() + ": orientation is \"h\" or \"v\"");
    }
    // Runs once kind and index are read, so the message can name the entry; a misspelt optional
    // key is refused here rather than ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "actor" && it.key() != "zombie" && it.key() != "index" && it.key() != "x" && it.key() != "y" && it.key() != "orientation")
            throw std::runtime_error("pin of " + pin.entry() + ": no key \"" + it.key() + "\"");
    const int held = countIn(pin.zombie ? p.zombies : p.actors, pin.kind);
    if (held == 0) throw std::runtime_error("pin of " + pin.entry() + ": the level holds no " + pin.kind);
    // Indexes start at 0: with 3 crates held, 0 to 2 pass and 3 is refused.
    if (pin.index < 0 || pin.index >= held)
        throw std::runtime_error("pin of " + pin.entry() + ": the level holds " + std::to_string(held) + " of them");
    // Finds only pins stored earlier, as the caller appends this one after it returns.
    if (p.pinOf(pin.zombie, pin.kind, pin.index)) throw std::runtime_error("pin of " + pin.entry() + ": pinned twice");
    return pin;
}
} // namespace

int LevelPlan::count(const std::string& kind) const { return countIn(actors, kind); }

Plan readPlan(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read plan " + path);
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(in);
    Plan plan;
    plan.seed = j.at("seed").get<uint64_t>();
    for (const auto& l : j.at("levels")) {
        LevelPlan p;
        p.name = l.at("name").get<std::string>();
        try {
            // Both numbers must be converted: "level2-3" gives world 2, level 3, while "level2"
            // converts one and is refused.
            if (std::sscanf(p.name.c_str(), "level%d-%d", &p.world, &p.level) != 2) throw std::runtime_error("bad name");
            p.w = l.at("size").at("w").get<int>();
            p.h = l.at("size").at("h").get<int>();
            if (l.contains("hordeTotal")) p.hordeTotal = l["hordeTotal"].get<int>();
            if (l.contains("unlockHats")) p.unlockHats = l["unlockHats"].get<std::vector<int>>();
            p.zombies = counts(l.value("zombies", nlohmann::ordered_json::object()));
            p.actors = counts(l.value("actors", nlohmann::ordered_json::object()));
            for (const auto& s : l.value("spawners", nlohmann::ordered_json::array())) p.spawners.push_back(s);
            if (l.contains("saws")) {
                p.movingSaws = l["saws"].value("moving", 0);
                p.insideSaws = l["saws"].value("inside", 0);
                // Left empty when the key is missing, which keeps "not given" apart from a written
                // 0.
                if (l["saws"].contains("movingInside")) p.movingInsideSaws = l["saws"]["movingInside"].get<int>();
            }
            p.wholeIceSheet = l.value("wholeIceSheet", false);
            p.rows = l.value("rows", 0);
            if (l.contains("rowsHorizontal")) p.rowsHorizontal = l["rowsHorizontal"].get<bool>();
            if (l.contains("passage")) p.passage = l["passage"].get<double>();
            p.fleeRadii = l.value("fleeRadii", std::vector<int>{});
            const nlohmann::ordered_json pins = l.value("pins", nlohmann::ordered_json::array());
            if (!pins.is_array()) throw std::runtime_error("\"pins\" is a list");
            for (const auto& pin : pins) p.pins.push_back(readPin(pin, p));
            p.seed = l.value("seed", uint64_t{1});
        } catch (const std::exception& e) {
            // JSON errors derive from std::exception too, so a missing key or wrong type also gets
            // the level's name in front.
            throw std::runtime_error("plan " + p.name + ": " + e.what());
        }
        plan.levels.push_back(std::move(p));
    }
    return plan;
}

} // namespace levels
