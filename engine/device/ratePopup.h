#pragma once
// A stand-in for a store's rate-this-app popup: desktops have no store, so
// the store page given in the game's settings is opened in the browser.

#include <string>
#include <vector>

namespace eng::device {

/// The game's settings for the popup. Only `storePage` is used here; the
/// store identifiers are kept so the game's record maps across whole.
struct RateAppOptions {
    std::string iOSAppId;                        ///< the app's id in Apple's store
    std::vector<std::string> supportedAndroidStores;  ///< e.g. {"google"}
    std::string storePage;                       ///< https address of the app's store page
};

/// Opens the store page (through openWebPage, so only an https address).
/// Returns whether the popup was shown. Headless it logs
/// "ratePopup: headless, not shown" and returns false.
bool showRatePopup(const RateAppOptions& options);

} // namespace eng::device
