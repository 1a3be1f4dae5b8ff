#pragma once
// Tweens: numeric properties moved over time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class DisplayObject;

/// Display properties a tween can move directly.
enum class Property { X, Y, Rotation, XScale, YScale, Alpha, Width, Height };

/// A custom numeric property: how to read and write it.
struct CustomProperty {
    std::function<double()> get;
    std::function<void(double)> set;
};

/// One property and its target (for `to`) or start (for `from`) value.
struct TweenProp {
    Property property = Property::X;
    double value = 0;
    CustomProperty custom;  ///< used instead of `property` when `get` is set
    TweenProp(Property p, double v) : property(p), value(v) {}
    TweenProp(CustomProperty c, double v) : value(v), custom(std::move(c)) {}
};
using TweenProps = std::vector<TweenProp>;

struct TweenOptions {
    double time = 500;      ///< ms
    double delay = 0;       ///< ms before it starts
    std::string easing = "linear";
    std::function<void()> onComplete;
};

struct TweenHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// Runs tweens in the tween phase of each frame. A tween holds its object
/// weakly and stops silently (no onComplete) once the object is removed or
/// freed; a tween without object (custom properties only) runs until done.
/// Start values of `to` are read when the delay ends.
class Tweens {
public:
    /// Moves the properties from their values at start to the given ones.
    TweenHandle to(const std::shared_ptr<DisplayObject>& obj, TweenProps props, TweenOptions opts = {});
    /// Sets the given values at once and moves back to the current ones.
    TweenHandle from(const std::shared_ptr<DisplayObject>& obj, TweenProps props, TweenOptions opts = {});
    void cancel(TweenHandle h);
    void pause(TweenHandle h);
    void resume(TweenHandle h);
    /// Cancels every tween of `obj`.
    void cancelAll(const DisplayObject* obj);
    void cancelAll();
    bool isActive(TweenHandle h) const;
    size_t count() const;

    /// Runtime internal.
    void update(double now);
    void setNow(double now) { now_ = now; }

private:
    struct Channel { TweenProp prop; double start; double end; };
    struct Tween {
        uint64_t id;
        bool hasObject;
        std::weak_ptr<DisplayObject> obj;
        const DisplayObject* raw;
        std::vector<Channel> channels;
        double startAt;
        double time;
        double (*ease)(double);
        std::function<void()> onComplete;
        bool started, paused, dead, captureStart;
        double pausedAt;
    };
    TweenHandle add(const std::shared_ptr<DisplayObject>& obj, TweenProps props, TweenOptions opts, bool isFrom);
    /// The handle's tween while it is not dead; else null, or tweens_.size()
    /// as its index.
    Tween* live(TweenHandle h);
    size_t indexOfLive(TweenHandle h) const;

    std::vector<Tween> tweens_;
    uint64_t nextId_ = 1;
    double now_ = 0;
};

/// Reads and writes a display property (shared by tweens and scene effects).
double getProperty(const DisplayObject& obj, Property p);
void setProperty(DisplayObject& obj, Property p, double v);

} // namespace eng
