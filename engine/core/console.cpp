/*
 * Sends a line to the current runtime's console, where echo and capture work independently, or
 * straight to standard output without a runtime.
 */
#include "engine/core/console.h"

#include <cstdio>

#include "engine/core/runtime.h"

namespace eng {

void Console::print(const std::string& line) {
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        // Flushing after each line keeps what was printed visible even if the program then
        // crashes.
        std::fflush(stdout);
    }
    if (capturing_) lines_.push_back(line);
}

bool Console::contains(const std::string& fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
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
