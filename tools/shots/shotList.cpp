/*
 * Drives the game through scripted sessions and collects the frames that shoot() captures into
 * sheets. makeShots calls a builder for each fixed sheet and makes the level sheets from the
 * records on disk; both split their work into group() calls, each of which starts its own Session
 * with the same seed. Inside a group the order of steps matters: the state is set up first,
 * virtual time is stepped until the game has reacted, and only then is the frame shot. A fault
 * ends up as a shot with an error text, so the sheet shows where a picture is absent.
 */
#include "tools/shots/shotList.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <stdexcept>

#include "engine/core/runtime.h"
#include "engine/scene/sceneManager.h"
#include "game/catalogues/hatDB.h"
#include "game/core/globals.h"
#include "game/level/actorContracts.h"
#include "game/level/brain.h"
#include "game/level/hud.h"
#include "game/level/levelEnding.h"
#include "game/level/levelRecord.h"
#include "game/level/levelScene.h"
#include "game/scenes/loadingOverlay.h"
#include "game/scenes/meatGrinder.h"
#include "game/scenes/theLab.h"
#include "tools/levels/levelStream.h"
#include "tools/shots/session.h"

namespace fs = std::filesystem;

namespace shots {

namespace {

constexpr uint32_t kSeed = 7;
constexpr double kPlayMs = 10000;

/// Writes the frame as the sheet's next picture.
void shoot(Session& s, Sheet& sheet, const std::string& outDir, const std::string& label) {
    // The running number keeps equal labels apart and the files in sheet order: the seventh shot,
    // "level grid, world 1", becomes 07-level-grid--world-1.png. Failed entries take up a number
    // as well.
    std::string slug;
    for (char c : label) slug += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '-';
    char num[8];
    std::snprintf(num, sizeof num, "%02zu-", sheet.shots.size() + 1);
    Shot shot{label, (fs::path(outDir) / sheet.name / (num + slug + ".png")).string(), ""};
    if (!s.capture(shot.file)) shot.error = "could not write " + shot.file;
    sheet.shots.push_back(shot);
}

/// The sheet shows only the square of `side` points around (x, y).
void cropAround(Sheet& sheet, double x, double y, double side) {
    // Works on the newest shot, so it has to follow the shoot() it belongs to; the file itself
    // stays whole.
    Shot& s = sheet.shots.back();
    const double px = 2;  // pixels per point at 640 by 960
    s.cropW = s.cropH = static_cast<int>(side * px);
    // Shifts the square back inside the picture near an edge: x = 30 with side 120 gives -60, held
    // at 0. The side must not exceed 320 points, or the upper bound would fall below 0.
    s.cropX = std::clamp(static_cast<int>((x - side / 2) * px), 0, 640 - s.cropW);
    s.cropY = std::clamp(static_cast<int>((y - side / 2) * px), 0, 960 - s.cropH);
}

void failed(Sheet& sheet, const std::string& label, const std::string& why) {
    sheet.shots.push_back({label, "", why});
}

/// Runs one group of pictures in a fresh game; a fault loses that group only.
void group(Sheet& sheet, const std::string& label, const std::string& res, const std::function<void(Session&)>& fn) {
    try {
        // Built inside the try, so a game that fails to start is recorded like a fault in the
        // callback.
        Session s(res, kSeed);
        fn(s);
    } catch (const std::exception& e) {
        // Pictures already taken stay in the sheet; this adds one entry with the reason after
        // them.
        failed(sheet, label, e.what());
    }
}

game::MeatGrinder* grinder(Session& s) {
    return dynamic_cast<game::MeatGrinder*>(s.runtime().scenes().getScene(game::kMeatGrinderScene).get());
}

/// The Lab, entered from the carousel, once its screen is built.
game::TheLab& openLab(Session& s) {
    s.go(game::kLabScene, {{"from", "worldSelectMenu"}});
    if (!s.stepUntil([] { return game::currentLab() && game::currentLab()->screenBuilt(); }, 3000))
        throw std::runtime_error("the Lab never built its screen");
    return *game::currentLab();
}

/// Turns the grinder's crank by its handle, as a finger would, a step of 15
/// degrees a frame, until `enough` holds or a full turn is done.
template <class F> void crank(Session& s, game::MeatGrinder& g, F enough) {
    // Both points are taken in content coordinates, the space the touches are given in, and fix
    // the circle's radius and starting angle.
    const eng::Point bolt = g.bolt->localToContent(0, 0);
    const eng::Point handle = g.handle->localToContent(0, 0);
    const double r = std::hypot(handle.x - bolt.x, handle.y - bolt.y);
    const double start = std::atan2(handle.y - bolt.y, handle.x - bolt.x);
    s.touch(eng::TouchPhase::Began, handle.x, handle.y);
    double a = start;
    // `enough` is asked before each move, so the crank can stop within a turn; 24 moves of 15
    // degrees make the full circle.
    for (int i = 1; i <= 24 && !enough(); ++i) {
        a = start + i * M_PI / 12;
        s.touch(eng::TouchPhase::Moved, bolt.x + r * std::cos(a), bolt.y + r * std::sin(a));
    }
    // Lifts at the last angle reached, so the release adds no movement of its own; with no move
    // made, that is where the finger went down.
    s.touch(eng::TouchPhase::Ended, bolt.x + r * std::cos(a), bolt.y + r * std::sin(a));
}

Sheet scenesSheet(const std::string& res, const std::string& out) {
    Sheet sh{"scenes", "Scenes and overlays", {}};
    group(sh, "title", res, [&](Session& s) {
        s.stepMillis(2000);
        shoot(s, sh, out, "title");
    });
    group(sh, "carousel", res, [&](Session& s) {
        s.givePlayedSave();
        // World 5, after the last level of world 4, is the coming-soon panel.
        for (int w = 1; w <= 5; ++w) {
            game::savedData.nextLevel = {w, 1};  // the carousel opens at the next level's world
            s.go("levelSelectMenu", {{"world", std::min(w, 4)}});  // a scene shown again is not shown afresh
            s.go("worldSelectMenu");
            s.stepMillis(1500);
            shoot(s, sh, out, w <= 4 ? "carousel, world " + std::to_string(w) : std::string("carousel, coming soon"));
        }
    });
    group(sh, "level grid", res, [&](Session& s) {
        s.givePlayedSave();
        for (int w = 1; w <= 4; ++w) {
            // Leaves the grid first, since going from one grid straight to the next would not show
            // it afresh.
            s.go("worldSelectMenu");
            s.go("levelSelectMenu", {{"world", w}});
            s.stepMillis(1500);
            shoot(s, sh, out, "level grid, world " + std::to_string(w));
        }
    });
    group(sh, "Lab", res, [&](Session& s) {
        s.givePlayedSave();
        game::TheLab& lab = openLab(s);
        s.stepMillis(600);
        s.tapOn(*lab.hatList().at(3)->background);
        s.stepMillis(600);
        shoot(s, sh, out, "Lab, hats, a row open");
        s.tapOn(*lab.tabs()[1]);
        s.stepMillis(800);
        s.tapOn(*lab.bonusList().at(1)->background);
        s.stepMillis(600);
        shoot(s, sh, out, "Lab, bonuses, a row open");
    });
    group(sh, "level, a finger on the brain", res, [&](Session& s) {
        if (!s.openLevel(1, 2)) throw std::runtime_error("level 1-2 did not open");
        s.stepMillis(500);
        const eng::DisplayObject& b = *game::brain->displayObject;
        // The brain's position is relative to the level, so the camera offset turns it into the
        // point on the screen. The finger is never lifted; the session ends with the picture.
        s.touch(eng::TouchPhase::Began, b.x() + game::camera.x, b.y() + game::camera.y);
        s.stepMillis(100);  // held: the touch splat shows whole under the brain
        shoot(s, sh, out, "level, a finger on the brain");
    });
    group(sh, "level won", res, [&](Session& s) {
        if (!s.openLevel(1, 2)) throw std::runtime_error("level 1-2 did not open");
        s.stepMillis(500);
        // Only the flag is set: the steps that follow let the game itself notice the deaths and
        // run its ending. Slots may be null.
        for (const auto& z : game::zombies)
            if (z) z->dying = true;
        s.stepMillis(800);
        shoot(s, sh, out, "level won");
    });
    group(sh, "level lost", res, [&](Session& s) {
        if (!s.openLevel(1, 2)) throw std::runtime_error("level 1-2 did not open");
        s.stepMillis(500);
        // Taken from the current hp, so that the blow exceeds it whatever the brain starts with.
        game::brain->takeDamage(game::brain->hp + 1);
        s.stepMillis(3200);  // the death screen has pulsed through its frames
        shoot(s, sh, out, "level lost");
    });
    group(sh, "pause", res, [&](Session& s) {
        if (!s.openLevel(1, 2)) throw std::runtime_error("level 1-2 did not open");
        s.stepMillis(1000);
        s.tapOn(*game::currentLevel()->ui->pause.button);
        s.stepMillis(700);
        shoot(s, sh, out, "pause");
    });
    struct Notice {
        std::string label;
        nlohmann::json params;
        double ms;
    };
    const std::vector<Notice> notices = {
        {"unlocked hat (Fancy Top Hat)", {{"messageType", "unlockedHat"}, {"unlockedHat", 6}}, 2600},
        {"unlock level?", {{"messageType", "unlockLevel"}}, 600},
        {"unlock world?", {{"messageType", "unlockWorld"}}, 600},
        {"rate the game?", {{"messageType", "rateOurApp"}}, 600},
        {"bonuses used, three", {{"messageType", "bonusUsed"}, {"bonusIDs", {2, 3, 4}}}, 1600},
        {"bonuses used, four", {{"messageType", "bonusUsed"}, {"bonusIDs", {2, 3, 4, 5}}}, 2000},
        {"horde of 50", {{"messageType", "horde"}, {"hordeSize", 50}}, 1200},
        {"horde of 500", {{"messageType", "horde"}, {"hordeSize", 500}}, 1200},
    };
    group(sh, "notifications", res, [&](Session& s) {
        s.go("levelSelectMenu", {{"world", 1}});
        s.stepMillis(800);
        for (const Notice& n : notices) {
            s.overlay("notification", n.params);
            s.stepMillis(n.ms);
            shoot(s, sh, out, "notice: " + n.label);
            // All notices share one session, so each is closed and given time to leave before the
            // next opens.
            s.runtime().scenes().hideOverlay();
            s.stepMillis(400);
        }
    });
    group(sh, "loading", res, [&](Session& s) {
        s.go("levelSelectMenu", {{"world", 1}});
        s.stepMillis(800);
        // Each showing draws its text at random: show the longest one.
        const std::string longest = *std::max_element(
            game::kThinkingTexts.begin(), game::kThinkingTexts.end(),
            [](const char* a, const char* b) { return std::string(a).size() < std::string(b).size(); });
        // Reopens the overlay until chance gives the longest text. On a match the loop breaks
        // before the close, so the overlay is still up for the picture.
        for (int i = 0; i < 500; ++i) {
            s.overlay(game::kLoadingOverlayScene);
            auto* o = dynamic_cast<game::LoadingOverlay*>(
                s.runtime().scenes().getScene(game::kLoadingOverlayScene).get());
            if (o && o->text && o->text->text() == longest) break;
            game::closeLoadingOverlay();
            s.step();
        }
        s.stepMillis(400);
        shoot(s, sh, out, "loading");
    });
    group(sh, "meat grinder", res, [&](Session& s) {
        if (!s.openLevel(1, 3)) throw std::runtime_error("level 1-3 did not open");
        s.stepMillis(500);
        for (const auto& z : game::zombies)
            if (z) z->dying = true;  // the last kills of the level
        // The scene must both exist and be the overlay on show; 5000 ms of game time is the limit.
        if (!s.stepUntil([&] { return grinder(s) && s.runtime().scenes().overlayName() == game::kMeatGrinderScene; },
                         5000))
            throw std::runtime_error("the win never opened the meat grinder");
        s.stepMillis(1600);
        shoot(s, sh, out, "meat grinder, start");
        game::MeatGrinder& g = *grinder(s);
        const int pieces = static_cast<int>(game::debris.size());
        // Doubling avoids rounding half down: of 7 pieces, 3 give 6 and do not count, 4 give 8 and
        // do. Completion counts as well, so the cranking does not go on past it.
        const auto half = [&] { return g.isComplete() || g.processedDebris() * 2 >= pieces; };
        for (int i = 0; i < 40 && !half(); ++i) crank(s, g, half);
        s.stepMillis(300);
        shoot(s, sh, out, "meat grinder, mid-grind");
        for (int i = 0; i < 120 && !g.isComplete(); ++i) crank(s, g, [&] { return g.isComplete(); });
        s.stepMillis(2500);
        shoot(s, sh, out, std::string("meat grinder, ") + (g.isComplete() ? "done" : "not done after 120 turns"));
    });
    group(sh, "credits thank-you", res, [&](Session& s) {
        if (!s.openLevel(1, 0, true)) throw std::runtime_error("the credits level did not open");
        s.stepMillis(500);
        game::showCreditsThanks(*game::currentLevel());
        s.stepMillis(2000);
        shoot(s, sh, out, "credits thank-you");
    });
    return sh;
}

/// Every hat as worn: on the brain at rest at a level's start, then on the
/// Lab's preview brain, each picture cut down to the brain.
Sheet hatsSheet(const std::string& res, const std::string& out) {
    Sheet sh{"hats", "Every hat: in a level at rest, then in the Lab", {}};
    group(sh, "hats in a level", res, [&](Session& s) {
        for (const game::HatRecord& hat : game::hatDB.hats) {
            if (hat.sprite == 0) continue;
            // Set before the level opens, as each hat gets a freshly opened level to be worn in.
            game::savedData.hatEquipped = hat.id;
            // 1-2: the first level's tutorial hand would cover the brain.
            if (!s.openLevel(1, 2)) throw std::runtime_error("level 1-2 did not open");
            s.step();
            shoot(s, sh, out, "level: " + hat.name);
            const eng::DisplayObject& b = *game::brain->displayObject;
            // 120 points are 240 pixels, exactly a cell's width, so the sheet shows this crop at
            // full size.
            cropAround(sh, b.x() + game::camera.x, b.y() + game::camera.y, 120);
        }
    });
    group(sh, "hats in the Lab", res, [&](Session& s) {
        game::TheLab& lab = openLab(s);
        for (const game::HatRecord& hat : game::hatDB.hats) {
            if (hat.sprite == 0) continue;
            lab.swapHatPreview(hat);  // what expanding the hat's row does
            s.step();
            shoot(s, sh, out, "Lab: " + hat.name);
            // The preview's own position serves as the screen point, with no camera to add;
            // centring 15 points above it leaves more room for the hat.
            cropAround(sh, lab.brainPreview()->x(), lab.brainPreview()->y() - 15, 120);
        }
    });
    return sh;
}

/// The Lab's two lists page by page, scrolled with a finger: every thumbnail
/// in its row.
Sheet labListsSheet(const std::string& res, const std::string& out) {
    Sheet sh{"lab-lists", "The Lab's lists, page by page", {}};
    group(sh, "Lab lists", res, [&](Session& s) {
        s.givePlayedSave();
        game::TheLab& lab = openLab(s);
        s.stepMillis(600);
        auto pages = [&](const std::string& list, size_t rows) {
            // Four rows to a page, rounded up: 9 rows give (9 + 3) / 4 = 3 pages; an empty list
            // gives none.
            const int count = static_cast<int>((rows + 3) / 4);
            for (int page = 1; page <= count; ++page) {
                shoot(s, sh, out, list + ", page " + std::to_string(page));
                // Four rows up: a slow drag, so that the list does not glide on.
                const double x = game::halfW, from = 330, to = from - 4 * 48;
                s.touch(eng::TouchPhase::Began, x, from);
                // 192 points in 12 moves of 16, the last landing exactly on `to`.
                for (int i = 1; i <= 12; ++i) s.touch(eng::TouchPhase::Moved, x, from + (to - from) * i / 12);
                // The finger rests before it lifts, and after that the list has time to settle
                // before the next page is shot.
                s.stepMillis(300);
                s.touch(eng::TouchPhase::Ended, x, to);
                s.stepMillis(1500);
            }
        };
        pages("hats", lab.hatList().size());
        s.tapOn(*lab.tabs()[1]);
        s.stepMillis(800);
        pages("bonuses", lab.bonusList().size());
    });
    return sh;
}

struct LevelName {
    int world = 0, level = 0;
    bool credits = false;
};

/// The level records the resources hold, in world and level order.
std::vector<LevelName> levelRecords(const std::string& res) {
    std::vector<LevelName> out;
    // Matched against whole names, so levelCredits.json is left to the check below.
    const std::regex name(R"(level(\d+)-(\d+)\.json)");
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields no levels instead of an
    // exception.
    for (const auto& e : fs::directory_iterator(fs::path(res) / "layouts", ec)) {
        std::smatch m;
        const std::string f = e.path().filename().string();
        if (std::regex_match(f, m, name)) out.push_back({std::stoi(m[1]), std::stoi(m[2]), false});
    }
    // Directory order is unspecified; comparing numbers puts 1-2 before 1-10, which comparing text
    // would not.
    std::sort(out.begin(), out.end(),
              [](const LevelName& a, const LevelName& b) { return std::tie(a.world, a.level) < std::tie(b.world, b.level); });
    // Added after the sort so that it stays last; world 1, level 0 is how the credits are passed
    // to openLevel.
    if (fs::exists(fs::path(res) / "layouts" / "levelCredits.json", ec)) out.push_back({1, 0, true});
    return out;
}

void levelShots(Session& s, Sheet& sh, const std::string& out, const LevelName& l) {
    const std::string name = l.credits ? "credits level" : std::to_string(l.world) + "-" + std::to_string(l.level);
    // Each level on its own stream: its pictures change only when it does.
    s.runtime().random().seed(levels::levelStreamSeed(game::levelRecordName(l.world, l.level, l.credits)));
    if (!s.openLevel(l.world, l.level, l.credits)) {
        failed(sh, name, "did not open (see the level's log)");
        return;
    }
    shoot(s, sh, out, name + ", first frame");
    s.play(kPlayMs);
    shoot(s, sh, out, name + ", after 10 s");
}

} // namespace

// `only` is matched as a substring: "levels" keeps the credits and all world sheets, while
// "world1" would keep a world 10 too. Levels left out cost little, since the test comes before
// their session is started.
std::vector<Sheet> makeShots(const std::string& res, const std::string& out, const std::string& only) {
    std::vector<Sheet> sheets;
    auto wanted = [&](const std::string& name) { return only.empty() || name.find(only) != std::string::npos; };
    if (wanted("scenes")) sheets.push_back(scenesSheet(res, out));
    if (wanted("hats")) sheets.push_back(hatsSheet(res, out));
    if (wanted("lab-lists")) sheets.push_back(labListsSheet(res, out));
    // Sorted by key, so the credits sheet comes before the worlds.
    std::map<std::string, Sheet> byWorld;
    for (const LevelName& l : levelRecords(res)) {
        const std::string key = l.credits ? "levels-credits" : "levels-world" + std::to_string(l.world);
        if (!wanted(key)) continue;
        Sheet& sh = byWorld[key];
        if (sh.name.empty())
            sh = {key, l.credits ? "The credits level" : "World " + std::to_string(l.world) + ": every level", {}};
        // One session per level, so a level that throws loses its own pictures and no others.
        group(sh, "levels", res, [&](Session& s) { levelShots(s, sh, out, l); });
    }
    for (auto& [key, sh] : byWorld) sheets.push_back(std::move(sh));
    return sheets;
}

} // namespace shots
