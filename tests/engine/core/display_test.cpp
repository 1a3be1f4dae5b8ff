/*
 * Exercises display objects in a headless-style harness: group order and ownership, removal,
 * coordinates, image loading and sprite playback. Each test makes its own Harness first, then
 * builds objects, advances time with step() and reads back object state or logged lines. Sheet
 * tests share the fourFrames() description and write a matching 40x10 PNG into the documents
 * folder. One step is a 30th of a second, so three steps make 100 ms.
 */
#include <gtest/gtest.h>

#include "engine/display/factories.h"
#include "engine/testing/harness.h"
#include "engine/time/timers.h"
#include "engine/time/tweens.h"
#include "testImages.h"

#include <fstream>

using namespace eng;
using eng::testing::Harness;

namespace {
// Sheet of four 10x10 frames in a row; frame 2 is trimmed (stored 6x4 at offset 2,3).
nlohmann::json fourFrames() {
    // Frames are numbered from 1 by the sheet but from 0 in this JSON array, so frame 2 is
    // frames[1].
    return nlohmann::json::parse(R"({
      "sheet": {"frames": [
        {"x": 0, "y": 0, "width": 10, "height": 10},
        {"x": 10, "y": 0, "width": 6, "height": 4, "sourceX": 2, "sourceY": 3, "sourceWidth": 10, "sourceHeight": 10},
        {"x": 20, "y": 0, "width": 10, "height": 10},
        {"x": 30, "y": 0, "width": 10, "height": 10}],
        "sheetContentWidth": 40, "sheetContentHeight": 10},
      "frameIndex": {"a": 1, "b": 2, "c": 3, "d": 4}})");
}
} // namespace

TEST(Display, GroupDepthOrderAndReparenting) {
    Harness h;
    auto g = display::newGroup(nullptr);
    auto a = display::newRect(g, 0, 0, 1, 1);
    auto b = display::newRect(g, 0, 0, 1, 1);
    auto c = display::newRect(g, 0, 0, 1, 1);
    // Children run from bottom to top: a, b, c becomes c, a, b. After toFront() it is c, b, a, and
    // after toBack() a, c, b.
    g->insert(0, c);  // to the bottom
    EXPECT_EQ(g->child(0), c);
    EXPECT_EQ(g->child(2), b);
    a->toFront();
    EXPECT_EQ(g->child(2), a);
    a->toBack();
    EXPECT_EQ(g->child(0), a);
    EXPECT_EQ(g->child(7), nullptr);

    auto other = display::newGroup(nullptr);
    // A child has one parent at a time, so inserting b elsewhere takes it out of g, leaving a and
    // c.
    other->insert(b);  // moves, does not remove
    EXPECT_EQ(g->numChildren(), 2);
    EXPECT_EQ(b->parent(), other);
    EXPECT_FALSE(b->removed());

    g->insert(g);  // ignored, not a cycle
    other->insert(g);
    // g already sits in other, so this would close a loop. It is refused with a log line, and g
    // keeps its parent.
    g->insert(other);  // would put a group inside itself
    EXPECT_TRUE(h.logged("inside itself"));
    EXPECT_EQ(g->parent(), other);
}

