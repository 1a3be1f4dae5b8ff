/*
 * Moves numbers over time on a clock the caller supplies. Both public starters go through one
 * routine that records a start and an end per property and appends the tween to a list; the
 * per-frame update then interpolates, writes and finally drops what has ended. Handles are plain
 * ids looked up in that list, so cancelling only marks a tween dead, and removal waits for the end
 * of an update.
 */
#include "engine/time/tweens.h"

#include <algorithm>

#include "engine/display/displayObject.h"
#include "engine/time/easing.h"

namespace eng {

double getProperty(const DisplayObject& o, Property p) {
    switch (p) {
    case Property::X: return o.x();
    case Property::Y: return o.y();
    case Property::Rotation: return o.rotation();
    case Property::XScale: return o.xScale();
    case Property::YScale: return o.yScale();
    case Property::Alpha: return o.alpha();
    case Property::Width: return o.width();
    case Property::Height: return o.height();
    }
    return 0;
}

void setProperty(DisplayObject& o, Property p, double v) {
    switch (p) {
    case Property::X: o.setX(v); break;
    case Property::Y: o.setY(v); break;
    case Property::Rotation: o.setRotation(v); break;
    case Property::XScale: o.setXScale(v); break;
    case Property::YScale: o.setYScale(v); break;
    case Property::Alpha: o.setAlpha(v); break;
    // Size is set as a pair, so the other dimension is read back and passed through unchanged.
    case Property::Width: o.setSize(v, o.height()); break;
    case Property::Height: o.setSize(o.width(), v); break;
    }
}

namespace {

double read(const TweenProp& p, DisplayObject* o) {
    if (p.custom.get) return p.custom.get();
    return o ? getProperty(*o, p.property) : 0;
}

void write(const TweenProp& p, DisplayObject* o, double v) {
    // The getter alone decides that a property is custom: without a setter the write is dropped
    // and does not fall through to the display property.
    if (p.custom.get) {
        if (p.custom.set) p.custom.set(v);
    } else if (o) {
        setProperty(*o, p.property, v);
    }
}

} // namespace

TweenHandle Tweens::to(const std::shared_ptr<DisplayObject>& obj, TweenProps props, TweenOptions opts) {
    return add(obj, std::move(props), std::move(opts), false);
}

TweenHandle Tweens::from(const std::shared_ptr<DisplayObject>& obj, TweenProps props, TweenOptions opts) {
    return add(obj, std::move(props), std::move(opts), true);
}

TweenHandle Tweens::add(const std::shared_ptr<DisplayObject>& obj, TweenProps props, TweenOptions opts, bool isFrom) {
    // Ids start at 1, so this empty handle matches no tween; onComplete is dropped uncalled.
    if (obj && obj->removed()) return TweenHandle{};
    Tween t;
    t.id = nextId_++;
    t.hasObject = obj != nullptr;
    t.obj = obj;
    t.raw = obj.get();
    t.startAt = now_ + std::max(0.0, opts.delay);
    t.time = std::max(0.0, opts.time);
    t.ease = easing::byName(opts.easing);
    t.onComplete = std::move(opts.onComplete);
    t.started = false;
    t.paused = false;
    t.dead = false;
    t.pausedAt = 0;
    // A delayed `to` reads its start values again when the delay ends, since the object may have
    // moved meanwhile. A `from` must not: its start is the given value.
    t.captureStart = !isFrom && opts.delay > 0;
    for (auto& p : props) {
        const double current = read(p, obj.get());
        if (isFrom) {
            t.channels.push_back({p, p.value, current});
            write(p, obj.get(), p.value);
        } else {
            t.channels.push_back({p, current, p.value});
        }
    }
    tweens_.push_back(std::move(t));
    return TweenHandle{tweens_.back().id};
}

Tweens::Tween* Tweens::live(TweenHandle h) {
    const size_t i = indexOfLive(h);
    return i < tweens_.size() ? &tweens_[i] : nullptr;
}

size_t Tweens::indexOfLive(TweenHandle h) const {
    // Made in order and never reordered, the tweens stand sorted by id.
    const auto at = std::lower_bound(tweens_.begin(), tweens_.end(), h.id,
                                     [](const Tween& t, uint64_t id) { return t.id < id; });
    return at != tweens_.end() && at->id == h.id && !at->dead ? size_t(at - tweens_.begin()) : tweens_.size();
}

void Tweens::cancel(TweenHandle h) {
    if (Tween* t = live(h)) t->dead = true;
}

void Tweens::pause(TweenHandle h) {
    if (Tween* t = live(h); t && !t->paused) {
        t->paused = true;
        t->pausedAt = now_;
    }
}

void Tweens::resume(TweenHandle h) {
    if (Tween* t = live(h); t && t->paused) {
        t->paused = false;
        // Shifting the start by the paused span keeps the progress. Started at 100, paused at 200
        // and resumed at 500, the start becomes 400, so 100 ms have still elapsed.
        t->startAt += now_ - t->pausedAt;
    }
}

// Compares addresses only, never dereferencing; the hasObject test keeps a null argument from
// cancelling tweens that have no object.
void Tweens::cancelAll(const DisplayObject* obj) {
    for (auto& t : tweens_)
        if (t.raw == obj && t.hasObject) t.dead = true;
}

void Tweens::cancelAll() {
    for (auto& t : tweens_) t.dead = true;
}

bool Tweens::isActive(TweenHandle h) const { return indexOfLive(h) < tweens_.size(); }

size_t Tweens::count() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.dead; }));
}

void Tweens::update(double now) {
    now_ = now;
    // The count is fixed up front, so tweens added by a callback first run in the next update.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween& t = tweens_[i];
        if (t.dead || t.paused) continue;
        std::shared_ptr<DisplayObject> obj;
        if (t.hasObject) {
            obj = t.obj.lock();
            if (!obj || obj->removed()) {  // its object is gone: stop without a word
                t.dead = true;
                continue;
            }
        }
        if (now + 1e-6 < t.startAt) continue;
        if (!t.started) {
            t.started = true;
            if (t.captureStart)
                for (auto& c : t.channels) c.start = read(c.prop, obj.get());
        }
        // With start 100, time 400 and now 200, p is 0.25; a linear move from 10 to 50 then writes
        // 20. Zero time skips the division and completes at once.
        const double p = t.time <= 0 ? 1.0 : std::clamp((now - t.startAt) / t.time, 0.0, 1.0);
        const bool done = p >= 1.0 - 1e-9;
        const double e = done ? 1.0 : t.ease(p);
        for (auto& c : t.channels) write(c.prop, obj.get(), done ? c.end : c.start + (c.end - c.start) * e);
        if (done) {
            // Marked dead before the callback, so isActive is already false inside it.
            t.dead = true;
            auto cb = std::move(t.onComplete);  // `t` may move if the callback adds a tween
            if (cb) cb();
        }
    }
    // Erasing here keeps indices stable during the loop and preserves the id order that the binary
    // search relies on.
    std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
}

} // namespace eng
