/*
 * Vets a web address and hands it to SDL to open. Both public functions rest on one private check
 * that returns a reason, where an empty reason means accepted, so they can't disagree.
 */
#include "engine/device/webPage.h"

#include <SDL2/SDL.h>

#include <cctype>

#include "engine/core/console.h"
#include "engine/core/runtime.h"

namespace eng::device {

namespace {
constexpr const char* kScheme = "https://";
constexpr size_t kSchemeLength = 8;

// The reason an address is refused, or empty when it is fine.
std::string refusal(const std::string& url) {
    // Refusing exactly 8 characters too means url[kSchemeLength] below is a real character.
    if (url.size() <= kSchemeLength) return "not an https address";
    for (size_t i = 0; i < kSchemeLength; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return "not an https address";
    // Read as unsigned, bytes from 0x80 up pass; a signed char would make them negative and so
    // below 0x21.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f || c == '\\') return "control character, space or backslash in the address";
    const char first = url[kSchemeLength];
    if (first == '/' || first == '?' || first == '#' || first == '@' || first == ':') return "no host in the address";
    return {};
}
} // namespace

bool isSafeWebAddress(const std::string& url) { return refusal(url).empty(); }

bool openWebPage(const std::string& url) {
    const std::string why = refusal(url);
    if (!why.empty()) {
        // The address itself may hold control characters: never echo it raw.
        print("openWebPage: refused (" + why + ")");
        return false;
    }
    // Comes after the check, so a bad address is reported even when headless.
    if (!hasRuntime() || rt().headless()) {
        print("openWebPage: headless, not opening " + url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        print(std::string("openWebPage: could not open ") + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace eng::device
