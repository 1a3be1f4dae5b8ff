/*
 * Keeps the books of one won level: recordWin writes progress, then grind, increase and addBonus
 * build up the reward, complete credits it, and countDown runs the shown amount down. Two flags
 * make recordWin and complete act once. After completion reward_ is only a display counter, since
 * savedData.mulch already holds the credit.
 */
#include "game/scenes/grinderRules.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/console.h"
#include "game/catalogues/grinderReward.h"
#include "game/core/globals.h"
#include "game/core/power.h"
#include "game/core/progression.h"

namespace game {

GrinderRules::GrinderRules(Save save) : save_(std::move(save)) {}

void GrinderRules::recordWin(const GrinderWin& win) {
    if (winRecorded_) return;
    winRecorded_ = true;
    const int w = win.world, l = win.level;
    if (!savedData.playedHordeMode && (l == 6 || l == 12)) savedData.playedHordeMode = true;
    if (l == 12) {
        // unlockLevel ignores world 5, so the last level opens nothing.
        savedData.nextLevel = {w + 1, 1};
        unlockLevel(w + 1, 1);
    } else {
        savedData.nextLevel = {w, l + 1};
    }
    // Clearing level 4 opens level 5 of the same world; where the save record has no entry for the
    // next number, nothing is unlocked.
    if (savedData.level(w, l + 1)) unlockLevel(w, l + 1);
    // The credits level has no entry: neither its hat nor its stars are kept.
    LevelProgress* entry = savedData.level(w, l);
    if (entry) beatLevelWithHat(w, l, savedData.hatEquipped);
    eng::print("awarding " + std::to_string(win.stars) + " stars");
    if (entry) entry->score = std::max(entry->score, win.stars);
    for (int id : win.hats) unlockHat(id);
    if (save_) save_();
}

void GrinderRules::grind(double mulchValue) {
    increase(mulchValue);
    processed_ += 1;
}

void GrinderRules::increase(double n) { reward_ += kRewardPerMulch * n; }

void GrinderRules::addBonus(double amount) { reward_ += bonusRewardGrowth(amount); }

void GrinderRules::complete(const Power* worn) {
    if (complete_) return;
    complete_ = true;
    addMulch(static_cast<int64_t>(std::floor(reward_)));
    if (save_) save_();
    if (worn && worn->events.levelEnd) worn->events.levelEnd();
}

bool GrinderRules::countDown() {
    if (!complete_ || reward_ <= 0) return false;
    // The clamp ends a fractional reward at exactly 0: 2.25 goes to 1.25, 0.25 and 0, and the
    // fourth call returns false.
    reward_ = std::max(reward_ - 1, 0.0);
    return true;
}

double GrinderRules::shownReward() const { return complete_ ? std::floor(reward_ + 0.5) : std::floor(reward_); }

int64_t GrinderRules::shownTotal() const { return savedData.mulch - static_cast<int64_t>(shownReward()); }

} // namespace game
