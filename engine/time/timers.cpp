/*
 * Keeps timers in a vector and fires the due ones from update, which also sets the time that new,
 * paused and resumed timers are measured from. Cancelling and finishing just mark a timer dead;
 * the sweep at the end of update erases it. This lets callbacks cancel or add timers while the
 * loop is still running.
 */
#include "engine/time/timers.h"

#include <algorithm>

#include "engine/display/displayObject.h"

namespace eng {

TimerHandle Timers::performWithDelay(double ms, std::function<void(TimerEvent&)> fn, int iterations,
                                     std::weak_ptr<DisplayObject> owner) {
    const double delay = ms < 0 ? 0 : ms;
    // Remembered separately, because an expired weak pointer later looks the same as one that was
    // never set.
    const bool hasOwner = !owner.expired();
    timers_.push_back(Timer{nextId_, delay, now_ + delay, 0, iterations <= 0 ? 0 : iterations, 0, false, false,
                            hasOwner, std::move(owner), std::move(fn)});
    return TimerHandle{nextId_++};
}

TimerHandle Timers::performWithDelay(double ms, std::function<void()> fn, int iterations,
                                     std::weak_ptr<DisplayObject> owner) {
    return performWithDelay(ms, [fn = std::move(fn)](TimerEvent&) { fn(); }, iterations, std::move(owner));
}

// Dead timers count as unknown, and ids start at 1, so a default handle matches nothing. The
// pointer holds until timers_ next changes.
Timers::Timer* Timers::find(uint64_t id) {
    for (auto& t : timers_)
        if (t.id == id && !t.dead) return &t;
    return nullptr;
}

const Timers::Timer* Timers::find(uint64_t id) const {
    for (const auto& t : timers_)
        if (t.id == id && !t.dead) return &t;
    return nullptr;
}

void Timers::cancel(TimerHandle h) {
    if (auto* t = find(h.id)) t->dead = true;
}

void Timers::pause(TimerHandle h) {
    auto* t = find(h.id);
    if (!t || t->paused) return;
    t->pausedLeft = std::max(0.0, t->due - now_);
    t->paused = true;
}

void Timers::resume(TimerHandle h) {
    auto* t = find(h.id);
    if (!t || !t->paused) return;
    // With due 1000 paused at 950, 50 ms are left; resumed at 2000, it is due at 2050.
    t->due = now_ + t->pausedLeft;
    t->paused = false;
}

double Timers::timeLeft(TimerHandle h) const {
    const auto* t = find(h.id);
    if (!t) return -1;
    return t->paused ? t->pausedLeft : std::max(0.0, t->due - now_);
}

bool Timers::isActive(TimerHandle h) const { return find(h.id) != nullptr; }

void Timers::cancelAll() {
    for (auto& t : timers_) t.dead = true;
}

size_t Timers::count() const {
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.dead; }));
}

void Timers::update(double now) {
    now_ = now;
    // Callbacks may add timers (the vector may grow and move): index, copy.
    const size_t n = timers_.size();
    for (size_t i = 0; i < n; ++i) {
        Timer& t = timers_[i];
        if (t.dead || t.paused) continue;
        if (t.hasOwner) {
            auto o = t.owner.lock();
            if (!o || o->removed()) {
                t.dead = true;
                continue;
            }
        }
        // The tolerance lets a time that rounding left just short of due still fire in this frame.
        if (now + 1e-6 < t.due) continue;
        TimerEvent e{++t.count, TimerHandle{t.id}};
        if (t.iterations > 0 && t.count >= t.iterations) {
            // Marked before the call, so during its last firing the timer is already inactive.
            t.dead = true;
        } else {
            // Counting from the planned time avoids drift: a 50 ms timer fired late at 66.7 is
            // next due at 100, not 116.7. Firings missed in a long frame are dropped.
            t.due = std::max(t.due + t.delay, now + 1e-3);  // at most once a frame
        }
        auto fn = t.fn;  // `t` may move if the callback adds a timer
        fn(e);
    }
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
}

} // namespace eng
