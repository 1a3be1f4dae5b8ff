#include "engine/core/screen.h"

#include <algorithm>

namespace eng {

Letterbox Letterbox::compute(int w, int h) {
    Letterbox b;
    b.pixelWidth = std::max(1, w);
    b.pixelHeight = std::max(1, h);
    b.scale = std::min(b.pixelWidth / kContentWidth, b.pixelHeight / kContentHeight);
    b.offsetX = (b.pixelWidth - kContentWidth * b.scale) / 2.0;
    b.offsetY = (b.pixelHeight - kContentHeight * b.scale) / 2.0;
    return b;
}

void Screen::pixelToContent(double px, double py, double& cx, double& cy) const {
    cx = (px - box_.offsetX) / box_.scale;
    cy = (py - box_.offsetY) / box_.scale;
}

} // namespace eng
