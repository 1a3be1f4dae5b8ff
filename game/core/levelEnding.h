#pragma once
// The ends of a level: the win (victory brain, then the meat grinder), the
// loss (death screen with retry), the credits level's thank-you, and two
// effects asked for while the level runs: a found star's flight to the
// heads-up display and the splash of a hit on the brain.

#include <string>

#include "engine/display/factories.h"

namespace game {

struct LevelState;
class WorldActor;

/// The meat grinder opens this long after a win.
inline constexpr double kGrinderDelayMs = 1500.0;
inline constexpr double kCreditsThanksDelayMs = 750.0;
/// Found stars show in their slots this long after the find.
inline constexpr double kStarRefreshMs = 700.0;

/// Ends the level once: won when no zombie is alive (or after the pause-button
/// tap of world 4 level 12), lost when the brain died. A brain at zero health
/// always loses, whatever the count; the credits level never opens the
/// grinder.
void endLevel(LevelState& level);
/// Opens "meatGrinder" with {world, level, score, hats}.
void showMeatGrinder(LevelState& level);
/// The level's own restart: the relay scene reopens the same level.
void defaultRestartLevel(LevelState& level);
/// Called by the last credits figure to fall.
void endCreditsLevel(LevelState& level);
/// Ends the credits level for good (`levelEnded`), grants hat 36, opens the thanks.
void showCreditsThanks(LevelState& level);
/// A star found on `actor`: counted, and flown from where the actor shows to
/// the next free slot (at most slot 3).
void discoverStar(LevelState& level, WorldActor& actor);
/// The splash of a hit on the brain; kind "saw", "electric", "toxic", other.
eng::ImagePtr spawnSplatter(LevelState& level, double x, double y, const std::string& kind);

} // namespace game
