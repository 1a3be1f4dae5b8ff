/*
 * Runs one visit to a level, from building the scene to tearing it down. A LevelState holds the
 * visit's groups, physics world, timers and tweens, while the brain, zombies, actors, record and
 * camera are globals that its constructor or the loading resets. create loads everything with
 * physics paused, show starts physics and the frame listener, and gameLoop then moves actors,
 * zombies and camera in a fixed order. destroy stops whatever could still call back before it
 * releases the objects, so its order matters.
 */
#include "game/level/levelScene.h"

#include <cmath>

#include "engine/audio/mixer.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/input/touch.h"
#include "engine/scene/sceneManager.h"
#include "game/art/imageSheets.h"
#include "game/core/audio.h"
#include "game/core/collisionFilters.h"
#include "game/core/gameClock.h"
#include "game/core/hatRecord.h"
#include "game/core/saveData.h"
#include "game/level/brain.h"
#include "game/level/hud.h"
#include "game/level/levelEnding.h"
#include "game/level/levelLoader.h"
#include "game/level/pausing.h"
#include "game/level/tutorialHand.h"

namespace game {

namespace {
// Does not own the state: the constructor sets it and the destructor clears it, so it is null
// between visits.
LevelState* g_current = nullptr;
constexpr double kWallDensity = 1, kWallFriction = 0.9, kWallBounce = 0.2;
} // namespace

LevelState* currentLevel() { return g_current; }

// --- the visit ------------------------------------------------------------------------

LevelState::LevelState() {
    // The play state lives in globals that outlast a scene, so what an earlier visit left there is
    // cleared before the loader fills it again.
    resetLevelGlobals();
    zombiesAlive = -1;  // the loader sets the real count
    brain.reset();
    worldInfo.reset();
    zombies.clear();
    worldActors.clear();
    debris.clear();
    // The groups start without a parent; create puts them into the scene's view once the level is
    // loaded.
    lowestGroup = eng::display::newGroup(nullptr);
    backgroundGroup = eng::display::newGroup(nullptr);
    worldGroup = eng::display::newGroup(nullptr);
    foregroundGroup = eng::display::newGroup(nullptr);
    uiGroup = eng::display::newGroup(nullptr);
    // The callback holds this, so it must not be kept or called after the state is gone.
    restartLevel = [this] { defaultRestartLevel(*this); };
    g_current = this;
}

LevelState::~LevelState() {
    cancelTimed();
    // When create replaces a state, the new one is constructed before the old one is destroyed.
    // The test keeps the old one from wiping the pointer the new one has just set.
    if (g_current == this) g_current = nullptr;
}

// Use this rather than the runtime's timers directly for anything that touches the level: the
// handle is remembered, so cancelTimed can stop the callback before its objects go.
eng::TimerHandle LevelState::after(double ms, std::function<void()> fn) {
    auto h = eng::rt().timers().performWithDelay(ms, std::move(fn));
    // Keep the list short: drop handles of timers that have fired.
    std::erase_if(timers_, [](eng::TimerHandle t) { return !eng::rt().timers().isActive(t); });
    timers_.push_back(h);
    return h;
}

// Remembers the handle as after does, and drops those of finished tweens on each call, so the list
// does not grow over a long visit.
eng::TweenHandle LevelState::tween(const eng::ObjectPtr& obj, eng::TweenProps props, eng::TweenOptions opts) {
    auto h = eng::rt().tweens().to(obj, std::move(props), std::move(opts));
    std::erase_if(tweens_, [](eng::TweenHandle t) { return !eng::rt().tweens().isActive(t); });
    tweens_.push_back(h);
    return h;
}

eng::TweenHandle LevelState::tweenFrom(const eng::ObjectPtr& obj, eng::TweenProps props, eng::TweenOptions opts) {
    auto h = eng::rt().tweens().from(obj, std::move(props), std::move(opts));
    std::erase_if(tweens_, [](eng::TweenHandle t) { return !eng::rt().tweens().isActive(t); });
    tweens_.push_back(h);
    return h;
}

void LevelState::cancelTimed() {
    // The destructor may run when the runtime is already gone, and then there is nothing to cancel
    // with. Calling this twice does no harm, since the lists are emptied: destroy calls it and the
    // destructor calls it again.
    if (!eng::hasRuntime()) return;
    for (auto h : timers_) eng::rt().timers().cancel(h);
    for (auto h : tweens_) eng::rt().tweens().cancel(h);
    timers_.clear();
    tweens_.clear();
}

// --- helpers -------------------------------------------------------------------------------

eng::TweenOptions ease(double time, double delay, const std::string& easing, std::function<void()> onComplete) {
    eng::TweenOptions o;
    o.time = time;
    o.delay = delay;
    o.easing = easing;
    o.onComplete = std::move(onComplete);
    return o;
}

eng::SpriteSequence sequence(const std::string& name, int start, int count, double time, int loopCount) {
    eng::SpriteSequence s;
    s.name = name;
    s.start = start;
    s.count = count;
    s.time = time;
    s.loopCount = loopCount;
    return s;
}

eng::SheetPtr loadLevelSheet(const std::string& module) { return art::buildImageSheet(module); }

// The channel is stopped first, so the new sound replaces whatever was playing there. With a null
// sound the function returns before that, and the old sound plays on.
void playOnChannel(const SoundPtr& sound, int channel) {
    eng::audio::Mixer* mixer = eng::audio::currentMixer();
    if (!mixer || !sound) return;
    mixer->stop(channel);
    eng::audio::PlayOptions o;
    o.channel = channel;
    mixer->play(sound, o);
}

void stopChannel(int channel) {
    if (eng::audio::Mixer* mixer = eng::audio::currentMixer()) mixer->stop(channel);
}

eng::ObjectPtr createWall(LevelState& level, double left, double top, double width, double height, bool debugVisible) {
    (void)debugVisible;  // every wall is invisible
    // The rectangle is placed by its centre while callers give the top-left corner: a wall with
    // left 100 and width 40 is centred at 120.
    auto wall = eng::display::newRect(level.worldGroup, left + width / 2, top + height / 2, width, height);
    wall->setVisible(false);
    // With no physics world the wall is still made and listed, but it has no body.
    if (level.physics) {
        eng::physics::BodyDef def;
        def.type = eng::physics::BodyType::Static;
        eng::physics::ShapeDef shape;
        shape.geometry = eng::physics::Box{width, height};
        shape.density = kWallDensity;
        shape.friction = kWallFriction;
        shape.bounce = kWallBounce;
        shape.filter = worldCollisionFilter;
        def.shapes.push_back(shape);
        level.physics->addBody(*wall, def);
    }
    setStaticFlag(*wall, true);
    level.levelWalls.push_back(wall);
    level.worldGroup->insert(wall);
    return wall;
}

// Parts missing from the record's camera start become offset 0, 0 and zoom 1, as does a level with
// no camera start.
void resetCamera(LevelState& level, bool snap) {
    Camera start;
    if (worldInfo && worldInfo->cameraStart) {
        start.x = worldInfo->cameraStart->x.value_or(0);
        start.y = worldInfo->cameraStart->y.value_or(0);
        start.zoom = worldInfo->cameraStart->zoom.value_or(1);
    }
    level.cameraTarget = start;
    // Snapping jumps to the start and runs updateCamera at once, so the groups are placed in this
    // call and not a frame later. If there is a brain, that same call already aims at it and takes
    // the first easing step.
    if (snap) {
        camera = start;
        updateCamera(level);
    }
}

void updateCamera(LevelState& level) {
    // The target is the offset that brings the brain to the middle of the screen. If halfW were
    // 240 and the brain stood at 500, the target x would be -260. With no brain the last target
    // stays.
    if (brain && brain->displayObject) {
        level.cameraTarget.x = halfW - brain->displayObject->x();
        level.cameraTarget.y = halfH - brain->displayObject->y();
    }
    // Each call covers the same share of the distance left, so the camera moves fast when far away
    // and slows as it arrives.
    camera.x += kCameraEase * (level.cameraTarget.x - camera.x);
    camera.y += kCameraEase * (level.cameraTarget.y - camera.y);

    if (brain) {
        const bool electric =
            brain->lastElectricDamage && gameClock.time() - *brain->lastElectricDamage < kShakeWindowMs;
        // The coffee cup hat shakes the view all the time; a recent electric hit does so only
        // while the brain is below full health. The shake is at most half a point each way, or one
        // point within the electric window. It is added to the camera itself, so later easing
        // pulls it back.
        if (savedData.hatEquipped == kCoffeeCupHat || (electric && brain->hp < brain->hpMax)) {
            const double factor = electric ? 2 : 1;
            camera.x += eng::rt().random().range(-1, 1) * 0.5 * factor;
            camera.y += eng::rt().random().range(-1, 1) * 0.5 * factor;
        }
    }
    // Offsets within one point of the origin become exactly 0, so 0.6 is drawn as 0.
    if (std::fabs(camera.x) < 1) camera.x = 0;
    if (std::fabs(camera.y) < 1) camera.y = 0;

    // The interface group is left out on purpose of the list: it must stay still on the screen
    // while the world moves and zooms.
    for (const eng::GroupPtr& g : {level.lowestGroup, level.backgroundGroup, level.foregroundGroup, level.worldGroup}) {
        g->setPosition(camera.x, camera.y);
        g->setScale(camera.zoom, camera.zoom);
    }
}

void clampBrain(LevelState& level) {
    (void)level;
    // The limit applies to the object's position, not its outline. In a level from 0 to 750 an x
    // of 760 becomes 750, while 750 itself is left alone. A level without dimensions has no limit.
    if (!brain || !brain->displayObject || !worldInfo || !worldInfo->dimensions) return;
    const RecordRect& d = *worldInfo->dimensions;
    auto& o = *brain->displayObject;
    if (o.x() < d.x) o.setX(d.x);
    if (o.x() > d.x + d.w) o.setX(d.x + d.w);
    if (o.y() < d.y) o.setY(d.y);
    if (o.y() > d.y + d.h) o.setY(d.y + d.h);
}

// --- the scene -----------------------------------------------------------------------------

LevelScene::LevelScene() = default;
LevelScene::~LevelScene() = default;

void LevelScene::create(eng::SceneEvent& e) {
    state_ = std::make_unique<LevelState>();
    LevelState& level = *state_;
    eng::print("level: Creating level scene");

    // 2. Physics: running then paused at once, 25 points per metre, no gravity.
    eng::physics::WorldSettings ws;
    ws.gravityX = 0;
    ws.gravityY = 0;
    ws.pointsPerMetre = kLevelPointsPerMetre;
    level.physics = std::make_unique<eng::physics::World>(ws);
    // Loading can add bodies to the world now, but they do not move until show starts it again.
    level.physics->start();
    level.physics->pause();

    // 3. Sheets of the endings and stars.
    level.brainSheet = loadLevelSheet("art.brain.brain");
    level.grinderSheet = loadLevelSheet("art.menu.meatGrinder.meatGrinder");
    level.brainDeathSheet = loadLevelSheet("art.brain.brain_death");
    level.starSpinSheet = loadLevelSheet("art.menu.starSpin");
    level.hudSheet = loadLevelSheet("art.hud.hud");
    const int world = e.params.value("world", 1);
    const int levelNum = e.params.value("level", 1);
    // Only the background is clamped, so world 7 gets the art of world 4 while loadLevel still
    // receives 7.
    level.backgroundSheet = art::buildBackgroundSheet(std::clamp(world, 1, 4));

    // 4. Credits flag.
    isCredits = e.params.value("isCredits", false);

    // The clock starts before loading, so nothing stamped while loading reads
    // the previous screen's clock; the heads-up display is laid out after it.
    gameClock.init();
    level.ui = std::make_unique<Hud>(level);
    // The reference is to the state itself, not to a local, and the display belongs to that state,
    // so the callback does not outlive what it uses.
    level.ui->onPausePressed = [&level] { pressPause(level); };

    // 5-6. The level and its health figure.
    loadLevel(level, world, levelNum);
    // Needs the brain, which loadLevel provides even when the record cannot be read.
    level.ui->health.update(brain->hp);

    // 8. Heads-up display.
    level.ui->init();
    level.ui->insertInto(level.uiGroup);

    // 9. Groups into the view, bottom to top.
    for (const eng::GroupPtr& g : {level.lowestGroup, level.backgroundGroup, level.worldGroup, level.foregroundGroup, level.uiGroup})
        view()->insert(g);

    // 10. Horde counter.
    if (worldInfo->isHorde()) level.ui->hordeCounter.update(hordeRemaining);
    eng::print("=== END INITIALIZATION ===");
}

void LevelScene::show(eng::SceneEvent& e) {
    // The scene manager reports more than one phase; the level starts only once the scene is fully
    // on.
    if (e.phase != eng::ScenePhase::Did || !state_) return;
    LevelState& level = *state_;
    eng::print("level: Entered level scene");
    // The loading overlay's closer, when one is showing.
    if (!eng::rt().scenes().overlayName().empty()) eng::rt().scenes().hideOverlay();
    eng::rt().scenes().removeHidden();
    level.physics->start();
    // A handle of 0 means no listener. The test keeps a second show from adding another one, which
    // would run gameLoop twice per frame.
    if (!frameListener_) frameListener_ = eng::rt().addFrameListener([this] { gameLoop(); });

    // A horde shows its notification first and uses its consumables in overlayEnded; other levels
    // use them here. The consumablesUsed flag covers both paths, so they are spent once per visit.
    if (worldInfo->isHorde()) {
        showHordeNotification(level);
        playMusic(musicTracks::track02);
    } else {
        if (!level.consumablesUsed) {
            useConsumables(level);
            level.consumablesUsed = true;
        }
        playMusic(musicTracks::track01, true);
    }
    eng::print("level: " + std::to_string(eng::rt().scenes().isBuilt("level") ? 1 : 0) + " level scene in memory");
}

void LevelScene::hide(eng::SceneEvent& e) {
    if (e.phase != eng::ScenePhase::Will || !state_) return;
    if (state_->physics) state_->physics->pause();
    eng::print("level: Exiting level scene");
    // Channel 1 is left out, so whatever plays there carries on past the level.
    for (int ch = 2; ch <= 32; ++ch) stopChannel(ch);
}

void LevelScene::overlayBegan(eng::SceneEvent& e) {
    eng::print("level: overlay began (" + e.overlayName + ")");
    // The overlay takes the finger: end a stretch in progress without a fling.
    if (brain) brain->cancelStretch();
    eng::rt().input().setFocus(nullptr);
}

void LevelScene::overlayEnded(eng::SceneEvent& e) {
    if (!state_) return;
    LevelState& level = *state_;
    // An ended level must not start moving again when an overlay closes over it.
    if (!levelEnded) resumeLevel(level);
    if (worldInfo && worldInfo->isHorde() && !level.consumablesUsed) {
        useConsumables(level);
        level.consumablesUsed = true;
    }
    eng::print("level: overlay ended (" + e.overlayName + ")");
}

void LevelScene::destroy(eng::SceneEvent&) {
    if (!state_) return;
    LevelState& level = *state_;
    eng::print("level: Destroying level");
    // Listeners and everything timed go first, then the objects they touch.
    if (frameListener_) eng::rt().removeFrameListener(frameListener_);
    frameListener_ = 0;
    // Timers and tweens hold callbacks into the level, so they go before the groups and lists
    // below are emptied.
    level.cancelTimed();
    if (brain) brain->detachHandlers();
    if (level.ui) level.ui->detach();
    for (const WorldActorPtr& a : worldActors)
        if (a) a->removeCollision();
    // The actors have given up their collisions by now, while the world was still there to take
    // the change.
    if (level.physics) level.physics->stop();
    level.uiGroup->removeSelf();
    level.worldGroup->removeSelf();
    debris.clear();
    level.levelWalls.clear();
    worldActors.clear();
    zombies.clear();
    // Sounds are released only for kinds this visit used. A kind may be unregistered or have no
    // unloader, so both are checked.
    for (const auto& [kind, used] : level.zombieTypesUsed) {
        if (!used) continue;
        auto it = zombieKinds().find(kind);
        if (it != zombieKinds().end() && it->second.unloadSounds) it->second.unloadSounds();
    }
    level.zombieTypesUsed.clear();
    level.swipeTutorial.reset();
    level.ui.reset();
    brain.reset();
    worldInfo.reset();
    level.physics.reset();
    // This must stay last among the releases: level refers into state_ and is dangling from here
    // on.
    state_.reset();
    eng::print("level: Destroyed level");
}

void LevelScene::gameLoop() {
    if (!state_) return;
    LevelState& level = *state_;
    // 1. Nothing moves while paused or after the end.
    if (gameClock.isPaused() || levelEnded) return;
    // 2-3. Companions and hostility.
    brain->updateAccessory();
    brain->updateHostility();
    // 4. Actors, hand, clamp.
    for (size_t i = 0; i < worldActors.size(); ++i) {
        // The copy keeps the actor alive even if its own update takes it off the list. The loop
        // goes by index and reads the size again each turn, so updates may add or remove actors.
        WorldActorPtr a = worldActors[i];
        if (!a) continue;
        if (a->hasUpdate()) {
            a->update();
            // An actor ended the level (the brain died on a hazard): nothing
            // after it may run, or it would undo the ending's silence.
            if (levelEnded) return;
        } else {
            eng::print(a->name.empty() ? "some crazy actor doesn't have an update function!"
                                       : a->name + " doesn't have an update function!");
        }
    }
    if (level.swipeTutorial) level.swipeTutorial->update();
    clampBrain(level);
    // 5. Zombies, up to the count taken after the actors' updates (a zombie
    // released this frame takes its first step this frame).
    const size_t count = zombies.size();
    auto& tick = zombieTick();
    // The second bound is needed because a tick can shorten the list below the count taken before
    // the loop. As with actors, the copied pointer keeps the zombie alive during its own tick.
    for (size_t i = 0; i < count && i < zombies.size(); ++i) {
        ZombiePtr z = zombies[i];
        if (z && tick && brain) tick(*z, *brain);
        // The last death won or a bite lost: no later zombie is counted and
        // no hat hook runs on an ended level.
        if (levelEnded) return;
    }
    // 6-7. Camera and the hat's per-frame power.
    updateCamera(level);
    if (brain && brain->layton && brain->layton->power && brain->layton->power->recurring) brain->layton->power->recurring();
}

void registerLevelScene() {
    // The factory makes a new LevelScene each time the manager asks, so no member carries over
    // from an earlier scene object.
    eng::rt().scenes().registerScene("level", [] { return std::make_shared<LevelScene>(); });
}

} // namespace game
