/*
 * Draws a picture as two triangles filling the object's box, or part of it. Setting the source
 * stores a region in texture pixels and an inner rectangle in fractions of the box; drawing
 * combines both with the box and transform to get four corners. With no texture, a grey
 * placeholder appears only if the picture is marked missing and the box has a size.
 */
#include "engine/display/image.h"

#include <algorithm>

#include "engine/display/imageSheet.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace eng {
namespace {
// Clamped before the cast so that no value wraps; the added half rounds to nearest, so 0.5 gives
// 128.
Uint8 toByte(float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.f + 0.5f); }
} // namespace

void Image::setSource(std::shared_ptr<Texture> tex, double sx, double sy, double sw, double sh, const Rect& inner) {
    texture_ = std::move(tex);
    srcX_ = sx; srcY_ = sy; srcW_ = sw; srcH_ = sh;
    inner_ = inner;
}

bool Image::setSheetFrame(const ImageSheet& sheet, int number) {
    const SheetFrame* f = sheet.frame(number);
    // Tested before any field is written, so an unknown frame leaves the image as it was.
    if (!f) return false;
    const double sw = f->sourceWidth > 0 ? f->sourceWidth : f->width;
    const double sh = f->sourceHeight > 0 ? f->sourceHeight : f->height;
    width_ = sw;
    height_ = sh;
    const double ts = sheet.textureScale();
    // A 40 by 20 frame at (10, 5) in an 80 by 40 untrimmed box covers 0.125 to 0.625 both ways. A
    // zero size falls back to the whole side instead of dividing by zero.
    const Rect inner{sw > 0 ? f->sourceX / sw : 0, sh > 0 ? f->sourceY / sh : 0,
                     sw > 0 ? (f->sourceX + f->width) / sw : 1, sh > 0 ? (f->sourceY + f->height) / sh : 1};
    setSource(sheet.texture(), f->x * ts, f->y * ts, f->width * ts, f->height * ts, inner);
    pictureMissing_ = !sheet.texture();
    return true;
}

void Image::drawPlaceholder(Renderer& r, const Affine& m, float alpha) const {
    // Plain grey, lighter inside a darker edge, so that it reads as a shape
    // without any picture.
    static constexpr float kEdge = 0.35f, kInside = 0.75f, kOpacity = 0.8f;
    const Rect b = localBounds();
    // At most a quarter of the shorter side, so a box 4 wide gets an inset of 1 and keeps an
    // inside 2 wide.
    const double inset = std::min({2.0, b.width() / 4, b.height() / 4});
    const Rect boxes[2] = {b, {b.xMin + inset, b.yMin + inset, b.xMax - inset, b.yMax - inset}};
    const Uint8 a = toByte(alpha * static_cast<float>(this->alpha()) * kOpacity);
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    // The edge box goes first; the inside is then blended over it, leaving a darker rim.
    for (int i = 0; i < 2; ++i) {
        const Uint8 grey = toByte(i == 0 ? kEdge : kInside);
        const Rect& box = boxes[i];
        const double lx[4] = {box.xMin, box.xMax, box.xMax, box.xMin}, ly[4] = {box.yMin, box.yMin, box.yMax, box.yMax};
        SDL_Vertex v[4];
        for (int k = 0; k < 4; ++k) {
            double px, py;
            m.apply(lx[k], ly[k], px, py);
            v[k] = SDL_Vertex{SDL_FPoint{static_cast<float>(px), static_cast<float>(py)}, SDL_Color{grey, grey, grey, a},
                              SDL_FPoint{0, 0}};
        }
        r.drawTriangles(nullptr, blendMode(), v, 4, idx, 6);
    }
}

void Image::draw(Renderer& r, const Affine& world, float alpha) const {
    const Affine m = world * localTransform();
    if (!texture_) {
        if (pictureMissing_ && width_ > 0 && height_ > 0) drawPlaceholder(r, m, alpha);
        return;
    }
    // The texture coordinates below divide by these sizes.
    if (texture_->width <= 0 || texture_->height <= 0) return;
    const Rect b = localBounds();
    const double x0 = b.xMin + inner_.xMin * b.width(), x1 = b.xMin + inner_.xMax * b.width();
    const double y0 = b.yMin + inner_.yMin * b.height(), y1 = b.yMin + inner_.yMax * b.height();
    const double lx[4] = {x0, x1, x1, x0}, ly[4] = {y0, y0, y1, y1};
    const double uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const float a = alpha * static_cast<float>(this->alpha());
    const double tw = texture_->width, th = texture_->height;
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        double px, py;
        m.apply(lx[i], ly[i], px, py);
        // The corner colour already includes the alpha, so it is not multiplied in again.
        const Color c = cornerColor(uvs[i][0], uvs[i][1], a);
        v[i].position = SDL_FPoint{static_cast<float>(px), static_cast<float>(py)};
        v[i].color = SDL_Color{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
        v[i].tex_coord = SDL_FPoint{static_cast<float>((srcX_ + uvs[i][0] * srcW_) / tw),
                                    static_cast<float>((srcY_ + uvs[i][1] * srcH_) / th)};
    }
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    r.drawTriangles(texture_.get(), blendMode(), v, 4, idx, 6);
}

} // namespace eng
