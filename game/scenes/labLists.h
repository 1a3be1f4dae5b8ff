#pragma once
// A row of the Lab's hat or bonus list (LabListItem) and the row's look.
// The rules that buy and equip through the rows live in TheLab
// (labLists.cpp holds them; theLab.h declares them).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/factories.h"

namespace game {

/// Owned hats' cells are tinted this green (128, 255, 128).
inline constexpr float kOwnedTintR = 128.0f / 255.0f, kOwnedTintG = 1.0f, kOwnedTintB = 128.0f / 255.0f;
/// Bonuses whose row shows an "Owned: " count line (the others are one-time
/// purchases: Random Hat, Skeleton Key, World Unlock).
inline bool bonusShowsCount(int bonusId) { return bonusId >= 1 && bonusId <= 5; }

struct LabListItem {
    eng::ImagePtr background;   ///< the collapsed cell; takes taps while collapsed
    eng::ImagePtr expansion;    ///< the expanded cell; takes taps while expanded
    eng::TextPtr description;
    eng::ImagePtr buyButton;    ///< the lock image for a hat of price 0
    eng::ImagePtr equipButton;  ///< hat rows only
    eng::ImagePtr thumbnail;
    eng::TextPtr title;
    eng::ImagePtr priceIcon;
    eng::TextPtr price;

    int itemNumber = 0;         ///< the record's id
    int priceValue = 0;         ///< the record's price, the sort key
    bool isHat = false, isBonus = false;
    int listPosition = 0;       ///< from 1, in sorted order
    bool isExpanded = false;
    /// Whether the buy button is active; unset until a format step judged it.
    std::optional<bool> markedAffordable;
    /// The equip button takes its tap (shown for an owned hat).
    bool equipActive = false;

    /// Every element, for moving the row.
    std::vector<eng::ObjectPtr> elements() const;
    bool buyActive() const { return markedAffordable.value_or(false); }
    const std::string& name() const { return title ? title->text() : empty_; }

private:
    std::string empty_;
};

using LabListItemPtr = std::shared_ptr<LabListItem>;

} // namespace game