TEST(Display, RemovalDetachesWholeSubtreeAndStopsTweensAndTimers) {
    Harness h;
    auto g = display::newGroup(nullptr);
    auto child = display::newRect(g, 10, 10, 5, 5);
    int touched = 0, fired = 0, completed = 0;
    child->addTouchListener([&](TouchEvent&) { ++touched; return true; });
    // The tween and the timer are both bound to child, yet only its parent g is removed below.
    // They must end because removal reaches down the subtree.
    h.runtime().tweens().to(child, {{Property::X, 100}}, TweenOptions{300, 0, "linear", [&] { ++completed; }});
    h.runtime().timers().performWithDelay(100, [&] { ++fired; }, 1, child);
    h.step();
    g->removeSelf();
    g->removeSelf();  // twice is harmless
    EXPECT_TRUE(child->removed());
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(g->numChildren(), 0);
    const double xAtRemoval = child->x();
    // This is the middle of the rect, where the listener would have been hit had the child stayed.
    h.touch(TouchPhase::Began, 10, 10);
    // Twenty steps are about 667 ms, past both the 100 ms timer and the 300 ms tween, so anything
    // still alive would have run.
    h.step(20);
    EXPECT_EQ(touched, 0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(child->x(), xAtRemoval);
    EXPECT_EQ(h.runtime().tweens().count(), 0u);
    EXPECT_EQ(h.runtime().timers().count(), 0u);
}

TEST(Display, TweenAndTimerOutliveFreedObjectSafely) {
    Harness h;
    int fired = 0;
    {
        auto r = display::newRect(nullptr, 0, 0, 5, 5);
        h.runtime().tweens().to(r, {{Property::Alpha, 0}}, TweenOptions{200, 0, "outQuad", {}});
        h.runtime().timers().performWithDelay(50, [&] { ++fired; }, 0, r);
        r->removeSelf();
    }  // last reference gone: the tween and timer hold only weak ones
    // About 333 ms, longer than the 50 ms delay and the 200 ms tween, so both would have come due
    // on the freed object.
    h.step(10);
    EXPECT_EQ(fired, 0);
}

TEST(Display, BoundsAndCoordinateConversion) {
    Harness h;
    auto g = display::newGroup(nullptr);
    g->setPosition(100, 50);
    g->setScale(2, 2);
    auto r = display::newRect(g, 10, 0, 20, 10);
    // The default anchor is the centre: a width of 20 at x 10 spans 0 to 20 in the group, then 100
    // to 140 after scaling by 2 and moving by 100. The height spans -5 to 5, giving 40 to 60.
    const Rect b = r->contentBounds();
    EXPECT_NEAR(b.xMin, 100 + 2 * 0, 1e-9);
    EXPECT_NEAR(b.xMax, 100 + 2 * 20, 1e-9);
    EXPECT_NEAR(b.yMin, 50 - 10, 1e-9);
    EXPECT_NEAR(b.yMax, 50 + 10, 1e-9);

    r->setRotation(90);  // clockwise: local +x points down on screen
    // Local (5, 0) turns to (0, 5), moves to (10, 5) in the group and lands at (120, 60) in
    // content. contentToLocal() must undo all of it.
    const Point p = r->localToContent(5, 0);
    EXPECT_NEAR(p.x, 100 + 2 * 10, 1e-9);
    EXPECT_NEAR(p.y, 50 + 2 * 5, 1e-9);
    const Point back = r->contentToLocal(p.x, p.y);
    EXPECT_NEAR(back.x, 5, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);

    // With the anchor at the top left, x 10 is the left edge itself, so the content edge moves
    // from 100 to 120.
    r->setAnchor(0, 0);
    r->setRotation(0);
    EXPECT_NEAR(r->contentBounds().xMin, 100 + 2 * 10, 1e-9);
}

TEST(Display, MissingImageAndFrameLogOneLineAndDrawNothing) {
    Harness h;
    auto img = display::newImage(nullptr, "art/nothing/here.png");
    ASSERT_NE(img, nullptr);
    EXPECT_FALSE(img->hasTexture());
    EXPECT_TRUE(h.logged("image not found"));
    EXPECT_TRUE(h.logged("art/nothing/here.png"));
    // Same missing path as above: the placeholder keeps the requested size, and no second line is
    // logged.
    auto rect = display::newImageRect(nullptr, "art/nothing/here.png", 30, 20);
    EXPECT_EQ(rect->width(), 30);
    EXPECT_EQ(h.lines().size(), 1u);  // reported once per file

    const std::string dir = h.documentsDir();
    testimg::solidPng(dir + "/sheet.png", 40, 10, 0xffff0000);
    auto sheet = ImageSheet::create(fourFrames(), dir + "/sheet.png");
    ASSERT_TRUE(sheet);
    // Cleared so that the count below covers only the missing frame.
    h.clearLines();
    auto bad = display::newSheetImage(nullptr, sheet, 9);
    EXPECT_FALSE(bad->hasTexture());
    EXPECT_TRUE(h.logged("frame 9 not found"));
    EXPECT_EQ(h.lines().size(), 1u);
    EXPECT_FALSE(ImageSheet::create(nlohmann::json::object(), dir + "/sheet.png"));
    EXPECT_TRUE(h.logged("malformed"));

    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir + "/broken.png") << "not a png";
    h.clearLines();
    display::newImage(nullptr, dir + "/broken.png");
    EXPECT_TRUE(h.logged("damaged image"));
    // The returned surface belongs to the caller and has to be freed.
    SDL_FreeSurface(h.renderPixels());  // drawing the placeholders does not crash
}

