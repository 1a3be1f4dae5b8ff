#pragma once
// Floor zones: flat rectangles on the floor that change how the brain moves
// while it is on them (the ice sheet and the toxic spill).
//
// The brain is changed by giving it a new body from its recipe `physBody`
// with other friction and damping, its velocity carried across in
// `savedVelocity`. A body must never be made inside a contact report, so a
// zone's handler only marks a swap or a revert as pending and the zone's next
// `update` carries it out. A zone never swaps while the brain is marked as
// being on either kind of zone (`isOnIce`, `isOnToxicSpill`).
//
// The zone's own body is a sensor: it reports contacts and never pushes.

#include <string>
#include <vector>

#include "engine/display/types.h"
#include "game/worldObjects/worldObject.h"

namespace game::worldObjects {

/// A revert gives the brain these dampings, whatever it had before.
inline constexpr double kRevertLinearDamping = 3;
inline constexpr double kRevertAngularDamping = 3;
/// Friction of the brain while on any zone.
inline constexpr double kZoneFriction = 0;

/// What tells the two kinds apart when they are made.
struct ZoneLook {
    std::string displayName;   ///< "iceSheet" / "toxicSpill"
    std::string controllerName;
    eng::Color fill;
    std::string tileImage;
    double tileSize = 0;
};

class FloorZone : public WorldObject {
public:
    using WorldObject::WorldObject;

    /// Pending work for the next update.
    bool readyToApplyPhysics = false;
    bool readyToRevertPhysics = false;
    /// The tile images, clipped to the zone's rectangle.
    eng::GroupPtr tileGroup;
    std::vector<eng::ObjectPtr> tiles;

    /// Hands the brain's contact reports to `brainEntered` and `brainLeft`.
    void handleCollision(const eng::physics::CollisionEvent& event) final;

protected:
    /// The brain's contact with this zone has begun or ended.
    virtual void brainEntered() = 0;
    virtual void brainLeft() = 0;

    /// The rectangle with its sensor body and the clipped tile grid, both in
    /// the background layer; the names; the listener.
    static void build(const std::shared_ptr<FloorZone>& zone, const ZoneLook& look, double x, double y, double w,
                      double h);
    /// A new zone of a kind, built with its look.
    template <class Kind>
    static std::shared_ptr<Kind> make(LevelState& level, const ZoneLook& look, double x, double y, double w, double h) {
        auto zone = std::make_shared<Kind>(level);
        build(zone, look, x, y, w, h);
        return zone;
    }
    /// Carries out the pending work: a swap marks the brain as on this kind
    /// (`onThisKind`) and gives it no grip and this kind's dampings; a
    /// revert clears the mark and gives back its own friction with the
    /// revert dampings. A swap first, when both are pending.
    void carryOutPending(bool& onThisKind, double linearDamping, double angularDamping);
    /// Rebuilds the brain's body with the given friction and dampings,
    /// keeping its velocity (one procedure for swaps and reverts), then has
    /// every zone of the level check what the new body really overlaps.
    void rebuildBrainBody(double friction, double linearDamping, double angularDamping);

private:
    /// A rebuilt brain body gets no ended report for the old body's
    /// contacts: a brain that left a zone in the step before the rebuild
    /// (one that only grazed it, whose began came when it was already out)
    /// would stay on it for good. So a zone whose contact is open but that
    /// the new body does not overlap takes it as left. The new body reports
    /// a beginning over every zone it does overlap; where the contact is
    /// still open that is no new entry, so a brain moved out of one of two
    /// overlapping zones stays off the other until it leaves and enters
    /// again.
    static void recheckZonesAfterRebuild(const eng::DisplayObject& brainObject);

    /// Whether the brain's contact with this zone has begun and not ended.
    bool brainInside_ = false;
};

/// The declaration of a floor-zone kind `Zone`: its records take x, y, w and
/// h; its sensor is no body the level tools place around.
template <class Zone>
ActorKind floorZoneKind(const std::string& type) {
    ActorKind kind;
    kind.type = type;
    kind.keys = {actorKeys::x, actorKeys::y, actorKeys::w, actorKeys::h};
    kind.create = inCurrentLevel([](LevelState& level, const ActorRecord& r) -> WorldActorPtr {
        return Zone::create(level, recordX(r), recordY(r), r.w.value_or(0), r.h.value_or(0));
    });
    return kind;
}

}  // namespace game::worldObjects
