/*
 * Forwards the mixer's few needs to the current runtime and falls back to a neutral value, an
 * unchanged path or an empty hook when there is none.
 */
#include "engine/audio/runtimeLink.h"

#include "engine/core/runtime.h"

namespace eng::audio::link {

bool hasRuntime() { return eng::hasRuntime(); }
bool runtimeHeadless() { return eng::hasRuntime() && rt().headless(); }
double runtimeMillis() { return eng::hasRuntime() ? rt().clock().millis() : 0.0; }

std::string resourcePath(const std::string& path) {
    return eng::hasRuntime() ? rt().files().resourcePath(path) : path;
}

void print(const std::string& line) { eng::print(line); }

FrameHook hookFrame(std::function<void()> fn) {
    if (!eng::hasRuntime()) return {};
    return FrameHook{&rt(), rt().addStepHook(StepPhase::AfterPhysics, std::move(fn))};
}

void unhookFrame(FrameHook& hook) {
    // rt() is reached only after a runtime is known to exist; the pointer comparison keeps an old
    // id from being used on another runtime.
    if (hook.runtime && eng::hasRuntime() && &rt() == hook.runtime) rt().removeStepHook(hook.id);
    hook = {};
}

}  // namespace eng::audio::link
