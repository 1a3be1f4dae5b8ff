// The hooks of the hats that react to zombie deaths, to every frame of play
// and to the end of grinding.

#include "game/catalogues/hatPowers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/display/factories.h"
#include "game/catalogues/grinderReward.h"
#include "game/core/audio.h"
#include "game/core/calc.h"
#include "game/core/globals.h"
#include "game/core/progression.h"
#include "game/core/saveData.h"
#include "game/core/soundTable.h"
#include "game/level/brain.h"
#include "game/level/hud.h"
#include "game/level/levelScene.h"

namespace game {

namespace {

using hatPowers::BurstPosition;
using hatPowers::kPieceScatter;

GrinderReward* g_grinder = nullptr;

int randomInt(int lo, int hi) { return eng::rt().random().range(lo, hi); }

/// A random colour, each channel a whole number 0..255.
void tintRandomly(eng::DisplayObject& object) {
    const int r = randomInt(0, 255), g = randomInt(0, 255), b = randomInt(0, 255);
    object.setFillColor(eng::Color::bytes(r, g, b));
}

/// Runs `props` on a burst particle and frees it when the fade ends. The
/// visit's tween() lets the level's teardown stop it with the rest.
void fadeAndRemove(LevelState& level, const eng::ObjectPtr& particle, eng::TweenProps props, double ms,
                   const char* easing) {
    eng::TweenOptions options;
    options.time = ms;
    options.easing = easing;
    std::weak_ptr<eng::DisplayObject> weak = particle;
    options.onComplete = [weak] {
        if (auto p = weak.lock(); p && !p->removed()) p->removeSelf();
    };
    level.tween(particle, std::move(props), std::move(options));
}

/// (x + a, y + b) with a and b drawn from -100..100.
void scatter(eng::DisplayObject& particle, const BurstPosition& at) {
    const int a = randomInt(-kPieceScatter, kPieceScatter);
    const int b = randomInt(-kPieceScatter, kPieceScatter);
    particle.setPosition(at.x + a, at.y + b);
}

std::string formatBurst(const BurstPosition& at) {
    return "(" + formatNumber(at.x) + ", " + formatNumber(at.y) + ")";
}

void playOnBrainChannel(const SoundPtr& sound) {
    eng::audio::PlayOptions options;
    options.channel = audioChannels.brain;
    playSound(sound, true, options);
}

} // namespace

GrinderReward* activeGrinder() { return g_grinder; }
void setActiveGrinder(GrinderReward* grinder) { g_grinder = grinder; }

namespace hatPowers {

BurstPosition burstPosition(const Zombie& zombie) {
    double x = zombie.oldX, y = zombie.oldY;
    if (zombie.displayObject && !zombie.displayObject->removed()) {
        x = zombie.displayObject->x();
        y = zombie.displayObject->y();
    }
    // Halves up, as the game rounds everywhere: a zombie that died just left
    // of 0 logs "0", never "-0".
    return {calc::roundTo(x, 0), calc::roundTo(y, 0)};
}

void partyHatZombieDeath(Zombie& zombie) {
    const BurstPosition at = burstPosition(zombie);
    eng::print("PartyHat: Confetti explosion at " + formatBurst(at) + "!");
    LevelState* level = currentLevel();
    if (!level || !level->foregroundGroup) return;

    auto big = eng::display::newImageRect(level->foregroundGroup, kConfettiImage, kConfettiSize, kConfettiSize);
    big->setPosition(at.x, at.y);
    big->setScale(0.5, 1);
    fadeAndRemove(*level, big,
                  {{eng::Property::Y, at.y + kConfettiDrop}, {eng::Property::XScale, 1}, {eng::Property::YScale, 0.5},
                   {eng::Property::Alpha, 0}},
                  kBurstMs, "outExpo");

    // The small pieces' sheet is built afresh at each burst.
    eng::SheetPtr sheet = loadLevelSheet(kConfettiSheet);
    const char* frames[] = {"confetti01_sm", "confetti02_sm", "confetti03_sm"};
    for (int i = 0; i < 3; ++i) {
        const int frame = sheet ? sheet->frameIndex(frames[i]) : 0;
        auto piece = eng::display::newSheetImage(level->foregroundGroup, sheet, frame);
        piece->setRotation(randomInt(1, 360));
        scatter(*piece, at);
        if (i == 0) tintRandomly(*piece);  // the other two keep their frames' colours
        fadeAndRemove(*level, piece, {{eng::Property::Alpha, 0}}, kPieceFadeMs, "linear");
    }
}

void wizardHatZombieDeath(Zombie& zombie) {
    const BurstPosition at = burstPosition(zombie);
    eng::print("WizardHat: Magic explosion at " + formatBurst(at) + "!");
    LevelState* level = currentLevel();
    if (!level || !level->foregroundGroup) return;

    auto flash = eng::display::newImageRect(level->foregroundGroup, kMagicImage, kMagicWidth, kMagicHeight);
    tintRandomly(*flash);
    flash->setPosition(at.x, at.y);
    flash->setRotation(randomInt(1, 360));
    fadeAndRemove(*level, flash,
                  {{eng::Property::XScale, kMagicEndScale}, {eng::Property::YScale, kMagicEndScale},
                   {eng::Property::Alpha, 0}},
                  kBurstMs, "outExpo");

    for (int i = 0; i < 3; ++i) {
        auto spark = eng::display::newImageRect(level->foregroundGroup, kSparkImage, kSparkWidth, kSparkHeight);
        tintRandomly(*spark);
        scatter(*spark, at);
        fadeAndRemove(*level, spark, {{eng::Property::Alpha, 0}}, kPieceFadeMs, "linear");
    }
}

void vampireZombieDeath(Zombie&) {
    eng::print("Vampire hat restoring health");
    if (!brain) return;
    // Not capped at hpMax: a full brain may rise above it, up to the display's cap.
    brain->hp = std::min(brain->hp + kVampireHeal, kVampireHealCap);
    if (LevelState* level = currentLevel(); level && level->ui) level->ui->health.update(brain->hp);
}

void vampireRecurring() {
    if (!brain) return;
    // Silent: no hurt face, icon or splatter; the health display still follows.
    brain->takeDamage(kVampireDrain, std::nullopt, "drain", true);
}

void sombreroZombieDeath(Zombie&) {
    eng::print("Sombrero: maraca-shaka-shaka");
    playOnBrainChannel(sfx.brain.rattle);
}

void cowboyZombieDeath(Zombie&) {
    eng::print("Cowboy: gunshot p-zang!");
    playOnBrainChannel(sfx.brain.ricochet);
}

void chefHatZombieDeath(Zombie& zombie) {
    eng::print("ChefHat: chop chop chop");
    // The zombie's sprite is gone by now, so the piece lands at oldX, oldY and
    // joins `debris` after the zombie's own pieces: it counts in the score.
    zombie.createDebris();
}

void topHatLevelEnd() {
    eng::print("TopHat: You get a mulch bonus!");
    GrinderReward* grinder = activeGrinder();
    if (!grinder) return;
    const double before = grinder->getMulchReward();
    const int64_t mulchBefore = savedData.mulch;
    grinder->addMulchBonusReward(before * kTopHatBonusShare);
    const auto growth = static_cast<int64_t>(std::llround(grinder->getMulchReward() - before));
    // The grinder credited the reward before this hook fired; the bonus is
    // credited here, once, less anything the grinder may have paid itself.
    const int64_t alreadyPaid = savedData.mulch - mulchBefore;
    addMulch(std::max<int64_t>(growth - alreadyPaid, 0));
    saveUserData();
}

} // namespace hatPowers
} // namespace game
