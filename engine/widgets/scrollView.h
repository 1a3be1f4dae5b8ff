#pragma once
// Scroll views: a clipped window onto content that the finger drags.

#include <functional>
#include <memory>
#include <string>

#include "engine/display/group.h"
#include "engine/display/shapes.h"

namespace eng {

class ScrollView;

/// What a scroll listener hears: "began" when a touch turns into a drag,
/// "moved" while it drags, "ended" when the finger lifts after a drag. A
/// touch that never became a drag sends nothing (it is a tap for the content).
struct ScrollEvent {
    std::string phase;
    ScrollView* target = nullptr;
};

/// How a scroll view is made. Sizes in content points.
struct ScrollViewOptions {
    double left = 0, top = 0;          ///< the view's top-left corner in its parent
    double width = 320, height = 480;  ///< the visible window
    /// Least size of the content; 0 means the view's size. Content placed
    /// beyond it makes it larger (see ScrollView).
    double scrollWidth = 0, scrollHeight = 0;
    bool horizontalScrollDisabled = false;
    bool verticalScrollDisabled = false;
    /// Share of the release speed kept each frame (1/30 s) while the content
    /// glides after a drag: 0 stops it dead at release, 0.9 glides briefly.
    /// Kept below 1 so a glide always ends.
    double friction = 0.972;
    std::function<void(ScrollEvent&)> listener;
};

/// A group clipped to its window, holding a content group that moves. Put
/// content in with `insert` of the scroll view or by making objects with
/// `content()` as their parent (a factory given the scroll view itself puts
/// the object above the content, where it does not scroll).
///
/// The content's position (`contentPosition`) is its offset from the
/// window's top-left: 0 at the start, negative once dragged forward, never
/// past the content's far edge. The content's extent is the larger of the
/// scroll size and the far edge of what it holds, measured anew at each
/// drag, glide and scroll, so content that grows is taken in.
///
/// Touches: a touch that begins on the window is captured; once it moves
/// more than InputRouter::kTapSlop along a scrolling axis it is a drag and
/// moves the content. A touch that never gets that far is left to the input
/// router, which hands its tap to the content beneath the finger. Content
/// outside the window neither draws nor takes touches.
class ScrollView : public Group {
public:
    /// Also hooks the view into the runtime's frame (for glides and scrolls).
    static std::shared_ptr<ScrollView> create(const GroupPtr& parent, const ScrollViewOptions& options);
    ~ScrollView() override;

    /// The moving group; content coordinates start at its top-left (0, 0).
    const GroupPtr& content() const { return content_; }
    /// Inserts into the content (hides Group::insert on purpose).
    void insert(const ObjectPtr& obj) { content_->insert(obj); }
    void insert(int index, const ObjectPtr& obj) { content_->insert(index, obj); }

    /// Offset of the content from the window's top-left (<= 0 on each axis).
    Point contentPosition() const { return Point{content_->x(), content_->y()}; }
    /// Moves the content to (x, y) in `timeMs` (0: at once), easing out; a
    /// disabled axis stays put; the target is kept within the content.
    /// A drag that begins meanwhile takes over; a press that never becomes
    /// a drag only holds it until the finger lifts.
    void scrollToPosition(double x, double y, double timeMs);
    /// Stops any glide or scroll where it is.
    void stopMotion();
    /// True while a glide or a scroll moves the content.
    bool isMoving() const { return gliding_ || scrolling_; }
    bool isDragging() const { return dragging_; }

    /// The content's current extent (see the class comment).
    double contentWidth() const;
    double contentHeight() const;

    void setListener(std::function<void(ScrollEvent&)> fn) { options_.listener = std::move(fn); }
    const ScrollViewOptions& options() const { return options_; }

protected:
    void onRemoved() override;

private:
    bool onTouch(TouchEvent& e);
    void onFrame();
    void emit(const char* phase);
    /// Puts the content at (x, y), kept within its extent.
    void moveContent(double x, double y);
    double minX() const { return std::min(0.0, options_.width - contentWidth()); }
    double minY() const { return std::min(0.0, options_.height - contentHeight()); }
    bool scrollsX() const { return !options_.horizontalScrollDisabled; }
    bool scrollsY() const { return !options_.verticalScrollDisabled; }

    ScrollViewOptions options_;
    RectPtr background_;
    GroupPtr content_;
    int frameListener_ = 0;

    // the touch in progress
    bool tracking_ = false;
    bool dragging_ = false;
    double touchStartX_ = 0, touchStartY_ = 0;
    double contentStartX_ = 0, contentStartY_ = 0;
    double lastX_ = 0, lastY_ = 0, lastTime_ = 0;
    double velocityX_ = 0, velocityY_ = 0;  // points per frame

    // glide after a drag
    bool gliding_ = false;

    // scrollToPosition
    bool scrolling_ = false;
    double fromX_ = 0, fromY_ = 0, toX_ = 0, toY_ = 0;
    double scrollStart_ = 0, scrollTime_ = 0;
    /// Time left of the scroll the touch in progress holds; -1 for none.
    double heldScrollMs_ = -1;
};

using ScrollViewPtr = std::shared_ptr<ScrollView>;

} // namespace eng
