// The picture tool: it finds its resources only where it is told or beside
// itself, says clearly when they are missing, and makes the same pictures on
// every run whatever the working folder.

#include "tools/shots/resources.h"
#include "tools/shots/sheets.h"
#include "tools/shots/shotList.h"
#include "tests/testFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using testfiles::pngSize;
using testfiles::readFile;

/// A folder of its own, removed afterwards.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "cranidoo-shots-test-XXXXXX").string();
        path = mkdtemp(t.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

/// Runs a command line; its exit code and what it wrote to stderr.
std::pair<int, std::string> run(const std::string& cmd) {
    TempDir d;
    const std::string err = (d.path / "err").string();
    const int status = std::system((cmd + " 2>" + err).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(err)};
}

}  // namespace

TEST(ShotsResources, AFolderWithoutTheGameIsRefusedByName) {
    TempDir empty;
    try {
        shots::findResources(empty.path.string());
        FAIL() << "an empty folder was taken for the resources";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(empty.path.string()), std::string::npos) << what;
        EXPECT_NE(what.find("--assets"), std::string::npos) << what;
    }
    const std::string built = fs::weakly_canonical(CRANIDOO_TEST_ASSETS).string();
    EXPECT_EQ(shots::findResources(CRANIDOO_TEST_ASSETS), built);
    EXPECT_EQ(shots::findResources(""), built);  // none named: the build's, above the executable

    // The tool itself: a clear line and a failing exit, nothing written.
    TempDir out;
    auto [code, err] = run(std::string(SHOTS_EXE) + " " + (out.path / "sheets").string() + " --assets " +
                           empty.path.string());
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("no game resources at " + empty.path.string()), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(out.path / "sheets"));
    EXPECT_EQ(run(std::string(SHOTS_EXE)).first, 2);  // no folder named: the usage
}

// Run from a folder holding nothing of the game, twice: the same pictures.
TEST(Shots, TheCreditsLevelSheetIsTheSameOnEveryRunFromAnyFolder) {
    TempDir elsewhere, out;
    const fs::path before = fs::current_path();
    fs::current_path(elsewhere.path);
    std::vector<std::string> firstRun;
    for (int pass = 0; pass < 2; ++pass) {
        const std::string dir = (out.path / std::to_string(pass)).string();
        const std::vector<shots::Sheet> sheets = shots::makeShots(shots::findResources(CRANIDOO_TEST_ASSETS), dir,
                                                                  "levels-credits");
        ASSERT_EQ(sheets.size(), 1u);
        const shots::Sheet& sheet = sheets[0];
        ASSERT_EQ(sheet.shots.size(), 2u);  // its first frame and ten seconds on
        for (size_t i = 0; i < sheet.shots.size(); ++i) {
            const shots::Shot& s = sheet.shots[i];
            ASSERT_TRUE(s.error.empty()) << s.label << ": " << s.error;
            EXPECT_EQ(pngSize(s.file), std::make_pair(640, 960)) << s.file;
            if (pass == 0) firstRun.push_back(readFile(s.file));
            else EXPECT_TRUE(readFile(s.file) == firstRun[i]) << s.label << " differs between two runs";
        }
        const std::string png = dir + "/levels-credits.png";
        shots::writeSheet(sheet, png, 6);
        EXPECT_GT(pngSize(png).first, 2 * 240) << png;
    }
    EXPECT_TRUE(fs::is_empty(elsewhere.path));  // nothing read or written where it ran
    fs::current_path(before);
}
