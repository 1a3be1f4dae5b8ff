#pragma once
// Text in the system fonts (DejaVu Sans and Sans Bold).

#include <memory>
#include <string>

#include "engine/display/image.h"

namespace eng {

enum class TextAlign { Left, Center, Right };

/// What newText needs. `width` 0 keeps the text on one line (breaking only
/// at newlines); otherwise it wraps to that width. `font` is "DejaVuSans" or
/// "DejaVuSans-Bold" (any other name logs a line and falls back to the first).
struct TextOptions {
    std::string text;
    double x = 0, y = 0;
    double width = 0;
    std::string font = "DejaVuSans";
    double size = 14;
    TextAlign align = TextAlign::Left;
};

/// Text rendered to its own texture at the screen's pixel scale; the fill
/// colour tints it (default white). Re-rendered when text or options change.
class Text : public Image {
public:
    explicit Text(TextOptions options);
    const std::string& text() const { return options_.text; }
    void setText(const std::string& text);
    const TextOptions& options() const { return options_; }
    void setFontSize(double size);
    /// Text keeps its measured size; setSize is ignored.
    void setSize(double, double) override {}

private:
    void rebuild();
    TextOptions options_;
};

using TextPtr = std::shared_ptr<Text>;

namespace detail {
/// Closes every font the texts opened; the runtime calls it before the font
/// library shuts down.
void closeFonts();
} // namespace detail

} // namespace eng
