// Temporary start-up: drawing, a sprite animation, a tween, a touch that
// moves something and a scene transition, in the letterboxed window.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/display/factories.h"
#include "engine/scene/sceneManager.h"
#include "engine/time/tweens.h"

using namespace eng;

namespace {

// The demo has no art yet: it paints a small sheet of a turning wedge.
SheetPtr makeSheet() {
    // The sheet goes into the system's temporary directory because ImageSheet::create is given a
    // path, not pixels; create_directories does nothing when the directory is already there.
    const std::string dir = (std::filesystem::temp_directory_path() / "cranidoo-demo").string();
    std::filesystem::create_directories(dir);
    const int frames = 8, px = 64;
    // Eight frames of 64 pixels side by side make a surface of 512 by 64 pixels.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, px * frames, px, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < px; ++y)
            for (int x = 0; x < px; ++x) {
                const double dx = x - px / 2.0, dy = y - px / 2.0;
                // Each frame turns the wedge by another eighth of a turn. The difference can fall
                // to about -2.75 pi, and fmod keeps the sign of its argument, so 4 pi is added
                // first to bring the result into 0 to 2 pi.
                double a = std::atan2(dy, dx) - f * 2 * M_PI / frames;
                a = std::fmod(a + 4 * M_PI, 2 * M_PI);
                // A pixel is painted when it lies within 32 pixels of the frame's centre and in
                // the first three quarters of the turn, so the missing quarter shows the rotation.
                const bool in = dx * dx + dy * dy < px * px / 4.0 && a < M_PI * 1.5;
                // The pitch is in bytes and may include padding, so the row length in pixels is
                // pitch / 4 and not px * frames.
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + f * px + x] =
                    in ? SDL_MapRGBA(s->format, 255, 200, 80, 255) : 0;
            }
    IMG_SavePNG(s, (dir + "/wedge@2x.png").c_str());
    SDL_FreeSurface(s);
    // Frame rectangles are at half the pixel size: frame 3 starts at x 96 here and at pixel 192 in
    // the saved picture. A change to px has to be carried over to the 32s.
    nlohmann::json info;
    for (int f = 0; f < frames; ++f)
        info["sheet"]["frames"].push_back({{"x", f * 32}, {"y", 0}, {"width", 32}, {"height", 32}});
    info["sheet"]["sheetContentWidth"] = frames * 32;
    info["sheet"]["sheetContentHeight"] = 32;
    return ImageSheet::create(info, dir + "/wedge.png");
}

RectPtr button(const GroupPtr& parent, const std::string& label, double x, double y, std::function<void()> onTap) {
    auto b = display::newRoundedRect(parent, x, y, 140, 44, 10);
    b->setFillColor(Color::bytes(60, 120, 200));
    b->setStrokeColor(1, 1, 1);
    b->setStrokeWidth(2);
    // The label is a sibling of the rectangle, not its child, so moving or hiding the returned
    // button leaves the text where it is.
    display::newText(parent, TextOptions{label, x, y, 0, "DejaVuSans-Bold", 18, TextAlign::Center});
    b->addTapListener([onTap](TapEvent&) { onTap(); return true; });
    return b;
}

class PlayScene : public Scene {
public:
    void create(SceneEvent&) override {
        auto v = view();
        auto bg = display::newRect(v, 160, 240, 320, 480);
        bg->setFillGradient(Color::bytes(30, 30, 60), Color::bytes(10, 60, 40));
        display::newText(v, TextOptions{"Drag the ball", 160, 40, 0, "DejaVuSans-Bold", 22, TextAlign::Center});
        display::newLine(v, 20, 70, 300, 70)->setStrokeWidth(2);

        // The 8 has to agree with the number of frames makeSheet paints.
        auto sprite = display::newSprite(v, makeSheet(), {SpriteSequence{"turn", 1, 8, {}, 800, 0}});
        sprite->setPosition(70, 130);
        sprite->play();

        pulse_ = display::newCircle(v, 250, 130, 24);
        pulse_->setFillColor(Color::bytes(220, 60, 90));
        // Needs pulse_ to be set, since the tween takes it as its target.
        pulseOut();

        auto ball = display::newCircle(v, 160, 280, 30);
        ball->setFillColor(1, 1, 1);
        ball->setStrokeColor(0.2f, 0.8f, 1);
        ball->setStrokeWidth(4);
        ball->addTouchListener([ball](TouchEvent& e) {
            // Focus is taken on the first phase, so that a fast drag stays with the ball even when
            // the pointer gets ahead of it.
            if (e.phase == TouchPhase::Began) rt().input().setFocus(e.target);
            // The ball's centre jumps to the pointer; the offset at which it was grabbed is not
            // kept.
            ball->setPosition(e.x, e.y);
            return true;
        });

        button(v, "Next scene", 160, 430, [] {
            rt().scenes().gotoScene("other", SceneOptions{SceneEffect::SlideUp, 600, {}, true});
        });
    }

private:
    // The two halves of the pulse start each other from their completion callbacks, so it repeats
    // without a counter. The callbacks hold a plain this, so the scene has to outlive the running
    // tween.
    void pulseOut() {
        rt().tweens().to(pulse_, {{Property::XScale, 1.6}, {Property::YScale, 1.6}, {Property::Alpha, 0.4}},
                         TweenOptions{700, 0, "inOutQuad", [this] { pulseIn(); }});
    }
    void pulseIn() {
        rt().tweens().to(pulse_, {{Property::XScale, 1}, {Property::YScale, 1}, {Property::Alpha, 1}},
                         TweenOptions{700, 0, "outBounce", [this] { pulseOut(); }});
    }
    CirclePtr pulse_;
};

// The other end of the round trip: its button leads back to "play", as that scene's button leads
// here. Both names must match the ones registered in main.
class OtherScene : public Scene {
public:
    void create(SceneEvent&) override {
        auto v = view();
        auto bg = display::newRect(v, 160, 240, 320, 480);
        bg->setFillGradient(Color::bytes(80, 30, 30), Color::bytes(20, 20, 20));
        display::newText(v, TextOptions{"Another scene. Text wraps to a width when one is given.", 160, 200, 260,
                                        "DejaVuSans", 20, TextAlign::Center});
        button(v, "Back", 160, 430, [] {
            rt().scenes().gotoScene("play", SceneOptions{SceneEffect::Fade, 500, {}, true});
        });
    }
};

} // namespace

int main() {
    RuntimeConfig cfg;
    cfg.headless = false;
    Runtime runtime(cfg);
    // Scenes are registered as factories, so no scene object is built here; both names have to be
    // known before a button can ask for them.
    runtime.scenes().registerScene("play", [] { return std::make_shared<PlayScene>(); });
    runtime.scenes().registerScene("other", [] { return std::make_shared<OtherScene>(); });
    runtime.scenes().gotoScene("play");
    runtime.run();
    return 0;
}
