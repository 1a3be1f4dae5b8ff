#pragma once
// Images: a texture (or part of one) drawn into the object's box.

#include <memory>

#include "engine/display/displayObject.h"

namespace eng {

struct Texture;
class ImageSheet;

/// A loose image, an image rectangle of given content size, or one frame of an
/// image sheet. A trimmed sheet frame keeps the box of the untrimmed frame and
/// draws its stored pixels at their offset inside it. An image whose picture
/// could not be loaded (its file or its sheet's texture missing or damaged)
/// has no texture: it keeps its box, so layout and touches still find it, and
/// draws a plain placeholder there, so a button stays where it can be seen
/// and tapped.
class Image : public DisplayObject {
public:
    Image() = default;

    bool hasTexture() const { return texture_ != nullptr; }
    /// True when the picture failed to load and the box shows a placeholder.
    bool pictureMissing() const { return pictureMissing_; }
    void setPictureMissing(bool missing) { pictureMissing_ = missing; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    /// Shows a region of `tex` (texture pixels) in the box. `inner` is where
    /// the pixels land, as fractions of the box (0..1; trimmed frames use less).
    void setSource(std::shared_ptr<Texture> tex, double sx, double sy, double sw, double sh,
                   const Rect& inner = Rect{0, 0, 1, 1});

    /// Shows frame `number` (1-based) of `sheet`, the box taking the frame's
    /// untrimmed size (a placeholder when the sheet has no pixels). False
    /// (nothing changed) when the frame does not exist.
    bool setSheetFrame(const ImageSheet& sheet, int number);

    void draw(Renderer& r, const Affine& world, float alpha) const override;

protected:
    /// A removed image draws nothing again: its pixels may leave memory.
    void onRemoved() override {
        texture_.reset();
        pictureMissing_ = false;
    }

    std::shared_ptr<Texture> texture_;
    double srcX_ = 0, srcY_ = 0, srcW_ = 0, srcH_ = 0;
    Rect inner_{0, 0, 1, 1};
    bool pictureMissing_ = false;

private:
    void drawPlaceholder(Renderer& r, const Affine& m, float alpha) const;
};

using ImagePtr = std::shared_ptr<Image>;

} // namespace eng
