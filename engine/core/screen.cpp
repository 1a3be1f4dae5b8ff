#include "engine/core/screen.h"

#include <algorithm>
#include <cmath>

namespace eng {

Letterbox Letterbox::compute(int w, int h) {
    Letterbox b;
    b.pixelWidth = std::max(1, w);
    b.pixelHeight = std::max(1, h);
    const double sx = b.pixelWidth / kContentWidth, sy = b.pixelHeight / kContentHeight;
    // The axis that fixes the scale has no bar at all, and the other bar is
    // worked out from whole pixel counts: as differences of scaled sizes both
    // would carry specks (2.7e-14 at 800 by 1000) that the game reads as bars.
    if (sx <= sy) {
        b.scale = sx;
        b.marginY = std::max(0.0, (b.pixelHeight * kContentWidth / b.pixelWidth - kContentHeight) / 2.0);
        b.offsetY = b.marginY * b.scale;
    } else {
        b.scale = sy;
        b.marginX = std::max(0.0, (b.pixelWidth * kContentHeight / b.pixelHeight - kContentWidth) / 2.0);
        b.offsetX = b.marginX * b.scale;
    }
    return b;
}

SDL_Rect Letterbox::contentPixels() const {
    // Rounded to the nearest edge: pixels are drawn by their centres.
    const int x0 = int(std::lround(offsetX)), y0 = int(std::lround(offsetY));
    const int x1 = int(std::lround(offsetX + kContentWidth * scale));
    const int y1 = int(std::lround(offsetY + kContentHeight * scale));
    return {x0, y0, std::min(x1, pixelWidth) - x0, std::min(y1, pixelHeight) - y0};
}

void Screen::pixelToContent(double px, double py, double& cx, double& cy) const {
    cx = (px - box_.offsetX) / box_.scale;
    cy = (py - box_.offsetY) / box_.scale;
}

} // namespace eng
