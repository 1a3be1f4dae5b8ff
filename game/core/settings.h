#pragma once
// Fixed settings of the game: store identifiers for the rate popup and the
// outside web pages the world carousel links to. Addresses are https only;
// the engine refuses anything else.

#include "engine/device/ratePopup.h"

namespace game {

/// Handed to the platform's rate-this-app popup (which, on a desktop, opens
/// the store page in the browser).
inline const eng::device::RateAppOptions rateAppOptions{
    "000000000",
    {"google"},
    "https://cranidoo.example.com/store",
};

/// The studio's site and its two social pages.
inline constexpr const char* kMakerSiteUrl = "https://cranidoo.example.com/";
inline constexpr const char* kSocialPageUrl1 = "https://social.example.com/cranidoo";
inline constexpr const char* kSocialPageUrl2 = "https://video.example.com/cranidoo";

} // namespace game
