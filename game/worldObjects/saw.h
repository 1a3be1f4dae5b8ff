#pragma once
// The saw: a spinning blade sticking out of a slot in the floor, standing on
// one node or running to and fro between two. It deals no damage itself: the
// brain's and the zombies' handlers recognise the display name "saw" and take
// the `damage` its tags carry. It pushes away every movable body that starts
// touching it, floor zones excepted.
//
// The body is static and moved by setting its position every frame, so
// physics never moves it and it only ever meets movable bodies.

#include <vector>

#include "game/level/levelRecord.h"
#include "game/worldObjects/worldObject.h"

namespace game::worldObjects {

/// Track speed (authored units per frame, halved inside) and hit damage of
/// records that give none; a speed of 0 or below takes the default too.
inline constexpr double kDefaultSawSpeed = 4;
inline constexpr double kDefaultSawDamage = 20;

class Saw : public WorldObject {
public:
    /// Null, with a console line, for a record without path nodes.
    static std::shared_ptr<Saw> create(LevelState& level, double rotation, const std::vector<RecordPoint>& path,
                                       std::optional<double> speed, std::optional<double> damage);
    using WorldObject::WorldObject;

    /// Moves the blade one step along its track.
    void update() override;
    /// The impact sound and the push, at the start of a contact.
    void handleCollision(const eng::physics::CollisionEvent& event) override;

    std::vector<RecordPoint> path;
    /// Points per frame.
    double speed = 0;
    double damage = kDefaultSawDamage;
    /// Index (from 0) in `path` of the node the blade heads for.
    size_t currentNode = 0;
    bool stationary = true;
    /// The slots drawn under the track, one per pair of neighbouring nodes.
    std::vector<eng::ObjectPtr> grooves;

private:
    void makeGroove(const RecordPoint& a, const RecordPoint& b, double rotation);
    eng::SheetPtr sheet_;
};

/// The `saw` kind as the loader and the level tools know it.
ActorKind sawKind();

}  // namespace game::worldObjects
