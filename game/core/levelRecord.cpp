/*
 * Turns a level's JSON into a typed record in two separate steps. parseLevelRecord calls level(),
 * which walks the document through the readers for points, rectangles, actors and zombies, and
 * these rest on the small typed field readers at the top. Each reader gets a `where` text naming
 * its place in the document; a bad field throws with that text, and the exception unwinds to
 * parseLevelRecord, which turns it into an empty result. scaleToWorld then changes a parsed record
 * in place and must run once per parse, since a second run would halve again.
 */
#include "game/core/levelRecord.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace game {

namespace {

using nlohmann::json;

/// Thrown inside the parser only; turned into the error text at the top.
struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// For required keys. A missing key makes at() throw nlohmann's own exception, and a null is
// refused as a wrong type, unlike in the optional readers below.
double number(const json& j, const char* key, const std::string& where) {
    const json& v = j.at(key);
    if (!v.is_number()) throw BadField(where + "." + key + " is not a number");
    return v.get<double>();
}

// A missing key and an explicit null both mean absent. A value of the wrong type is an error and
// never falls back to absent, so a typing slip in a layout doesn't silently become a default.
std::optional<double> optNumber(const json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return std::nullopt;
    if (!it->is_number()) throw BadField(where + "." + key + " is not a number");
    return it->get<double>();
}

std::optional<int> optInt(const json& j, const char* key, const std::string& where) {
    auto v = optNumber(j, key, where);
    if (!v) return std::nullopt;
    // The cast drops the fraction towards zero: 2.9 becomes 2.
    return static_cast<int>(*v);
}

std::optional<bool> optBool(const json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return std::nullopt;
    if (!it->is_boolean()) throw BadField(where + "." + key + " is not true or false");
    return it->get<bool>();
}

std::optional<std::string> optText(const json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw BadField(where + "." + key + " is not a text");
    return it->get<std::string>();
}

// Must run before the optional readers: find() on something that is not an object just reports the
// key as missing, so a stray 5 in the actors list would pass as an actor with no fields.
const json& object(const json& j, const std::string& where) {
    if (!j.is_object()) throw BadField(where + " is not a record");
    return j;
}

// The pointer refers into j and holds only while the document lives. Null means no list; an empty
// list still gives a pointer.
const json* optList(const json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return nullptr;
    if (!it->is_array()) throw BadField(where + "." + key + " is not a list");
    return &*it;
}

RecordPoint point(const json& j, const std::string& where) {
    object(j, where);
    return RecordPoint{number(j, "x", where), number(j, "y", where)};
}

RecordRect rect(const json& j, const std::string& where) {
    object(j, where);
    return RecordRect{number(j, "x", where), number(j, "y", where), number(j, "w", where), number(j, "h", where)};
}

ActorRecord actor(const json& j, const std::string& where) {
    object(j, where);
    ActorRecord a;
    // An actor without a type is accepted with an empty one, while a zombie without a type fails
    // the whole record.
    a.type = optText(j, "type", where).value_or("");
    a.x = optNumber(j, "x", where);
    a.y = optNumber(j, "y", where);
    a.w = optNumber(j, "w", where);
    a.h = optNumber(j, "h", where);
    a.orientation = optText(j, "orientation", where);
    a.flipped = optBool(j, "flipped", where);
    a.rotation = optNumber(j, "rotation", where);
    if (const json* path = optList(j, "path", where)) {
        std::vector<RecordPoint> pts;
        // The place text grows at each level: level() passes "level.actors[2]", this adds
        // ".path[0]" and number() adds ".y", giving "level.actors[2].path[0].y is not a number".
        for (size_t i = 0; i < path->size(); ++i) pts.push_back(point((*path)[i], where + ".path[" + std::to_string(i) + "]"));
        // Set only when the key was given, so an empty path in the file stays distinct from no
        // path at all.
        a.path = std::move(pts);
    }
    a.speed = optNumber(j, "speed", where);
    a.damage = optNumber(j, "damage", where);
    if (const json* seq = optList(j, "sequence", where)) {
        std::vector<std::string> kinds;
        for (const json& k : *seq) {
            if (!k.is_string()) throw BadField(where + ".sequence holds something that is not a text");
            kinds.push_back(k.get<std::string>());
        }
        a.sequence = std::move(kinds);
    }
    a.rate = optNumber(j, "rate", where);
    a.max = optInt(j, "max", where);
    a.totalMax = optInt(j, "totalMax", where);
    a.indestructible = optBool(j, "indestructible", where);
    a.autoAggro = optBool(j, "autoAggro", where);
    a.radius = optNumber(j, "radius", where);
    a.id = optInt(j, "id", where);
    a.givesStar = optBool(j, "givesStar", where);
    return a;
}

ZombieRecord zombie(const json& j, const std::string& where) {
    object(j, where);
    ZombieRecord z;
    auto type = optText(j, "type", where);
    if (!type) throw BadField(where + " has no type");
    z.type = *type;
    // Position is required here, though optional for an actor.
    z.x = number(j, "x", where);
    z.y = number(j, "y", where);
    z.speed = optNumber(j, "speed", where);
    z.munchSpeed = optNumber(j, "munchSpeed", where);
    z.munchDamage = optNumber(j, "munchDamage", where);
    z.punchDamage = optNumber(j, "punchDamage", where);
    z.autoAggro = optBool(j, "autoAggro", where);
    return z;
}

LevelRecord level(const json& j) {
    object(j, "level");
    LevelRecord r;
    r.levelName = optText(j, "levelName", "level").value_or("");
    r.backgroundImage = optText(j, "backgroundImage", "level").value_or("");
    r.levelMode = optText(j, "levelMode", "level").value_or("normal");
    r.hordeTotal = optInt(j, "hordeTotal", "level");
    if (const json* hats = optList(j, "unlockHats", "level")) {
        std::vector<int> ids;
        for (const json& h : *hats) {
            // Stricter than optInt: 3.0 is refused because it is stored as a floating-point
            // number, where optInt would take it as 3.
            if (!h.is_number_integer()) throw BadField("level.unlockHats holds something that is not a hat id");
            ids.push_back(h.get<int>());
        }
        r.unlockHats = std::move(ids);
    }
    // Checked first so that the error reads in the record's own terms instead of as at()'s
    // exception. A null spawn passes this check and is refused by point().
    if (!j.contains("playerSpawn")) throw BadField("level has no playerSpawn");
    r.playerSpawn = point(j.at("playerSpawn"), "level.playerSpawn");
    // An empty object still yields a camera start, with x, y and zoom absent and fixed false; only
    // a missing or null key leaves cameraStart unset.
    if (auto it = j.find("cameraStart"); it != j.end() && !it->is_null()) {
        object(*it, "level.cameraStart");
        CameraStart c;
        c.x = optNumber(*it, "x", "level.cameraStart");
        c.y = optNumber(*it, "y", "level.cameraStart");
        c.zoom = optNumber(*it, "zoom", "level.cameraStart");
        c.fixed = optBool(*it, "fixed", "level.cameraStart").value_or(false);
        r.cameraStart = c;
    }
    if (auto it = j.find("dimensions"); it != j.end() && !it->is_null()) r.dimensions = rect(*it, "level.dimensions");
    if (const json* walls = optList(j, "walls", "level"))
        for (size_t i = 0; i < walls->size(); ++i) r.walls.push_back(rect((*walls)[i], "level.walls[" + std::to_string(i) + "]"));
    if (const json* actors = optList(j, "actors", "level"))
        for (size_t i = 0; i < actors->size(); ++i) r.actors.push_back(actor((*actors)[i], "level.actors[" + std::to_string(i) + "]"));
    if (const json* zombies = optList(j, "zombies", "level"))
        for (size_t i = 0; i < zombies->size(); ++i) r.zombies.push_back(zombie((*zombies)[i], "level.zombies[" + std::to_string(i) + "]"));
    // The record is handed out only once every part has been read; a throw on the way discards the
    // half-filled one.
    return r;
}

} // namespace

