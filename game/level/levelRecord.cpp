#include "game/level/levelRecord.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "game/core/globals.h"

namespace game {

namespace {

using nlohmann::json;

/// A value a record may not hold. The text completes "<key> ...": "is not a
/// number". Caught per entry or per field, so a bad value costs only its own.
struct BadValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// "head" and the rest of a message about one of its parts: "x is missing"
/// under "playerSpawn" reads "playerSpawn.x is missing".
std::string nested(const std::string& head, const std::string& rest) {
    if (rest.rfind("is ", 0) == 0) return head + " " + rest;
    if (rest.rfind("[", 0) == 0) return head + rest;
    return head + "." + rest;
}

std::string show(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

double number(const json& v) {
    if (!v.is_number()) throw BadValue("is not a number");
    return v.get<double>();
}

double within(double v, double lo, double hi) {
    if (v < lo || v > hi) throw BadValue("is " + show(v) + ", outside " + show(lo) + " to " + show(hi));
    return v;
}

double coordinate(const json& v) { return within(number(v), -kMaxCoordinate, kMaxCoordinate); }

/// A width or height: more than nothing, and no more than a level can be.
double extent(const json& v) {
    const double d = number(v);
    if (!(d > 0) || d > kMaxLevelSide) throw BadValue("is " + show(d) + ", not a size above 0 up to " + show(kMaxLevelSide));
    return d;
}

/// A whole number in [lo, hi] (3.0 counts as 3); checked before any cast,
/// since casting a number beyond int is undefined.
int whole(const json& v, int lo, int hi) {
    const double d = number(v);
    if (d != std::floor(d)) throw BadValue("is " + show(d) + ", not a whole number");
    return static_cast<int>(within(d, lo, hi));
}

bool flag(const json& v) {
    if (!v.is_boolean()) throw BadValue("is not true or false");
    return v.get<bool>();
}

std::string text(const json& v) {
    if (!v.is_string()) throw BadValue("is not a text");
    return v.get<std::string>();
}

const json& list(const json& v) {
    if (!v.is_array()) throw BadValue("is not a list");
    return v;
}

const json& record(const json& v) {
    if (!v.is_object()) throw BadValue("is not a record");
    return v;
}

/// The value of a key, or null when the key is missing or null (both mean
/// "absent": the kind's default applies).
const json* find(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() || it->is_null() ? nullptr : &*it;
}

/// A required key of a record; throws with the key's name in front.
template <class Read>
auto required(const json& j, const char* key, Read read) {
    const json* v = find(j, key);
    if (!v) throw BadValue(std::string(key) + " is missing");
    try {
        return read(*v);
    } catch (const BadValue& e) {
        throw BadValue(nested(key, e.what()));
    }
}

RecordPoint point(const json& v, double (*read)(const json&)) {
    record(v);
    return RecordPoint{required(v, "x", read), required(v, "y", read)};
}

RecordRect rect(const json& v, double (*readCorner)(const json&)) {
    record(v);
    return RecordRect{required(v, "x", readCorner), required(v, "y", readCorner), required(v, "w", extent),
                      required(v, "h", extent)};
}

// ------------------------------------------------------------- entry keys

/// Reads one key of an actor entry into the record; throws BadValue.
using ActorKeyReader = void (*)(const json& value, ActorRecord& out);

/// Every key an actor kind may read, with the form its value must have.
const std::map<std::string_view, ActorKeyReader>& actorKeyReaders() {
    static const std::map<std::string_view, ActorKeyReader> readers{
        {"x", [](const json& v, ActorRecord& a) { a.x = coordinate(v); }},
        {"y", [](const json& v, ActorRecord& a) { a.y = coordinate(v); }},
        {"w", [](const json& v, ActorRecord& a) { a.w = extent(v); }},
        {"h", [](const json& v, ActorRecord& a) { a.h = extent(v); }},
        {"orientation", [](const json& v, ActorRecord& a) { a.orientation = text(v); }},
        {"flipped", [](const json& v, ActorRecord& a) { a.flipped = flag(v); }},
        {"rotation", [](const json& v, ActorRecord& a) { a.rotation = within(number(v), -kMaxTurnDegrees, kMaxTurnDegrees); }},
        {"path",
         [](const json& v, ActorRecord& a) {
             std::vector<RecordPoint> points;
             for (size_t i = 0; i < list(v).size(); ++i) {
                 try {
                     points.push_back(point(v[i], coordinate));
                 } catch (const BadValue& e) {
                     throw BadValue(nested("[" + std::to_string(i) + "]", e.what()));
                 }
             }
             a.path = std::move(points);
         }},
        {"speed", [](const json& v, ActorRecord& a) { a.speed = within(number(v), -kMaxCoordinate, kMaxCoordinate); }},
        {"damage", [](const json& v, ActorRecord& a) { a.damage = number(v); }},
        {"sequence",
         [](const json& v, ActorRecord& a) {
             std::vector<std::string> kinds;
             for (size_t i = 0; i < list(v).size(); ++i) {
                 if (!v[i].is_string()) throw BadValue("[" + std::to_string(i) + "] is not a text");
                 kinds.push_back(v[i].get<std::string>());
             }
             a.sequence = std::move(kinds);
         }},
        {"rate", [](const json& v, ActorRecord& a) { a.rate = number(v); }},
        {"max", [](const json& v, ActorRecord& a) { a.max = whole(v, 0, kMaxSpawnerAlive); }},
        {"totalMax", [](const json& v, ActorRecord& a) { a.totalMax = whole(v, 0, kMaxHordeTotal); }},
        {"indestructible", [](const json& v, ActorRecord& a) { a.indestructible = flag(v); }},
        {"autoAggro", [](const json& v, ActorRecord& a) { a.autoAggro = flag(v); }},
        {"radius", [](const json& v, ActorRecord& a) { a.radius = within(number(v), 0, kMaxLevelSide); }},
        {"id", [](const json& v, ActorRecord& a) { a.id = whole(v, 0, kMaxCreditsId); }},
        {"givesStar", [](const json& v, ActorRecord& a) { a.givesStar = flag(v); }},
    };
    return readers;
}

/// The keys each actor kind reads, by the `type` of its entries. A kind never
/// sees the others: a "flipped" on a forklift is not even looked at.
const std::map<std::string, std::vector<std::string_view>, std::less<>>& actorKindKeys() {
    static const std::map<std::string, std::vector<std::string_view>, std::less<>> keys{
        {"bumper", {"x", "y"}},
        {"trashCan", {"x", "y"}},
        {"trafficCone", {"x", "y"}},
        {"saw", {"rotation", "path", "speed", "damage"}},
        {"woodBarricade", {"x", "y", "orientation"}},
        {"concreteBarricade", {"x", "y", "orientation"}},
        {"spawner", {"x", "y", "sequence", "rate", "max", "totalMax", "flipped", "indestructible", "autoAggro"}},
        {"iceSheet", {"x", "y", "w", "h"}},
        {"toxicSpill", {"x", "y", "w", "h"}},
        {"electroBarrier", {"x", "y", "orientation", "rate"}},
        {"electroCoil", {"x", "y", "orientation", "flipped"}},
        {"fleeZone", {"x", "y", "radius"}},
        {"lampPost", {"x", "y", "flipped"}},
        {"crate", {"x", "y"}},
        {"woodPlanks", {"x", "y", "orientation"}},
        {"forklift", {"x", "y"}},
        {"logBarricade", {"x", "y", "orientation"}},
        {"iceCreamGallon", {"x", "y"}},
        {"iceCreamCone", {"x", "y", "flipped"}},
        {"iceCube", {"x", "y"}},
        {"iceBarricade", {"x", "y", "orientation"}},
        {"railing", {"x", "y", "orientation"}},
        {"snowZombie", {"x", "y", "flipped"}},
        {"testTube", {"x", "y", "flipped"}},
        {"beaker", {"x", "y", "flipped"}},
        {"chemBarrel", {"x", "y"}},
        {"creditsZombie", {"x", "y", "id", "flipped", "givesStar"}},
        {"creditsLabel", {"x", "y", "id"}},
    };
    return keys;
}

/// Reads one key of a zombie entry; throws BadValue.
using ZombieKeyReader = void (*)(const json& value, ZombieRecord& out);

const std::map<std::string_view, ZombieKeyReader>& zombieKeyReaders() {
    static const std::map<std::string_view, ZombieKeyReader> readers{
        {"speed", [](const json& v, ZombieRecord& z) { z.speed = within(number(v), -kMaxCoordinate, kMaxCoordinate); }},
        {"munchSpeed", [](const json& v, ZombieRecord& z) { z.munchSpeed = number(v); }},
        {"munchDamage", [](const json& v, ZombieRecord& z) { z.munchDamage = number(v); }},
        {"punchDamage", [](const json& v, ZombieRecord& z) { z.punchDamage = number(v); }},
        {"autoAggro", [](const json& v, ZombieRecord& z) { z.autoAggro = flag(v); }},
    };
    return readers;
}

/// The extra keys of each zombie kind, besides type, x and y.
const std::map<std::string, std::vector<std::string_view>, std::less<>>& zombieKindKeys() {
    static const std::map<std::string, std::vector<std::string_view>, std::less<>> keys{
        {"normal", {"speed", "munchSpeed", "munchDamage", "autoAggro"}},
        {"bumper", {"speed", "munchSpeed", "munchDamage", "autoAggro"}},
        {"scared", {"speed"}},
        {"tenderizer", {"speed", "punchDamage", "autoAggro"}},
    };
    return keys;
}

// ------------------------------------------------------------- entries

class Problems {
public:
    explicit Problems(std::vector<std::string>* out) : out_(out) {}
    void add(const std::string& line) const {
        if (out_) out_->push_back(line);
    }

private:
    std::vector<std::string>* out_;
};

/// The entry's type; nothing for an entry that names no text (a record
/// without a type names no kind and is skipped like an unknown one).
std::optional<std::string> entryType(const json& j, const std::string& where, const Problems& problems) {
    if (!j.is_object()) {
        problems.add(where + " is not a record; entry skipped");
        return std::nullopt;
    }
    const json* type = find(j, "type");
    if (!type) return std::string{};
    if (!type->is_string()) {
        problems.add(where + ": type is not a text; entry skipped");
        return std::nullopt;
    }
    return type->get<std::string>();
}

template <class Record, class Reader>
bool readKeys(const json& j, const std::vector<std::string_view>& keys, const std::map<std::string_view, Reader>& readers,
              Record& out, const std::string& where, const Problems& problems) {
    for (std::string_view key : keys) {
        const json* v = find(j, std::string(key).c_str());
        if (!v) continue;
        try {
            readers.at(key)(*v, out);
        } catch (const BadValue& e) {
            problems.add(where + " (" + out.type + "): " + nested(std::string(key), e.what()) + "; entry skipped");
            return false;
        }
    }
    return true;
}

std::optional<ActorRecord> actor(const json& j, const std::string& where, const Problems& problems) {
    std::optional<std::string> type = entryType(j, where, problems);
    if (!type) return std::nullopt;
    ActorRecord a;
    a.type = *type;
    auto kind = actorKindKeys().find(a.type);
    if (kind == actorKindKeys().end()) return a;  // names no kind: the loader skips it without a word
    if (!readKeys(j, kind->second, actorKeyReaders(), a, where, problems)) return std::nullopt;
    return a;
}

std::optional<ZombieRecord> zombie(const json& j, const std::string& where, const Problems& problems) {
    std::optional<std::string> type = entryType(j, where, problems);
    if (!type) return std::nullopt;
    ZombieRecord z;
    z.type = *type;
    auto kind = zombieKindKeys().find(z.type);
    if (kind == zombieKindKeys().end()) return z;  // the loader says it has no such kind
    try {
        z.x = required(j, "x", coordinate);
        z.y = required(j, "y", coordinate);
    } catch (const BadValue& e) {
        problems.add(where + " (" + z.type + "): " + e.what() + "; entry skipped");
        return std::nullopt;
    }
    if (!readKeys(j, kind->second, zombieKeyReaders(), z, where, problems)) return std::nullopt;
    return z;
}

/// The entries of a list field, each read on its own.
template <class Entry, class Read>
std::vector<Entry> entries(const json& j, const char* key, Read read, const Problems& problems) {
    std::vector<Entry> out;
    const json* v = find(j, key);
    if (!v) return out;
    if (!v->is_array()) {
        problems.add(std::string(key) + " is not a list; none loaded");
        return out;
    }
    for (size_t i = 0; i < v->size(); ++i)
        if (std::optional<Entry> e = read((*v)[i], std::string(key) + "[" + std::to_string(i) + "]", problems))
            out.push_back(std::move(*e));
    return out;
}

/// An optional field: absent stays absent, a bad value is one line and its default.
template <class Read>
auto optionalField(const json& j, const char* key, Read read, const std::string& otherwise, const Problems& problems)
    -> std::optional<decltype(read(j))> {
    const json* v = find(j, key);
    if (!v) return std::nullopt;
    try {
        return read(*v);
    } catch (const BadValue& e) {
        problems.add(nested(key, e.what()) + "; " + otherwise);
        return std::nullopt;
    }
}

std::vector<int> hatIds(const json& j, const Problems& problems) {
    std::vector<int> ids;
    for (size_t i = 0; i < j.size(); ++i) {
        try {
            ids.push_back(whole(j[i], SaveRecord::kFirstHat, SaveRecord::kLastHat));
        } catch (const BadValue& e) {
            problems.add("unlockHats[" + std::to_string(i) + "] " + e.what() + "; that hat refused");
        }
    }
    return ids;
}

LevelRecord level(const json& j, const Problems& problems) {
    LevelRecord r;
    r.playerSpawn = required(j, "playerSpawn", [](const json& v) { return point(v, coordinate); });
    r.levelName = optionalField(j, "levelName", text, "ignored", problems).value_or("");
    r.levelMode = optionalField(j, "levelMode", text, "playing it as normal", problems).value_or("normal");
    r.hordeTotal = optionalField(j, "hordeTotal", [](const json& v) { return whole(v, 0, kMaxHordeTotal); },
                                 r.isHorde() ? "playing it as normal" : "using 0", problems);
    // A horde is won by its total: without one it could never end.
    if (r.isHorde() && !r.hordeTotal) {
        if (!find(j, "hordeTotal")) problems.add("a horde without hordeTotal; playing it as normal");
        r.levelMode = "normal";
    }
    if (const json* hats = find(j, "unlockHats")) {
        if (hats->is_array()) r.unlockHats = hatIds(*hats, problems);
        else problems.add("unlockHats is not a list; no hat");
    }
    r.cameraStart = optionalField(
        j, "cameraStart",
        [](const json& v) {
            record(v);
            CameraStart c;
            if (const json* x = find(v, "x")) c.x = coordinate(*x);
            if (const json* y = find(v, "y")) c.y = coordinate(*y);
            if (const json* zoom = find(v, "zoom")) c.zoom = within(number(*zoom), kMinZoom, kMaxZoom);
            if (const json* fixed = find(v, "fixed")) c.fixed = flag(*fixed);
            return c;
        },
        "ignored", problems);
    if (find(j, "dimensions")) {
        r.dimensions = optionalField(j, "dimensions", [](const json& v) { return rect(v, coordinate); },
                                     "using the default " + show(kDefaultLevelSize) + " by " + show(kDefaultLevelSize),
                                     problems)
                           .value_or(RecordRect{0, 0, kDefaultLevelSize, kDefaultLevelSize});
    }
    r.walls = entries<RecordRect>(
        j, "walls",
        [](const json& v, const std::string& where, const Problems& p) -> std::optional<RecordRect> {
            try {
                return rect(v, coordinate);
            } catch (const BadValue& e) {
                p.add(nested(where, e.what()) + "; entry skipped");
                return std::nullopt;
            }
        },
        problems);
    r.actors = entries<ActorRecord>(j, "actors", actor, problems);
    r.zombies = entries<ZombieRecord>(j, "zombies", zombie, problems);
    return r;
}

} // namespace

std::string levelRecordName(int world, int level, bool credits) {
    if (credits) return "levelCredits";
    return "level" + std::to_string(world) + "-" + std::to_string(level);
}

std::optional<LevelRecord> parseLevelRecord(const nlohmann::json& json, std::string* error,
                                            std::vector<std::string>* problems) {
    if (!json.is_object()) {
        if (error) *error = "the record is not an object";
        return std::nullopt;
    }
    try {
        return level(json, Problems(problems));
    } catch (const BadValue& e) {
        // Only a bad playerSpawn gets here: without it there is no level.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

void scaleToWorld(LevelRecord& r) {
    constexpr double kHalf = 0.5;
    r.playerSpawn.x *= kHalf;
    r.playerSpawn.y *= kHalf;
    if (r.dimensions) {
        r.dimensions->w *= kHalf;
        r.dimensions->h *= kHalf;
    }
    for (ActorRecord& a : r.actors) {
        for (std::optional<double>* v : {&a.x, &a.y, &a.w, &a.h})
            if (*v) **v *= kHalf;
        if (a.path)
            for (RecordPoint& p : *a.path) {
                p.x *= kHalf;
                p.y *= kHalf;
            }
    }
    for (ZombieRecord& z : r.zombies) {
        z.x *= kHalf;
        z.y *= kHalf;
    }
}

} // namespace game
