#pragma once
// The level grid "levelSelectMenu": the twelve levels of one world over a
// picture of that world with its moving decor, locks on the levels not open
// yet, the best stars of beaten levels and a hopping brain on the level the
// player goes on with. On entry it announces newly won hats one notice at a
// time, then flies the locks of newly opened levels away, and asks for a
// rating when that is due.
//
// Built from the save record when the scene is created and never rebuilt
// while it lives: unlockLevel removes the scene so the next visit builds it
// afresh.

#include <array>
#include <vector>

#include "engine/display/factories.h"
#include "engine/scene/scene.h"
#include "game/scenes/menuFurniture.h"

namespace game {

inline constexpr const char* kLevelSelectScene = "levelSelectMenu";

class LevelSelectMenu : public eng::Scene {
public:
    static constexpr int kLevels = 12;

    /// One level's button and what lies under it.
    struct LevelButton {
        eng::ImagePtr button;
        eng::ImagePtr number;
        eng::ImagePtr stars;  ///< "LS_Star_<best>", or null
        eng::ImagePtr lock;   ///< or null
        bool wasRecentlyUnlocked = false;
        int tapListener = 0;  ///< 0 when the button takes no taps
    };
    /// A silhouette walking along the bottom edge (worlds 1 and 4).
    struct Walker {
        eng::SpritePtr sprite;
        int direction = 1;
        double speed = 1;
    };
    /// A snowflake (world 3).
    struct Flake {
        eng::ImagePtr image;
        double size = 1;
        bool spin = false;
    };

    void create(eng::SceneEvent& event) override;
    void show(eng::SceneEvent& event) override;
    void hide(eng::SceneEvent& event) override;
    void destroy(eng::SceneEvent& event) override;
    void overlayEnded(eng::SceneEvent& event) override;

    /// Hat notices first (one at a time), else the opening of the locks.
    void announceUnlocks();
    /// The per-frame handler, the grid's own.
    void tick();

    int world() const { return world_; }
    const LevelButton& level(int n) const { return levels_[static_cast<size_t>(n - 1)]; }
    const eng::ImagePtr& brainIcon() const { return brainIcon_; }
    const eng::ImagePtr& spinner() const { return spinner_; }
    const eng::ImagePtr& backButton() const { return backButton_; }
    const eng::ImagePtr& windmill() const { return windmill_; }
    const std::vector<Walker>& walkers() const { return walkers_; }
    const std::vector<Flake>& snowflakes() const { return snowflakes_; }
    bool leaving() const { return leaving_; }

    MulchReadout readout;
    LabButton labButton;

private:
    void layBackground();
    void layDecor();
    void layLevel(int n);
    void brainHopDrop();
    void brainHopRise();
    void spinMill();
    bool pressLevel(int n);
    bool doIntroThing();
    bool onBack();
    /// Opens the rate prompt found due at entry once no overlay shows.
    void offerRatePrompt();
    void drawWalkerLook(Walker& w);
    void placeFlake(Flake& f);

    int world_ = 1;
    double bgScale_ = 1;
    eng::ImagePtr background_;
    eng::ImagePtr backButton_;
    std::array<LevelButton, kLevels> levels_;
    eng::GroupPtr buttonLayer_, numberLayer_, underLayer_;
    eng::ImagePtr brainIcon_;
    eng::ImagePtr spinner_;
    eng::ImagePtr windmill_;
    std::vector<Walker> walkers_;
    std::vector<Flake> snowflakes_;
    double snowdrift_ = 0;
    eng::SheetPtr sheet_, starSheet_;
    bool leaving_ = false;
    /// A level was tapped: it opens shortly, and Back no longer answers.
    bool levelChosen_ = false;
    /// The rate prompt was due at entry and has not opened yet.
    bool ratePromptDue_ = false;
    int tickListener_ = 0;
};

/// The grid's readout refresh; false when no grid is built.
bool ls_updateMulchReadout();
/// The grid's start transition for the Lab (see menuFurniture.h).
void delayedTransitionLS();

/// Registers "levelSelectMenu" and its start transition.
void registerLevelSelectMenu();

} // namespace game
