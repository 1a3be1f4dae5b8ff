#include "engine/core/runtime.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/core/desktopWindow.h"
#include "engine/display/group.h"
#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "engine/input/touch.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/sceneManager.h"
#include "engine/time/timers.h"
#include "engine/time/tweens.h"

namespace eng {
namespace {
Runtime* g_current = nullptr;

/// Video drivers that "open" windows nobody can see.
bool isInvisibleDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

/// True when SDL_VIDEODRIVER names `driver` (it may hold a comma list).
bool askedFor(const char* driver) {
    const char* env = std::getenv("SDL_VIDEODRIVER");
    if (!env) return false;
    const std::string list = std::string(",") + env + ",";
    return list.find(std::string(",") + driver + ",") != std::string::npos;
}
/// Blocks from this size up get pages of their own, handed back when freed.
constexpr int kMmapThreshold = 1 << 20;
}

Runtime& rt() {
    if (!g_current) {
        std::fputs("eng::rt() called with no runtime alive\n", stderr);
        std::abort();
    }
    return *g_current;
}

bool hasRuntime() { return g_current != nullptr; }

Runtime::Runtime(RuntimeConfig config) : config_(std::move(config)), random_(config_.seed) {
    previous_ = g_current;
    g_current = this;
#ifdef __GLIBC__
    // Image pixels come and go in blocks of megabytes. Left to itself the C
    // library raises its mmap threshold whenever such a block is freed, so
    // later ones come from the heap, whose holes it keeps: a long session's
    // resident size then only grows. A fixed threshold stops that.
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
#endif

    if (TTF_Init() != 0) console_.print(std::string("cannot start the font library: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG);

    files_ = std::make_unique<Files>(config_.resourceDir, config_.documentsDir);
    textures_ = std::make_unique<TextureCache>();
    stage_ = std::make_shared<Group>();
    stage_->name = "stage";
    input_ = std::make_unique<InputRouter>();
    timers_ = std::make_unique<Timers>();
    tweens_ = std::make_unique<Tweens>();
    scenes_ = std::make_unique<SceneManager>();
    screen_.setPixelSize(config_.windowW, config_.windowH);

    if (!config_.headless) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            windowError_ = std::string("cannot start video: ") + SDL_GetError();
        } else if (const char* driver = SDL_GetCurrentVideoDriver(); isInvisibleDriver(driver) && !askedFor(driver)) {
            // SDL falls back to these when no display answers: the game would
            // run where nobody can see or stop it.
            windowError_ = std::string("cannot start video: no display could be reached (SDL fell back to its \"") +
                           driver + "\" video driver)";
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        } else {
            const desktop::WindowPlace place = desktop::placeOnDisplay(0, config_.windowW, config_.windowH);
            window_ = SDL_CreateWindow(config_.title.c_str(), place.x, place.y, place.w, place.h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (!window_) windowError_ = std::string("cannot open the window: ") + SDL_GetError();
        }
        if (window_) {
            renderer_ = Renderer::createForWindow(window_);
            if (renderer_) screen_.setPixelSize(renderer_->pixelWidth(), renderer_->pixelHeight());
            else windowError_ = std::string("cannot draw into the window: ") + SDL_GetError();
        }
    }
    scenes_->attach(stage_);
}

Runtime::~Runtime() {
    // A scene change still running is dropped: finishing it would run the
    // incoming scene's entry on a game that is already letting go.
    scenes_->shutdown();
    // Removing the stage drops listeners and body links while every service
    // they may call back into still exists.
    stage_->removeSelf();
    tweens_->cancelAll();
    timers_->cancelAll();
    frameListeners_.clear();
    physicsHooks_.clear();
    afterPhysicsHooks_.clear();
    scenes_.reset();
    renderer_.reset();
    textures_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (!config_.headless) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    detail::closeFonts();
    TTF_Quit();
    g_current = previous_;
}

void Runtime::step() {
    ++frameCount_;
    clock_.advance(Clock::kFrameMillis);
    const double now = clock_.millis();
    // Timers and tweens made by listeners during this frame start from now.
    timers_->setNow(now);
    tweens_->setNow(now);
    if (window_) pollEvents();
    input_->processQueued(now);
    timers_->update(now);
    tweens_->update(now);
    advanceSprites();
    runHooks(frameListeners_);
    runHooks(physicsHooks_);
    runHooks(afterPhysicsHooks_);
    if (renderer_) draw();
}

void Runtime::runHooks(std::vector<Hook>& hooks) {
    // Hooks may add or remove hooks while running: index, copy, compact after.
    const size_t n = hooks.size();
    // n is taken before the loop, so a hook added during the pass first runs in the next one: with
    // two hooks, a third added by the first waits. The size check covers a nested pass over the
    // same list that has compacted it.
    for (size_t i = 0; i < n && i < hooks.size(); ++i) {
        if (!hooks[i].alive) continue;
        // A copy, because a hook that adds another can make the vector reallocate and destroy the
        // function object being executed.
        auto fn = hooks[i].fn;
        fn();
    }
    std::erase_if(hooks, [](const Hook& h) { return !h.alive; });
}

size_t Runtime::liveHooks(const std::vector<Hook>& hooks) {
    return static_cast<size_t>(std::count_if(hooks.begin(), hooks.end(), [](const Hook& h) { return h.alive; }));
}

void Runtime::run() {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 frameTicks = freq / 30;
    Uint64 next = SDL_GetPerformanceCounter();
    while (!quitting_) {
        step();
        next += frameTicks;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < next) {
            SDL_Delay(static_cast<Uint32>((next - now) * 1000 / freq));
        } else if (now - next > frameTicks * 5) {
            next = now;  // fell far behind (debugger, suspend): do not race to catch up
        }
    }
}

void Runtime::pollEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT:
            quitting_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                refreshWindowSize();
            } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input_->injectFocusLost();
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = ev.key.keysym.sym;
            const bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
            if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
                if (!ev.key.repeat) toggleFullscreen();
            } else if (key == SDLK_ESCAPE && !ev.key.repeat) {
                input_->injectKey(Key::Escape);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            int mx = 0, my = 0, ww = 1, wh = 1;
            if (ev.type == SDL_MOUSEMOTION) {
                if (!(ev.motion.state & SDL_BUTTON_LMASK)) break;
                mx = ev.motion.x; my = ev.motion.y;
            } else {
                if (ev.button.button != SDL_BUTTON_LEFT) break;
                mx = ev.button.x; my = ev.button.y;
            }
            SDL_GetWindowSize(window_, &ww, &wh);
            const double px = mx * double(screen_.pixelWidth()) / (ww > 0 ? ww : 1);
            const double py = my * double(screen_.pixelHeight()) / (wh > 0 ? wh : 1);
            double cx, cy;
            screen_.pixelToContent(px, py, cx, cy);
            const TouchPhase phase = ev.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began
                                     : ev.type == SDL_MOUSEBUTTONUP ? TouchPhase::Ended
                                                                    : TouchPhase::Moved;
            // Nothing is shown in the bars, so nothing there can be touched;
            // a finger that started inside may still move or lift out there.
            if (phase == TouchPhase::Began && !screen_.letterbox().containsContent(cx, cy)) break;
            input_->injectTouch(phase, cx, cy);
            break;
        }
        default:
            break;
        }
    }
}

