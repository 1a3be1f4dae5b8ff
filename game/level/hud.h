#pragma once
// The heads-up display `ui`: a dock at the top of the screen with the health
// bar (brain icon, red damage cloud), the zombie counter, three star slots and
// the pause button. Drawn from the HUD sheet "art/hud/hud.png".

#include <array>
#include <functional>

#include "engine/display/factories.h"
#include "engine/time/timers.h"

namespace game {

struct LevelState;

inline constexpr double kHealthLabelCap = 999.0;
inline constexpr int kFaceDying = 1, kFaceHurt = 2, kFaceNormal = 3, kFaceTakeDamage = 4, kFaceVictory = 5;

class Hud {
public:
    explicit Hud(LevelState& level);
    ~Hud();

    struct Health {
        eng::ImagePtr background;
        eng::TextPtr label;
        eng::SpritePtr icon;             ///< null until init
        eng::ImagePtr cloud;
        double x = 0, y = 0;
        eng::TimerHandle iconTimer;
        int lastFrame = kFaceNormal;

        void fixLabel();
        void move(double x, double y);
        /// Shows min(hp, 999) (and cuts the brain's hp to it), the face and
        /// the cloud for the fraction of hpMax.
        void update(double hp);
        void setVisibility(bool visible);
        /// Frame 1..5 of the icons; with revertMs > 0 the previous frame
        /// returns after that long (platform time, so also while paused).
        bool setIcon(int frame, double revertMs = 0);
        /// The frame shown (1..5), 0 before init.
        int iconFrame() const;

        Hud* hud = nullptr;
    } health;

    struct Pause {
        eng::SpritePtr button;
        void move(double x, double y);
        void setVisibility(bool visible);
        void reset();
        Hud* hud = nullptr;
    } pause;

    struct HordeCounter {
        eng::ImagePtr background;
        eng::TextPtr label;
        eng::ImagePtr icon;
        double x = 0, y = 0;
        void fixLabel();
        void move(double x, double y);
        void setVisibility(bool visible);
        void update(int n);
    } hordeCounter;

    struct Stars {
        std::array<eng::ImagePtr, 3> slot;
        std::array<eng::ImagePtr, 3> star;
        void move(double x, double y);
        void setVisibility(bool visible);
        /// Stars 1..starsDiscovered opaque, the rest transparent.
        void update();
        Hud* hud = nullptr;
    } stars;

    struct Dock {
        eng::ImagePtr image;
        void setVisibility(bool visible);
    } dock;

    /// Lays the display out (after gameClock.init); then `insertInto`.
    void init();
    /// The parts into `group`, bottom to top in the fixed order.
    void insertInto(const eng::GroupPtr& group);
    /// The pause button's tap handler (set by pausing.cpp).
    std::function<void()> onPausePressed;
    /// Detaches the pause button's tap handler and cancels the icon timer.
    void detach();

    LevelState& level() { return level_; }

private:
    LevelState& level_;
    int pauseTap_ = 0;
};

} // namespace game
