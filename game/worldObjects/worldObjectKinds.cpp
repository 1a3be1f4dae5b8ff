/*
 * Turns the `type` text of a level record into a function that builds the matching actor.
 * Breakable props and static scenery differ only by recipe, so prop() and scenery() wrap a recipe
 * getter in a shared maker, while kinds with other inputs have their own lambda.
 * registerWorldObjectKinds() copies the table into actorKinds(), adding a step that finds the
 * current level when an actor is made. Optional record keys get their defaults here or are handed
 * on as they stand.
 */
#include "game/worldObjects/worldObjectKinds.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/level/actorContracts.h"
#include "game/level/levelScene.h"
#include "game/worldObjects/beaker.h"
#include "game/worldObjects/bumper.h"
#include "game/worldObjects/chemBarrel.h"
#include "game/worldObjects/concreteBarricade.h"
#include "game/worldObjects/crate.h"
#include "game/worldObjects/electroBarrier.h"
#include "game/worldObjects/electroCoil.h"
#include "game/worldObjects/forklift.h"
#include "game/worldObjects/iceBarricade.h"
#include "game/worldObjects/iceCreamCone.h"
#include "game/worldObjects/iceCreamGallon.h"
#include "game/worldObjects/iceCube.h"
#include "game/worldObjects/iceSheet.h"
#include "game/worldObjects/lampPost.h"
#include "game/worldObjects/logBarricade.h"
#include "game/worldObjects/railing.h"
#include "game/worldObjects/saw.h"
#include "game/worldObjects/snowZombie.h"
#include "game/worldObjects/testTube.h"
#include "game/worldObjects/toxicSpill.h"
#include "game/worldObjects/trafficCone.h"
#include "game/worldObjects/trashCan.h"
#include "game/worldObjects/woodBarricade.h"
#include "game/worldObjects/woodPlanks.h"

namespace game {

namespace {
using namespace worldObjects;
using Make = std::function<WorldActorPtr(LevelState&, const ActorRecord&)>;

// A record without a coordinate is placed at 0 on that axis rather than rejected.
double X(const ActorRecord& r) { return r.x.value_or(0); }
double Y(const ActorRecord& r) { return r.y.value_or(0); }

/// A breakable prop of the recipe; each kind reads the keys it takes.
Make prop(const PropRecipe& (*recipe)()) {
    // Only the getter's pointer is captured. recipe() runs when an actor is made, so building the
    // table builds no recipe.
    return [recipe](LevelState& level, const ActorRecord& r) -> WorldActorPtr {
        return BreakableProp::create(level, recipe(), X(r), Y(r), r.orientation, r.flipped.value_or(false));
    };
}

// Unlike prop(), this drops the record's `flipped` key, so setting it on a scenery record changes
// nothing.
Make scenery(const SceneryRecipe& (*recipe)()) {
    return [recipe](LevelState& level, const ActorRecord& r) -> WorldActorPtr {
        return StaticScenery::create(level, recipe(), X(r), Y(r), r.orientation);
    };
}

/// Every kind by the `type` of its records.
const std::vector<std::pair<std::string, Make>>& kindTable() {
    // Built on the first call and kept until exit, so the returned reference stays valid. A new
    // kind needs a row here to be registered.
    static const std::vector<std::pair<std::string, Make>> table{
        {"beaker", prop(beakerRecipe)},
        {"chemBarrel", prop(chemBarrelRecipe)},
        {"crate", prop(crateRecipe)},
        {"forklift", prop(forkliftRecipe)},
        {"iceCreamCone", prop(iceCreamConeRecipe)},
        {"iceCreamGallon", prop(iceCreamGallonRecipe)},
        {"iceCube", prop(iceCubeRecipe)},
        {"snowZombie", prop(snowZombieRecipe)},
        {"testTube", prop(testTubeRecipe)},
        {"trafficCone", prop(trafficConeRecipe)},
        {"trashCan", prop(trashCanRecipe)},
        {"woodBarricade", prop(woodBarricadeRecipe)},
        {"woodPlanks", prop(woodPlanksRecipe)},
        {"concreteBarricade", scenery(concreteBarricadeRecipe)},
        {"iceBarricade", scenery(iceBarricadeRecipe)},
        {"logBarricade", scenery(logBarricadeRecipe)},
        {"railing", scenery(railingRecipe)},
        {"lampPost", [](LevelState& l, const ActorRecord& r) -> WorldActorPtr {
             return LampPost::create(l, X(r), Y(r), r.flipped.value_or(false));
         }},
        {"bumper", [](LevelState& l, const ActorRecord& r) -> WorldActorPtr { return Bumper::create(l, X(r), Y(r)); }},
        {"saw", [](LevelState& l, const ActorRecord& r) -> WorldActorPtr {
             // The record's x and y are not used: the saw gets its points from `path`, and a
             // missing path becomes an empty list. Speed and damage go on without a default from
             // here.
             return Saw::create(l, r.rotation.value_or(0), r.path.value_or(std::vector<RecordPoint>{}), r.speed, r.damage);
         }},
        {"electroBarrier", [](LevelState& l, const ActorRecord& r) -> WorldActorPtr {
             return ElectroBarrier::create(l, X(r), Y(r), r.orientation, r.rate);
         }},
        {"electroCoil", [](LevelState& l, const ActorRecord& r) -> WorldActorPtr {
             return ElectroCoil::create(l, X(r), Y(r), r.orientation, r.flipped.value_or(false));
         }},
        {"iceSheet", [](LevelState& l, const ActorRecord& r) -> WorldActorPtr {
             return IceSheet::create(l, X(r), Y(r), r.w.value_or(0), r.h.value_or(0));
         }},
        {"toxicSpill", [](LevelState& l, const ActorRecord& r) -> WorldActorPtr {
             return ToxicSpill::create(l, X(r), Y(r), r.w.value_or(0), r.h.value_or(0));
         }},
    };
    return table;
}
}  // namespace

void registerWorldObjectKinds() {
    // Assignment through [] replaces an entry of the same type, so a second call would leave the
    // same kinds rather than duplicates.
    for (const auto& [type, make] : kindTable()) {
        // The init capture copies the maker, so the stored function does not refer back to the
        // table row.
        actorKinds()[type] = [make = make](const ActorRecord& record) -> WorldActorPtr {
            // Looked up on each creation, not at registration, so kinds can be registered before a
            // level exists. With no current level the result is null, which callers must handle.
            LevelState* level = currentLevel();
            return level ? make(*level, record) : nullptr;
        };
    }
}

}  // namespace game
