#pragma once
// The hat record: one of the 38 hats the brain can wear.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/catalogues/power.h"

namespace game {

/// What a hat's power was made from (the Lab's preview reads stats.size).
struct PowerParams {
    std::optional<PowerStats> stats;
    PowerEvents events;
    std::function<void()> recurring;
};

struct HatRecord {
    struct ThumbOffset {
        double x = 0;
        double y = 0;
    };
    struct BrainOffset {
        double x = 0;        ///< Lab preview only
        double y = 0;        ///< Lab preview only
        double scale = 0;    ///< hat scale = brain scale x (1 + scale)
        double rotation = 0; ///< added to the brain's rotation
    };

    int id = 0;              ///< 1 to 38, equal to the record's index
    std::string name;        ///< shown in the Lab and notifications, and logged
    std::string desc;
    int sprite = 0;          ///< frame of the hats atlas; 0: no image
    int price = 0;           ///< mulch; 0: never sold ("LOCKED")
    bool buyable = false;    ///< sold in the Lab and drawn by the Random Hat
    PowerParams powerParams;
    /// Null only for the hat without a power (No Hat, 37).
    std::shared_ptr<Power> power;
    double thumbRotation = 0; ///< added to the Lab thumbnail's fixed kMenuUprightTurn
    ThumbOffset thumbOffset;
    BrainOffset brainOffset;
};

/// The brain's faces and the hats are stored with their tops to the right, so
/// that the brain at rest in a level (turned -90) shows its face upright with
/// its hat on its head. The menus (the Lab's preview and thumbnails, the
/// unlocked-hat notice) turn them the same quarter to stand them upright; a
/// quarter the other way would show every one of them upside down.
inline constexpr double kMenuUprightTurn = -90;

} // namespace game
