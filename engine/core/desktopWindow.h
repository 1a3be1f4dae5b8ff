#pragma once
// How the game's window sits on the desktop: its size and place at start, and
// full screen where no window manager would act on SDL's request.

#include <SDL2/SDL.h>

namespace eng::desktop {

struct WindowPlace { int x, y, w, h; };

/// Share of the work area's height the window's inside takes. SDL learns the
/// decorations only once the window manager has framed the window, after it
/// opened; the tenth left over holds a title bar and border (some 25 pixels
/// on a 768-pixel screen, where the tenth is 76) with room to spare.
constexpr double kWindowHeightShare = 0.9;

/// A window of the shape `shapeW` by `shapeH` at kWindowHeightShare of the
/// work area of `display` (the desktop less its panels), centred on it. When
/// the display cannot be asked: `shapeW` by `shapeH`, centred by SDL.
WindowPlace placeOnDisplay(int display, int shapeW, int shapeH);

/// True when `window` is on an X display that no window manager runs: none
/// would act on a full-screen request (SDL then believes the window took the
/// display's size while it kept its own), nor draw decorations.
bool withoutWindowManager(SDL_Window* window);

} // namespace eng::desktop
