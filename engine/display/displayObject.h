#pragma once
// Base of everything on the display list.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/liveCount.h"
#include "engine/display/bodyLink.h"
#include "engine/display/types.h"
#include "engine/input/touch.h"

namespace eng {

class Group;
class Renderer;

/// A point in content or local coordinates.
struct Point { double x = 0, y = 0; };

/// Shared base of groups, images, sprites, shapes and text. Always held by
/// std::shared_ptr. Its position is its reference point (anchor, 0..1 of its
/// box, default the centre); rotation is in degrees, clockwise on screen.
///
/// Removal: `removeSelf()` detaches the object (and, for a group, all below
/// it), drops its listeners and physics body and stops its tweens, timers
/// and animation. The object itself stays valid memory while anyone holds a
/// pointer; it only draws, hits and animates nothing, and `removed()` is true.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // --- transform -------------------------------------------------------
    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    double rotation() const { return rotation_; }
    void setRotation(double degrees);
    double xScale() const { return xScale_; }
    double yScale() const { return yScale_; }
    void setScale(double sx, double sy) { xScale_ = sx; yScale_ = sy; }
    void setXScale(double s) { xScale_ = s; }
    void setYScale(double s) { yScale_ = s; }
    double anchorX() const { return anchorX_; }
    double anchorY() const { return anchorY_; }
    void setAnchor(double ax, double ay) { anchorX_ = ax; anchorY_ = ay; }
    /// Moves and turns the object without telling its body (for the physics
    /// module's own per-frame sync, which must not feed back into the body).
    void setTransformFromBody(double x, double y, double rotationDeg) { x_ = x; y_ = y; rotation_ = rotationDeg; }

    // --- appearance ------------------------------------------------------
    double alpha() const { return alpha_; }
    void setAlpha(double a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    /// Shown size before scaling, in content points.
    double width() const { return width_; }
    double height() const { return height_; }
    /// Resizes the box (images stretch; groups ignore it).
    virtual void setSize(double w, double h) { width_ = w; height_ = h; }
    /// Fill colour; on images and sprites a tint that multiplies the pixels.
    void setFillColor(float r, float g, float b, float a = 1) { setFillColor(Color{r, g, b, a}); }
    void setFillColor(Color c) { fill_ = c; gradient_ = false; }
    void setFillGray(float level, float a = 1) { setFillColor(Color::gray(level, a)); }
    /// Two-colour gradient fill (shapes; images take the first colour as tint).
    void setFillGradient(Color from, Color to, GradientDirection dir = GradientDirection::Down);
    const Color& fillColor() const { return fill_; }
    void setStrokeColor(float r, float g, float b, float a = 1) { stroke_ = Color{r, g, b, a}; }
    void setStrokeColor(Color c) { stroke_ = c; }
    void setStrokeWidth(double w) { strokeWidth_ = w < 0 ? 0 : w; }
    double strokeWidth() const { return strokeWidth_; }
    void setBlendMode(BlendMode m) { blend_ = m; }
    BlendMode blendMode() const { return blend_; }

    /// The display name; collisions and the AI look objects up by it.
    std::string name;
    /// The game's own record for this object (any copyable value).
    std::any data;
    /// Hit even while invisible (or with alpha 0).
    bool isHitTestable = false;

    // --- tree ------------------------------------------------------------
    /// The group holding this object; null at the stage or once removed.
    std::shared_ptr<Group> parent() const { return parent_.lock(); }
    /// See the class comment. Safe to call twice, and from listeners.
    void removeSelf();
    bool removed() const { return removed_; }
    void toFront();
    void toBack();

    // --- geometry ----------------------------------------------------------
    /// Axis-aligned bounds on screen, in content points.
    virtual Rect contentBounds() const;
    Point localToContent(double x, double y) const;
    Point contentToLocal(double x, double y) const;
    /// The transform from this object's local space to content space.
    Affine contentTransform() const;
    /// The transform from local space to the parent's space.
    Affine localTransform() const { return Affine::make(x_, y_, rotation_, xScale_, yScale_); }
    /// Local box, with the anchor at the origin.
    virtual Rect localBounds() const;
    /// Whether a local point is inside the object's shape.
    virtual bool hitLocal(double lx, double ly) const;

    // --- listeners ---------------------------------------------------------
    /// Returns true from the listener to stop the touch going further.
    int addTouchListener(std::function<bool(TouchEvent&)> fn);
    /// Returns true to report the tap handled; false passes it beneath.
    int addTapListener(std::function<bool(TapEvent&)> fn);
    void removeListener(int id);
    void removeAllListeners();
    bool hasTouchListener() const;
    bool hasTapListener() const;
    /// Called by the input router. Returns true when some listener handled it.
    bool dispatchTouch(TouchEvent& e);
    bool dispatchTap(TapEvent& e);

    // --- physics link ------------------------------------------------------
    BodyLink* bodyLink() const { return bodyLink_.get(); }
    /// Replaces (and so destroys) any previous link.
    void setBodyLink(std::unique_ptr<BodyLink> link) { bodyLink_ = std::move(link); }

    // --- engine internals --------------------------------------------------
    virtual bool isGroup() const { return false; }
    /// Draws this object under `world` (parent's content-to-pixel transform).
    virtual void draw(Renderer& r, const Affine& world, float alpha) const;
    /// Effective visibility for hits: visible with some alpha, or hit-testable.
    bool hitEligible() const { return isHitTestable || (visible_ && alpha_ > 0); }
    /// Display objects alive in the program, removed ones still held included.
    static long liveCount() { return LiveCount<DisplayObject>::live(); }

protected:
    /// Subclasses release their own resources here (called once, on removal).
    virtual void onRemoved() {}
    /// Colour of a corner of the box (gradient or fill), alpha multiplied in.
    Color cornerColor(double u, double v, float alpha) const;

    double width_ = 0, height_ = 0;
    Color fill_;
    Color gradientTo_;
    GradientDirection gradientDir_ = GradientDirection::Down;
    bool gradient_ = false;
    Color stroke_{1, 1, 1, 1};
    double strokeWidth_ = 0;
    BlendMode blend_ = BlendMode::Normal;

private:
    friend class Group;
    void notifyTransform();
    void markRemoved();
    bool hasListener(int id) const;

    struct Listener {
        int id;
        std::function<bool(TouchEvent&)> touch;
        std::function<bool(TapEvent&)> tap;
    };

    double x_ = 0, y_ = 0, rotation_ = 0;
    double xScale_ = 1, yScale_ = 1;
    double anchorX_ = 0.5, anchorY_ = 0.5;
    double alpha_ = 1;
    bool visible_ = true;
    bool removed_ = false;
    std::weak_ptr<Group> parent_;
    std::vector<Listener> listeners_;
    std::unique_ptr<BodyLink> bodyLink_;
    LiveCount<DisplayObject> live_;
};

using ObjectPtr = std::shared_ptr<DisplayObject>;
using WeakObject = std::weak_ptr<DisplayObject>;

} // namespace eng
