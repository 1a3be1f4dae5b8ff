#pragma once
// A progress bar built from six frames of an image sheet: a track (left end,
// stretched middle, right end) and a fill of the same make laid inside it.

#include <memory>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/imageSheet.h"

namespace eng {

/// How a progress view is made. Frame numbers are 1-based sheet frames (look
/// names up with ImageSheet::frameIndex). Sizes are content points.
struct ProgressViewOptions {
    SheetPtr sheet;
    int trackLeft = 1, trackMiddle = 2, trackRight = 3;
    int fillLeft = 4, fillMiddle = 5, fillRight = 6;
    double x = 0, y = 0;       ///< centre of the whole bar
    double width = 160;        ///< whole bar, track ends included
    double trackCapWidth = 8;  ///< width of each track end piece
    double trackHeight = 30;
    double fillCapWidth = 9;   ///< width of each fill end piece
    double fillHeight = 18;
    double fillXOffset = 0;    ///< fill inset from the track's left and right edges
    double fillYOffset = 6;    ///< fill's top below the track's top
};

/// The bar is a group whose origin is its centre. The fill spans
/// `progress` of the room between the insets: its end pieces keep their
/// width while the fill is at least two of them wide and shrink evenly below
/// that; at 0 no fill shows. A missing sheet still makes the group (pieces
/// without texture draw nothing), so start-up never trips on it.
class ProgressView : public Group {
public:
    static std::shared_ptr<ProgressView> create(const GroupPtr& parent, const ProgressViewOptions& options);

    /// Clamped to 0..1 (NaN counts as 0).
    void setProgress(double fraction);
    double progress() const { return progress_; }

    /// The pieces, for tests and for tinting: 0 left, 1 middle, 2 right.
    const ImagePtr& trackPiece(int i) const { return track_[i]; }
    const ImagePtr& fillPiece(int i) const { return fill_[i]; }

private:
    void layoutFill();

    ProgressViewOptions options_;
    double progress_ = 0;
    ImagePtr track_[3];
    ImagePtr fill_[3];
};

using ProgressViewPtr = std::shared_ptr<ProgressView>;

} // namespace eng
