/*
 * Builds the overlay in create and keeps its arrows turning through spin, which chains one tween
 * after another; closing goes through the scene manager and needs no pointer to the overlay.
 */
#include "game/scenes/loadingOverlay.h"

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/scene/sceneManager.h"
#include "game/core/globals.h"
#include "game/level/levelScene.h"

namespace game {

namespace {
constexpr float kDimAlpha = 192.0f / 255.0f;
constexpr double kArrowsSize = 150, kArrowsScale = 0.3;
constexpr double kTextAboveArrows = 1.1;  ///< arrows' drawn heights above their centre
constexpr double kSpinTurn = 180, kSpinMs = 500;
/// The longest thought is wider than the screen; it wraps this far inside it.
constexpr double kTextMargin = 16;
} // namespace

void spin(const eng::ObjectPtr& object) {
    if (!object || object->removed()) return;
    // The callback holds only a weak pointer, so the endless chain doesn't keep the object alive.
    // Once the object is gone, lock() gives null and the next call ends the chain.
    std::weak_ptr<eng::DisplayObject> weak = object;
    eng::rt().tweens().to(object, {{eng::Property::Rotation, object->rotation() + kSpinTurn}},
                          ease(kSpinMs, 0, "linear", [weak] { spin(weak.lock()); }));
}

void LoadingOverlay::create(eng::SceneEvent&) {
    auto dim = eng::display::newRect(view(), halfW, halfH, screenW - 2 * screenOX, screenH - 2 * screenOY);
    dim->setFillColor(0, 0, 0, kDimAlpha);

    arrows = eng::display::newImageRect(view(), "art/menu/spinArrows.png", kArrowsSize, kArrowsSize);
    arrows->setScale(kArrowsScale, kArrowsScale);
    arrows->setPosition(halfW, halfH);
    spin(arrows);

    eng::TextOptions o;
    // The draw runs from 1 to 14, and taking off 1 gives the index 0 to 13.
    o.text = kThinkingTexts[static_cast<size_t>(eng::rt().random().range(1, kThinkingTexts.size()) - 1)];
    o.x = halfW;
    // The text's y is 1.1 * 150 * 0.3 = 49.5 above the centre of the arrows.
    o.y = halfH - kTextAboveArrows * kArrowsSize * kArrowsScale;
    o.font = "DejaVuSans-Bold";
    o.size = 14;
    o.align = eng::TextAlign::Center;
    o.width = screenW - 2 * kTextMargin;
    text = eng::display::newText(view(), o);
}

void closeLoadingOverlay() {
    eng::print("closing loading overlay");
    eng::rt().scenes().hideOverlay();
}

void registerLoadingOverlay() {
    eng::rt().scenes().registerScene(kLoadingOverlayScene, [] { return std::make_shared<LoadingOverlay>(); });
}

} // namespace game
