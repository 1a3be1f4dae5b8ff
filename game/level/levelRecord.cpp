/*
 * Builds a LevelRecord from a level's JSON, dropping the smallest part that holds a bad value.
 * Small readers check one value each and throw BadValue. The message gains a key or an index on
 * its way up, until the reader of a whole entry or field catches it, adds one line to Problems and
 * carries on. The key tables pair a name with a reader, and the kind an entry names decides which
 * pairs are applied to it. Range checks run on authored values, because scaleToWorld is a separate
 * step that the caller takes after parsing.
 */
#include "game/level/levelRecord.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/core/globals.h"
#include "game/level/actorContracts.h"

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
    // The first characters of the rest pick the joint: a space before "is ", nothing before "[",
    // else a dot. A bad x in the third path point grows from "x is not a number" to "[2].x is not
    // a number" and then "path[2].x is not a number".
    if (rest.rfind("is ", 0) == 0) return head + " " + rest;
    if (rest.rfind("[", 0) == 0) return head + rest;
    return head + "." + rest;
}

// %.10g prints 12800 as "12800", without the trailing zeros std::to_string would add. Its longest
// result, with sign, point and exponent, is well under 32 characters.
std::string show(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

// Integers and fractions both pass and come out as double; a number written inside quotes is
// refused, not converted.
double number(const json& v) {
    if (!v.is_number()) throw BadValue("is not a number");
    return v.get<double>();
}

// Both ends are allowed. A coordinate of 30000 throws "is 30000, outside -25600 to 25600", which
// still needs its key put in front.
double within(double v, double lo, double hi) {
    if (v < lo || v > hi) throw BadValue("is " + show(v) + ", outside " + show(lo) + " to " + show(hi));
    return v;
}

double coordinate(const json& v) { return within(number(v), -kMaxCoordinate, kMaxCoordinate); }

/// A width or height: more than nothing, and no more than a level can be.
double extent(const json& v) {
    // The comparison is written as !(d > 0) so that a NaN fails it too. 0 is refused and 12800 is
    // accepted.
    const double d = number(v);
    if (!(d > 0) || d > kMaxLevelSide) throw BadValue("is " + show(d) + ", not a size above 0 up to " + show(kMaxLevelSide));
    return d;
}

/// A whole number in [lo, hi] (3.0 counts as 3); checked before any cast,
/// since casting a number beyond int is undefined.
int whole(const json& v, int lo, int hi) {
    // The fraction test comes first, so 2.5 is reported as not whole even when it is also out of
    // range. A huge whole number such as 1e12 passes that test and is stopped by within, before
    // the cast.
    const double d = number(v);
    if (d != std::floor(d)) throw BadValue("is " + show(d) + ", not a whole number");
    return static_cast<int>(within(d, lo, hi));
}

// Only JSON true and false pass; 0 and 1 are refused.
bool flag(const json& v) {
    if (!v.is_boolean()) throw BadValue("is not true or false");
    return v.get<bool>();
}

std::string text(const json& v) {
    if (!v.is_string()) throw BadValue("is not a text");
    return v.get<std::string>();
}

// Hands back the same reference, so a caller can check and use the value in one expression.
const json& list(const json& v) {
    if (!v.is_array()) throw BadValue("is not a list");
    return v;
}

// Callers run this before looking up keys: find treats a value that is not an object as having no
// keys, so the complaint would otherwise be the misleading "x is missing".
const json& record(const json& v) {
    if (!v.is_object()) throw BadValue("is not a record");
    return v;
}

/// The value of a key, or null when the key is missing or null (both mean
/// "absent": the kind's default applies).
const json* find(const json& j, const char* key) {
    // The pointer refers into j, so it is good only while that JSON value lives unchanged.
    auto it = j.find(key);
    return it == j.end() || it->is_null() ? nullptr : &*it;
}

/// A required key of a record; throws with the key's name in front.
template <class Read>
auto required(const json& j, const char* key, Read read) {
    // Whatever read returns is passed through. Its error is rethrown with the key in front, so
    // each level of nesting adds one step to the path in the message.
    const json* v = find(j, key);
    if (!v) throw BadValue(std::string(key) + " is missing");
    try {
        return read(*v);
    } catch (const BadValue& e) {
        throw BadValue(nested(key, e.what()));
    }
}

// The braces evaluate their parts from left to right, so with both coordinates bad it is x that
// gets reported.
RecordPoint point(const json& v, double (*read)(const json&)) {
    record(v);
    return RecordPoint{required(v, "x", read), required(v, "y", read)};
}

// The corner's reader is chosen by the caller, but the size always goes through extent, so no
// rectangle of zero or negative size gets out of here.
RecordRect rect(const json& v, double (*readCorner)(const json&)) {
    record(v);
    return RecordRect{required(v, "x", readCorner), required(v, "y", readCorner), required(v, "w", extent),
                      required(v, "h", extent)};
}

} // namespace

// ------------------------------------------------------------- entry keys

