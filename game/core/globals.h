#pragma once
// The game's shared state: screen metrics, the save record, the music state,
// and the per-level globals that the level scene, the actors and the menus
// read and change in place.
//
// Everything of the game lives in namespace `game`. Globals keep the names the
// rest of the game uses (`savedData`, `zombiesAlive`, `camera`, ...). One thread
// touches them, so nothing is locked.
//
// Kinds that the level defines above the core (the brain, zombies, world
// actors, the level record) are only forward-declared here; their headers are
// game/level/brain.h, game/level/actorContracts.h and game/level/levelRecord.h.
// The level's debris pieces are listed there too (`debris`, actorContracts.h).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/sound.h"
#include "engine/audio/stream.h"

namespace game {

class Brain;
class Zombie;
class WorldActor;
struct LevelRecord;

// --- Screen metrics (content points, set once at launch) ------------------

/// Content size: 320 by 480.
extern double screenW, screenH;
/// The screen's top-left corner in content points. Always 0: the window is a
/// strict letterbox whose bars nothing is drawn into, so the screen a scene
/// lays out on is the content area at every window size. Layouts still cover
/// it as the rectangle from (screenOX, screenOY) measuring screenW - 2
/// screenOX by screenH - 2 screenOY.
extern double screenOX, screenOY;
/// screenW / 2 and screenH / 2.
extern double halfW, halfH;

/// Reads the metrics from the current runtime's screen.
void setScreenMetrics();

/// A number as the console shows it: at most 14 significant digits, no
/// trailing zeros, so whole numbers carry no decimal point ("320", "-26.5").
std::string formatNumber(double value);

// --- Save record -----------------------------------------------------------

/// A world and a level, both counted from 1.
struct LevelRef {
    int world = 1;
    int level = 1;
    bool operator==(const LevelRef&) const = default;
};

/// Progress of one level.
struct LevelProgress {
    bool unlocked = false;
    /// -1 while never won, else the best number of stars found (0 to 3).
    int score = -1;
    /// Hats worn at wins, in the order of the first win with each; no repeats.
    std::vector<int> beatWithHats;
};

/// Everything the player keeps between runs; saved whole as one JSON object
/// (see saveData.h). Lists are indexed from 0 here and from 1 in the game's
/// terms: use the accessors, which never index outside the lists.
struct SaveRecord {
    static constexpr int kWorlds = 6;
    static constexpr int kLevels = 12;
    static constexpr int kFirstHat = 1;
    static constexpr int kLastHat = 38;
    /// Bonus ids run from 1 to this.
    static constexpr int kBonuses = 8;

    int64_t mulch = 0;
    /// [world - 1][level - 1]; completed to 6 by 12 by fillerSaveData.
    std::vector<std::vector<LevelProgress>> levelData;
    /// [bonus id - 1]: owned counts.
    std::vector<int> bonusesOwned;
    std::vector<int> hatsOwned;
    int hatEquipped = 1;
    LevelRef nextLevel{1, 1};
    bool sfxMuted = false;
    bool musicMuted = false;
    bool playedHordeMode = false;
    /// Wall-clock seconds of the last rate prompt.
    int64_t lastRatePrompt = 0;
    int levelsSinceRatePrompt = 0;
    /// Absent in an old record: then the rate prompt never opens (the level
    /// grid asks for exactly false).
    std::optional<bool> hasRatedApp;
    bool noRatePrompt = false;
    bool pressWatermark = false;

    /// The entry of world, level (from 1), or null outside the lists (the
    /// credits level is world 1, level 0 and has none).
    LevelProgress* level(int world, int level);
    const LevelProgress* level(int world, int level) const;
    /// Owned count of a bonus id (from 1); 0 when it has none.
    int bonusCount(int id) const;
    /// Count slot of a bonus id, grown when needed; null for id < 1.
    int* bonusSlot(int id);
};

/// The one save record of the run (made by loadSavedData).
extern SaveRecord savedData;

/// Unlocks the menus have not announced yet; in memory only.
struct RecentlyUnlocked {
    std::vector<LevelRef> levels;
    std::vector<int> hats;
};
extern RecentlyUnlocked recentlyUnlocked;

// --- Audio -----------------------------------------------------------------

/// The named mixer channels. Channels 1 to 27 are reserved for plays that
/// name them; a play without a channel takes a free one from 28 to 32.
struct AudioChannelMap {
    int music = 1;
    int saw = 2;
    int toxic = 3;
    int background = 4;
    int zombies = 5;
    int brain = 6;
    int foreground = 7;
    int snow = 8;
    int ui = 9;
    int electro = 10;
};
inline constexpr AudioChannelMap audioChannels{};

/// Factor over every channel volume the game sets (a mute's 0 excepted).
inline constexpr float audioMasterVolume = 1.0f;

using SoundPtr = eng::audio::SoundPtr;
/// A leaf holding several sounds; players usually pick one at random.
/// Index 0 is the game's sound 1.
using SoundList = std::vector<SoundPtr>;

// The registry `sfx` of loaded effects and the table of its sounds are in
// game/core/soundTable.h, apart from this header that nearly every file
// includes: adding a sound rebuilds only the files that play sounds.

/// Path of the current music track; empty for none (the title menu plays
/// its track without setting it).
extern std::string currentMusic;
/// The open stream of the current track (or the title menu's).
extern eng::audio::StreamPtr currentMusicHandle;

// --- Per-level globals (start values; the level scene resets them) --------

/// Screen position = world position + (x, y); zoom stays 1.
struct Camera {
    double x = 0;
    double y = 0;
    double zoom = 1;
};

extern bool levelEnded;         ///< set by endLevel; stops the frame loop
extern int zombiesAlive;        ///< living zombies; the level is won at 0
extern int hordeRemaining;      ///< horde levels: zombies still to kill
extern int starsDiscovered;     ///< stars found in this attempt, 0 to 3
extern bool isUsingColdSnap;    ///< a Cold Snap is in force
extern bool isCredits;          ///< the level scene plays the credits level
extern bool cheated;            ///< ended by the world 4 level 12 pause tap
extern int zombieUID;           ///< next zombie serial number
extern int creditsZombiesLeft;  ///< credits figures still standing
extern Camera camera;

/// Puts every per-level global above back to its start value.
void resetLevelGlobals();

// --- Filled by the level scene ---------------------------------------------

/// The level's brain; null outside a level.
extern std::shared_ptr<Brain> brain;
/// The level record being played; null outside a level.
extern std::shared_ptr<LevelRecord> worldInfo;
/// The level's zombies, dead ones included, in creation order.
extern std::vector<std::shared_ptr<Zombie>> zombies;
/// The level's world actors, in record order.
extern std::vector<std::shared_ptr<WorldActor>> worldActors;

} // namespace game
