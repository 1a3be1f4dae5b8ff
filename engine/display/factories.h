#pragma once
// Factories: how game code makes display objects.
//
// A null parent means the view of the scene whose event is being handled,
// else the scene on screen, else the stage. Factories never return null: a
// missing image or frame logs one clear console line and yields an object
// that draws nothing, so game code never dereferences null.

#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/imageSheet.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"
#include "engine/display/text.h"

namespace eng::display {

/// The group a null parent stands for (see above).
GroupPtr defaultParent();

GroupPtr newGroup(const GroupPtr& parent);
/// A loose image at its natural size (of the single-size file).
ImagePtr newImage(const GroupPtr& parent, const std::string& path);
/// A loose image shown at w by h content points.
ImagePtr newImageRect(const GroupPtr& parent, const std::string& path, double w, double h);
/// One frame (1-based) of a sheet, at the frame's untrimmed size.
ImagePtr newSheetImage(const GroupPtr& parent, const SheetPtr& sheet, int frameNumber);
/// A sprite showing the first sequence's first frame, paused.
SpritePtr newSprite(const GroupPtr& parent, const SheetPtr& sheet, std::vector<SpriteSequence> sequences);
/// Centre (x, y), size w by h.
RectPtr newRect(const GroupPtr& parent, double x, double y, double w, double h);
RectPtr newRoundedRect(const GroupPtr& parent, double x, double y, double w, double h, double radius);
CirclePtr newCircle(const GroupPtr& parent, double x, double y, double radius);
LinePtr newLine(const GroupPtr& parent, double x1, double y1, double x2, double y2);
TextPtr newText(const GroupPtr& parent, const TextOptions& options);

/// Resolves an image path: the "@2x" file is taken when the screen asks for
/// it and it exists. Returns the chosen path and its pixel-per-point scale.
std::pair<std::string, double> chooseImageFile(const std::string& path);

} // namespace eng::display
