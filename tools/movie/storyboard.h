#pragma once
// The intro movie's pictures: the brain wakes in a specimen jar in the
// laboratory, breaks out, bounces through the lab door and lands in a street
// full of zombies. Drawn with the art baker's drawing library, so it looks
// like the game.

#include <cairo.h>

namespace movie {

/// Length of the movie, seconds.
constexpr double kMovieSeconds = 12.0;

/// Draws the picture at time t (seconds) into a 320 by 480 point area of
/// `cr` (the caller scales it to the frame size).
void drawFrame(cairo_t* cr, double t);

}  // namespace movie
