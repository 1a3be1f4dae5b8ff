#pragma once
// Screen metrics: the 320 by 480 content area letterboxed into the window.
//
// A strict letterbox: the runtime clips all drawing to the content area and
// takes no touch that starts in the bars, so the picture is the same at every
// window size, only scaled. Scenes lay themselves out within the content area
// (the origins below only describe the bars).

#include <string>

#include <SDL2/SDL_rect.h>

namespace eng {

/// Placement of the content area in a window of given pixel size: uniformly
/// scaled to fit and centred, the margins left as bars.
struct Letterbox {
    static constexpr double kContentWidth = 320.0;
    static constexpr double kContentHeight = 480.0;

    int pixelWidth = 640;
    int pixelHeight = 960;
    double scale = 2.0;    ///< content point to pixel
    double offsetX = 0.0;  ///< pixels from the window's left edge to content x 0
    double offsetY = 0.0;
    double marginX = 0.0;  ///< bar width in content points (offsetX / scale)
    double marginY = 0.0;

    /// Pure: the letterbox of a window of w by h pixels (sizes < 1 count as 1).
    static Letterbox compute(int w, int h);

    /// Content x of the screen's left edge (<= 0: minus the bar width).
    double originX() const { return marginX == 0 ? 0.0 : -marginX; }  // never -0
    double originY() const { return marginY == 0 ? 0.0 : -marginY; }
    /// The content area in window pixels.
    SDL_Rect contentPixels() const;
    /// True for a content point inside the content area (edges included).
    static bool containsContent(double x, double y) {
        return x >= 0 && y >= 0 && x <= kContentWidth && y <= kContentHeight;
    }
    /// "@2x" when content is drawn at twice its size or more, else "".
    std::string imageSuffix() const { return scale >= 2.0 ? "@2x" : ""; }
};

/// The metrics the game reads. Changes when the window is resized.
class Screen {
public:
    double contentWidth() const { return Letterbox::kContentWidth; }
    double contentHeight() const { return Letterbox::kContentHeight; }
    double originX() const { return box_.originX(); }
    double originY() const { return box_.originY(); }
    /// Width and height of the whole screen in content points (bars included).
    double actualContentWidth() const { return box_.pixelWidth / box_.scale; }
    double actualContentHeight() const { return box_.pixelHeight / box_.scale; }
    double scale() const { return box_.scale; }
    int pixelWidth() const { return box_.pixelWidth; }
    int pixelHeight() const { return box_.pixelHeight; }
    std::string imageSuffix() const { return box_.imageSuffix(); }
    const Letterbox& letterbox() const { return box_; }

    void setPixelSize(int w, int h) { box_ = Letterbox::compute(w, h); }
    /// Content point of a window pixel.
    void pixelToContent(double px, double py, double& cx, double& cy) const;

private:
    Letterbox box_ = Letterbox::compute(640, 960);
};

} // namespace eng
