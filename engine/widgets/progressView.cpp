/*
 * Builds a bar from six images placed around the group's centre. The track is laid out once in
 * create, while the fill is laid out again whenever setProgress changes the fraction. Pieces must
 * come from create first, since layoutFill uses them unchecked.
 */
#include "engine/widgets/progressView.h"

#include <algorithm>
#include <cmath>

#include "engine/display/factories.h"

namespace eng {

namespace {
// A piece laid out by its top-left corner, so widths add up edge to edge.
ImagePtr makePiece(const GroupPtr& parent, const SheetPtr& sheet, int frame) {
    ImagePtr piece = sheet ? display::newSheetImage(parent, sheet, frame) : std::make_shared<Image>();
    // newSheetImage is given the parent, but a bare Image has to be inserted by hand.
    if (!sheet) parent->insert(piece);
    piece->setAnchor(0, 0);
    return piece;
}

void place(const ImagePtr& piece, double left, double top, double w, double h) {
    piece->setPosition(left, top);
    piece->setSize(w, h);
    piece->setVisible(w > 0);
}
} // namespace

std::shared_ptr<ProgressView> ProgressView::create(const GroupPtr& parent, const ProgressViewOptions& options) {
    auto view = std::make_shared<ProgressView>();
    GroupPtr into = parent ? parent : display::defaultParent();
    if (into) into->insert(view);
    // Copied before the layout, because layoutFill reads the sizes again on later calls.
    view->options_ = options;
    view->setPosition(options.x, options.y);

    const ProgressViewOptions& o = view->options_;
    const int trackFrames[3] = {o.trackLeft, o.trackMiddle, o.trackRight};
    const int fillFrames[3] = {o.fillLeft, o.fillMiddle, o.fillRight};
    for (int i = 0; i < 3; ++i) view->track_[i] = makePiece(view, o.sheet, trackFrames[i]);
    for (int i = 0; i < 3; ++i) view->fill_[i] = makePiece(view, o.sheet, fillFrames[i]);

    const double left = -o.width / 2, top = -o.trackHeight / 2;
    // On a narrow bar the ends share the width: for width 10 and caps of 8, each end gets 5 and
    // the middle is hidden.
    const double cap = std::min(o.trackCapWidth, o.width / 2);
    place(view->track_[0], left, top, cap, o.trackHeight);
    place(view->track_[1], left + cap, top, o.width - 2 * cap, o.trackHeight);
    place(view->track_[2], left + o.width - cap, top, cap, o.trackHeight);
    view->layoutFill();
    return view;
}

void ProgressView::setProgress(double fraction) {
    if (!(fraction >= 0)) fraction = 0;  // also catches NaN
    progress_ = std::min(fraction, 1.0);
    layoutFill();
}

void ProgressView::layoutFill() {
    const ProgressViewOptions& o = options_;
    // Insets wider than the bar leave no room rather than a negative width.
    const double room = std::max(0.0, o.width - 2 * o.fillXOffset);
    const double shown = room * progress_;
    // With the default sizes, progress 0.5 shows 80: ends of 9 and a middle of 62. At 0.05 it
    // shows 8, so the ends shrink to 4 and the middle vanishes.
    const double cap = std::min(o.fillCapWidth, shown / 2);
    const double left = -o.width / 2 + o.fillXOffset;
    const double top = -o.trackHeight / 2 + o.fillYOffset;
    place(fill_[0], left, top, cap, o.fillHeight);
    place(fill_[1], left + cap, top, shown - 2 * cap, o.fillHeight);
    // Placed back from the fill's right edge, so it meets the middle piece without a gap.
    place(fill_[2], left + shown - cap, top, cap, o.fillHeight);
}

} // namespace eng
