/*
 * Makes display objects and puts them on the display list: a factory builds the object, gives it
 * its picture, size or position, then passes it to one shared helper that inserts it in the given
 * group or the default one. Image paths are first resolved to a file and its pixels per point, so
 * an image's box is in content points whichever file is loaded. Without a runtime objects are
 * still made, but no image file is loaded and a null parent leaves them unattached.
 */
#include "engine/display/factories.h"

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/render/texture.h"
#include "engine/scene/sceneManager.h"

namespace eng::display {
namespace {

template <class T>
std::shared_ptr<T> place(const GroupPtr& parent, std::shared_ptr<T> obj) {
    const GroupPtr target = parent ? parent : defaultParent();
    if (target) target->insert(obj);
    return obj;
}

std::string withSuffix(const std::string& path, const std::string& suffix) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

} // namespace

GroupPtr defaultParent() {
    if (!hasRuntime()) return nullptr;
    if (auto v = rt().scenes().activeView()) return v;
    return rt().stage();
}

std::pair<std::string, double> chooseImageFile(const std::string& path) {
    if (!hasRuntime()) return {path, 1.0};
    Files& files = rt().files();
    const std::string plain = files.resourcePath(path);
    const std::string doubled = withSuffix(plain, "@2x");
    const bool wantDouble = rt().screen().imageSuffix() == "@2x";
    if (wantDouble && files.exists(doubled)) return {doubled, 2.0};
    if (files.exists(plain)) return {plain, 1.0};
    // A picture that exists only doubled is used on small screens too; its scale of 2 keeps the
    // size in points right.
    if (files.exists(doubled)) return {doubled, 2.0};
    return {plain, 1.0};
}

GroupPtr newGroup(const GroupPtr& parent) { return place(parent, std::make_shared<Group>()); }

ImagePtr newImage(const GroupPtr& parent, const std::string& path) {
    auto img = std::make_shared<Image>();
    auto [file, scale] = chooseImageFile(path);
    if (auto tex = hasRuntime() ? rt().textures().load(file, scale) : nullptr) {
        img->setSource(tex, 0, 0, tex->width, tex->height);
        // A 200 by 100 pixel texture at scale 2 gets a 100 by 50 box, while the source region
        // stays in pixels.
        img->setSize(tex->width / scale, tex->height / scale);
    } else {
        img->setPictureMissing(hasRuntime());
    }
    return place(parent, img);
}

ImagePtr newImageRect(const GroupPtr& parent, const std::string& path, double w, double h) {
    auto img = newImage(parent, path);
    // Also gives a missing picture its box: until then its size is zero and no placeholder is
    // drawn.
    img->setSize(w, h);
    return img;
}

ImagePtr newSheetImage(const GroupPtr& parent, const SheetPtr& sheet, int frameNumber) {
    auto img = std::make_shared<Image>();
    if (!sheet) {
        print("newSheetImage: no image sheet (frame " + std::to_string(frameNumber) + ")");
    } else if (!img->setSheetFrame(*sheet, frameNumber)) {
        print("image sheet frame " + std::to_string(frameNumber) + " not found (\"" + sheet->texturePath() +
              "\" has " + std::to_string(sheet->numFrames()) + " frames)");
    }
    return place(parent, img);
}

SpritePtr newSprite(const GroupPtr& parent, const SheetPtr& sheet, std::vector<SpriteSequence> sequences) {
    if (!sheet) print("newSprite: no image sheet");
    return place(parent, std::make_shared<Sprite>(sheet, std::move(sequences)));
}

RectPtr newRect(const GroupPtr& parent, double x, double y, double w, double h) {
    auto r = std::make_shared<RectShape>(w, h);
    r->setPosition(x, y);
    return place(parent, r);
}

RectPtr newRoundedRect(const GroupPtr& parent, double x, double y, double w, double h, double radius) {
    auto r = std::make_shared<RectShape>(w, h, radius);
    r->setPosition(x, y);
    return place(parent, r);
}

CirclePtr newCircle(const GroupPtr& parent, double x, double y, double radius) {
    auto c = std::make_shared<CircleShape>(radius);
    c->setPosition(x, y);
    return place(parent, c);
}

LinePtr newLine(const GroupPtr& parent, double x1, double y1, double x2, double y2) {
    // The shape takes the end relative to the start: (10, 20) to (40, 60) is a line of (30, 40)
    // placed at (10, 20).
    auto l = std::make_shared<LineShape>(x2 - x1, y2 - y1);
    l->setPosition(x1, y1);
    return place(parent, l);
}

TextPtr newText(const GroupPtr& parent, const TextOptions& options) {
    return place(parent, std::make_shared<Text>(options));
}

} // namespace eng::display
