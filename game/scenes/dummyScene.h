#pragma once
// The relay scene "dummyScene": the way between scenes that frees the old
// ones first. Entered with a `destination`, it removes every other scene and
// goes on there with a fade, passing on only what that destination reads.
// Sent "introMovie", it plays the intro movie and opens level 1-1 when the
// movie reports its end.
//
// The relay itself stays built until a scene that clears the others (the
// level, the world carousel) removes it; when it is entered again while
// still built, the loading image follows that visit's `showLoading`.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/display/factories.h"
#include "engine/scene/scene.h"

namespace eng {
class Movie;
}

namespace game {

inline constexpr const char* kDummyScene = "dummyScene";
inline constexpr const char* kIntroMovieFile = "Jev_Open_iPhone.m4v";
inline constexpr double kRelayFadeMs = 200.0;

/// What the relay hands to `destination`, and its log line.
struct RelayHop {
    std::string destination;
    nlohmann::json params = nlohmann::json::object();
    std::string logLine;
};

/// The hop for a set of relay parameters (not for "introMovie").
RelayHop relayHop(const nlohmann::json& params);

class DummyScene : public eng::Scene {
public:
    void create(eng::SceneEvent& event) override;
    void show(eng::SceneEvent& event) override;
    void destroy(eng::SceneEvent& event) override;

    /// The loading image (null unless asked for), for tests.
    const eng::ImagePtr& loadingImage() const { return loading_; }
    /// The intro movie while it plays (null otherwise).
    std::shared_ptr<eng::Movie> movie() const { return movie_.lock(); }

private:
    void showLoading(bool on);
    void playIntro();

    eng::ImagePtr loading_;
    std::weak_ptr<eng::Movie> movie_;
};

/// Registers "dummyScene" with the scene manager.
void registerDummyScene();

} // namespace game