namespace actorKeys {
// Each reader assigns only after its check has returned, so a throw leaves the field absent. The
// lambdas capture nothing, which is what lets them convert to the plain function pointer in
// RecordKey.
const ActorKey x{"x", [](const json& v, ActorRecord& a) { a.x = coordinate(v); }};
const ActorKey y{"y", [](const json& v, ActorRecord& a) { a.y = coordinate(v); }};
const ActorKey w{"w", [](const json& v, ActorRecord& a) { a.w = extent(v); }};
const ActorKey h{"h", [](const json& v, ActorRecord& a) { a.h = extent(v); }};
const ActorKey orientation{"orientation", [](const json& v, ActorRecord& a) { a.orientation = text(v); }};
const ActorKey flipped{"flipped", [](const json& v, ActorRecord& a) { a.flipped = flag(v); }};
const ActorKey rotation{"rotation", [](const json& v, ActorRecord& a) {
                            a.rotation = within(number(v), -kMaxTurnDegrees, kMaxTurnDegrees);
                        }};
// The points gather in a local list and reach the entry only when all of them are good. list(v)
// runs in the first loop test, so a value that is not a list throws before it is indexed. An empty
// list gives a path that is present but has no points, which differs from an absent one.
const ActorKey path{"path", [](const json& v, ActorRecord& a) {
                        std::vector<RecordPoint> points;
                        for (size_t i = 0; i < list(v).size(); ++i) {
                            try {
                                points.push_back(point(v[i], coordinate));
                            } catch (const BadValue& e) {
                                throw BadValue(nested("[" + std::to_string(i) + "]", e.what()));
                            }
                        }
                        a.path = std::move(points);
                    }};
const ActorKey speed{"speed", [](const json& v, ActorRecord& a) { a.speed = within(number(v), -kMaxCoordinate, kMaxCoordinate); }};
const ActorKey damage{"damage", [](const json& v, ActorRecord& a) { a.damage = number(v); }};
// Only the form is checked here: any text is accepted as a zombie kind, and an empty list is kept
// as present.
const ActorKey sequence{"sequence", [](const json& v, ActorRecord& a) {
                            std::vector<std::string> kinds;
                            for (size_t i = 0; i < list(v).size(); ++i) {
                                if (!v[i].is_string()) throw BadValue("[" + std::to_string(i) + "] is not a text");
                                kinds.push_back(v[i].get<std::string>());
                            }
                            a.sequence = std::move(kinds);
                        }};
const ActorKey rate{"rate", [](const json& v, ActorRecord& a) { a.rate = number(v); }};
const ActorKey max{"max", [](const json& v, ActorRecord& a) { a.max = whole(v, 0, kMaxSpawnerAlive); }};
const ActorKey totalMax{"totalMax", [](const json& v, ActorRecord& a) { a.totalMax = whole(v, 0, kMaxHordeTotal); }};
const ActorKey indestructible{"indestructible", [](const json& v, ActorRecord& a) { a.indestructible = flag(v); }};
const ActorKey autoAggro{"autoAggro", [](const json& v, ActorRecord& a) { a.autoAggro = flag(v); }};
// Unlike a width or height, a radius of 0 is accepted.
const ActorKey radius{"radius", [](const json& v, ActorRecord& a) { a.radius = within(number(v), 0, kMaxLevelSide); }};
const ActorKey id{"id", [](const json& v, ActorRecord& a) { a.id = whole(v, 0, kMaxCreditsId); }};
const ActorKey givesStar{"givesStar", [](const json& v, ActorRecord& a) { a.givesStar = flag(v); }};
}  // namespace actorKeys

namespace zombieKeys {
const ZombieKey speed{"speed", [](const json& v, ZombieRecord& z) { z.speed = within(number(v), -kMaxCoordinate, kMaxCoordinate); }};
const ZombieKey munchSpeed{"munchSpeed", [](const json& v, ZombieRecord& z) { z.munchSpeed = number(v); }};
const ZombieKey munchDamage{"munchDamage", [](const json& v, ZombieRecord& z) { z.munchDamage = number(v); }};
const ZombieKey punchDamage{"punchDamage", [](const json& v, ZombieRecord& z) { z.punchDamage = number(v); }};
const ZombieKey autoAggro{"autoAggro", [](const json& v, ZombieRecord& z) { z.autoAggro = flag(v); }};
}  // namespace zombieKeys

