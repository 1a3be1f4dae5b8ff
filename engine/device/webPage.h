#pragma once
// Opening outside web pages in the user's browser.

#include <string>

namespace eng::device {

/// Whether an address may be handed to the browser: it starts with
/// "https://" (scheme in any case), names a host, and holds no control
/// characters, spaces or backslashes. The addresses come from the game's
/// own settings, so anything else is a mistake worth refusing loudly.
bool isSafeWebAddress(const std::string& url);

/// Opens the page through SDL_OpenURL (never through a shell). Returns true
/// when the browser was asked to open it. An unsafe address logs
/// "openWebPage: refused " and the reason; headless nothing is opened and
/// "openWebPage: headless, not opening " and the address is logged.
bool openWebPage(const std::string& url);

} // namespace eng::device
