#pragma once
// PLACEHOLDER title menu "mainMenu": it plays the menu music and shows the
// game's name, no more. It is to be replaced (not kept beside) by the real
// title menu when the menus are built.

#include "engine/scene/scene.h"

namespace game {

inline constexpr const char* kMainMenuScene = "mainMenu";

class MainMenu : public eng::Scene {
public:
    void create(eng::SceneEvent& event) override;
    void hide(eng::SceneEvent& event) override;
    void destroy(eng::SceneEvent& event) override;

private:
    /// Channel the menu track plays on while the menu is shown (0 once stopped).
    int musicChannel_ = 0;
};

/// Registers "mainMenu" with the scene manager.
void registerMainMenu();

} // namespace game
