#pragma once
// Timers on the runtime's clock.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class DisplayObject;

/// Names one timer; a default handle names none. Stale handles are harmless.
struct TimerHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// What a timer's function receives: `count` is 1 on the first firing.
struct TimerEvent {
    int count = 0;
    TimerHandle handle;
};

/// One-shot and repeating timers. A timer fires at most once per frame, in
/// the timer phase of the first frame at or after its due time. A timer with
/// an owner stops silently once the owner is removed or freed.
class Timers {
public:
    /// `iterations` 1 fires once; 0 or -1 forever; n fires n times.
    TimerHandle performWithDelay(double ms, std::function<void(TimerEvent&)> fn, int iterations = 1,
                                 std::weak_ptr<DisplayObject> owner = {});
    /// Convenience for a function without the event.
    TimerHandle performWithDelay(double ms, std::function<void()> fn, int iterations = 1,
                                 std::weak_ptr<DisplayObject> owner = {});
    void cancel(TimerHandle h);
    void pause(TimerHandle h);
    void resume(TimerHandle h);
    /// Milliseconds until the next firing (frozen while paused); -1 if unknown.
    double timeLeft(TimerHandle h) const;
    bool isActive(TimerHandle h) const;
    void cancelAll();
    size_t count() const;

    /// Runtime internal: fires what is due at `now`.
    void update(double now);
    /// Runtime internal: the clock the timers read.
    void setNow(double now) { now_ = now; }

private:
    struct Timer {
        uint64_t id;
        double delay;
        double due;
        double pausedLeft;
        int iterations;
        int count;
        bool paused;
        bool dead;
        bool hasOwner;
        std::weak_ptr<DisplayObject> owner;
        std::function<void(TimerEvent&)> fn;
    };
    Timer* find(uint64_t id);
    const Timer* find(uint64_t id) const;

    std::vector<Timer> timers_;
    uint64_t nextId_ = 1;
    double now_ = 0;
};

} // namespace eng
