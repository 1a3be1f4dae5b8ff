#pragma once
// The world carousel "worldSelectMenu", the hub of the menus: six panels the
// player drags sideways (four worlds, coming soon, credits) over a sky with
// mountains, drifting clouds and an occasional shooting star. A released drag
// snaps the nearest panel to the middle; only a tap on that focused panel
// acts. Entering it clears every other scene from memory, centres the world
// of the next level, asks for the menu music and announces newly won hats.

#include <array>
#include <string>
#include <vector>

#include "engine/display/factories.h"
#include "engine/scene/scene.h"
#include "engine/time/tweens.h"
#include "engine/widgets/scrollView.h"
#include "game/scenes/menuFurniture.h"

namespace game {

inline constexpr const char* kWorldSelectScene = "worldSelectMenu";

class WorldSelectMenu : public eng::Scene {
public:
    static constexpr int kPanels = 6;
    static constexpr int kCreditsPanel = 6;
    static constexpr int kComingSoonPanel = 5;
    /// Snap time of a released drag.
    static constexpr double kSnapMs = 300;

    struct Panel {
        eng::ImagePtr image;
        eng::ImagePtr lock;
        eng::CirclePtr dot;
        int num = 0;
        double x = 0;  ///< centre in the carousel's content
        bool isToonTowning = false;
        eng::TweenHandle toonTrans1, toonTrans2;
        bool hasToonSave = false;
        double toonSaveX = 1, toonSaveY = 1;
    };

    void create(eng::SceneEvent& event) override;
    void show(eng::SceneEvent& event) override;
    void hide(eng::SceneEvent& event) override;
    void destroy(eng::SceneEvent& event) override;
    void overlayEnded(eng::SceneEvent& event) override;

    /// The carousel's scroll listener: "began" stops the pulses, "ended"
    /// snaps to `gotoWorld` (or the nearest panel) in `transitionTime` ms.
    void snapToWorld(const std::string& phase, int gotoWorld = 0, double transitionTime = kSnapMs);
    /// The focused panel's pulse (see toonTown in the cpp).
    void toonTown(int panel);
    void stopAllPulses();
    /// Greys the panels of locked worlds and shows their locks.
    void updateWorldIcons();
    /// The per-frame handler: distance scaling and the shooting star.
    void frame();

    int focus() const { return focus_; }
    const Panel& panel(int k) const { return panels_[static_cast<size_t>(k - 1)]; }
    const eng::ScrollViewPtr& carousel() const { return carousel_; }
    const eng::ImagePtr& socialButton(int i) const { return social_[static_cast<size_t>(i)]; }
    const eng::ImagePtr& shootingStar() const { return star_; }
    bool isShooting() const { return isShooting_; }

    MulchReadout readout;
    LabButton labButton;

private:
    void layBackdrop();
    void layClouds();
    void breathe(const eng::ImagePtr& cloud, double baseX, double baseY, int pulse);
    void laySocial(double headerY);
    void layCarousel();
    bool tapPanel(int k);
    void announceHat();

    double bgScale_ = 1;
    eng::ImagePtr star_;
    bool isShooting_ = false;
    double destX_ = 0, destY_ = 0;
    double nextShot_ = 0;
    std::array<eng::ImagePtr, 3> social_;  ///< QM, FB, T
    eng::ScrollViewPtr carousel_;
    std::array<Panel, kPanels> panels_;
    int focus_ = 0;
    int frameListener_ = 0;
};

/// The carousel's readout refresh; false when no carousel is built.
bool ws_updateMulchReadout();
/// The carousel's start transition for the Lab (see menuFurniture.h).
void delayedTransitionWS();

/// Registers "worldSelectMenu" and its start transition.
void registerWorldSelectMenu();

} // namespace game
