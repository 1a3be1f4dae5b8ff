#pragma once
// Static scenery: barricades of concrete, ice and logs, and railings. They
// are solid, never move, never break, hold no star and do nothing each frame;
// the brain touching one shakes latched zombies off (`isStatic`). The kinds
// differ only in their art, so each is one `SceneryRecipe` in its own file.

#include <optional>
#include <string>

#include "game/worldObjects/worldObject.h"

namespace game::worldObjects {

/// Static, density 2, friction 0.5, bounce 0, world filter, over the image.
inline constexpr double kSceneryDensity = 2;
inline constexpr double kSceneryFriction = 0.5;

/// One kind of the family, as data.
struct SceneryRecipe {
    std::string displayName;     ///< also the record `type` ("railing")
    std::string atlas;           ///< "art.objects.railing"
    std::string horizontalFrame; ///< for "h" or no orientation
    std::string verticalFrame;   ///< for any other orientation
};

class StaticScenery : public WorldObject {
public:
    /// The image of the orientation's frame at (x, y) with its static body.
    static std::shared_ptr<StaticScenery> create(LevelState& level, const SceneryRecipe& recipe, double x, double y,
                                                 const std::optional<std::string>& orientation);
    using WorldObject::WorldObject;
    void update() override {}

private:
    eng::SheetPtr sheet_;
};

/// The declaration of a scenery kind: laid out in lines, its records take x,
/// y and orientation, its body is the frame of the orientation.
ActorKind sceneryKind(const SceneryRecipe& (*recipe)(), Footprint horizontalFrame, Footprint verticalFrame);

/// Shared by the family and the lamp post: static box over the image, the
/// listener, `isStatic` set, the display name.
void makeSolidScenery(LevelState& level, eng::DisplayObject& image, const std::string& displayName);

}  // namespace game::worldObjects
