#pragma once
// The lab's glass vessels (the beaker and the test tube) break the same way:
// a mirrored vessel that shatters with a glass sound into its base, set low
// in the world layer and turned by nothing, and single glass pieces above it.
// Each kind file names only what differs: its atlas, its speed and its frames.

#include <string>
#include <vector>

#include "game/worldObjects/breakableProp.h"

namespace game::worldObjects {

/// What tells one glass vessel from another.
struct GlasswareLook {
    std::string name;     ///< the display object's name and the intact frame ("beaker")
    std::string atlas;    ///< "art.objects.beaker"
    double breakSpeed = 0;
    std::string baseFrame;
    /// One piece of each, in this order.
    std::vector<std::string> pieceFrames;
};

/// The recipe of a glass vessel.
PropRecipe glasswareRecipe(const GlasswareLook& look);

}  // namespace game::worldObjects
