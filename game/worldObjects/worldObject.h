#pragma once
// What every world-object kind shares: the level it lives in, the collision
// listener on its display object (installed through a weak reference, so a
// contact reported after the actor is gone reaches nobody), and the few
// helpers every kind needs to make its images and bodies.
//
// Rule for every kind: no physics body is made or rebuilt inside a contact
// report. A handler only swaps images, plays sounds and sets flags; the
// kind's next `update` makes the bodies.

#include <functional>
#include <memory>
#include <string>

#include "engine/display/factories.h"
#include "engine/physics/body.h"
#include "engine/physics/world.h"
#include "game/level/actorContracts.h"
#include "game/level/levelScene.h"

namespace game::worldObjects {

/// The base of every world-object kind of this folder.
class WorldObject : public WorldActor, public std::enable_shared_from_this<WorldObject> {
public:
    explicit WorldObject(LevelState& level) : level_(level) {}

    /// The kind's contact handler; every phase of every contact of the
    /// object the listener was installed on arrives here.
    virtual void handleCollision(const eng::physics::CollisionEvent& event) { (void)event; }

    /// The ending silences the actor: its handler is taken off the object.
    void removeCollision() override;

    /// Whether the handler is still installed (false after the ending).
    bool listening() const { return listened_ != nullptr; }

protected:
    /// Makes `self` the contact listener of `object`. The listener holds the
    /// actor weakly: the level owns its actors, the display list does not.
    template <class T>
    static void listen(const std::shared_ptr<T>& self, const eng::ObjectPtr& object) {
        if (!object) return;
        std::weak_ptr<T> weak = self;
        eng::physics::setCollisionListener(*object, [weak](const eng::physics::CollisionEvent& e) {
            if (auto actor = weak.lock()) actor->handleCollision(e);
        });
        static_cast<WorldObject&>(*self).listened_ = object;
    }

    /// The level's physics world (null only in a level torn down).
    eng::physics::World* physics() const { return level_.physics.get(); }

    LevelState& level_;

private:
    eng::ObjectPtr listened_;
};

// --- helpers shared by the kinds ----------------------------------------------

/// The sheet frame of `name`, or 0 (the factories then draw nothing and log)
/// for a missing sheet or frame.
int frameOf(const eng::SheetPtr& sheet, const std::string& name);

/// A static body of one shape with the world filter; null (logged by the
/// engine) when the shape is unusable.
eng::physics::Body* addStaticBody(LevelState& level, eng::DisplayObject& object, eng::physics::ShapeDef shape);

/// A box the object's shown size: width and height times the size of its
/// scale, so a mirrored image (x scale -1) still gets a proper box.
eng::physics::Box shownBox(const eng::DisplayObject& object);

/// A ShapeDef with the given material and the world filter.
eng::physics::ShapeDef worldShape(decltype(eng::physics::ShapeDef::geometry) geometry, double density, double friction,
                                  double bounce);

/// Whether the other object of a contact is the brain's sprite.
bool isBrain(const eng::physics::CollisionEvent& event);

/// Wakes every sleeping movable body that overlaps the object's body. Box2D
/// lets a resting body sleep, and a static body moved or made over a sleeping
/// one starts no contact until something wakes it: a saw running into the
/// resting brain, or a barrier switching on over it, must still hit it.
void wakeBodiesTouching(const eng::DisplayObject& object);

/// Plays an effect once on a free channel above the reserved ones.
void playOnFreeChannel(const SoundPtr& sound);

/// How a kind of this folder is made in a level, from its record.
using MakeInLevel = std::function<WorldActorPtr(LevelState& level, const ActorRecord& record)>;
/// The loader's factory for such a kind: it makes the actor in the level
/// being played, and nothing outside one.
ActorCreateFn inCurrentLevel(MakeInLevel make);
/// A record's x and y, 0 where absent.
inline double recordX(const ActorRecord& r) { return r.x.value_or(0); }
inline double recordY(const ActorRecord& r) { return r.y.value_or(0); }

}  // namespace game::worldObjects
