// The title menu: its floor, its twenty walkers, and the play button's one
// way on through the relay.

#include "furnitureFixture.h"

#include "game/scenes/mainMenu.h"

#include "engine/core/files.h"
#include "game/art/sheetLibrary.h"
#include "tests/testFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace game::testing {
namespace {

namespace fs = std::filesystem;

/// The build's resources seen through links, with the file `damaged` (under
/// them) cut to its first half: a harness made while this lives reads them.
class CutResource {
public:
    explicit CutResource(const fs::path& damaged) {
        std::string tmpl = (fs::temp_directory_path() / "cranidoo-cut-XXXXXX").string();
        root_ = mkdtemp(tmpl.data());
        fs::path from = eng::findAssetsAboveExecutable(), to = root_;
        for (auto part = damaged.begin(); part != damaged.end(); ++part) {
            for (const auto& entry : fs::directory_iterator(from))
                if (entry.path().filename() != *part) fs::create_symlink(entry.path(), to / entry.path().filename());
            from /= *part;
            to /= *part;
            if (std::next(part) != damaged.end()) fs::create_directory(to);
        }
        const std::string whole = testfiles::readFile(from);
        std::ofstream(to, std::ios::binary) << whole.substr(0, whole.size() / 2);
        const char* before = std::getenv("CRANIDOO_ASSETS");
        if (before) before_ = before;
        setenv("CRANIDOO_ASSETS", root_.c_str(), 1);
    }
    ~CutResource() {
        if (before_) setenv("CRANIDOO_ASSETS", before_->c_str(), 1);
        else unsetenv("CRANIDOO_ASSETS");
        // The shared descriptions may have been read from here: the next
        // test of this program reads them where its harness will look.
        art::SheetLibrary::setSharedResourceDir(before_ ? *before_ : eng::findAssetsAboveExecutable());
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    CutResource(const CutResource&) = delete;
    CutResource& operator=(const CutResource&) = delete;

private:
    fs::path root_;
    std::optional<std::string> before_;
};

class TitleTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        registerMainMenu();
    }
    MainMenu& title() { return *std::static_pointer_cast<MainMenu>(scenes().getScene(kMainMenuScene)); }
};

TEST_F(TitleTest, ShowsTheFloorOfTheReachedWorldClampedToFour) {
    savedData.nextLevel = {5, 1};  // after the last level of world 4
    go(kMainMenuScene);
    EXPECT_EQ(title().backgroundWorld(), 4);
    EXPECT_TRUE(h.logged("using world 4 background for menu"));
    EXPECT_EQ(title().walkers().size(), 20u);
}

TEST_F(TitleTest, PlayButtonPopsOnceAndGoesThroughTheRelayToTheCarousel) {
    go(kMainMenuScene);
    const auto& button = *title().playButton();
    const double x = button.x(), y = button.y();
    h.touch(eng::TouchPhase::Began, x, y);
    const double pressedAt = h.runtime().clock().millis();
    EXPECT_TRUE(title().playButton()->isPlaying());
    h.touch(eng::TouchPhase::Ended, x, y);
    h.touch(eng::TouchPhase::Began, x, y);  // a second touch does nothing more
    h.touch(eng::TouchPhase::Ended, x, y);
    h.stepMillis(500);
    const auto relay = openedAs("dummyScene");
    ASSERT_EQ(relay.size(), 1u);
    EXPECT_NEAR(relay[0].atMillis - pressedAt, 200, 34);
    EXPECT_EQ(relay[0].params, (nlohmann::json{{"destination", "worldSelectMenu"}, {"showLoading", true}}));
    EXPECT_EQ(scenes().currentSceneName(), "dummyScene");
    // Leaving stopped the menu track and undid its fade-in.
    EXPECT_FALSE(mixer->isChannelActive(audioChannels.music));
    EXPECT_FLOAT_EQ(mixer->volume(audioChannels.music), 0.7f);
}

// Bases are made in order: the resources are cut before the harness reads them.
class TitleOfADamagedPictureTest : private CutResource, public TitleTest {
protected:
    TitleOfADamagedPictureTest() : CutResource("art/menu/play@2x.png") {}
};

// A Play button whose picture cannot be read keeps its size and its touch:
// it shows as a placeholder, and the game goes on from it.
TEST_F(TitleOfADamagedPictureTest, PlayButtonStillShowsAndPlays) {
    go(kMainMenuScene);
    EXPECT_TRUE(h.logged("damaged image"));
    const eng::SpritePtr& button = title().playButton();
    EXPECT_TRUE(button->pictureMissing());
    EXPECT_DOUBLE_EQ(button->width(), 125);
    EXPECT_DOUBLE_EQ(button->height(), 98);
    auto pixelAtButton = [&] {
        SDL_Surface* s = h.renderPixels();
        const uint32_t p = eng::testing::Harness::pixel(s, static_cast<int>(2 * button->x()), static_cast<int>(2 * button->y()));
        SDL_FreeSurface(s);
        return p;
    };
    const uint32_t shown = pixelAtButton();
    button->setVisible(false);
    EXPECT_NE(pixelAtButton(), shown) << "the placeholder is drawn";
    button->setVisible(true);
    h.tap(button->x() + 40, button->y() + 30);  // a finger is never quite on the middle
    h.stepMillis(500);
    EXPECT_EQ(openedAs("dummyScene").size(), 1u);
}

TEST_F(TitleTest, AWalkerThatLeavesIsReplacedByOneWalkingIn) {
    go(kMainMenuScene);
    std::vector<eng::SpritePtr> first;
    for (const auto& w : title().walkers()) first.push_back(w.sprite);
    // Every walker heads off a side; after enough frames some have left and
    // been replaced, and the population stays twenty.
    h.step(900);
    ASSERT_EQ(title().walkers().size(), 20u);
    int gone = 0;
    for (const auto& s : first) gone += s->removed() ? 1 : 0;
    EXPECT_GT(gone, 0);
    for (const auto& w : title().walkers()) {
        EXPECT_FALSE(w.sprite->removed());
        EXPECT_EQ(w.sprite->xScale(), -w.direction);  // mirrored when walking right
        EXPECT_NEAR(w.shadow->y(), w.sprite->y() + w.yOffset, 1e-9);
        EXPECT_LE(std::abs(w.lean), 0.5);
    }
    const auto made = title().makeWalker(true);
    const double width = made.sprite->width();
    EXPECT_TRUE(made.entering);
    EXPECT_TRUE(made.sprite->x() == -2 * width || made.sprite->x() == screenW + 2 * width);
    EXPECT_EQ(made.direction, made.sprite->x() < 0 ? 1 : -1);
}

} // namespace
} // namespace game::testing
