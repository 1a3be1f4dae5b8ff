#pragma once
// The scene "level": one attempt at one level.
//
// Everything a visit owns lives in one LevelState, made afresh when the scene
// is created and dropped when it is destroyed, so no attempt ever sees the
// state of an earlier one. Actors, zombies and overlays reach the visit on
// screen through `currentLevel()`.
//
// Lifetime rule: every timer and tween the level, the brain, the heads-up
// display and the tutorial hand start goes through `after()` / `tween()`, so
// the destruction handler can cancel all of them before it removes the display
// groups; listeners are detached before their objects are removed.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/factories.h"
#include "engine/physics/world.h"
#include "engine/scene/scene.h"
#include "engine/time/timers.h"
#include "engine/time/tweens.h"
#include "engine/audio/sound.h"
#include "game/core/actorContracts.h"
#include "game/core/globals.h"
#include "game/core/levelRecord.h"

namespace game {

class Brain;
class Hud;
class TutorialHand;

/// Physics settings of the level's world.
inline constexpr double kLevelPointsPerMetre = 25.0;
/// Boundary walls are this thick, just outside the level rectangle.
inline constexpr double kBoundaryWallThickness = 200.0;
/// The camera closes this fraction of the gap to its target every frame.
inline constexpr double kCameraEase = 0.2;
/// Camera shake window after an electric hit, in game-clock ms.
inline constexpr double kShakeWindowMs = 300.0;
/// The Coffee Cup shakes the view all the time.
inline constexpr int kCoffeeCupHat = 4;

/// Everything one visit of the level owns; start values are those of a fresh
/// attempt.
struct LevelState {
    LevelState();
    ~LevelState();
    LevelState(const LevelState&) = delete;
    LevelState& operator=(const LevelState&) = delete;

    // The per-level globals of globals.h (worldInfo, brain, camera, zombies,
    // worldActors, debris, zombiesAlive, hordeRemaining, levelEnded,
    // starsDiscovered, isUsingColdSnap, isCredits, cheated, zombieUID,
    // creditsZombiesLeft) are reset when a LevelState is made and dropped
    // when it goes; what only the level scene reads lives here.
    Camera cameraTarget;
    std::vector<eng::ObjectPtr> levelWalls;
    std::optional<int> levelScore;       ///< set on a win: debris count
    bool levelFailed = false;            ///< set on a loss (the score "failed")
    bool endingClosed = false;
    bool consumablesUsed = false;
    /// Zombie kinds the level places or a spawner names; their sounds are
    /// unloaded when the level goes.
    std::map<std::string, bool> zombieTypesUsed;

    // --- display ----------------------------------------------------------------
    eng::GroupPtr lowestGroup, backgroundGroup, worldGroup, foregroundGroup, uiGroup;
    std::unique_ptr<Hud> ui;
    std::unique_ptr<TutorialHand> swipeTutorial;
    eng::SheetPtr backgroundSheet, brainSheet, grinderSheet, brainDeathSheet, starSpinSheet, hudSheet;

    // --- physics ------------------------------------------------------------------
    std::unique_ptr<eng::physics::World> physics;

    /// The retry button's restart. The pause overlay installs its own here each
    /// time it opens; the level's is installed at every visit.
    std::function<void()> restartLevel;

    // --- timing owned by the visit ----------------------------------------------------
    /// A platform timer the teardown will cancel.
    eng::TimerHandle after(double ms, std::function<void()> fn);
    /// A tween the teardown will cancel.
    eng::TweenHandle tween(const eng::ObjectPtr& obj, eng::TweenProps props, eng::TweenOptions opts);
    eng::TweenHandle tweenFrom(const eng::ObjectPtr& obj, eng::TweenProps props, eng::TweenOptions opts);
    /// Cancels every timer and tween started through the two calls above.
    void cancelTimed();

private:
    std::vector<eng::TimerHandle> timers_;
    std::vector<eng::TweenHandle> tweens_;
};

/// The visit on screen, or null outside a level.
LevelState* currentLevel();

/// The scene "level" and its six handlers.
class LevelScene : public eng::Scene {
public:
    LevelScene();
    ~LevelScene() override;
    void create(eng::SceneEvent& e) override;
    void show(eng::SceneEvent& e) override;
    void hide(eng::SceneEvent& e) override;
    void destroy(eng::SceneEvent& e) override;
    void overlayBegan(eng::SceneEvent& e) override;
    void overlayEnded(eng::SceneEvent& e) override;

    /// One frame of play (the per-frame listener).
    void gameLoop();
    LevelState& state() { return *state_; }

private:
    std::unique_ptr<LevelState> state_;
    int frameListener_ = 0;
};

/// Registers "level" with the scene manager.
void registerLevelScene();

/// One camera step: ease towards the brain, shake, snap small offsets to 0,
/// move the four playfield groups.
void updateCamera(LevelState& level);
/// Camera target (and with `snap` the camera itself) from the record's start.
void resetCamera(LevelState& level, bool snap);
/// An invisible static wall with its top-left corner at (left, top). The last
/// argument is accepted for the record's sake; every wall is invisible.
eng::ObjectPtr createWall(LevelState& level, double left, double top, double width, double height,
                          bool debugVisible = false);
/// Keeps the brain inside the level rectangle (position only; the body keeps
/// its velocity).
void clampBrain(LevelState& level);

/// Plays a sound on a named channel of the mixer, stopping what plays there
/// (no random pitch). Nothing without a mixer or a sound.
void playOnChannel(const SoundPtr& sound, int channel);
void stopChannel(int channel);

/// Tween options without the brace-list pitfalls.
eng::TweenOptions ease(double time, double delay = 0, const std::string& easing = "linear",
                       std::function<void()> onComplete = {});
/// A sprite sequence of `count` frames from `start` (or of `frames`).
eng::SpriteSequence sequence(const std::string& name, int start, int count, double time = 0, int loopCount = 0);

/// The image sheet of an atlas module ("art.hud.hud"); nullptr (logged) when it cannot be read.
eng::SheetPtr loadLevelSheet(const std::string& module);

} // namespace game
