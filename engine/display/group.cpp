/*
 * Keeps an ordered list of children together with each child's weak link back, and changes both in
 * step when inserting and detaching. Bounds are gathered from the children, and drawing hands the
 * combined transform and alpha down to them inside an optional clip. A mask image is scanned once,
 * when set, and reduced to a rectangle that is intersected with any clip rectangle. Removing a
 * group marks everything below it removed as well.
 */
#include "engine/display/group.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/display/factories.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace eng {

// Children held elsewhere outlive the group; they aren't marked removed, so they can still be
// inserted into another one.
Group::~Group() {
    for (auto& c : children_) c->parent_.reset();
}

// This index lies past the end; the other overload clamps it to the count left after any detach.
void Group::insert(const ObjectPtr& obj) { insert(numChildren() + 1, obj); }

void Group::insert(int index, const ObjectPtr& obj) {
    if (!obj || obj.get() == this) return;
    if (obj->removed() || removed()) {
        print("insert: cannot insert a removed display object" + (obj->name.empty() ? "" : " \"" + obj->name + "\""));
        return;
    }
    // A group may not end up inside itself.
    for (auto p = std::static_pointer_cast<Group>(shared_from_this()); p; p = p->parent())
        if (p.get() == obj.get()) {
            print("insert: cannot put a group inside itself");
            return;
        }
    // obj may refer to an element of a children_ vector, which detach erases, so a copy must hold
    // the object from here on.
    auto keep = obj;
    if (auto old = obj->parent_.lock()) old->detach(obj.get());
    // Clamped after the detach because the count may have dropped. Moving A to index 3 within [A,
    // B, C] first leaves [B, C], so 3 becomes 2 and A lands on top.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, keep);
    keep->parent_ = std::static_pointer_cast<Group>(shared_from_this());
}

ObjectPtr Group::child(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Group::indexOf(const DisplayObject* obj) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == obj) return static_cast<int>(i);
    return -1;
}

// Only direct children are removed; a deeper descendant is left alone.
void Group::remove(const ObjectPtr& obj) {
    if (obj && indexOf(obj.get()) >= 0) obj->removeSelf();
}

void Group::detach(DisplayObject* obj) {
    const int i = indexOf(obj);
    if (i < 0) return;
    auto keep = children_[static_cast<size_t>(i)];  // may be the last reference
    children_.erase(children_.begin() + i);
    keep->parent_.reset();
}

void Group::onRemoved() {
    // The list is emptied before any child is told, so code run during a child's removal can't
    // alter the vector being looped over. The local list also keeps the children alive until the
    // loop is done.
    auto kids = std::move(children_);
    children_.clear();
    for (auto& c : kids) {
        c->parent_.reset();
        c->markRemoved();
    }
    clip_.reset();
    mask_.reset();
}

void Group::setMask(const std::string& path, double maskX, double maskY) {
    // The old mask goes first, so a failed load leaves the group with no mask, though a clip
    // rectangle stays in force.
    mask_.reset();
    auto [file, scale] = display::chooseImageFile(path);
    auto tex = hasRuntime() ? rt().textures().load(file, scale) : nullptr;
    if (!tex || !tex->surface) return;  // the loader has said why
    // The mask shows its bright pixels; clip to their bounding box.
    SDL_Surface* s = tex->surface;
    // The box starts inside out, so x1 still at -1 after the scan means that no pixel counted.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad them. Reading Uint32
        // values relies on four-byte pixels.
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            // There is no brightness threshold: any pixel that is neither fully transparent nor
            // pure black counts.
            if (a > 0 && (r | g | b) > 0) {
                x0 = std::min(x0, x); y0 = std::min(y0, y);
                x1 = std::max(x1, x); y1 = std::max(y1, y);
            }
        }
    }
    SDL_UnlockSurface(s);
    if (x1 < 0) {
        mask_ = Rect{0, 0, 0, 0};  // all dark: shows nothing
        return;
    }
    const double w = s->w / scale, h = s->h / scale;
    // x1 is the last counted column, so + 1 gives its far edge. For a 200 pixel wide mask at scale
    // 2 with columns 50 to 149 lit and maskX 0, w is 100 and x runs from -50 + 25 = -25 to -50 +
    // 75 = 25.
    mask_ = Rect{maskX - w / 2 + x0 / scale, maskY - h / 2 + y0 / scale, maskX - w / 2 + (x1 + 1) / scale,
                 maskY - h / 2 + (y1 + 1) / scale};
}

