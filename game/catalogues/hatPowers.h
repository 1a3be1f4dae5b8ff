#pragma once
// The hooks of the hats that react to the game. Each is a plain function so
// the catalogue's table can point at it; none keeps state between calls.
//
// They act on the visit on screen (`currentLevel()`): its brain, its
// foreground group, its debris and its heads-up display. Outside a level
// every hook does nothing. The Fancy Top Hat's hook talks to the meat grinder
// through the interface of grinderReward.h.

namespace game {

class Zombie;

namespace hatPowers {

/// Where a burst goes: the zombie's display position while its display
/// object still stands, else where die() left it; both rounded halves up.
struct BurstPosition {
    double x = 0;
    double y = 0;
};
BurstPosition burstPosition(const Zombie& zombie);

// --- Party Hat (1) -------------------------------------------------------------
inline constexpr const char* kConfettiImage = "art/particles/part_confetti.png";
inline constexpr const char* kConfettiSheet = "art.particles.part_confetti_sm";
inline constexpr double kConfettiSize = 135;
inline constexpr double kConfettiDrop = 50;        ///< points the big burst falls
inline constexpr double kBurstMs = 1500;           ///< big burst, out-expo
inline constexpr double kPieceFadeMs = 2500;       ///< small pieces, linear
inline constexpr int kPieceScatter = 100;          ///< +- points along each axis
/// Big confetti burst and three small pieces at the zombie's last place.
void partyHatZombieDeath(Zombie& zombie);

// --- Fancy Top Hat (6) --------------------------------------------------------------
/// The tenth of the grinder's reward handed to addMulchBonusReward.
inline constexpr double kTopHatBonusShare = 0.1;
/// Grows the grinder's reward by its bonus and credits that growth to the
/// save record once.
void topHatLevelEnd();

// --- Vampire (9) -------------------------------------------------------------------------
inline constexpr double kVampireHeal = 10;
inline constexpr double kVampireHealCap = 999;
inline constexpr double kVampireDrain = 0.25;      ///< per frame: 7.5 a second at 30 fps
void vampireZombieDeath(Zombie& zombie);
void vampireRecurring();

// --- Sombrero (11) and Cowboy Hat (15) ------------------------------------------------
void sombreroZombieDeath(Zombie& zombie);
void cowboyZombieDeath(Zombie& zombie);

// --- Wizard Hat (13) ------------------------------------------------------------------
inline constexpr const char* kMagicImage = "art/particles/part_magic.png";
inline constexpr const char* kSparkImage = "art/particles/part_magic_sm.png";
inline constexpr double kMagicWidth = 71, kMagicHeight = 72;
inline constexpr double kSparkWidth = 13, kSparkHeight = 33;
inline constexpr double kMagicEndScale = 0.1;
/// Magic flash and three sparks at the zombie's last place.
void wizardHatZombieDeath(Zombie& zombie);

// --- Chef Hat (17) ----------------------------------------------------------------------
/// One more debris piece of the zombie's kind, where it died.
void chefHatZombieDeath(Zombie& zombie);

} // namespace hatPowers
} // namespace game
