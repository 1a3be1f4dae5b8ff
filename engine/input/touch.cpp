/*
 * Queues raw input and turns it into touches and taps on display objects. processQueued() drains
 * the queue in order; deliver() holds the state of the single touch, from Began to Ended or
 * Cancelled, and passes a short, still one on to deliverTap(). Keys take the same path, as a press
 * and release at a button's centre. Targets come from walking the stage front to back, and since
 * listeners may change the stage, removed objects are checked for again before each dispatch.
 */
#include "engine/input/touch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/display/group.h"

namespace eng {
namespace {

// Appends the hit objects below `obj`, topmost first; a group follows its
// children when one of them was hit and it listens itself.
void collectHits(const ObjectPtr& obj, const Affine& parent, double x, double y, std::vector<ObjectPtr>& out) {
    // Skips the whole subtree, not just this object.
    if (!obj->hitEligible()) return;
    const Affine m = parent * obj->localTransform();
    Affine inv;
    // A scale of 0 leaves no local point to test, so the object and its children take no hits.
    if (!m.invert(inv)) return;
    double lx, ly;
    inv.apply(x, y, lx, ly);
    if (obj->isGroup()) {
        const auto* g = static_cast<const Group*>(obj.get());
        // Outside the clip the children cannot be hit either, even where they extend beyond it.
        if (auto clip = g->clipRect(); clip && !clip->contains(lx, ly)) return;
        const size_t before = out.size();
        const auto& kids = g->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) collectHits(*it, m, x, y, out);
        // Leaves are listed whether or not they listen, so a listening group is reached through a
        // plain child. A group has no hit area of its own.
        if (out.size() > before && (obj->hasTouchListener() || obj->hasTapListener())) out.push_back(obj);
        return;
    }
    if (obj->hitLocal(lx, ly)) out.push_back(obj);
}

void collectListening(const ObjectPtr& obj, std::vector<ObjectPtr>& out) {
    if (!obj->hitEligible()) return;
    if (obj->isGroup()) {
        const auto& kids = static_cast<const Group*>(obj.get())->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) collectListening(*it, out);
    }
    if (obj->hasTouchListener() || obj->hasTapListener()) out.push_back(obj);
}

} // namespace

void InputRouter::injectTouch(TouchPhase phase, double x, double y) {
    // The key is only a filler; processQueued() reads it for RawKind::Key alone.
    queue_.push_back({RawKind::Touch, phase, x, y, Key::Escape});
}

void InputRouter::injectFocusLost() { queue_.push_back({RawKind::FocusLost, TouchPhase::Cancelled, 0, 0, Key::Escape}); }

void InputRouter::injectKey(Key key) { queue_.push_back({RawKind::Key, TouchPhase::Began, 0, 0, key}); }

int InputRouter::bindKey(Key key, const std::shared_ptr<DisplayObject>& button, std::function<void()> reveal) {
    keys_.push_back({nextListenerId_, key, button, std::move(reveal)});
    // Key bindings and global listeners draw from one counter, so an id is unique across both.
    return nextListenerId_++;
}

void InputRouter::unbindKey(int id) {
    std::erase_if(keys_, [id](const KeyBinding& b) { return b.id == id; });
}

// On screen: on the stage, and it and every group above it visible.
static bool showing(const ObjectPtr& obj) {
    if (!hasRuntime() || !obj || obj->removed() || !obj->isVisible()) return false;
    ObjectPtr top = obj;
    for (auto p = obj->parent(); p; p = p->parent()) {
        if (!p->isVisible()) return false;
        top = p;
    }
    return top == rt().stage() && !obj->contentBounds().empty();
}

void InputRouter::deliverKey(Key key, double now) {
    // Bindings hold weak pointers and do not keep a button alive; dead ones are dropped here, at
    // the next key press.
    std::erase_if(keys_, [](const KeyBinding& b) {
        auto obj = b.button.lock();
        return !obj || obj->removed();
    });
    for (auto it = keys_.rbegin(); it != keys_.rend(); ++it) {
        if (it->key != key) continue;
        auto button = it->button.lock();
        if (it->reveal && button && !button->removed()) it->reveal();
        // Tested after reveal(), which may be what makes the button visible. If it is not showing,
        // an older binding of the key gets its turn.
        if (!showing(button)) continue;
        const Rect r = button->contentBounds();
        const double x = (r.xMin + r.xMax) / 2, y = (r.yMin + r.yMax) / 2;
        // Both phases land on the same point, so the touch counts as unmoved and a tap follows.
        // The hit test still applies, so whatever covers the centre receives it instead.
        deliver(TouchPhase::Began, x, y, now);
        deliver(TouchPhase::Ended, x, y, now);
        return;
    }
}

