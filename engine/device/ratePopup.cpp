/*
 * Opens the store page from the game's settings in the browser; the headless and no-page cases log
 * and return false first, and otherwise openWebPage's result is returned.
 */
#include "engine/device/ratePopup.h"

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/device/webPage.h"

namespace eng::device {

bool showRatePopup(const RateAppOptions& options) {
    if (!hasRuntime() || rt().headless()) {
        print("ratePopup: headless, not shown");
        return false;
    }
    if (options.storePage.empty()) {
        print("ratePopup: no store page set, not shown");
        return false;
    }
    return openWebPage(options.storePage);
}

} // namespace eng::device
