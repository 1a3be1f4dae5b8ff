#pragma once
// The typed level record: one level's layout as read from "layouts/<name>.json".
//
// Records are authored at twice world scale. `parseLevelRecord` gives the
// authored values; `scaleToWorld` halves the fields that are authored at double
// scale (spawn, level size, actor and zombie positions and sizes, saw path
// points). Walls, flee-zone radii, the level origin and a given camera start
// stay as they are. Every load parses the file afresh, so nothing is ever
// halved twice.
//
// A record is read the way a player would want a damaged one read: each actor
// and zombie entry gives only the keys its kind reads, and an entry with a bad
// value of one of them is left out on its own (with a line saying which), so
// the rest of the level still loads and can be won.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {

/// Level size (authored units) when a record gives none, or one it cannot be.
inline constexpr double kDefaultLevelSize = 1500.0;
/// The longest level side a record may ask for, in authored units. The widest
/// shipped level is 3200 across and the level generator stays within 3200 by
/// 3200; four times that leaves room for bigger levels while the floor and
/// border stay under a thousand tiles. Beyond it the tile-laying loops would
/// run for minutes or exhaust memory, so such a record is damaged.
inline constexpr double kMaxLevelSide = 12800.0;
/// How far from the origin a position in a record may lie, in authored units:
/// the biggest level with as much room again around it.
inline constexpr double kMaxCoordinate = 2 * kMaxLevelSide;
/// Most zombies a horde level or a spawner may count: the biggest shipped
/// horde is 500.
inline constexpr int kMaxHordeTotal = 10000;
/// Most zombies one spawner may keep alive at once (shipped ones keep at most 50).
inline constexpr int kMaxSpawnerAlive = 1000;
/// Credits ids pick frames of the 24-frame credits atlas; more than two digits
/// can name none.
inline constexpr int kMaxCreditsId = 99;
/// A saw's turn and a camera's zoom: records turn saws by quarter turns and
/// play at zoom 1.
inline constexpr double kMaxTurnDegrees = 360.0;
inline constexpr double kMinZoom = 0.125, kMaxZoom = 8.0;

/// A point of a record ({x, y}).
struct RecordPoint {
    double x = 0;
    double y = 0;
};

/// A rectangle of a record: top-left corner (x, y) and size (w, h).
struct RecordRect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};

/// An optional camera start. Without `fixed`, x and y name the world point to
/// centre; with it they are the camera offset itself.
struct CameraStart {
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> zoom;
    bool fixed = false;
};

/// One entry of `actors`. Only `type` is always present; each kind reads the
/// keys it takes and applies its own defaults to the ones that are missing, so
/// every key stays optional here (a missing key is passed on as absent).
struct ActorRecord {
    std::string type;
    std::optional<double> x, y;          ///< centre; halved at load
    std::optional<double> w, h;          ///< floor-zone size; halved at load
    std::optional<std::string> orientation;
    std::optional<bool> flipped;
    std::optional<double> rotation;      ///< saw: degrees
    std::optional<std::vector<RecordPoint>> path;  ///< saw: points halved at load
    std::optional<double> speed;         ///< saw: authored units per frame
    std::optional<double> damage;        ///< saw: one hit's damage
    std::optional<std::vector<std::string>> sequence;  ///< spawner: zombie kinds
    std::optional<double> rate;          ///< spawner, electric barrier: ms
    std::optional<int> max;              ///< spawner: alive at once
    std::optional<int> totalMax;         ///< spawner: 0 = no limit
    std::optional<bool> indestructible;
    std::optional<bool> autoAggro;
    std::optional<double> radius;        ///< flee zone: world units, never halved
    std::optional<int> id;               ///< credits figures and labels
    std::optional<bool> givesStar;       ///< credits figures
};

/// One entry of `zombies`.
struct ZombieRecord {
    std::string type;                    ///< "normal", "bumper", "scared", "tenderizer"
    double x = 0, y = 0;                 ///< halved at load
    std::optional<double> speed;
    std::optional<double> munchSpeed;
    std::optional<double> munchDamage;
    std::optional<double> punchDamage;
    std::optional<bool> autoAggro;
};

/// One key an entry may hold: its name and how its value is read into the
/// entry (the form and range it must have). A reader throws on a bad value,
/// which costs the entry it is in. Kinds list the keys they take in their
/// declarations (game/level/actorContracts.h).
template <class Entry>
struct RecordKey {
    const char* name;
    void (*read)(const nlohmann::json& value, Entry& out);
};
using ActorKey = RecordKey<ActorRecord>;
using ZombieKey = RecordKey<ZombieRecord>;

/// Every key an actor kind may take, each with its form.
namespace actorKeys {
extern const ActorKey x, y, w, h, orientation, flipped, rotation, path, speed, damage, sequence, rate, max, totalMax,
    indestructible, autoAggro, radius, id, givesStar;
}
/// Every key a zombie kind may take besides type, x and y (which all have).
namespace zombieKeys {
extern const ZombieKey speed, munchSpeed, munchDamage, punchDamage, autoAggro;
}

/// A whole level record, plus the three fields the loader adds.
struct LevelRecord {
    std::string levelName;               ///< only for the loading log line
    std::string levelMode = "normal";    ///< "normal", "horde" or "chase"
    std::optional<int> hordeTotal;
    std::optional<std::vector<int>> unlockHats;
    RecordPoint playerSpawn;
    std::optional<CameraStart> cameraStart;
    std::optional<RecordRect> dimensions;
    std::vector<RecordRect> walls;
    std::vector<ActorRecord> actors;
    std::vector<ZombieRecord> zombies;

    // Added by the loader.
    std::string name;                    ///< "level3-7" or "levelCredits"
    int worldNum = 0;
    int levelNum = 0;

    bool isHorde() const { return levelMode == "horde"; }
};

/// "levelCredits" for the credits level, else "level<world>-<level>".
std::string levelRecordName(int world, int level, bool credits);

/// Reads a record from its JSON form. A record that is not an object, or whose
/// `playerSpawn` is missing or bad, gives nothing and a one-line reason in
/// *error. Otherwise every problem is one line in *problems ("actors[4]
/// (crate): \"x\" is not a number; entry skipped"): an actor, zombie or wall
/// entry with a bad value of a key it reads is left out, a bad `unlockHats` id
/// is dropped, and a bad optional field takes its default (a `dimensions` it
/// cannot be gives the default rectangle). Keys a kind does not read, and
/// unknown keys, are never looked at. The keys of each kind come from its
/// declaration (`actorKinds()`, `zombieKinds()`), so the kinds must be
/// registered first: an entry of a kind that is not is kept with its type
/// alone, which the loader skips.
std::optional<LevelRecord> parseLevelRecord(const nlohmann::json& json, std::string* error = nullptr,
                                            std::vector<std::string>* problems = nullptr);

/// Halves, in place, the fields authored at double scale (see the top).
void scaleToWorld(LevelRecord& record);

} // namespace game
