/*
 * Works out where the window opens from SDL's work area, and asks the X server whether a window
 * manager runs, which Runtime uses to choose between SDL's full screen and its own.
 */
#include "engine/core/desktopWindow.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>

namespace eng::desktop {

WindowPlace placeOnDisplay(int display, int shapeW, int shapeH) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return {int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), shapeW, shapeH};
    // For 640 by 960 on a 1024 by 768 work area, 691 drops to 690, giving 460 by 690 at (282, 39)
    // from the area's corner.
    const double aspect = double(shapeW) / shapeH;
    // Even heights keep the 2:3 width whole.
    int h = std::max(2, int(usable.h * kWindowHeightShare) & ~1);
    int w = int(std::lround(h * aspect));
    // On 400 by 1000 the first try is 600 by 900; the width is cut to 360 and the height follows
    // at 540.
    if (w > usable.w * kWindowHeightShare) {  // a display much taller than it is wide
        w = std::max(2, int(usable.w * kWindowHeightShare));
        h = int(std::lround(w / aspect));
    }
    return {usable.x + (usable.w - w) / 2, usable.y + (usable.h - h) / 2, w, h};
}

bool withoutWindowManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version before filling the struct, so it must be set first.
    SDL_VERSION(&info.version);
    // Other video systems, and a failed query, answer false, which leaves full screen to SDL.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* d = info.info.x11.display;
    // A running window manager names its check window on the root.
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    // With only-if-exists set, None means no client has ever created the name, so no window
    // manager can have announced itself.
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Success alone proves nothing: Xlib also returns it for a missing property, with a count of
    // 0.
    const bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &after, &data) == Success &&
                       count == 1;
    if (data) XFree(data);
    return !found;
}

} // namespace eng::desktop