std::string levelRecordName(int world, int level, bool credits) {
    // The credits flag wins over both numbers.
    if (credits) return "levelCredits";
    return "level" + std::to_string(world) + "-" + std::to_string(level);
}

std::optional<LevelRecord> parseLevelRecord(const nlohmann::json& json, std::string* error) {
    try {
        // Catches every std::exception, so nlohmann's type errors also end as an empty result.
        // *error is written only on failure; after a success it keeps what it held.
        return level(json);
    } catch (const std::exception& e) {
        // BadField, or nlohmann's out_of_range for a missing required key.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

void scaleToWorld(LevelRecord& r) {
    constexpr double kHalf = 0.5;
    r.playerSpawn.x *= kHalf;
    r.playerSpawn.y *= kHalf;
    // Only the size is halved: a rectangle at x 10 with width 1000 keeps x 10 and gets width 500.
    if (r.dimensions) {
        r.dimensions->w *= kHalf;
        r.dimensions->h *= kHalf;
    }
    for (ActorRecord& a : r.actors) {
        // Goes through pointers so the record's own fields change, not copies. Absent fields stay
        // absent, which lets an actor kind still apply its own default; a present 100 becomes 50.
        for (std::optional<double>* v : {&a.x, &a.y, &a.w, &a.h})
            if (*v) **v *= kHalf;
        if (a.path)
            for (RecordPoint& p : *a.path) {
                p.x *= kHalf;
                p.y *= kHalf;
            }
    }
    // Speeds and damages of zombies keep their authored values, as do an actor's speed and radius
    // above.
    for (ZombieRecord& z : r.zombies) {
        z.x *= kHalf;
        z.y *= kHalf;
    }
}

} // namespace game
