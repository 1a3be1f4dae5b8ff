#pragma once
// Scenes: one screen of the game, with its own view group.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/display/group.h"

namespace eng {

enum class ScenePhase { Will, Did };

/// What a scene event carries: the parameter record the scene was opened
/// with, the phase (for show and hide), and for overlay events the overlay.
struct SceneEvent {
    nlohmann::json params = nlohmann::json::object();
    ScenePhase phase = ScenePhase::Will;
    std::string sceneName;    ///< the scene receiving the event
    std::string overlayName;  ///< overlayBegan/overlayEnded only
};

/// Base of every scene. The manager makes the view before `create` and
/// removes it after `destroy`. Override what the scene needs.
class Scene {
public:
    virtual ~Scene() = default;
    /// The view is new and empty; build the scene into it.
    virtual void create(SceneEvent&) {}
    /// Before (Will) and after (Did) the transition that brings it on screen.
    virtual void show(SceneEvent&) {}
    /// Before (Will) and after (Did) the transition that takes it away.
    virtual void hide(SceneEvent&) {}
    /// The view is about to be removed; drop what refers to it.
    virtual void destroy(SceneEvent&) {}
    /// An overlay opened above this scene.
    virtual void overlayBegan(SceneEvent&) {}
    /// The overlay above this scene closed.
    virtual void overlayEnded(SceneEvent&) {}

    /// The scene's group (null before create and after destroy).
    const GroupPtr& view() const { return view_; }
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    GroupPtr view_;
    std::string name_;
};

using ScenePtr = std::shared_ptr<Scene>;

} // namespace eng