std::optional<Rect> Group::clipRect() const {
    if (clip_ && mask_) {
        return Rect{std::max(clip_->xMin, mask_->xMin), std::max(clip_->yMin, mask_->yMin),
                    std::min(clip_->xMax, mask_->xMax), std::min(clip_->yMax, mask_->yMax)};
    }
    if (clip_) return clip_;
    return mask_;
}

// Measured in the group's own space, so only each child's own transform is applied. Hidden
// children count and the clip is ignored. An empty group returns a default Rect instead of the
// inside-out starting values.
Rect Group::localBounds() const {
    Rect out{1e300, 1e300, -1e300, -1e300};
    bool any = false;
    for (const auto& c : children_) {
        const Rect b = c->localBounds();
        const Affine t = c->localTransform();
        const double xs[4] = {b.xMin, b.xMax, b.xMax, b.xMin}, ys[4] = {b.yMin, b.yMin, b.yMax, b.yMax};
        for (int i = 0; i < 4; ++i) {
            double ox, oy;
            t.apply(xs[i], ys[i], ox, oy);
            out.xMin = std::min(out.xMin, ox); out.yMin = std::min(out.yMin, oy);
            out.xMax = std::max(out.xMax, ox); out.yMax = std::max(out.yMax, oy);
        }
        any = true;
    }
    return any ? out : Rect{};
}

Rect Group::contentBounds() const {
    Rect out{1e300, 1e300, -1e300, -1e300};
    bool any = false;
    for (const auto& c : children_) {
        // Asking each child for its screen bounds gives a tighter box than transforming
        // localBounds() would when things are rotated.
        const Rect b = c->contentBounds();
        out.xMin = std::min(out.xMin, b.xMin); out.yMin = std::min(out.yMin, b.yMin);
        out.xMax = std::max(out.xMax, b.xMax); out.yMax = std::max(out.yMax, b.yMax);
        any = true;
    }
    if (any) return out;
    // An empty group reports a zero-size box at its origin on screen.
    const Point p = localToContent(0, 0);
    return Rect{p.x, p.y, p.x, p.y};
}

bool Group::hitLocal(double, double) const { return false; }  // hit through children only

void Group::draw(Renderer& r, const Affine& world, float alpha) const {
    const Affine m = world * localTransform();
    const float a = alpha * static_cast<float>(this->alpha());
    const auto clip = clipRect();
    if (clip) {
        // Nothing could show, and leaving before pushClip keeps pushes and pops paired.
        if (clip->empty()) return;
        const double xs[4] = {clip->xMin, clip->xMax, clip->xMax, clip->xMin};
        const double ys[4] = {clip->yMin, clip->yMin, clip->yMax, clip->yMax};
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        // The clip is an upright pixel rectangle, so a rotated group clips to the box around its
        // turned clip corners.
        for (int i = 0; i < 4; ++i) {
            double ox, oy;
            m.apply(xs[i], ys[i], ox, oy);
            x0 = std::min(x0, ox); y0 = std::min(y0, oy);
            x1 = std::max(x1, ox); y1 = std::max(y1, oy);
        }
        // Rounding outwards keeps partly covered pixels: 10.4 to 20.2 becomes 10 to 21, a width of
        // 11.
        const int ix = static_cast<int>(std::floor(x0)), iy = static_cast<int>(std::floor(y0));
        r.pushClip(SDL_Rect{ix, iy, static_cast<int>(std::ceil(x1)) - ix, static_cast<int>(std::ceil(y1)) - iy});
    }
    // Later children are drawn over earlier ones. Each gets the group's accumulated alpha without
    // its own, which its draw has to apply.
    for (const auto& c : children_)
        if (c->isVisible() && c->alpha() > 0) c->draw(r, m, a);
    if (clip) r.popClip();
}

} // namespace eng
