#pragma once

#include <functional>
#include <string>

// The few things the mixer needs of the engine's runtime, in one place, so
// that the mixer itself stays testable on its own and with a runtime.
namespace eng::audio::link {

/// True while a runtime is current.
bool hasRuntime();
/// True when the current runtime runs without a window (tests, tools).
bool runtimeHeadless();
/// The runtime clock in milliseconds, 0 without a runtime.
double runtimeMillis();
/// A path in the resource folder, or path itself without a runtime.
std::string resourcePath(const std::string& path);
/// One console line (stdout without a runtime).
void print(const std::string& line);

/// A step hook and the runtime it was added to.
struct FrameHook {
    const void* runtime = nullptr;
    int id = 0;
};

/// Runs fn after physics in every frame of the current runtime; an empty
/// hook when there is no runtime.
FrameHook hookFrame(std::function<void()> fn);
/// Removes a hook, if the runtime it was added to is still the current one
/// (a runtime that is gone took its hooks with it).
void unhookFrame(FrameHook& hook);

}  // namespace eng::audio::link