namespace {

// ------------------------------------------------------------- entries

class Problems {
public:
    // A null list turns add into a no-op, so the readers can report without asking whether anyone
    // wants the lines.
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
    // The three results mean different things: nothing is an entry already reported and to be
    // dropped, an empty text is an entry with no type, and other text is looked up among the
    // kinds.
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

template <class Record>
bool readKeys(const json& j, const std::vector<RecordKey<Record>>& keys, Record& out, const std::string& where,
              const Problems& problems) {
    // The loop follows the kind's keys, not the entry's, and stops at the first bad one, so an
    // entry costs at most one line. On false, out may be partly filled and the caller must discard
    // it.
    for (const RecordKey<Record>& key : keys) {
        const json* v = find(j, key.name);
        if (!v) continue;
        try {
            key.read(*v, out);
        } catch (const BadValue& e) {
            problems.add(where + " (" + out.type + "): " + nested(key.name, e.what()) + "; entry skipped");
            return false;
        }
    }
    return true;
}

// Position is not demanded here, unlike in zombie: x and y are read only if the kind lists them,
// and stay absent if the entry lacks them.
std::optional<ActorRecord> actor(const json& j, const std::string& where, const Problems& problems) {
    std::optional<std::string> type = entryType(j, where, problems);
    if (!type) return std::nullopt;
    ActorRecord a;
    a.type = *type;
    auto kind = actorKinds().find(a.type);
    if (kind == actorKinds().end()) return a;  // names no kind: the loader skips it without a word
    if (!readKeys(j, kind->second.keys, a, where, problems)) return std::nullopt;
    return a;
}

std::optional<ZombieRecord> zombie(const json& j, const std::string& where, const Problems& problems) {
    std::optional<std::string> type = entryType(j, where, problems);
    if (!type) return std::nullopt;
    ZombieRecord z;
    z.type = *type;
    auto kind = zombieKinds().find(z.type);
    if (kind == zombieKinds().end()) return z;  // the loader says it has no such kind
    // The kind's keys do not include the position, so it is read here. required has already named
    // the key in its message, so the text is used without nested.
    try {
        z.x = required(j, "x", coordinate);
        z.y = required(j, "y", coordinate);
    } catch (const BadValue& e) {
        problems.add(where + " (" + z.type + "): " + e.what() + "; entry skipped");
        return std::nullopt;
    }
    if (!readKeys(j, kind->second.keys, z, where, problems)) return std::nullopt;
    return z;
}

/// The entries of a list field, each read on its own.
template <class Entry, class Read>
std::vector<Entry> entries(const json& j, const char* key, Read read, const Problems& problems) {
    // A missing list is silently empty; a value of another type costs one line. Good entries keep
    // their order, but after a skipped one their place in the result no longer matches the record,
    // so messages carry the index in the JSON.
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
    // The otherwise text tells the reader what happens instead. A width of 0 gives "dimensions.w
    // is 0, not a size above 0 up to 12800; using the default 1500 by 1500".
    const json* v = find(j, key);
    if (!v) return std::nullopt;
    try {
        return read(*v);
    } catch (const BadValue& e) {
        problems.add(nested(key, e.what()) + "; " + otherwise);
        return std::nullopt;
    }
}

// The caller has checked that j is a list. Bad ids drop out one at a time, and repeated ids are
// kept.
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
    // This is the one read whose error leaves the function. Being first, it fails before any line
    // has been added to problems.
    r.playerSpawn = required(j, "playerSpawn", [](const json& v) { return point(v, coordinate); });
    r.levelName = optionalField(j, "levelName", text, "ignored", problems).value_or("");
    r.levelMode = optionalField(j, "levelMode", text, "playing it as normal", problems).value_or("normal");
    // levelMode must be read before this, because isHorde() picks the words for a bad total.
    r.hordeTotal = optionalField(j, "hordeTotal", [](const json& v) { return whole(v, 0, kMaxHordeTotal); },
                                 r.isHorde() ? "playing it as normal" : "using 0", problems);
    // A horde is won by its total: without one it could never end.
    if (r.isHorde() && !r.hordeTotal) {
        // A bad total was already reported by optionalField, so this line is added only when the
        // key is absent or null.
        if (!find(j, "hordeTotal")) problems.add("a horde without hordeTotal; playing it as normal");
        r.levelMode = "normal";
    }
    if (const json* hats = find(j, "unlockHats")) {
        if (hats->is_array()) r.unlockHats = hatIds(*hats, problems);
        else problems.add("unlockHats is not a list; no hat");
    }
    // One bad part drops the whole camera start. Parts that are merely missing stay absent inside
    // it, and an empty record still counts as a start.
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
    // Without this test value_or would give a level with no dimensions the default rectangle.
    // Absent has to stay absent; only a bad value becomes 1500 by 1500.
    if (find(j, "dimensions")) {
        r.dimensions = optionalField(j, "dimensions", [](const json& v) { return rect(v, coordinate); },
                                     "using the default " + show(kDefaultLevelSize) + " by " + show(kDefaultLevelSize),
                                     problems)
                           .value_or(RecordRect{0, 0, kDefaultLevelSize, kDefaultLevelSize});
    }
    // Walls have no type and so no key table; all four numbers are required. A wall without a
    // width reads "walls[3].w is missing; entry skipped".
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
    // error and problems may both be null. A success leaves *error untouched, so callers should
    // test the returned optional.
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

// Call this once per parsed record: nothing marks a record as scaled, and a second call would
// halve it again. The default 1500 by 1500 becomes 750 by 750.
void scaleToWorld(LevelRecord& r) {
    constexpr double kHalf = 0.5;
    r.playerSpawn.x *= kHalf;
    r.playerSpawn.y *= kHalf;
    if (r.dimensions) {
        r.dimensions->w *= kHalf;
        r.dimensions->h *= kHalf;
    }
    for (ActorRecord& a : r.actors) {
        // *v tests whether the field is present and **v is its number, so a coordinate of 0 counts
        // as present and an absent one stays absent.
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
