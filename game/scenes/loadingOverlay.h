#pragma once
// The waiting overlay "loadingOverlay": a dimmed screen, turning arrows and
// one thinking text drawn at random each time it is built. No route of the
// game opens it; whoever waits on the platform opens it modal and closes it
// with closeLoadingOverlay().

#include <array>

#include "engine/display/factories.h"
#include "engine/scene/scene.h"

namespace game {

inline constexpr const char* kLoadingOverlayScene = "loadingOverlay";

/// The thinking texts, each drawn with the same chance.
inline constexpr std::array<const char*, 14> kThinkingTexts = {
    "Thinking...",     "Contemplating...", "Considering life, the universe, and everything...",
    "Wondering what love is...", "Analyzing...", "Cogitating...", "Cerebrating...", "Brainstorming...",
    "Deliberating...", "Meditating...",    "Pondering...", "Ruminating...", "Speculating...", "Reasoning...",
};

class LoadingOverlay : public eng::Scene {
public:
    void create(eng::SceneEvent& event) override;

    /// For tests.
    eng::ImagePtr arrows;
    eng::TextPtr text;
};

/// Turns the object half a turn in 500 ms, again and again until it is removed.
void spin(const eng::ObjectPtr& object);

/// Logs "closing loading overlay" and hides whichever overlay shows, at once;
/// nothing when none does.
void closeLoadingOverlay();

/// Registers "loadingOverlay" with the scene manager.
void registerLoadingOverlay();

} // namespace game
