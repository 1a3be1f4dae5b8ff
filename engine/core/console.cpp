/*
 * Writes log lines to stdout and keeps them while capture is on. The free print() obeys the
 * current runtime console's echo and capture settings, and goes straight to stdout without a
 * runtime.
 */
#include "engine/core/console.h"

#include <cstdio>

#include "engine/core/runtime.h"

namespace eng {

void Console::print(const std::string& line) {
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (capturing_) lines_.push_back(line);
}

bool Console::contains(const std::string& fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

std::string loggedValue(std::string_view value, std::size_t maxBytes) {
    if (value.size() <= maxBytes) return std::string(value);
    // Steps back while the first dropped byte continues a character: a limit of 4 inside a
    // two-byte character starting at byte 3 cuts at 3.
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    return std::string(value.substr(0, cut)) + "... (" + std::to_string(value.size()) + " bytes)";
}

void print(const std::string& line) {
    if (hasRuntime()) {
        rt().console().print(line);
    } else {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
}

} // namespace eng