TEST(Display, SheetNumbersNoTextureCanHoldAreMalformed) {
    Harness h;
    const std::string dir = h.documentsDir();
    testimg::solidPng(dir + "/sheet.png", 40, 10, 0xffff0000);
    // Each would be undefined as an int, or lies beyond any texture.
    const std::vector<std::pair<const char*, nlohmann::json>> bad = {
        {"sourceX", 4.4e90}, {"width", 1e10}, {"x", -5}, {"y", 2.5}, {"sourceWidth", "wide"}};
    for (const auto& [key, value] : bad) {
        SCOPED_TRACE(key);
        // A fresh copy for each case, so one wrong key at a time is tested. frames[1] is used
        // because it is the entry that carries the source keys.
        nlohmann::json info = fourFrames();
        info["sheet"]["frames"][1][key] = value;
        h.clearLines();
        EXPECT_FALSE(ImageSheet::create(info, dir + "/sheet.png"));
        EXPECT_TRUE(h.logged("malformed"));
    }
    nlohmann::json wide = fourFrames();
    wide["sheet"]["sheetContentWidth"] = 1e300;
    EXPECT_FALSE(ImageSheet::create(wide, dir + "/sheet.png"));
    // A name for no frame is as good as unknown; the rest of the sheet stands.
    nlohmann::json names = fourFrames();
    // This is 2^32 + 1. Cut to 32 bits it would become 1, a real frame, so the 0 below shows that
    // it does not wrap.
    names["frameIndex"]["nowhere"] = 4294967297.0;
    auto sheet = ImageSheet::create(names, dir + "/sheet.png");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->frameIndex("nowhere"), 0);
}

TEST(Display, TrimmedFrameKeepsFullSizeAndSheetNames) {
    Harness h;
    const std::string dir = h.documentsDir();
    testimg::solidPng(dir + "/sheet.png", 40, 10, 0xffff0000);
    auto sheet = ImageSheet::create(fourFrames(), dir + "/sheet.png");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->numFrames(), 4);
    EXPECT_EQ(sheet->frameIndex("c"), 3);
    EXPECT_EQ(sheet->frameIndex("zzz"), 0);
    // Size comes from sourceWidth and sourceHeight, not from the 6x4 pixels stored, so trimming
    // does not change layout.
    auto img = display::newSheetImage(nullptr, sheet, 2);
    EXPECT_EQ(img->width(), 10);
    EXPECT_EQ(img->height(), 10);
}

TEST(Display, SpriteSequencesLoopAndEnd) {
    Harness h;
    const std::string dir = h.documentsDir();
    testimg::solidPng(dir + "/sheet.png", 40, 10, 0xffff0000);
    auto sheet = ImageSheet::create(fourFrames(), dir + "/sheet.png");
    // 4 frames over 400 ms: 100 ms (3 app frames) each.
    auto s = display::newSprite(nullptr, sheet,
                                {SpriteSequence{"walk", 1, 4, {}, 400, 0},
                                 SpriteSequence{"hit", 1, 0, {4, 2}, 0, 1}});
    std::vector<std::string> phases;
    s->addSpriteListener([&](SpriteEvent& e) { phases.push_back(e.phase); });
    EXPECT_EQ(s->sequence(), "walk");
    EXPECT_FALSE(s->isPlaying());
    s->play();
    h.step(3);
    EXPECT_EQ(s->frame(), 2);
    // Twelve steps in all make 400 ms, one full pass, so playback is back on frame 1 and has sent
    // "loop".
    h.step(9);
    EXPECT_EQ(s->frame(), 1);  // wrapped after 4 frames
    EXPECT_EQ(phases.front(), "began");
    EXPECT_NE(std::find(phases.begin(), phases.end(), "loop"), phases.end());
    s->pause();
    h.step(6);
    EXPECT_EQ(s->frame(), 1);

    s->setSequence("hit");
    // frame() is the position within the sequence, sheetFrame() the number in the sheet: position
    // 1 of "hit" is sheet frame 4.
    EXPECT_EQ(s->sheetFrame(), 4);
    phases.clear();
    s->play();
    h.step(5);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->sheetFrame(), 2);  // ends on its last frame
    EXPECT_EQ(phases.back(), "ended");

    // "hit" has two positions, so 9 is held at 2.
    s->setFrame(9);  // clamped
    EXPECT_EQ(s->frame(), 2);

    // Set again while it plays, a sequence plays on where it is; set again
    // once it stopped, or restarted, it is rewound.
    s->setSequence("walk");
    s->play();
    // Four steps are 133 ms, well inside frame 2 rather than on its edge at 100 ms.
    h.step(4);
    ASSERT_EQ(s->frame(), 2);
    s->setSequence("walk");
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->frame(), 2);
    // 233 ms in all reaches frame 3. Had setSequence() rewound it, these three steps would have
    // reached only frame 2.
    h.step(3);
    EXPECT_EQ(s->frame(), 3);
    // Rewinds even while playing, and also stops: play() must be called again.
    s->restartSequence("walk");
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->frame(), 1);
    s->play();
    h.step(4);
    s->pause();
    s->setSequence("walk");
    EXPECT_EQ(s->frame(), 1);

    s->setSequence("hit");
    // An unknown name is logged and leaves the current sequence in place.
    s->setSequence("nope");
    EXPECT_EQ(s->sequence(), "hit");
    EXPECT_TRUE(h.logged("sprite sequence not found: \"nope\""));
}
