/*
 * Moves the game between scenes and overlays, building them on demand and telling them of each
 * step through their handlers. A change runs in two halves: the first builds the view, puts up the
 * touch blocker, sends the Will events and starts an effect; the second, a finish method, settles
 * the state and sends the Did events. The finish comes from the effect's timer, or earlier when
 * another change forces it. Handlers may start further changes, so each change takes a number from
 * generation_, and a step whose number is no longer current gives up.
 */
#include "engine/scene/sceneManager.h"

#include "engine/render/texture.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/display/shapes.h"
#include "engine/time/timers.h"
#include "engine/time/tweens.h"

namespace eng {

/// Calls one scene handler with the scene marked as the one being handled,
/// so factories with a null parent build into its view.
struct SceneDispatch {
    SceneManager& m;
    template <class Fn>
    void operator()(const ScenePtr& scene, Fn fn) {
        if (!scene || m.shutDown_) return;
        ScenePtr keep = scene;  // the handler may remove the scene
        // Handlers can nest, as when a show handler calls gotoScene. The innermost scene is last
        // in the list, which is where activeView starts looking.
        m.dispatching_.push_back(keep.get());
        fn(*keep);
        m.dispatching_.pop_back();
    }
};

namespace {

// Scales a view about the content centre, so zoom effects grow from the middle.
CustomProperty zoomOf(const GroupPtr& view) {
    // Held weakly, so a tween that still carries this property does not keep a removed view alive;
    // reading then gives 1 and writing does nothing.
    std::weak_ptr<Group> w = view;
    return CustomProperty{[w] {
                              auto v = w.lock();
                              return v ? v->xScale() : 1.0;
                          },
                          [w](double s) {
                              auto v = w.lock();
                              if (!v) return;
                              v->setScale(s, s);
                              // Moving by 160 * (1 - s) keeps the point (160, 240) in place. At s
                              // = 2 the view sits at (-160, -240), and x = 160 lands on 160 * 2 -
                              // 160 = 160.
                              v->setPosition(160 * (1 - s), 240 * (1 - s));
                          }};
}

void resetView(const GroupPtr& v, bool visible) {
    if (!v) return;
    // Cancelled before the values are set, so that a running effect cannot write over them
    // afterwards.
    if (hasRuntime()) rt().tweens().cancelAll(v.get());
    v->setPosition(0, 0);
    v->setScale(1, 1);
    v->setAlpha(1);
    v->setVisible(visible);
}

std::shared_ptr<DisplayObject> makeBlocker() {
    // Covers any window shape; invisible but takes every touch and tap.
    auto r = std::make_shared<RectShape>(100000, 100000);
    r->setPosition(160, 240);
    r->setVisible(false);
    r->isHitTestable = true;
    r->name = kSceneTouchBlockerName;
    r->addTouchListener([](TouchEvent&) { return true; });
    r->addTapListener([](TapEvent&) { return true; });
    return r;
}

} // namespace

// An unknown name gives None, which runEffect treats as an immediate change.
SceneEffect effectByName(const std::string& name) {
    static const std::map<std::string, SceneEffect> names = {
        {"fade", SceneEffect::Fade}, {"crossFade", SceneEffect::CrossFade},
        {"zoomInOutFade", SceneEffect::ZoomInOutFade}, {"zoomOutInFade", SceneEffect::ZoomOutInFade},
        {"slideUp", SceneEffect::SlideUp}, {"slideDown", SceneEffect::SlideDown}};
    auto it = names.find(name);
    return it == names.end() ? SceneEffect::None : it->second;
}

// Has to run before a scene is built or shown, since the other methods use these layers and
// blockers as they are. The overlay layer goes in second and so lies above the scenes.
void SceneManager::attach(const GroupPtr& stage) {
    sceneLayer_ = std::make_shared<Group>();
    sceneLayer_->name = "sceneLayer";
    overlayLayer_ = std::make_shared<Group>();
    overlayLayer_->name = "overlayLayer";
    stage->insert(sceneLayer_);
    stage->insert(overlayLayer_);
    blocker_ = makeBlocker();
    modalBlocker_ = makeBlocker();
}

// Registering a name again replaces its factory only. An instance already made stays in use until
// it is destroyed.
void SceneManager::registerScene(const std::string& name, Factory factory) {
    entries_[name].factory = std::move(factory);
}

bool SceneManager::isRegistered(const std::string& name) const { return entries_.count(name) > 0; }

ScenePtr SceneManager::getScene(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second.scene;
}

bool SceneManager::isBuilt(const std::string& name) const {
    auto s = getScene(name);
    return s && s->view_;
}

// Prefers the view of the innermost scene being handled, passing over those without one, then
// falls back to the current scene. During a transition current_ still names the old scene, until
// finishGoto changes it.
GroupPtr SceneManager::activeView() const {
    for (auto it = dispatching_.rbegin(); it != dispatching_.rend(); ++it)
        if ((*it)->view_) return (*it)->view_;
    if (auto s = getScene(current_)) return s->view_;
    return nullptr;
}

// Returns the scene with a view, making the instance and the view only where they are lacking.
// create, and with it these params, is reached only when the view is new; a scene built earlier
// gets later params through show.
ScenePtr SceneManager::ensureBuilt(const std::string& name, const nlohmann::json& params, GroupPtr layer) {
    Entry& e = entries_[name];
    if (!e.scene) {
        e.scene = e.factory ? e.factory() : nullptr;
        if (!e.scene) {
            print("scene \"" + name + "\" could not be made");
            return nullptr;
        }
        e.scene->name_ = name;
    }
    ScenePtr scene = e.scene;
    if (!scene->view_) {
        // The view is in place before create runs, so that activeView can return it. It stays
        // hidden until resetView shows it.
        scene->view_ = std::make_shared<Group>();
        scene->view_->name = name;
        scene->view_->setVisible(false);
        layer->insert(scene->view_);
        SceneEvent ev{params, ScenePhase::Will, name, ""};
        SceneDispatch{*this}(scene, [&](Scene& s) { s.create(ev); });
    }
    return scene;
}

void SceneManager::destroyScene(Entry& e, const std::string& name) {
    ScenePtr scene = e.scene;
    if (!scene) return;
    if (scene->view_) {
        SceneEvent ev{nlohmann::json::object(), ScenePhase::Will, name, ""};
        SceneDispatch{*this}(scene, [&](Scene& s) { s.destroy(ev); });
        // Tested again because the destroy handler may itself have led to the view being removed.
        if (scene->view_) scene->view_->removeSelf();
        scene->view_.reset();
    }
    // Both references go before the trim: while the scene lives, its display objects may still
    // hold textures, and trim drops only those that nobody but the cache holds.
    e.scene.reset();
    scene.reset();
    // What only the removed scene showed leaves memory with it.
    if (hasRuntime()) rt().textures().trim();
}

void SceneManager::setBlocker(bool on, bool) {
    if (!hasRuntime()) return;
    if (on) {
        // One blocker serves scene and overlay transitions alike. Inserting it again brings it
        // back to the top.
        rt().stage()->insert(blocker_);  // on top of everything
    } else {
        if (auto p = blocker_->parent()) p->detach(blocker_.get());
    }
}

// Starts the tweens for the views given, either of which may be null, and calls done once: at once
// when there is nothing to animate, otherwise after the full time.
void SceneManager::runEffect(SceneEffect effect, double time, const GroupPtr& out, const GroupPtr& in,
                             std::function<void()> done) {
    if (effect == SceneEffect::None || time <= 0 || !hasRuntime()) {
        done();
        return;
    }
    Tweens& tw = rt().tweens();
    const double half = time / 2;
    const double h = rt().screen().actualContentHeight();
    const TweenHandle* last = nullptr;
    TweenHandle outH, inH;
    auto opts = [](double t, double delay) {
        TweenOptions o;
        o.time = t;
        o.delay = delay;
        return o;
    };
    switch (effect) {
    case SceneEffect::Fade:
    case SceneEffect::CrossFade: {
        const bool cross = effect == SceneEffect::CrossFade;
        // With time 400, a cross-fade runs both views over the whole 400, while a plain fade takes
        // the old one out during the first 200 and brings the new one in during the last 200. With
        // no old view the new one starts without delay.
        const double t = cross ? time : half;
        if (out) outH = tw.to(out, {{Property::Alpha, 0}}, opts(t, 0));
        if (in) {
            in->setAlpha(0);
            inH = tw.to(in, {{Property::Alpha, 1}}, opts(t, out && !cross ? half : 0));
        }
        break;
    }
    case SceneEffect::ZoomOutInFade:
    case SceneEffect::ZoomInOutFade: {
        // The scale at the far end of the zoom: the old view goes from 1 to this value, and the
        // new one comes from it back to 1.
        const double away = effect == SceneEffect::ZoomOutInFade ? 0.0 : 2.0;
        if (out) outH = tw.to(out, {{Property::Alpha, 0}, TweenProp(zoomOf(out), away)}, opts(half, 0));
        if (in) {
            in->setAlpha(0);
            // The starting scale is set at once, while alpha is 0, so nothing shows during the
            // delay before the tween.
            zoomOf(in).set(away);
            inH = tw.to(in, {{Property::Alpha, 1}, TweenProp(zoomOf(in), 1.0)}, opts(half, out ? half : 0));
        }
        break;
    }
    case SceneEffect::SlideUp:
    case SceneEffect::SlideDown: {
        // For SlideUp with h = 480 the new view starts at y = 480 and moves to 0 while the old one
        // moves to -480; SlideDown mirrors this.
        const double dir = effect == SceneEffect::SlideUp ? -1 : 1;
        if (out) outH = tw.to(out, {{Property::Y, dir * h}}, opts(time, 0));
        if (in) {
            in->setY(-dir * h);
            inH = tw.to(in, {{Property::Y, 0}}, opts(time, 0));
        }
        break;
    }
    case SceneEffect::None:
        break;
    }
    last = in ? &inH : &outH;
    // An empty handle means no tween was started, for instance when both views are null, so there
    // is nothing to wait for.
    if (!*last) {
        done();
        return;
    }
    // Completion rides on a timer of the full length rather than on the last
    // tween, so an effect whose view is removed still finishes.
    (void)last;
    rt().timers().performWithDelay(time, [done](TimerEvent&) { done(); });
}

void SceneManager::gotoScene(const std::string& name, SceneOptions options) {
    if (shutDown_) return;
    if (!isRegistered(name)) {
        print("gotoScene: no scene named \"" + name + "\"");
        return;
    }
    // A transition still running is brought to its end first, so its scenes get their Did events
    // and current_ is right for the checks below.
    if (transitioning_) finishGoto();
    if (!overlay_.empty()) hideOverlay();
    if (name == current_) {
        print("gotoScene: \"" + name + "\" is already on screen");
        return;
    }
    ScenePtr scene = ensureBuilt(name, options.params, sceneLayer_);
    if (!scene) return;
    // Taken before any handler runs. If this is 7 and a handler calls gotoScene, the count moves
    // past 7 and this call stops before starting its own effect.
    const uint64_t gen = ++generation_;
    sceneLayer_->insert(scene->view_);  // on top of the old one
    resetView(scene->view_, true);
    // current_ is left alone until finishGoto; the two names are set before the handlers so that
    // removable spares both scenes and a nested call can finish this change.
    outgoing_ = current_;
    incoming_ = name;
    incomingParams_ = options.params;
    transitioning_ = true;
    setBlocker(true, false);

    if (auto old = getScene(outgoing_)) {
        SceneEvent ev{nlohmann::json::object(), ScenePhase::Will, outgoing_, ""};
        SceneDispatch{*this}(old, [&](Scene& s) { s.hide(ev); });
    }
    SceneEvent ev{incomingParams_, ScenePhase::Will, name, ""};
    SceneDispatch{*this}(scene, [&](Scene& s) { s.show(ev); });
    if (gen != generation_) return;  // a handler moved on elsewhere

    auto old = getScene(outgoing_);
    runEffect(options.effect, options.time, old ? old->view_ : nullptr, scene->view_, [this, gen] {
        // When something else has already finished this transition, the number has moved on and
        // the late timer does nothing.
        if (gen == generation_) finishGoto();
    });
}

// Ends the transition whether its effect ran out or was cut short: resetView puts both views at
// their final place, scale and alpha, whatever the tweens had reached.
void SceneManager::finishGoto() {
    if (!transitioning_) return;
    ++generation_;
    transitioning_ = false;
    setBlocker(false, false);
    ScenePtr old = getScene(outgoing_);
    ScenePtr now = getScene(incoming_);
    if (old) resetView(old->view_, false);
    if (now) resetView(now->view_, true);
    // The first scene of all has nothing before it, so previous_ keeps its value then.
    if (!outgoing_.empty()) previous_ = outgoing_;
    current_ = incoming_;
    // Copied because outgoing_ is cleared before the hide event that needs the name.
    const std::string oldName = outgoing_;
    outgoing_.clear();
    incoming_.clear();
    // State is settled before the handlers run, so they may go on elsewhere.
    if (old) {
        SceneEvent ev{nlohmann::json::object(), ScenePhase::Did, oldName, ""};
        SceneDispatch{*this}(old, [&](Scene& s) { s.hide(ev); });
    }
    // If the hide handler has already completed a move to another scene, current_ names that one
    // and this scene's Did event is left out.
    if (now && current_ == now->name_) {
        SceneEvent ev{incomingParams_, ScenePhase::Did, now->name_, ""};
        SceneDispatch{*this}(now, [&](Scene& s) { s.show(ev); });
    }
}

// Builds a scene ahead of time and leaves it hidden. A later gotoScene finds it built and goes
// straight to the show events.
void SceneManager::loadScene(const std::string& name, nlohmann::json params) {
    if (shutDown_) return;
    if (!isRegistered(name)) {
        print("loadScene: no scene named \"" + name + "\"");
        return;
    }
    ensureBuilt(name, params, sceneLayer_);
}

void SceneManager::showOverlay(const std::string& name, SceneOptions options) {
    if (shutDown_) return;
    if (!isRegistered(name)) {
        print("showOverlay: no scene named \"" + name + "\"");
        return;
    }
    if (transitioning_) finishGoto();
    // An overlay caught halfway is finished in the direction it was going, opening or closing,
    // before the new one is considered.
    if (overlayTransitioning_) overlayHiding_ ? finishHideOverlay() : finishShowOverlay();
    if (!overlay_.empty()) hideOverlay();
    if (name == current_) {
        print("showOverlay: \"" + name + "\" is on screen as a scene");
        return;
    }
    // Shown again from its own ended event: the closed instance is still
    // built, waiting to be destroyed; this showing gets a fresh one.
    if (name == closingOverlay_) {
        closingOverlay_.clear();
        destroyScene(entries_[name], name);
    }
    ScenePtr scene = ensureBuilt(name, options.params, overlayLayer_);
    if (!scene) return;
    // Inserted before the overlay's view, so it lies beneath the overlay but above the scene
    // layer: the overlay gets its touches and the scene below gets none.
    if (options.isModal) overlayLayer_->insert(modalBlocker_);
    overlayLayer_->insert(scene->view_);
    resetView(scene->view_, true);
    // Recorded before the handlers run, so a show handler that calls hideOverlay finds this
    // overlay to close.
    overlay_ = name;
    overlayParams_ = options.params;
    overlayTransitioning_ = true;
    overlayHiding_ = false;
    const uint64_t gen = ++generation_;
    setBlocker(true, true);

    SceneEvent ev{overlayParams_, ScenePhase::Will, name, ""};
    SceneDispatch{*this}(scene, [&](Scene& s) { s.show(ev); });
    if (auto parent = getScene(current_)) {
        SceneEvent pe{overlayParams_, ScenePhase::Will, current_, name};
        SceneDispatch{*this}(parent, [&](Scene& s) { s.overlayBegan(pe); });
    }
    // Either handler may have closed or replaced the overlay, in which case no effect is started
    // for it.
    if (gen != generation_ || overlay_ != name) return;
    runEffect(options.effect, options.time, nullptr, scene->view_, [this, gen] {
        if (gen == generation_) finishShowOverlay();
    });
}

// Does nothing unless an overlay is opening, so a call that comes late or twice is harmless.
void SceneManager::finishShowOverlay() {
    if (!overlayTransitioning_ || overlayHiding_) return;
    ++generation_;
    overlayTransitioning_ = false;
    setBlocker(false, true);
    ScenePtr scene = getScene(overlay_);
    if (!scene) return;
    resetView(scene->view_, true);
    SceneEvent ev{overlayParams_, ScenePhase::Did, overlay_, ""};
    SceneDispatch{*this}(scene, [&](Scene& s) { s.show(ev); });
}

void SceneManager::hideOverlay(SceneEffect effect, double time) {
    if (shutDown_ || overlay_.empty()) return;
    if (overlayTransitioning_) {
        if (overlayHiding_) return;
        // Closing an overlay that is still opening first completes the opening, so its Did show
        // comes before its Will hide. That show handler may close the overlay itself, hence the
        // second test.
        finishShowOverlay();
        if (overlay_.empty()) return;
    }
    ScenePtr scene = getScene(overlay_);
    overlayTransitioning_ = true;
    overlayHiding_ = true;
    const uint64_t gen = ++generation_;
    setBlocker(true, true);
    SceneEvent ev{nlohmann::json::object(), ScenePhase::Will, overlay_, ""};
    SceneDispatch{*this}(scene, [&](Scene& s) { s.hide(ev); });
    if (gen != generation_) return;
    runEffect(effect, time, scene ? scene->view_ : nullptr, nullptr, [this, gen] {
        if (gen == generation_) finishHideOverlay();
    });
}

void SceneManager::finishHideOverlay() {
    if (!overlayTransitioning_ || !overlayHiding_) return;
    ++generation_;
    overlayTransitioning_ = false;
    overlayHiding_ = false;
    setBlocker(false, true);
    const std::string name = overlay_;
    // Cleared before the handlers run, so that they see no overlay open and can show another; the
    // copy above serves the rest of this method.
    overlay_.clear();
    if (auto p = modalBlocker_->parent()) p->detach(modalBlocker_.get());
    ScenePtr scene = getScene(name);
    if (scene) {
        resetView(scene->view_, false);
        SceneEvent ev{nlohmann::json::object(), ScenePhase::Did, name, ""};
        SceneDispatch{*this}(scene, [&](Scene& s) { s.hide(ev); });
    }
    // Marks the closed instance as awaiting destruction while overlayEnded runs. If the handler
    // shows the same overlay again, showOverlay destroys the old instance and clears the mark, so
    // the new one is not destroyed below. If it shows a different overlay, the old instance is
    // still destroyed here.
    closingOverlay_ = name;
    if (auto parent = getScene(current_)) {
        SceneEvent pe{overlayParams_, ScenePhase::Did, current_, name};
        SceneDispatch{*this}(parent, [&](Scene& s) { s.overlayEnded(pe); });
    }
    // Overlays are built afresh each time; a showing from the handler above
    // has already replaced (and destroyed) the closed instance.
    if (closingOverlay_ == name) {
        closingOverlay_.clear();
        destroyScene(entries_[name], name);
    }
}

// Names the scenes that have an instance and take no part in what is on screen. incoming_ and
// outgoing_ matter during a transition, when the new scene is not yet current_. Scenes loaded
// ahead but not shown yet are listed too.
std::vector<std::string> SceneManager::removable() const {
    std::vector<std::string> out;
    for (const auto& [name, e] : entries_) {
        if (!e.scene) continue;
        if (name == current_ || name == overlay_ || name == incoming_ || name == outgoing_) continue;
        out.push_back(name);
    }
    return out;
}

void SceneManager::removeScene(const std::string& name) {
    auto it = entries_.find(name);
    // Nothing is printed for an unknown name or a scene without an instance, as there is nothing
    // to remove.
    if (it == entries_.end() || !it->second.scene) return;
    const auto ok = removable();
    if (std::find(ok.begin(), ok.end(), name) == ok.end()) {
        print("removeScene: \"" + name + "\" is on screen; not removed");
        return;
    }
    destroyScene(it->second, name);
}

void SceneManager::removeAll() {
    // The names are copied out first, so the loop does not walk entries_ while destroy handlers
    // run. The entries keep their factories, so the scenes can be built again.
    const auto names = removable();
    for (const auto& name : names) destroyScene(entries_[name], name);
#ifdef __GLIBC__
    // Scenes leave many large blocks free at once; without this the C
    // library keeps them, and a player's memory only ever grows.
    if (!names.empty()) malloc_trim(0);
#endif
}

void SceneManager::removeHidden() { removeAll(); }

void SceneManager::finishTransitions() {
    if (transitioning_) finishGoto();
    // Tested after finishGoto, whose handlers may themselves have opened or closed an overlay.
    if (overlayTransitioning_) overlayHiding_ ? finishHideOverlay() : finishShowOverlay();
}

void SceneManager::shutdown() {
    // From here on SceneDispatch calls no handler and the methods that show, load or hide return
    // at once. The instances are left in place, with no destroy events sent.
    shutDown_ = true;
    ++generation_;  // an effect's timer still queued finds nothing to finish
    transitioning_ = overlayTransitioning_ = overlayHiding_ = false;
    incoming_.clear();
    outgoing_.clear();
}

} // namespace eng
