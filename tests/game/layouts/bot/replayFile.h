#pragma once
// A level's proof: the flings that win it with its three stars, from its
// start on its own random stream, and how that play ends. One small file a
// level ("game/layouts/replays/level3-4.json"), written by the level search
// and played again by the replay tests.

#include <optional>
#include <string>
#include <vector>

#include "tests/game/layouts/bot/levelPlay.h"

namespace game::bot {

struct Replay {
    std::string level;  ///< "level3-4"
    uint32_t seed = 0;  ///< the random stream it was played on
    std::vector<Fling> flings;
    /// How the play ends: the frame of the win, the brain's health then, and the zombies dead.
    int endFrame = 0;
    double health = 0;
    int deaths = 0;
};

/// The folder of the committed replay files.
std::string replaysFolder();
/// The command that records the replay files again, for the messages that ask for it.
std::string searchCommand();

/// The file's text: one fling a line, so a new search shows as a small diff.
std::string formatReplay(const Replay& r);
/// Reads a replay file; nothing, with the reason in *error, when it is missing or malformed.
std::optional<Replay> readReplay(const std::string& path, std::string* error);

/// Plays the level's replay file from the level's start and says what is
/// wrong with it: empty when the play wins with the three stars on the frame
/// recorded, with the health and deaths recorded; else one line naming the
/// level, what differs, and that the search must be run again.
std::string replayFault(LevelId id, const std::string& path);

} // namespace game::bot