void Runtime::toggleFullscreen() {
    if (!window_) return;
    if (ownFullscreen_ || (!isFullscreen() && desktop::withoutWindowManager(window_))) {
        toggleOwnFullscreen();
        return;
    }
    if (SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        console_.print(std::string("cannot change full screen: ") + SDL_GetError());
    // The size-changed event that follows re-letterboxes; some drivers send none.
    refreshWindowSize();
}

void Runtime::toggleOwnFullscreen() {
    // With nobody to obey a full-screen request the window is simply moved
    // over the whole display, and back; the resize events re-letterbox.
    if (ownFullscreen_) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        ownFullscreen_ = false;
        return;
    }
    SDL_Rect display;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) {
        console_.print(std::string("cannot change full screen: ") + SDL_GetError());
        return;
    }
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    ownFullscreen_ = true;
}

void Runtime::refreshWindowSize() {
    if (!renderer_) return;
    renderer_->refreshSize();
    screen_.setPixelSize(renderer_->pixelWidth(), renderer_->pixelHeight());
}

bool Runtime::isFullscreen() const {
    return window_ && (ownFullscreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

void Runtime::advanceSprites() {
    std::vector<std::weak_ptr<Sprite>> list;
    // Taken out of the member first, so a sprite registered while another advances is appended to
    // the emptied member list and not to the one being looped over.
    list.swap(playingSprites_);
    std::vector<std::weak_ptr<Sprite>> keep;
    for (auto& w : list) {
        auto sp = w.lock();
        if (!sp) continue;
        if (!sp->removed() && sp->advance(Clock::kFrameMillis)) {
            keep.push_back(w);
        } else {
            sp->inRuntimeList_ = false;
        }
    }
    // Sprites that started playing during this pass were queued meanwhile.
    for (auto& w : playingSprites_) keep.push_back(w);
    playingSprites_.swap(keep);
}

void Runtime::registerPlayingSprite(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite || sprite->inRuntimeList_) return;
    // The flag keeps a sprite from being listed twice, which would advance it twice a frame; the
    // weak pointer stored does not keep it alive.
    sprite->inRuntimeList_ = true;
    playingSprites_.push_back(sprite);
}

int Runtime::addFrameListener(std::function<void()> fn) {
    frameListeners_.push_back({nextId_, std::move(fn), true});
    return nextId_++;
}

// Marks instead of erasing, because runHooks() may be in the middle of this list; an unknown id
// does nothing.
void Runtime::removeFrameListener(int id) {
    for (auto& h : frameListeners_)
        if (h.id == id) h.alive = false;
}

int Runtime::addStepHook(StepPhase phase, std::function<void()> fn) {
    auto& list = phase == StepPhase::Physics ? physicsHooks_ : afterPhysicsHooks_;
    list.push_back({nextId_, std::move(fn), true});
    return nextId_++;
}

void Runtime::removeStepHook(int id) {
    // Ids come from one counter shared by the hook lists, so the phase is not needed to find the
    // hook.
    for (auto* list : {&physicsHooks_, &afterPhysicsHooks_})
        for (auto& h : *list)
            if (h.id == id) h.alive = false;
}

int Runtime::onMemoryWarning(std::function<void()> fn) {
    memoryHandlers_.push_back({nextId_, std::move(fn), true});
    return nextId_++;
}

void Runtime::removeMemoryWarning(int id) {
    for (auto& h : memoryHandlers_)
        if (h.id == id) h.alive = false;
}

void Runtime::raiseMemoryWarning() { runHooks(memoryHandlers_); }

Renderer& Runtime::renderer() {
    if (!renderer_) renderer_ = Renderer::createOffscreen(screen_.pixelWidth(), screen_.pixelHeight());
    return *renderer_;
}

void Runtime::draw() {
    Renderer& r = renderer();
    const Letterbox& box = screen_.letterbox();
    r.beginFrame();
    // A strict letterbox: the bars stay black whatever a scene draws there.
    const bool bars = box.offsetX > 0 || box.offsetY > 0;
    if (bars) r.pushClip(box.contentPixels());
    const Affine root{box.scale, 0, 0, box.scale, box.offsetX, box.offsetY};
    stage_->draw(r, root, 1.0f);
    if (bars) r.popClip();
    r.endFrame();
}

bool Runtime::saveFramePng(const std::string& path) {
    // Draws without advancing the clock; headless, this also creates the renderer, so later steps
    // draw as well.
    draw();
    return renderer().savePng(path);
}

void Runtime::setPixelSize(int w, int h) {
    screen_.setPixelSize(w, h);
    // An offscreen renderer is replaced, so references from an earlier renderer() call no longer
    // hold; one bound to a window is kept.
    if (renderer_ && !window_) renderer_ = Renderer::createOffscreen(screen_.pixelWidth(), screen_.pixelHeight());
}

} // namespace eng
