#pragma once
// The random stream a level record is played with in the tests and tools
// (the layout tests, the level search and its replays, the picture tool):
// each level's own, from its record name alone, so that what one level draws
// never depends on the levels opened before it, and a change to one level
// never moves another.

#include <cstdint>
#include <string>

namespace levels {

/// The seed of a record's own stream ("level3-4" gives the same seed on
/// every machine: FNV-1a over the name's bytes).
inline uint32_t levelStreamSeed(const std::string& recordName) {
    uint32_t h = 2166136261u;
    for (unsigned char c : recordName) h = (h ^ c) * 16777619u;
    return h;
}

} // namespace levels
