#pragma once
// The scene manager: one scene on screen, at most one overlay above it.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/scene.h"

namespace eng {

/// Transition effects. Fade: the old scene fades out, then the new fades in;
/// crossFade: both at once; zoomOutInFade: the old shrinks away fading, the
/// new grows in; zoomInOutFade: the old grows away fading, the new shrinks in;
/// slideUp/slideDown: the new scene pushes the old off the top/bottom.
enum class SceneEffect { None, Fade, CrossFade, ZoomInOutFade, ZoomOutInFade, SlideUp, SlideDown };

/// Name to effect ("fade", "slideUp", ...); unknown names give None.
SceneEffect effectByName(const std::string& name);
inline constexpr const char* kSceneTouchBlockerName = "sceneTouchBlocker";  ///< swallows touches mid-transition

struct SceneOptions {
    SceneEffect effect = SceneEffect::None;
    double time = 500;  ///< ms for the whole transition
    nlohmann::json params = nlohmann::json::object();
    bool isModal = true;  ///< overlays: block touches to the scene beneath
};

/// Scenes are registered by name with a factory and built on first use.
///
/// gotoScene: the old scene gets hide(Will), the new one create (if not
/// built) and show(Will); the effect runs; then hide(Did) and show(Did).
/// With effect None or time 0 all of this happens within the call. Touches
/// are blocked while a transition runs. An overlay on screen is hidden first.
///
/// Overlays: one at a time, built afresh on each show and destroyed on hide.
/// show: overlay create, show(Will), the scene beneath overlayBegan, effect,
/// overlay show(Did). hide: overlay hide(Will), effect, hide(Did), the scene
/// beneath overlayEnded, overlay destroy. An overlay shown again from that
/// overlayEnded is a fresh showing: the closed instance is destroyed first.
///
/// Removal never touches a scene on screen or in mid-transition (logged).
class SceneManager {
public:
    using Factory = std::function<ScenePtr()>;

    void registerScene(const std::string& name, Factory factory);
    bool isRegistered(const std::string& name) const;

    /// An unknown name logs one line and does nothing; so does going to the
    /// scene already on screen.
    void gotoScene(const std::string& name, SceneOptions options = {});
    /// Builds a scene ahead (create only, kept off screen). Its later show
    /// receives the parameters given to gotoScene.
    void loadScene(const std::string& name, nlohmann::json params = nlohmann::json::object());
    void showOverlay(const std::string& name, SceneOptions options = {});
    void hideOverlay(SceneEffect effect = SceneEffect::None, double time = 0);

    /// Destroys one scene (its view and instance; the name stays registered).
    void removeScene(const std::string& name);
    /// Destroys every built scene that may go (see removal rule above).
    void removeAll();
    /// Destroys every built scene not on screen (same as removeAll here,
    /// kept as its own name for callers' intent).
    void removeHidden();

    std::string currentSceneName() const { return current_; }
    std::string previousSceneName() const { return previous_; }
    std::string overlayName() const { return overlay_; }
    /// The built instance, or null.
    ScenePtr getScene(const std::string& name) const;
    bool isTransitioning() const { return transitioning_; }
    /// Whether the scene's view exists.
    bool isBuilt(const std::string& name) const;

    /// The view a null factory parent stands for (see factories.h), or null.
    GroupPtr activeView() const;

    /// Runtime internal: makes the layers inside the stage.
    void attach(const GroupPtr& stage);
    /// Ends any running transition at once, running its handlers (tests settle
    /// a change with it; shutdown must not: see below).
    void finishTransitions();
    /// Runtime internal, first thing at shutdown: a running transition is
    /// dropped, not finished, so the incoming scene never becomes current.
    /// From here on no scene handler runs and scene changes do nothing: the
    /// game's globals and the mixer may already be gone.
    void shutdown();

private:
    struct Entry { Factory factory; ScenePtr scene; };
    ScenePtr ensureBuilt(const std::string& name, const nlohmann::json& params, GroupPtr layer);
    void destroyScene(Entry& e, const std::string& name);
    void runEffect(SceneEffect effect, double time, const GroupPtr& out, const GroupPtr& in,
                   std::function<void()> done);
    void finishGoto();
    void finishShowOverlay();
    void finishHideOverlay();
    void setBlocker(bool on, bool belowOverlay);
    std::vector<std::string> removable() const;

    std::map<std::string, Entry> entries_;
    GroupPtr sceneLayer_, overlayLayer_;
    std::shared_ptr<DisplayObject> blocker_, modalBlocker_;
    std::string current_, previous_, overlay_, incoming_, outgoing_;
    /// The overlay whose ended event is being sent: still built, not yet destroyed.
    std::string closingOverlay_;
    nlohmann::json incomingParams_, overlayParams_;
    bool transitioning_ = false;
    bool overlayTransitioning_ = false;
    bool overlayHiding_ = false;
    std::vector<Scene*> dispatching_;
    uint64_t generation_ = 0;
    bool shutDown_ = false;

    friend struct SceneDispatch;
};

} // namespace eng
