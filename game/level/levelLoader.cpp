/*
 * Builds a playable level from a JSON layout. loadLevel reads the record, publishes it as
 * worldInfo and scales it, then creates the brain, scenery, walls, actors, stars and zombies in a
 * fixed order, because later steps read what earlier ones left in shared state. A layout that
 * cannot be read gives an empty level instead of a failure. Unknown kinds of actor or zombie are
 * skipped, and the zombies really made set the count that must reach zero.
 */
#include "game/level/levelLoader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "game/core/calc.h"
#include "game/level/brain.h"
#include "game/level/levelRecord.h"
#include "game/level/levelScene.h"
#include "game/level/tutorialHand.h"

namespace game {

namespace {

// Share of a tile's size by which neighbouring border rows or columns step, so they overlap by the
// remaining 30 percent: a tile 100 high is repeated every 70.
constexpr double kTileOverlap = 0.7;
constexpr double kFloorMargin = 64;

// The stable sort keeps tiles of equal depth in the order they were laid, so their overlap does
// not vary.
void sortTiles(std::vector<eng::ObjectPtr>& tiles, bool reverse) {
    std::stable_sort(tiles.begin(), tiles.end(), reverse ? calc::sortDepthReverse : calc::sortDepth);
}

// Surrounds the level rectangle with strips of tiles reaching far enough out to fill the view near
// an edge. Tiles are first collected per side, then sorted and put into the group again, since the
// order in the group decides which tile covers which.
void layBorder(LevelState& level, const RecordRect& r) {
    const int world = worldInfo->worldNum;
    const eng::SheetPtr& sheet = level.backgroundSheet;
    if (!sheet) return;
    const std::string w = "world0" + std::to_string(world);
    const bool first = world == 1;
    // World 1 has separate frames for horizontal and vertical strips. The others use one tile for
    // both and turn it where needed: world 3 takes world03_tile and world03_corner.
    const int horz = sheet->frameIndex(first ? "world01_horz" : w + "_tile");
    const int vert = sheet->frameIndex(first ? "world01_vert" : w + "_tile");
    const int corner = sheet->frameIndex(first ? "world01_vert_corner" : w + "_corner");
    // Makes a tile just to read its displayed size, and removes it at once so that it does not
    // stay in the border.
    auto measure = [&](int frame) {
        auto probe = eng::display::newSheetImage(level.backgroundGroup, sheet, frame);
        eng::Point size{probe->width(), probe->height()};
        probe->removeSelf();
        return size;
    };
    const eng::Point H = measure(horz), V = measure(vert);
    // Each strip steps by its tile's size: a tile of no size (a damaged
    // atlas) would never get anywhere, so its strips are left out.
    auto usable = [&](const eng::Point& size, const char* strips) {
        if (size.x > 0 && size.y > 0) return true;
        eng::print("level: border tile of " + w + " has no size; no " + strips + " border");
        return false;
    };
    const bool horzStrips = usable(H, "top or bottom"), vertStrips = usable(V, "side");
    const double x = r.x, y = r.y, wd = r.w, ht = r.h;
    auto tile = [&](int frame, double gx, double gy, double ax, double ay) {
        auto t = eng::display::newSheetImage(level.backgroundGroup, sheet, frame);
        t->setAnchor(ax, ay);
        t->setPosition(gx, gy);
        return t;
    };

    // Top: bottom-right anchored; worlds 2-4 a quarter turn clockwise about it.
    std::vector<eng::ObjectPtr> top, left, right, bottom;
    // The usable flag sits in the loop condition, so a tile without size skips the top and bottom
    // strips together before its zero step could matter.
    for (double gx = x - halfW; horzStrips && gx <= x - halfW + wd + screenW + H.x; gx += H.x) {
        int k = 0;
        // Gives two rows, the outer one darker: grey 255, then 191.
        for (double gy = y; gy >= y - kTileOverlap * H.y; gy -= kTileOverlap * H.y, ++k) {
            auto t = tile(horz, gx, gy, 1, 1);
            if (!first) t->setRotation(90);
            t->setFillGray(static_cast<float>((255 - 64 * k) / 255.0));
            top.push_back(t);
        }
        k = 0;
        for (double gy = y + ht; gy <= y + ht + halfH + kTileOverlap * H.y; gy += kTileOverlap * H.y, ++k) {
            auto t = tile(horz, gx, gy, 1, 0);
            if (!first) t->setRotation(-90);
            // Darkens faster than the top: 255, then 127, and a third row would come to -1, which
            // max holds at 0.
            t->setFillGray(static_cast<float>(std::max(0, 255 - 128 * k) / 255.0));
            bottom.push_back(t);
        }
    }
    for (double gx = x; vertStrips && gx >= x - screenW - kTileOverlap * V.x; gx -= kTileOverlap * V.x) {
        bool firstRow = true;
        // Each column begins with the corner frame above the rectangle's top edge and goes on with
        // plain side tiles, stepping by their full height.
        for (double gy = y - 160; gy <= y - 160 + ht + 2 * V.y; gy += V.y) {
            left.push_back(tile(firstRow ? corner : vert, gx, gy, 1, 0.5));
            firstRow = false;
        }
    }
    for (double gx = x + wd; vertStrips && gx <= x + wd + halfW + kTileOverlap * V.x; gx += kTileOverlap * V.x) {
        bool firstRow = true;
        for (double gy = y - 160; gy <= y - 160 + ht + 2 * V.y; gy += V.y) {
            // World 1 anchors the tile by its left edge. The others anchor by the right edge and
            // mirror it with the negative scale, which flips the picture about the anchor, so it
            // still extends outwards.
            auto t = tile(firstRow ? corner : vert, gx, gy, first ? 0 : 1, 0.5);
            if (!first) t->setXScale(-1);
            right.push_back(t);
            firstRow = false;
        }
    }
    const bool world3 = world == 3;
    sortTiles(top, world3);
    sortTiles(left, false);
    sortTiles(right, false);
    sortTiles(bottom, world3);
    // Inserting the tiles again in sorted order sets the final stacking: top, left, right, bottom.
    for (auto* strip : {&top, &left, &right, &bottom})
        for (const auto& t : *strip) level.backgroundGroup->insert(t);
}

void layFloor(LevelState& level, const RecordRect& r) {
    const eng::SheetPtr& sheet = level.backgroundSheet;
    if (!sheet) return;
    const int frame = sheet->frameIndex("world0" + std::to_string(worldInfo->worldNum));
    const double s = 256;
    // The 128 is the margin of 64 on both sides. A level 1000 wide needs ceil(1128 / 256) = 5
    // columns, covering -64 to 1216 from its left edge.
    const int cols = static_cast<int>(std::ceil((r.w + 128) / s));
    const int rows = static_cast<int>(std::ceil((r.h + 128) / s));
    for (int i = 1; i <= cols; ++i)
        for (int k = 1; k <= rows; ++k) {
            auto t = eng::display::newSheetImage(level.lowestGroup, sheet, frame);
            t->setAnchor(0, 0);
            t->setPosition(r.x - kFloorMargin + (i - 1) * s, r.y - kFloorMargin + (k - 1) * s);
            level.lowestGroup->insert(0, t);
        }
}

void createActor(LevelState& level, const ActorRecord& a) {
    auto& kinds = actorKinds();
    auto it = kinds.find(a.type);
    if (it == kinds.end() || !it->second.create) return;  // unknown kinds are skipped without a word
    // Zombies a spawner will release are not in the record's zombie list, so their kinds are
    // marked and their sounds loaded here. loadLevel calls loadSounds again for each marked kind,
    // so it must stand repeated calls.
    if (a.type == "spawner" && a.sequence) {
        for (const std::string& k : *a.sequence) {
            auto z = zombieKinds().find(k);
            if (z == zombieKinds().end()) continue;
            level.zombieTypesUsed[k] = true;
            if (z->second.loadSounds) z->second.loadSounds();
        }
    }
    if (a.type == "creditsZombie") creditsZombiesLeft += 1;
    // A factory may return null; such an actor is left out of the list.
    if (WorldActorPtr actor = it->second.create(a)) worldActors.push_back(actor);
}

// The kind is marked as used only after a zombie was really made, so a failed creation does not
// cause its sounds to be loaded.
void createZombie(LevelState& level, const ZombieRecord& z) {
    auto it = zombieKinds().find(z.type);
    if (it == zombieKinds().end() || !it->second.create) {
        eng::print("level: no zombie kind '" + eng::loggedValue(z.type) + "', skipped");
        return;
    }
    if (ZombiePtr zombie = it->second.create(z, 0)) {
        zombies.push_back(zombie);
        level.zombieTypesUsed[z.type] = true;
    }
}

} // namespace

// Returns a reference to the one stored string, so assigning to it changes the folder for later
// reads.
std::string& levelLayoutFolder() {
    static std::string folder = "layouts";
    return folder;
}

// Returns nothing when the file cannot be read or parsed. Lesser problems are logged while the
// record is still returned, so a log entry alone does not mean the level was rejected.
std::optional<LevelRecord> readLevelRecord(const std::string& name) {
    const std::string& folder = levelLayoutFolder();
    const std::string path = folder + "/" + name + ".json";
    // A folder starting with a slash is used as it is; others are looked up among the program's
    // resources.
    const bool absolute = !folder.empty() && folder.front() == '/';
    auto json = eng::rt().files().readJson(absolute ? path : eng::rt().files().resourcePath(path));
    if (!json) return std::nullopt;  // readJson logged why
    std::string error;
    std::vector<std::string> problems;
    auto record = parseLevelRecord(*json, &error, &problems);
    if (!record) eng::print("level: " + path + " is damaged: " + error);
    for (const std::string& problem : problems) eng::print("level: " + path + ": " + problem);
    return record;
}

// Hides three stars in three different actors, or none at all when fewer than three can hold one.
// It must run after the actors are created.
void placeStars() {
    std::vector<size_t> candidates;
    for (size_t i = 0; i < worldActors.size(); ++i)
        if (worldActors[i] && worldActors[i]->canHaveStar) candidates.push_back(i);
    if (candidates.size() < 3) {
        eng::print("no starCandidates!");
        return;
    }
    int placed = 0;
    // Draws again when the actor already has a star: picks 4, 4, 7, 2 place stars in 4, 7 and 2.
    // The loop ends because at least three candidates exist, provided they come in without stars.
    while (placed < 3) {
        const int pick = eng::rt().random().range(1, static_cast<int>(candidates.size()));
        WorldActor& actor = *worldActors[candidates[pick - 1]];
        if (actor.hasStar) continue;
        actor.hasStar = true;
        ++placed;
    }
}

// Adds to worldActors and zombies without emptying them, so both must be empty on entry; leftovers
// would be offered stars or counted as living zombies.
void loadLevel(LevelState& level, int world, int levelNum) {
    // 1-3. A fresh record, its name and numbers.
    creditsZombiesLeft = 0;
    const std::string name = levelRecordName(world, levelNum, isCredits);
    std::optional<LevelRecord> read = readLevelRecord(name);
    if (!read) {
        eng::print("level: cannot load " + name + ", playing an empty level");
        read = LevelRecord{};
        read->playerSpawn = {kDefaultLevelSize / 2, kDefaultLevelSize / 2};
    }
    // Has to be set before anything is built, since the border and floor code read the world
    // number from it.
    worldInfo = std::make_shared<LevelRecord>(std::move(*read));
    LevelRecord& info = *worldInfo;
    info.name = name;
    info.worldNum = world;
    info.levelNum = levelNum;

    // 10 (early): the default rectangle, before the whole record is halved.
    const bool hadDimensions = info.dimensions.has_value();
    if (!hadDimensions) info.dimensions = RecordRect{0, 0, kDefaultLevelSize, kDefaultLevelSize};
    scaleToWorld(info);

    // 4-6. The brain, and in level 1-1 the tutorial hand.
    brain = Brain::create(level, info.playerSpawn.x, info.playerSpawn.y);
    if (world == 1 && levelNum == 1 && !isCredits)
        level.swipeTutorial = TutorialHand::create(level, info.playerSpawn.x, info.playerSpawn.y);

    // 7-8. Log and camera start.
    eng::print("level: Loading " + info.name + ", '" + eng::loggedValue(info.levelName) + "'");
    // The camera offset is what, added to a world position, gives the screen position. With halfW
    // 240 and a spawn at x 400 it is -160, which puts the brain at 240, the middle.
    if (!info.cameraStart) {
        info.cameraStart = CameraStart{halfW - info.playerSpawn.x, halfH - info.playerSpawn.y, 1.0, true};
    } else if (!info.cameraStart->fixed) {
        // A start that is not fixed names a world point to look at, and is turned into an offset
        // here. Setting fixed afterwards marks the conversion as done, so it is not applied twice.
        info.cameraStart->x = halfW - info.cameraStart->x.value_or(0);
        info.cameraStart->y = halfH - info.cameraStart->y.value_or(0);
        info.cameraStart->fixed = true;
    }
    resetCamera(level, true);

    // 9. Horde.
    if (info.isHorde()) {
        eng::print("horde to defeat: " + std::to_string(info.hordeTotal.value_or(0)));
        hordeRemaining = info.hordeTotal.value_or(0);
    }

    // 10. Dimensions.
    if (!hadDimensions) eng::print("level dimensions not specified! defaulting!");
    const RecordRect dims = *info.dimensions;

    // 11. Border, floor, walls.
    layBorder(level, dims);
    // Chase levels get the border and the outer walls, but no floor and none of the record's inner
    // walls.
    const bool chase = info.levelMode == "chase";
    if (!chase) layFloor(level, dims);
    const double t = kBoundaryWallThickness;
    // The outer walls lie just outside the rectangle, so their thickness takes nothing from the
    // playing area.
    createWall(level, dims.x - t, dims.y - t, dims.w + t, t);
    createWall(level, dims.x - t, dims.y, t, dims.h);
    createWall(level, dims.x + dims.w, dims.y, t, dims.h);
    createWall(level, dims.x - t, dims.y + dims.h, dims.w + t, t);
    if (!chase)
        for (const RecordRect& w : info.walls) createWall(level, w.x, w.y, w.w, w.h);

    // 12. Actors.
    eng::print("loading actors");
    // Starts the level with no kind marked. Kinds beyond these four are added to the map when
    // first marked.
    level.zombieTypesUsed = {{"normal", false}, {"bumper", false}, {"scared", false}, {"tenderizer", false}};
    for (const ActorRecord& a : info.actors) createActor(level, a);

    // 13. Stars.
    eng::print("adding stars");
    if (!isCredits) placeStars();

    // 14. The brain's parts above every actor, then the hat.
    brain->stackParts();
    brain->setAccessory(savedData.hatEquipped);

    // 15. Zombies, above the brain.
    eng::print("loading zombies");
    for (const ZombieRecord& z : info.zombies) createZombie(level, z);

    // 16. Sounds of the kinds used.
    for (const auto& [kind, used] : level.zombieTypesUsed) {
        if (!used) continue;
        auto it = zombieKinds().find(kind);
        if (it != zombieKinds().end() && it->second.loadSounds) it->second.loadSounds();
    }

    // 17. The count of zombies actually made (a record of an unknown kind
    // makes none and must not hold the level open).
    zombiesAlive = static_cast<int>(zombies.size());
    eng::print("total zombies: " + std::to_string(zombiesAlive));
    eng::print("level: Loaded level");
}

} // namespace game
