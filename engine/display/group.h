#pragma once
// Groups: display objects that hold others.

#include <optional>
#include <string>
#include <vector>

#include "engine/display/displayObject.h"

namespace eng {

struct Texture;

/// Holds children drawn in order (index 0 at the bottom). A group's own
/// position is its origin: anchors do not move its children. It can clip its
/// children to a rectangle or to the opaque area of a mask image.
class Group : public DisplayObject {
public:
    Group() = default;
    ~Group() override;

    /// Adds on top; an object already in some group is moved here (not removed).
    void insert(const ObjectPtr& obj);
    /// Adds at a 0-based depth (0 = bottom); indices past the end put it on top.
    void insert(int index, const ObjectPtr& obj);
    int numChildren() const { return static_cast<int>(children_.size()); }
    /// 0-based; null when out of range.
    ObjectPtr child(int index) const;
    /// Position of `obj` among the children, or -1.
    int indexOf(const DisplayObject* obj) const;
    /// Same as obj->removeSelf() when obj is a child; otherwise nothing.
    void remove(const ObjectPtr& obj);
    const std::vector<ObjectPtr>& children() const { return children_; }

    /// Clips children to a rectangle in this group's local coordinates.
    void setClipRect(const Rect& localRect) { clip_ = localRect; }
    void clearClip() { clip_.reset(); mask_.reset(); }
    /// Clips children to the mask image (centred on the group's origin plus
    /// the given offset). Drawn as the clip of the mask's opaque bounds.
    /// A missing mask file logs one line and leaves the group unclipped.
    void setMask(const std::string& path, double maskX = 0, double maskY = 0);
    /// The clip in local coordinates, if any.
    std::optional<Rect> clipRect() const;

    Rect contentBounds() const override;
    Rect localBounds() const override;
    bool hitLocal(double lx, double ly) const override;
    bool isGroup() const override { return true; }
    void draw(Renderer& r, const Affine& world, float alpha) const override;

    /// Detaches a child without removing it (for reparenting).
    void detach(DisplayObject* obj);

protected:
    void onRemoved() override;

private:
    std::vector<ObjectPtr> children_;
    std::optional<Rect> clip_;
    std::optional<Rect> mask_;
};

using GroupPtr = std::shared_ptr<Group>;

} // namespace eng
