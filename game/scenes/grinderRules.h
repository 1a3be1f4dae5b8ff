#pragma once
// What the meat grinder pays and records, apart from its screen: the win it
// writes into the save record on entry, the reward its ground pieces build,
// the credit of that reward to the balance, and the worn hat's levelEnd hook.
//
// The overlay (meatGrinder.h) owns the crank, the column, the coins and the
// readouts and tells these rules what happened; the rules hold no display
// object, body or touch, so they run headless. They act on `savedData` and
// write it through the save they are given (saveUserData in the game).
//
// Each rule runs once per grinder: the win is recorded at the first entry
// only, and the reward is credited, saved and announced to the hat once, so
// an entry repeated or a completion asked twice never pays twice.

#include <cstdint>
#include <functional>
#include <vector>

namespace game {

class Power;

/// The won level as the overlay's parameters give it.
struct GrinderWin {
    int world = 1;
    /// 1 to 12; 0 for the credits level, which has no progress entry.
    int level = 1;
    /// Stars found in the level; the best of these and the stored score is kept.
    int stars = 0;
    /// Hats the level awards, unlocked in order.
    std::vector<int> hats;
};

class GrinderRules {
public:
    /// Writes the save record; saveUserData in the game, a counter in tests.
    using Save = std::function<void()>;

    /// Mulch a ground piece is worth per unit of its mulchValue.
    static constexpr double kRewardPerMulch = 2;

    explicit GrinderRules(Save save);

    /// On entry: the next level, the unlocks, the hat the level was beaten
    /// with (savedData.hatEquipped), the best stars and the awarded hats, then
    /// one save. Logs "awarding N stars". Only the first call does anything.
    void recordWin(const GrinderWin& win);

    /// A piece entered the mouth: it counts as ground and the reward grows
    /// by twice its value.
    void grind(double mulchValue);
    /// The reward grows by twice n, no piece counted.
    void increase(double n);
    /// The hat's bonus: the reward grows by bonusRewardGrowth(amount). Never
    /// credited here, also after completion: the hook that asks pays it.
    void addBonus(double amount);

    /// The last piece is ground: the reward, rounded down, goes onto
    /// savedData.mulch (no further than kMaxMulch, see addMulch), the record
    /// is saved, then the worn hat's levelEnd fires (`worn` may be null: no
    /// hat or no power). Only the first call does anything; with no pieces at
    /// all it credits nothing but still saves and fires.
    void complete(const Power* worn);
    bool isComplete() const { return complete_; }

    /// One frame of the count-over after completion: the reward drops by 1,
    /// never below 0. False (and nothing changes) once it is 0 or before
    /// completion.
    bool countDown();

    /// The reward so far, fractions kept (pieces may be worth 0.375).
    double reward() const { return reward_; }
    int processedPieces() const { return processed_; }
    /// What the readout shows after its "+": rounded down while grinding, the
    /// amount that will be credited; to the nearest (halves up) while it
    /// counts down, so that it and shownTotal() always add up to the balance.
    double shownReward() const;
    /// The total readout during the count-over: the balance less shownReward().
    int64_t shownTotal() const;

private:
    Save save_;
    bool winRecorded_ = false;
    bool complete_ = false;
    double reward_ = 0;
    int processed_ = 0;
};

} // namespace game
