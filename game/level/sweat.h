#pragma once
// Sweat drops: two drops that fly off the brain, one on each side, while the
// player pulls hard. Driven every frame by the brain's updateAccessory.

#include <memory>

#include "engine/display/factories.h"
#include "engine/time/tweens.h"

namespace game {

class Brain;
struct LevelState;

inline constexpr double kSweatOrbit = 75.0;      ///< points from the brain's centre
inline constexpr double kSweatStep = 0.1;        ///< radians per frame
inline constexpr double kSweatReturn = 1.6;      ///< radians before it flashes again
inline constexpr double kSweatSide = 0.4;        ///< radians off the brain's x axis
inline constexpr double kSweatFlashMs = 400.0;

class Sweat {
public:
    /// A drop around `owner`'s display object; the first travels clockwise.
    /// Its image goes into `parent`, or the world group when none is given.
    static std::unique_ptr<Sweat> create(LevelState& level, Brain& owner, bool clockwise,
                                         const eng::GroupPtr& parent = nullptr);

    eng::ImagePtr displayObject;
    bool clockwise = true;
    double degrees = 0;          ///< angle along the path, radians
    double degreeMod = 0;        ///< fixed angle added to `degrees`
    double degreeOffset = 0;     ///< where an enabled drop starts
    double orbitDistance = kSweatOrbit;
    bool dead = true;            ///< idle: does not move
    std::string name = "sweatParticle";

    void reset(bool flash);
    void enable();
    void disable();
    void updatePosition();
    void updateRotation();
    void update();

private:
    Sweat(LevelState& level, Brain& owner) : level_(level), brain_(owner) {}
    LevelState& level_;
    Brain& brain_;
    eng::TweenHandle flash_;
};

} // namespace game
