/*
 * Moves a content group inside a clipped window, driven by touches on a background rectangle and
 * by a listener run each frame. A press stops any motion and a drag places the content by the
 * finger's distance from where it went down. Letting go may leave a speed behind, which the frame
 * step spends as a glide. A timed scroll runs through the same frame step and takes precedence
 * over a glide. Both kinds of motion share one position, that of the content group, so starting
 * one ends the other.
 */
#include "engine/widgets/scrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/display/factories.h"
#include "engine/input/touch.h"
#include "engine/time/easing.h"

namespace eng {

namespace {
/// Below this speed (points per frame) a glide has ended.
constexpr double kStopSpeed = 0.1;
/// A release this long after the last movement throws nothing.
constexpr double kReleaseStillMillis = 100.0;
/// Friction is kept below 1 so that every glide ends.
constexpr double kMaxFriction = 0.999;
constexpr const char* kScrollEasing = "outQuad";
} // namespace

std::shared_ptr<ScrollView> ScrollView::create(const GroupPtr& parent, const ScrollViewOptions& options) {
    auto view = std::make_shared<ScrollView>();
    GroupPtr into = parent ? parent : display::defaultParent();
    if (into) into->insert(view);
    view->options_ = options;
    // Friction of 1 or more becomes 0.999 and a negative one becomes 0, which means no glide.
    view->options_.friction = std::clamp(options.friction, 0.0, kMaxFriction);
    view->setPosition(options.left, options.top);
    view->setClipRect(Rect{0, 0, options.width, options.height});

    // Invisible but hit-testable: it catches touches anywhere in the window,
    // beneath the content, so taps on the content still reach the content.
    view->background_ = display::newRect(view, options.width / 2, options.height / 2, options.width, options.height);
    view->background_->setVisible(false);
    view->background_->isHitTestable = true;
    // Both listeners hold the view weakly. The background belongs to the view, so a strong pointer
    // in its listener would form a cycle and the destructor would never run.
    std::weak_ptr<ScrollView> weak = view;
    view->background_->addTouchListener([weak](TouchEvent& e) {
        auto self = weak.lock();
        return self ? self->onTouch(e) : false;
    });

    view->content_ = display::newGroup(view);
    view->frameListener_ = rt().addFrameListener([weak] {
        if (auto self = weak.lock()) self->onFrame();
    });
    return view;
}

ScrollView::~ScrollView() {
    // An id of 0 means the listener is already gone, as after onRemoved. The runtime is asked for
    // first because the view may outlive it.
    if (frameListener_ != 0 && hasRuntime()) rt().removeFrameListener(frameListener_);
}

void ScrollView::onRemoved() {
    if (frameListener_ != 0 && hasRuntime()) rt().removeFrameListener(frameListener_);
    frameListener_ = 0;
    tracking_ = dragging_ = gliding_ = scrolling_ = false;
    Group::onRemoved();
}

// Only the far edge counts. With a 320 wide window, no scroll width and content reaching 500, the
// extent is 500 and minX() is -180.
double ScrollView::contentWidth() const {
    const double base = options_.scrollWidth > 0 ? options_.scrollWidth : options_.width;
    if (content_->numChildren() == 0) return base;
    return std::max(base, content_->localBounds().xMax);
}

double ScrollView::contentHeight() const {
    const double base = options_.scrollHeight > 0 ? options_.scrollHeight : options_.height;
    if (content_->numChildren() == 0) return base;
    return std::max(base, content_->localBounds().yMax);
}

// A disabled axis keeps its present position. The lower bound is never above 0, as std::clamp
// needs: a 200 point scroll width in a 320 point window gives min(0, 120) = 0, so short content
// stays at the start.
void ScrollView::moveContent(double x, double y) {
    const double nx = scrollsX() ? std::clamp(x, minX(), 0.0) : content_->x();
    const double ny = scrollsY() ? std::clamp(y, minY(), 0.0) : content_->y();
    content_->setPosition(nx, ny);
}

// Leaves toX_ and toY_ alone, since a press that turns out to be a tap resumes its held scroll
// towards them.
void ScrollView::stopMotion() {
    gliding_ = scrolling_ = false;
    heldScrollMs_ = -1;
    velocityX_ = velocityY_ = 0;
}

void ScrollView::scrollToPosition(double x, double y, double timeMs) {
    gliding_ = false;
    heldScrollMs_ = -1;  // a new scroll replaces one a press holds
    fromX_ = content_->x();
    fromY_ = content_->y();
    toX_ = scrollsX() ? std::clamp(x, minX(), 0.0) : fromX_;
    toY_ = scrollsY() ? std::clamp(y, minY(), 0.0) : fromY_;
    // Written this way round so that a negative time or NaN also jumps at once. It also keeps
    // scrollTime_ above 0 for the division in onFrame.
    if (!(timeMs > 0)) {
        scrolling_ = false;
        content_->setPosition(toX_, toY_);
        return;
    }
    scrolling_ = true;
    scrollStart_ = rt().clock().millis();
    scrollTime_ = timeMs;
}

void ScrollView::emit(const char* phase) {
    if (!options_.listener) return;
    ScrollEvent e{phase, this};
    auto keep = options_.listener;  // the listener may replace itself
    keep(e);
}

bool ScrollView::onTouch(TouchEvent& e) {
    auto keepAlive = shared_from_this();
    switch (e.phase) {
    case TouchPhase::Began: {
        // A press holds a scroll in progress; only a drag cancels it (see
        // the release below).
        const double held = scrolling_ ? std::max(0.0, scrollTime_ - (rt().clock().millis() - scrollStart_)) : -1;
        // The time left is worked out before this call and stored after it, because the call
        // clears scrolling_ and resets heldScrollMs_. A 400 ms scroll pressed after 150 ms holds
        // 250.
        stopMotion();
        heldScrollMs_ = held;
        tracking_ = true;
        dragging_ = false;
        touchStartX_ = lastX_ = e.x;
        touchStartY_ = lastY_ = e.y;
        lastTime_ = e.time;
        contentStartX_ = content_->x();
        contentStartY_ = content_->y();
        rt().input().setFocus(background_);
        return true;
    }
    case TouchPhase::Moved: {
        if (!tracking_) return true;
        const double dx = e.x - touchStartX_, dy = e.y - touchStartY_;
        if (!dragging_) {
            const bool far = (scrollsX() && std::fabs(dx) > InputRouter::kTapSlop) ||
                             (scrollsY() && std::fabs(dy) > InputRouter::kTapSlop);
            if (!far) return true;
            dragging_ = true;
            heldScrollMs_ = -1;  // the drag takes over
            emit("began");
            // The listener may have removed the view, and then the rest of the drag must not run.
            if (removed()) return true;
        }
        // At least one frame, so events close together neither divide by zero nor inflate the
        // speed. Moving 12 points in two frames gives 6 per frame.
        const double frames = std::max(1.0, (e.time - lastTime_) / Clock::kFrameMillis);
        velocityX_ = (e.x - lastX_) / frames;
        velocityY_ = (e.y - lastY_) / frames;
        lastX_ = e.x;
        lastY_ = e.y;
        lastTime_ = e.time;
        // Measured from the start of the touch, not the last event. With minX() at -180 and a
        // start at -100, dragging 120 left stops at -180, and the finger must come back 40 before
        // the content follows.
        moveContent(contentStartX_ + dx, contentStartY_ + dy);
        emit("moved");
        return true;
    }
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: {
        if (!tracking_) return true;
        tracking_ = false;
        if (!dragging_) {
            // A tap, or a press lost without moving: the scroll it held goes
            // on, else a snap cut short would leave the content wherever the
            // finger caught it. The router gives the tap to the content.
            if (heldScrollMs_ >= 0) scrollToPosition(toX_, toY_, heldScrollMs_);
            return true;
        }
        dragging_ = false;
        // A release at a new place counts as a last movement, so its time also restarts the
        // stillness test below.
        if (e.x != lastX_ || e.y != lastY_) {
            const double frames = std::max(1.0, (e.time - lastTime_) / Clock::kFrameMillis);
            velocityX_ = (e.x - lastX_) / frames;
            velocityY_ = (e.y - lastY_) / frames;
            moveContent(contentStartX_ + e.x - touchStartX_, contentStartY_ + e.y - touchStartY_);
            lastTime_ = e.time;
        }
        if (e.time - lastTime_ > kReleaseStillMillis || e.phase == TouchPhase::Cancelled)
            velocityX_ = velocityY_ = 0;
        // Speed is measured on both axes, so without this a sideways flick on a vertical view
        // would count as a glide.
        if (!scrollsX()) velocityX_ = 0;
        if (!scrollsY()) velocityY_ = 0;
        gliding_ = options_.friction > 0 && (velocityX_ != 0 || velocityY_ != 0);
        // Sent after the glide is set up, so a listener that calls scrollToPosition or stopMotion
        // here has the last word.
        emit("ended");
        return true;
    }
    }
    return true;
}

void ScrollView::onFrame() {
    if (removed()) return;
    if (scrolling_) {
        const double t = std::min(1.0, (rt().clock().millis() - scrollStart_) / scrollTime_);
        const double k = easing::byName(kScrollEasing)(t);
        content_->setPosition(fromX_ + (toX_ - fromX_) * k, fromY_ + (toY_ - fromY_) * k);
        if (t >= 1) scrolling_ = false;
        return;
    }
    if (!gliding_) return;
    // A glide advances by frames, not by elapsed time. With friction 0.9, a release speed of 10
    // moves the content 9, then 8.1, then 7.29.
    velocityX_ *= options_.friction;
    velocityY_ *= options_.friction;
    const double wantX = content_->x() + velocityX_, wantY = content_->y() + velocityY_;
    moveContent(wantX, wantY);
    // Reaching an edge ends the glide along that axis.
    if (content_->x() != wantX) velocityX_ = 0;
    if (content_->y() != wantY) velocityY_ = 0;
    if (std::fabs(velocityX_) < kStopSpeed && std::fabs(velocityY_) < kStopSpeed) gliding_ = false;
}

} // namespace eng
