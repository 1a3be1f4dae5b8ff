#pragma once
// Live-instance counts for leak checks (soak runs, tests): a class holds a
// LiveCount<Self> member, and LiveCount<Self>::live() tells how many
// instances exist. Copies count as instances; moves of the owner copy it.

#include <atomic>

namespace eng {

template <class T>
class LiveCount {
public:
    LiveCount() { ++live_; }
    LiveCount(const LiveCount&) { ++live_; }
    LiveCount& operator=(const LiveCount&) = default;
    ~LiveCount() { --live_; }

    static long live() { return live_.load(std::memory_order_relaxed); }

private:
    // Atomic, so a counted object may be made or freed on any thread.
    static inline std::atomic<long> live_{0};
};

} // namespace eng
