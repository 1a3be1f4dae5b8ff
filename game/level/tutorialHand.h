#pragma once
// The swipe tutorial of level 1-1: a hand at the brain's start point repeats a
// press-and-swipe gesture until the player first touches the brain.

#include <memory>
#include <string>

#include "engine/display/factories.h"

namespace game {

struct LevelState;

class TutorialHand {
public:
    /// A hand resting a quarter of its width right of (x, y), in the
    /// foreground group.
    static std::unique_ptr<TutorialHand> create(LevelState& level, double x, double y);

    eng::ImagePtr displayObject;         ///< named "tutorialHand"
    std::string name = "tutorialHandController";
    bool disabled = false;
    double xOriginal = 0, yOriginal = 0;
    bool isSwiping = false;
    int swipeStage = 1;

    /// Starts the swipe loop once, unless disabled.
    void update();
    /// One stage of the swipe loop.
    void swipe();
    void disable();
    void enable();

private:
    explicit TutorialHand(LevelState& level) : level_(level) {}
    LevelState& level_;
};

} // namespace game
