#pragma once
// The typed level record: one level's layout as read from "layouts/<name>.json".
//
// Records are authored at twice world scale. `parseLevelRecord` gives the
// authored values; `scaleToWorld` halves the fields that are authored at double
// scale (spawn, level size, actor and zombie positions and sizes, saw path
// points). Walls, flee-zone radii, the level origin and a given camera start
// stay as they are. Every load parses the file afresh, so nothing is ever
// halved twice.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {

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

/// A whole level record, plus the three fields the loader adds.
struct LevelRecord {
    std::string levelName;               ///< only for the loading log line
    std::string backgroundImage;         ///< read by nothing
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

/// Reads a record from its JSON form. A field of the wrong type, or a missing
/// required field (`playerSpawn`, a zombie's type), gives nothing and a
/// one-line reason in *error; unknown keys are ignored.
std::optional<LevelRecord> parseLevelRecord(const nlohmann::json& json, std::string* error = nullptr);

/// Halves, in place, the fields authored at double scale (see the top).
void scaleToWorld(LevelRecord& record);

} // namespace game
