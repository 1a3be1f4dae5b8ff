/*
 * Stops the clock, physics and animations together and starts them again, so that an overlay can
 * sit over a level that stands still. pauseLevel is the common step: the pause button, the
 * consumables and the horde notice go through it, and the last two pass false and then open the
 * notification overlay themselves. Besides the LevelState passed in, the functions work on globals
 * such as worldInfo, savedData, zombies and isUsingColdSnap.
 */
#include "game/level/pausing.h"

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/scene/sceneManager.h"
#include "game/core/audio.h"
#include "game/core/catalogueLookup.h"
#include "game/core/gameClock.h"
#include "game/core/progression.h"
#include "game/core/saveData.h"
#include "game/core/soundTable.h"
#include "game/level/brain.h"
#include "game/level/hud.h"
#include "game/level/levelEnding.h"
#include "game/level/levelScene.h"

namespace game {

namespace {
constexpr double kPauseHideCheckMs = 300.0;
constexpr int kCheatWorld = 4, kCheatLevel = 12;
const eng::Color kColdSnapTint = eng::Color::bytes(128, 128, 255, 255);

void openNotification(const nlohmann::json& params, eng::SceneEffect effect) {
    eng::SceneOptions o;
    o.effect = effect;
    o.time = 200;
    o.isModal = true;
    o.params = params;
    eng::rt().scenes().showOverlay("notification", o);
}
} // namespace

void pauseLevel(LevelState& level, bool showMenu) {
    eng::print("pausing level");
    nlohmann::json params = {{"world", worldInfo->worldNum}, {"level", worldInfo->levelNum}};
    // The score key is left out, not sent as zero, while the level has no score.
    if (level.levelScore) params["score"] = *level.levelScore;
    gameClock.pause();
    if (level.physics) level.physics->pause();
    pauseAnimations(level);
    if (showMenu) {
        eng::print("showing pause menu");
        eng::SceneOptions o;
        o.effect = eng::SceneEffect::ZoomInOutFade;
        o.time = 100;
        o.isModal = true;
        o.params = params;
        eng::rt().scenes().showOverlay("pauseMenu", o);
    }
}

void resumeLevel(LevelState& level) {
    eng::print("resuming level");
    gameClock.resume();
    if (level.physics) level.physics->start();
    if (level.ui) level.ui->pause.reset();
    resumeAnimations(level);
}

void pauseAnimations(LevelState&) {
    for (const ZombiePtr& z : zombies)
        if (z) z->pauseAnimation();
    for (const WorldActorPtr& a : worldActors)
        if (a && a->hasPauseAnimation()) a->pauseAnimation();
}

void resumeAnimations(LevelState&) {
    for (const ZombiePtr& z : zombies)
        if (z) z->resumeAnimation();
}

void pressPause(LevelState& level) {
    if (worldInfo->worldNum == kCheatWorld && worldInfo->levelNum == kCheatLevel) {
        // Set before endLevel so that the flag already holds while the ending runs; the return
        // below skips the pause and its menu.
        cheated = true;
        endLevel(level);
        return;
    }
    if (level.ui) {
        level.ui->pause.button->restartSequence("pop");
        level.ui->pause.button->play();
    }
    playOnChannel(sfx.menu.pause.touch01, audioChannels.ui);
    LevelState* lp = &level;
    // The paused check covers a quick resume: if the level is running again when the delay ends,
    // the button stays as resumeLevel reset it. The ui pointer is tested again because it may have
    // changed since the tap.
    level.after(kPauseHideCheckMs, [lp] {
        if (gameClock.isPaused() && lp->ui) lp->ui->pause.setVisibility(false);
    });
    pauseLevel(level, true);
}

std::vector<int> useConsumables(LevelState& level) {
    std::vector<int> ids;
    if (savedData.bonusCount(kBrainSurgeryId) > 0) ids.push_back(kBrainSurgeryId);
    if (savedData.bonusCount(kColdSnapId) > 0) {
        eng::print("player is using a Cold Snap");
        ids.push_back(kColdSnapId);
        isUsingColdSnap = true;
    } else {
        eng::print("player is not using a Cold Snap");
        // Written in both branches, so a value left by an earlier visit does not carry over.
        isUsingColdSnap = false;
    }
    if (savedData.bonusCount(kVitaminId) > 0) ids.push_back(kVitaminId);
    if (savedData.bonusCount(kLifelineId) > 0) ids.push_back(kLifelineId);
    // Leaving here means no pause and no overlay, so there is nothing to resume.
    if (ids.empty()) return ids;

    eng::print("using consumable, opening notification");
    pauseLevel(level, false);
    openNotification({{"messageType", "bonusUsed"}, {"bonusIDs", ids}}, eng::SceneEffect::ZoomOutInFade);
    // The Lifeline is only announced: it is spent when the brain would die.
    for (int id : ids) {
        if (id == kLifelineId) continue;
        const std::string* name = findBonusName(id);
        eng::print("removed one " + (name ? *name : std::to_string(id)) + " from bonuses owned");
        // Takes one of each listed bonus and does not go below zero. With one Brain Surgery and
        // two Lifelines owned, ids is {2, 5}; afterwards the first count is 0 and the second is
        // still 2.
        if (int* count = savedData.bonusSlot(id); count && *count > 0) --*count;
    }
    // Colours the zombies that are in the list at this moment; entries may be null.
    if (isUsingColdSnap)
        for (const ZombiePtr& z : zombies)
            if (z) z->tint(kColdSnapTint.r, kColdSnapTint.g, kColdSnapTint.b, kColdSnapTint.a);
    return ids;
}

void showHordeNotification(LevelState& level) {
    pauseLevel(level, false);
    openNotification({{"messageType", "horde"}, {"hordeSize", hordeRemaining}}, eng::SceneEffect::ZoomInOutFade);
}

} // namespace game
