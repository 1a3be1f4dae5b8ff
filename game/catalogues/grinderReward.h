#pragma once
// What a hat power needs of the meat grinder: its reward and a way to grow
// it. The grinder overlay implements this and registers itself while it is on
// screen; the Fancy Top Hat's levelEnd hook is the only caller.

#include <cmath>

namespace game {

class GrinderReward {
public:
    virtual ~GrinderReward() = default;

    /// The reward so far: the amount the readout shows after its "+".
    virtual double getMulchReward() const = 0;

    /// Turns the readout white-to-gold and grows the reward by
    /// bonusRewardGrowth(amount). It must not touch savedData.mulch: the hook
    /// that asks for the bonus credits and saves it, so it is paid once.
    /// (Should a grinder credit it anyway, the Top Hat credits only what the
    /// grinder left out.)
    virtual void addMulchBonusReward(double amount) = 0;
};

/// How much addMulchBonusReward(amount) grows the reward: the amount rounded
/// to the nearest whole number (halves up), twice. A reward of 95 asks for
/// 9.5 and grows by 20.
inline double bonusRewardGrowth(double amount) { return 2 * std::floor(amount + 0.5); }

/// The grinder on screen, or null. The grinder sets it when it is built and
/// clears it (only if it is still itself) when it goes.
GrinderReward* activeGrinder();
void setActiveGrinder(GrinderReward* grinder);

} // namespace game
