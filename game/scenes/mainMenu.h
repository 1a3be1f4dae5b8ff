#pragma once
// The title menu "mainMenu": the floor of the world the player has reached,
// dimmed and tiled, twenty dark zombie silhouettes wandering over it, the
// logo and the play button, while the menu music fades in. The play button
// leads through the relay scene to the world carousel. Shown once per run.

#include <vector>

#include "engine/display/factories.h"
#include "engine/scene/scene.h"

namespace game {

inline constexpr const char* kMainMenuScene = "mainMenu";

/// One wandering silhouette and its shadow.
struct TitleWalker {
    eng::SpritePtr sprite;
    eng::ImagePtr shadow;
    int direction = 1;      ///< -1 left, +1 right
    double speed = 1;       ///< points per frame
    double lean = 0;        ///< vertical drift per frame
    bool entering = false;  ///< still walking in from outside the screen
    double yOffset = 0;     ///< shadow below the walker's centre
};

class MainMenu : public eng::Scene {
public:
    static constexpr int kWalkers = 20;

    void create(eng::SceneEvent& event) override;
    void hide(eng::SceneEvent& event) override;
    void destroy(eng::SceneEvent& event) override;

    /// A new silhouette; `entering` puts it just outside a side of the screen.
    TitleWalker makeWalker(bool entering);
    /// One frame of the walkers' wandering.
    void moveWalkers();

    const std::vector<TitleWalker>& walkers() const { return walkers_; }
    const eng::SpritePtr& playButton() const { return playButton_; }
    /// The world whose floor the title shows.
    int backgroundWorld() const { return world_; }

private:
    void layTiles();
    void restack();
    bool onPlayTouch(eng::TouchEvent& e);

    int world_ = 1;
    eng::GroupPtr walkerGroup_;
    std::vector<TitleWalker> walkers_;
    eng::SheetPtr zombieSheet_;
    eng::SpritePtr playButton_;
    bool pressed_ = false;
    int frameListener_ = 0;
    /// Channel the menu track plays on while the menu is shown (0 once stopped).
    int musicChannel_ = 0;
};

/// Registers "mainMenu" with the scene manager.
void registerMainMenu();

} // namespace game
