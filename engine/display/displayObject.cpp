/*
 * Implements what everything on the display list shares: placement, fill, tree links, geometry and
 * listeners. Groups hold children strongly and children hold their parent weakly, so methods that
 * detach an object first take a strong pointer to it. Setting position or rotation informs the
 * body link, while scale and anchor changes don't. Removal is final: removed_ is never cleared,
 * and it stops a running dispatch from reaching further listeners.
 */
#include "engine/display/displayObject.h"

#include <algorithm>

#include "engine/display/group.h"

namespace eng {

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

void DisplayObject::setX(double v) { x_ = v; notifyTransform(); }
void DisplayObject::setY(double v) { y_ = v; notifyTransform(); }
// Both coordinates are stored before the one notification, so the body never sees the new x with
// the old y.
void DisplayObject::setPosition(double x, double y) { x_ = x; y_ = y; notifyTransform(); }
void DisplayObject::setRotation(double degrees) { rotation_ = degrees; notifyTransform(); }

void DisplayObject::notifyTransform() {
    if (bodyLink_) bodyLink_->onTransformSet(*this);
}

void DisplayObject::setFillGradient(Color from, Color to, GradientDirection dir) {
    fill_ = from;
    gradientTo_ = to;
    gradientDir_ = dir;
    gradient_ = true;
}

// u and v are 0 or 1 at the corners, with v growing downwards. For Up at v = 0, t is 1, so the top
// corner gets gradientTo_ and the bottom one fill_. The object's own alpha_ isn't applied here;
// the caller passes what it wants multiplied in.
Color DisplayObject::cornerColor(double u, double v, float alpha) const {
    Color c = fill_;
    if (gradient_) {
        double t = 0;
        switch (gradientDir_) {
        case GradientDirection::Down: t = v; break;
        case GradientDirection::Up: t = 1 - v; break;
        case GradientDirection::Right: t = u; break;
        case GradientDirection::Left: t = 1 - u; break;
        }
        const float f = static_cast<float>(t);
        c = Color{fill_.r + (gradientTo_.r - fill_.r) * f, fill_.g + (gradientTo_.g - fill_.g) * f,
                  fill_.b + (gradientTo_.b - fill_.b) * f, fill_.a + (gradientTo_.a - fill_.a) * f};
    }
    c.a *= alpha;
    return c;
}

void DisplayObject::removeSelf() {
    if (removed_) return;
    auto keepAlive = weak_from_this().lock();  // the parent may hold the last reference
    // Must precede markRemoved, which clears parent_; otherwise the group would keep a removed
    // object among its children.
    if (auto p = parent_.lock()) p->detach(this);
    markRemoved();
}

// Group::onRemoved calls this directly on children it has already let go of, so nothing is
// detached here. The flag is set first so that a nested call, say from the body link's destructor,
// returns at once.
void DisplayObject::markRemoved() {
    if (removed_) return;
    removed_ = true;
    parent_.reset();
    listeners_.clear();
    bodyLink_.reset();
    onRemoved();
}

void DisplayObject::toFront() {
    auto p = parent_.lock();
    if (!p) return;
    // Taken before detach, which may drop the last other reference. Since only the parent link
    // changes, listeners and body survive the move.
    auto self = shared_from_this();
    p->detach(this);
    p->insert(self);
}

void DisplayObject::toBack() {
    auto p = parent_.lock();
    if (!p) return;
    auto self = shared_from_this();
    p->detach(this);
    p->insert(0, self);
}

Affine DisplayObject::contentTransform() const {
    Affine t = localTransform();
    // Parents multiply on the left, so a point goes through the object's own transform first and
    // the outermost group's last.
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) t = p->localTransform() * t;
    return t;
}

// A width of 100 spans -50 to 50 with anchor 0.5, and 0 to 100 with anchor 0.
Rect DisplayObject::localBounds() const {
    return Rect{-anchorX_ * width_, -anchorY_ * height_, (1 - anchorX_) * width_, (1 - anchorY_) * height_};
}

bool DisplayObject::hitLocal(double lx, double ly) const { return localBounds().contains(lx, ly); }

Rect DisplayObject::contentBounds() const {
    const Rect b = localBounds();
    const Affine t = contentTransform();
    // All four corners are needed because rotation can make any of them the extreme: a 100 by 100
    // box turned 45 degrees is about 141 wide.
    const double xs[4] = {b.xMin, b.xMax, b.xMax, b.xMin}, ys[4] = {b.yMin, b.yMin, b.yMax, b.yMax};
    Rect out{1e300, 1e300, -1e300, -1e300};
    for (int i = 0; i < 4; ++i) {
        double ox, oy;
        t.apply(xs[i], ys[i], ox, oy);
        out.xMin = std::min(out.xMin, ox); out.yMin = std::min(out.yMin, oy);
        out.xMax = std::max(out.xMax, ox); out.yMax = std::max(out.yMax, oy);
    }
    return out;
}

Point DisplayObject::localToContent(double x, double y) const {
    Point p;
    contentTransform().apply(x, y, p.x, p.y);
    return p;
}

Point DisplayObject::contentToLocal(double x, double y) const {
    Affine inv;
    Point p{x, y};
    // If the transform can't be inverted, the content point is returned unchanged.
    if (contentTransform().invert(inv)) inv.apply(x, y, p.x, p.y);
    return p;
}

int DisplayObject::addTouchListener(std::function<bool(TouchEvent&)> fn) {
    // The counter is shared by all objects, so an id from one object doesn't match a touch
    // listener on another.
    static int next = 1;
    listeners_.push_back({next, std::move(fn), nullptr});
    return next++;
}

int DisplayObject::addTapListener(std::function<bool(TapEvent&)> fn) {
    static int next = 1000000000;  // apart from touch ids, so removeListener needs no kind
    listeners_.push_back({next, nullptr, std::move(fn)});
    return next++;
}

void DisplayObject::removeListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void DisplayObject::removeAllListeners() { listeners_.clear(); }

bool DisplayObject::hasListener(int id) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
}

bool DisplayObject::hasTouchListener() const {
    return std::any_of(listeners_.begin(), listeners_.end(), [](const Listener& l) { return bool(l.touch); });
}

bool DisplayObject::hasTapListener() const {
    return std::any_of(listeners_.begin(), listeners_.end(), [](const Listener& l) { return bool(l.tap); });
}

bool DisplayObject::dispatchTouch(TouchEvent& e) {
    auto self = shared_from_this();
    const auto copy = listeners_;  // listeners may add or remove listeners
    for (const auto& l : copy) {
        // The copy is checked against the live list, so a listener removed earlier in this event
        // is skipped. One added during the event waits for the next.
        if (!l.touch || removed_ || !hasListener(l.id)) continue;
        e.target = self;
        if (l.touch(e)) return true;
    }
    return false;
}

bool DisplayObject::dispatchTap(TapEvent& e) {
    // Keeps the object alive if a listener releases the last outside reference to it.
    auto self = shared_from_this();
    const auto copy = listeners_;
    for (const auto& l : copy) {
        if (!l.tap || removed_ || !hasListener(l.id)) continue;
        e.target = self;
        if (l.tap(e)) return true;
    }
    return false;
}

void DisplayObject::draw(Renderer&, const Affine&, float) const {}

} // namespace eng
