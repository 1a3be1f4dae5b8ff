#pragma once
// Touches and taps: the mouse (and SDL touch) as one finger.

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// Keys that stand for an on-screen button (see `InputRouter::bindKey`).
enum class Key { Escape };

/// A touch in content coordinates. `target` is the object whose listener is
/// being called (null for global listeners).
struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    double x = 0, y = 0;
    double xStart = 0, yStart = 0;
    int id = 0;
    double time = 0;  ///< clock millis
    std::shared_ptr<DisplayObject> target;
};

/// A tap: a touch that ended near where it began. `numTaps` counts quick
/// successive taps at about the same place.
struct TapEvent {
    double x = 0, y = 0;
    int numTaps = 1;
    std::shared_ptr<DisplayObject> target;
};

/// Delivers touches to display objects. A touch goes to the topmost hit
/// object with a touch listener; a listener returning false passes it on to
/// the next hit object beneath (groups come after their children), and then
/// to global listeners. With focus set, every phase goes to the focus object
/// only; focus is released when the touch ends or is cancelled. Losing window
/// focus cancels the touch in progress.
class InputRouter {
public:
    /// Farthest a finger may move (content points) for the touch to be a tap.
    static constexpr double kTapSlop = 10.0;
    /// Longest gap (ms) between taps that count as one multi-tap.
    static constexpr double kMultiTapMillis = 350.0;

    /// Queues a touch (content coordinates) for the next step's input phase.
    void injectTouch(TouchPhase phase, double x, double y);
    /// Queues the loss of window focus.
    void injectFocusLost();
    /// Queues a key press for the next step's input phase.
    void injectKey(Key key);

    /// Makes `key` a tap on `button`'s centre, so a key does exactly what the
    /// button does, and nothing when a modal overlay or a blocked transition
    /// would swallow the tap. The newest binding of a key whose button is
    /// still on the stage and visible wins; removed buttons drop out by
    /// themselves, so an overlay's button shadows the scene's beneath until
    /// the overlay goes. `reveal`, when given, runs first on each press: for
    /// a button that shows only on demand (the movie's Skip comes with its
    /// controls). Returns an id for `unbindKey`.
    int bindKey(Key key, const std::shared_ptr<DisplayObject>& button, std::function<void()> reveal = {});
    void unbindKey(int id);

    /// Sends all phases of the current touch to `obj` (null releases).
    void setFocus(const std::shared_ptr<DisplayObject>& obj);
    std::shared_ptr<DisplayObject> focus() const { return focus_.lock(); }
    bool touchActive() const { return active_; }

    /// Listener for touches no object handled; returns an id.
    int addGlobalTouchListener(std::function<bool(TouchEvent&)> fn);
    void removeGlobalTouchListener(int id);
    size_t globalListenerCount() const { return global_.size(); }

    /// Runtime internal: delivers the queued events.
    void processQueued(double nowMillis);

    /// The objects under a content point, topmost first (groups after their
    /// children), that take hits.
    std::vector<std::shared_ptr<DisplayObject>> hitList(double x, double y) const;
    /// Every object on the stage that listens for touches or taps and could
    /// take a hit now (it and its groups hit-eligible), topmost first. Where
    /// on it a finger lands, and whether something above covers it, is for
    /// hitList to say. For drivers of the real screens, such as test players.
    std::vector<std::shared_ptr<DisplayObject>> listeningObjects() const;

private:
    enum class RawKind { Touch, FocusLost, Key };
    struct Raw { RawKind kind; TouchPhase phase; double x, y; Key key; };
    struct KeyBinding { int id; Key key; std::weak_ptr<DisplayObject> button; std::function<void()> reveal; };
    void deliver(TouchPhase phase, double x, double y, double now);
    void deliverTap(double x, double y, double now);
    void deliverKey(Key key, double now);

    std::deque<Raw> queue_;
    std::vector<KeyBinding> keys_;
    std::weak_ptr<DisplayObject> focus_;
    bool active_ = false;
    double xStart_ = 0, yStart_ = 0;
    double lastX_ = 0, lastY_ = 0;
    bool movedFar_ = false;
    int touchId_ = 0;
    double lastTapTime_ = -1e9, lastTapX_ = 0, lastTapY_ = 0;
    int tapCount_ = 0;
    int nextListenerId_ = 1;
    std::vector<std::pair<int, std::function<bool(TouchEvent&)>>> global_;
};

} // namespace eng
