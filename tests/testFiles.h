#pragma once
// Files the tests read whole, and the size a PNG says it has; no SDL, so that
// tests which link nothing can use them.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace testfiles {

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Width and height from a PNG's header, or {0, 0}.
inline std::pair<int, int> pngSize(const std::filesystem::path& p) {
    const std::string s = readFile(p);
    if (s.size() < 24 || s.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        return (uint8_t(s[at]) << 24) | (uint8_t(s[at + 1]) << 16) | (uint8_t(s[at + 2]) << 8) | uint8_t(s[at + 3]);
    };
    return {int(be32(16)), int(be32(20))};
}

} // namespace testfiles