void InputRouter::setFocus(const std::shared_ptr<DisplayObject>& obj) { focus_ = obj; }

int InputRouter::addGlobalTouchListener(std::function<bool(TouchEvent&)> fn) {
    global_.emplace_back(nextListenerId_, std::move(fn));
    return nextListenerId_++;
}

void InputRouter::removeGlobalTouchListener(int id) {
    std::erase_if(global_, [id](const auto& l) { return l.first == id; });
}

std::vector<ObjectPtr> InputRouter::hitList(double x, double y) const {
    std::vector<ObjectPtr> out;
    if (hasRuntime()) collectHits(rt().stage(), Affine{}, x, y, out);
    return out;
}

std::vector<ObjectPtr> InputRouter::listeningObjects() const {
    std::vector<ObjectPtr> out;
    if (hasRuntime()) collectListening(rt().stage(), out);
    return out;
}

void InputRouter::processQueued(double now) {
    while (!queue_.empty()) {
        // Copied and popped before delivery, so a listener may queue more input; that is delivered
        // in this same loop.
        const Raw r = queue_.front();
        queue_.pop_front();
        switch (r.kind) {
        case RawKind::FocusLost:
            // The event carries no position, so the cancel is reported where the touch was last
            // seen.
            if (active_) deliver(TouchPhase::Cancelled, lastX_, lastY_, now);
            break;
        case RawKind::Key:
            deliverKey(r.key, now);
            break;
        case RawKind::Touch:
            deliver(r.phase, r.x, r.y, now);
            break;
        }
    }
}

void InputRouter::deliver(TouchPhase phase, double x, double y, double now) {
    if (phase == TouchPhase::Began) {
        if (active_) deliver(TouchPhase::Cancelled, lastX_, lastY_, now);  // the release was lost
        active_ = true;
        xStart_ = x;
        yStart_ = y;
        movedFar_ = false;
        ++touchId_;
        // Cleared before dispatch, so a focus set by a listener during Began lasts for the rest of
        // this touch.
        focus_.reset();
    } else if (!active_) {
        return;  // a move or release with no touch in progress
    }
    lastX_ = x;
    lastY_ = y;
    // Sticky: a finger that strays 12 points and comes back is no tap. Exactly 10 points still is
    // one.
    if (std::hypot(x - xStart_, y - yStart_) > kTapSlop) movedFar_ = true;

    TouchEvent e;
    e.phase = phase;
    e.x = x;
    e.y = y;
    e.xStart = xStart_;
    e.yStart = yStart_;
    e.id = touchId_;
    e.time = now;

    bool handled = false;
    auto focus = focus_.lock();
    // If the focus object has left the stage, the touch falls back to the normal hit list.
    if (focus && focus->removed()) {
        focus_.reset();
        focus.reset();
    }
    if (focus) {
        focus->dispatchTouch(e);
        handled = true;  // a captured touch goes nowhere else
    } else {
        for (const auto& obj : hitList(x, y)) {
            if (obj->removed() || !obj->hasTouchListener()) continue;
            if (obj->dispatchTouch(e)) {
                handled = true;
                break;
            }
        }
    }
    if (!handled) {
        // A copy, since a listener may add or remove global listeners. The first to return true
        // ends the round.
        const auto copy = global_;
        e.target.reset();
        for (const auto& [id, fn] : copy)
            if (fn(e)) break;
    }

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Done after dispatch, so the focus object still receives the final phase. The tap then
        // goes by the hit list, whether or not a listener handled the touch.
        active_ = false;
        focus_.reset();
        if (phase == TouchPhase::Ended && !movedFar_) deliverTap(x, y, now);
    }
}

void InputRouter::deliverTap(double x, double y, double now) {
    // Measured from the previous tap, not the first of the run. Taps at one place at 1000, 1300
    // and 1700 ms count 1, 2 and then 1 again, as the last gap is 400 ms.
    const bool follows = now - lastTapTime_ <= kMultiTapMillis && std::hypot(x - lastTapX_, y - lastTapY_) <= kTapSlop;
    tapCount_ = follows ? tapCount_ + 1 : 1;
    lastTapTime_ = now;
    lastTapX_ = x;
    lastTapY_ = y;
    TapEvent e;
    e.x = x;
    e.y = y;
    e.numTaps = tapCount_;
    for (const auto& obj : hitList(x, y)) {
        if (obj->removed() || !obj->hasTapListener()) continue;
        // A listener returning false lets the tap through to the next object beneath; global
        // listeners do not get taps.
        if (obj->dispatchTap(e)) return;
    }
}

} // namespace eng
