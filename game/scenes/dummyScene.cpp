/*
 * Settles the loading image in the will phase of show, then in the next phase turns the event's
 * parameters into a hop, logs it, clears the scene list and fades to the destination. relayHop
 * depends on nothing but its parameters, so what gets passed on can be checked without a running
 * scene. The intro movie takes a branch of its own that skips relayHop but ends in the same
 * fadeTo. The loading image is built at most once between create and destroy, and is otherwise
 * just shown or hidden.
 */
#include "game/scenes/dummyScene.h"

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/device/device.h"
#include "engine/movie/movie.h"
#include "engine/scene/sceneManager.h"
#include "game/core/globals.h"

namespace game {

namespace {

constexpr double kLoadingW = 100, kLoadingH = 55;

void fadeTo(const std::string& name, nlohmann::json params) {
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::Fade;
    o.time = kRelayFadeMs;
    o.params = std::move(params);
    eng::rt().scenes().gotoScene(name, o);
}

} // namespace

RelayHop relayHop(const nlohmann::json& params) {
    RelayHop hop;
    hop.destination = params.value("destination", std::string());
    const std::string& d = hop.destination;
    // A missing key reads as 1, so the destination "level" with no numbers goes to 1-1.
    const auto number = [&](const char* key) { return params.value(key, 1); };
    if (d == "level") {
        const int w = number("world"), l = number("level");
        hop.params = {{"world", w}, {"level", l}};
        if (params.value("isCredits", false)) hop.params["isCredits"] = true;
        hop.logLine = "dummy: Going to " + d + std::to_string(w) + "-" + std::to_string(l);
    } else if (d == "levelSelectMenu") {
        const int w = number("world");
        hop.params = {{"world", w}};
        hop.logLine = "dummy: Going to " + d + std::to_string(w);
    } else if (d == "theLab") {
        const std::string from = params.value("from", std::string());
        if (!from.empty()) hop.params["from"] = from;
        // The Lab gets a world only when it was entered from the world's level menu: from
        // "levelSelectMenu" with world 3 passes both keys on, while another origin passes `from`
        // alone.
        if (from == "levelSelectMenu") hop.params["world"] = number("world");
        hop.logLine = "dummy: Going to " + d;
    } else {
        hop.logLine = "dummy: Going to " + d;
    }
    return hop;
}

void DummyScene::create(eng::SceneEvent& event) { showLoading(event.params.value("showLoading", false)); }

void DummyScene::showLoading(bool on) {
    // Asking for no image before one exists builds nothing, and asking twice reuses the first.
    if (on && !loading_) {
        loading_ = eng::display::newImageRect(view(), "art/menu/loadingText.png", kLoadingW, kLoadingH);
        loading_->setPosition(halfW, halfH);
        eng::print("dummy: showing loading image");
    }
    if (loading_) {
        loading_->setVisible(on);
        loading_->toFront();
    }
}

void DummyScene::show(eng::SceneEvent& event) {
    if (event.phase == eng::ScenePhase::Will) {
        // Built on an earlier pass: this visit decides about the image.
        showLoading(event.params.value("showLoading", false));
        return;
    }
    const std::string d = event.params.value("destination", std::string());
    if (d == "introMovie") {
        eng::rt().scenes().removeAll();
        playIntro();
        return;
    }
    // The hop holds its own copies, so nothing is read from the event once removeAll has run.
    RelayHop hop = relayHop(event.params);
    eng::print(hop.logLine);
    eng::rt().scenes().removeAll();
    fadeTo(hop.destination, std::move(hop.params));
}

void DummyScene::playIntro() {
    // Once only: the platform that goes on at once still reports the end later.
    auto gone = std::make_shared<bool>(false);
    // The movie's callback and the direct call below use copies of this lambda; the shared flag
    // lets whichever runs first stop the other, even after playIntro has returned.
    const auto toFirstLevel = [gone] {
        if (*gone) return;
        *gone = true;
        fadeTo("level", {{"world", 1}, {"level", 1}});
    };
    // The soundtrack is music: it follows the music switch, at the music's
    // volume, on the channel the level grid has just stopped.
    movie_ = eng::Movie::play(
        kIntroMovieFile, [toFirstLevel](const eng::MovieEndEvent&) { toFirstLevel(); }, audioChannels.music);
    // Where the platform cannot wait for the movie, the level opens at once.
    if (eng::device::platformName() == "Win") toFirstLevel();
}

void DummyScene::destroy(eng::SceneEvent&) {
    if (loading_) loading_->removeSelf();
    loading_.reset();
}

void registerDummyScene() {
    eng::rt().scenes().registerScene(kDummyScene, [] { return std::make_shared<DummyScene>(); });
}

} // namespace game
