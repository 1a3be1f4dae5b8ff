#pragma once
// A section title of the credits level ("creditsLabel" in the record): a
// world actor without a body, drawn from the credits atlas.

#include <memory>

#include "engine/display/imageSheet.h"
#include "game/level/actorContracts.h"

namespace game {

/// Title `id` (1 Art ... 5 Programming) is this frame of the credits atlas
/// less the offset: frame id + kCreditsTitleFrameOffset.
inline constexpr int kCreditsTitleFrameOffset = 9;
inline constexpr double kCreditsLabelAlpha = 0.8;

class CreditsLabel : public WorldActor {
public:
    /// Places title `id` at (x, y), already halved, on top of the level's
    /// world group.
    static std::shared_ptr<CreditsLabel> create(double x, double y, int id);
    /// Titles do nothing per frame.
    void update() override {}
};

/// The credits atlas, shared by every credits actor of one level and freed
/// with the last of them.
eng::SheetPtr creditsSheet();

/// The "creditsLabel" kind as the loader knows it.
ActorKind creditsLabelKind();

} // namespace game
