#pragma once
// Stand-ins for the scenes and overlays a test's code opens: each records
// its name, its parameters and the platform clock when it is created, in one
// list the tests read and clear.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/scene/sceneManager.h"

namespace game::testing {

/// One opening of a stand-in scene.
struct Opened {
    std::string name;
    nlohmann::json params;
    double atMillis = 0;
};

inline std::vector<Opened>& opened() {
    static std::vector<Opened> list;
    return list;
}

/// Records its creation; an overlay shown again is created again, so each
/// showing is recorded.
class RecordingScene : public eng::Scene {
public:
    explicit RecordingScene(std::string n) : name_(std::move(n)) {}
    void create(eng::SceneEvent& e) override { opened().push_back({name_, e.params, eng::rt().clock().millis()}); }
private:
    std::string name_;
};

} // namespace game::testing
