// The game's executable run as a player runs it: its options, and what it does
// when no window can open.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <sys/wait.h>

#include "tests/testFiles.h"

namespace {

// The status stays -1 when the command could not be started or did not exit normally, so it can't
// be mistaken for an exit code.
struct GameRun {
    int status = -1;
    std::string out;  ///< standard output and standard error together
};

/// Runs the game with `args` under `env` (shell words), waiting for its end.
GameRun runGame(const std::string& env, const std::string& args) {
    const std::string cmd = env + " timeout 10 '" CRANIDOO_EXECUTABLE "' " + args + " 2>&1";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

int lines(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

TEST(Executable, WithoutAVideoSystemItSaysWhyInOneLineAndExitsWithOne) {
    // An unknown driver fails as a machine without a display does, at once.
    const GameRun r = runGame("SDL_VIDEODRIVER=none-such XDG_DATA_HOME=/nonexistent", "");
    EXPECT_EQ(r.status, 1);
    // Both streams are counted together, so a stray warning on either one fails this.
    EXPECT_EQ(lines(r.out), 1) << r.out;
    EXPECT_NE(r.out.find("cannot start video"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("DISPLAY"), std::string::npos) << r.out;
}

TEST(Executable, WithNoDisplayAtAllItLeavesAtOnceInsteadOfRunningUnseen) {
    // SDL left to choose its driver falls back to one that draws nowhere. A
    // login has a runtime folder (without one the Wayland library complains
    // on a line of its own).
    char runtimeDir[] = "/tmp/cranidoo-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(runtimeDir), nullptr);
    const GameRun r = runGame(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=") +
                                  runtimeDir + " XDG_DATA_HOME=/nonexistent",
                              "");
    std::filesystem::remove(runtimeDir);
    EXPECT_EQ(r.status, 1) << "124: still running when the time ran out";
    EXPECT_EQ(lines(r.out), 1) << r.out;
    EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
}

TEST(Executable, HelpVersionAndUnknownOptions) {
    const GameRun help = runGame("", "--help");
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can only match at the start, so the usage text must come
    // first.
    EXPECT_EQ(help.out.rfind("usage: cranidoo", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("Escape"), std::string::npos);

    const GameRun version = runGame("", "--version");
    EXPECT_EQ(version.status, 0);
    // Compared whole: the version line must be all that is printed.
    EXPECT_EQ(version.out, std::string("cranidoo ") + CRANIDOO_VERSION + "\n");

    const GameRun bad = runGame("", "--fly");
    // 2 marks a wrong command line, apart from the 1 of a failed video start.
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("unknown option '--fly'"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("usage: cranidoo"), std::string::npos) << bad.out;
}

} // namespace

namespace {

using testfiles::pngSize;
using testfiles::readFile;

TEST(Install, PutsTheGameItsResourcesTheMenuEntryAndTheIconsUnderThePrefix) {
    namespace fs = std::filesystem;
    // A writable array, because mkdtemp replaces the X's in place with the name it made.
    char tmpl[] = "/tmp/cranidoo-install-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path prefix = tmpl;
    const std::string cmd = "'" CRANIDOO_CMAKE "' --install '" CRANIDOO_BINARY_DIR "' --prefix '" + prefix.string() +
                            "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    EXPECT_TRUE(fs::exists(prefix / "bin/cranidoo"));
    EXPECT_TRUE(fs::exists(prefix / "share/cranidoo/eggBasketDefaults.json"));
    EXPECT_TRUE(fs::exists(prefix / "share/cranidoo/layouts/level1-1.json"));
    EXPECT_FALSE(fs::exists(prefix / "share/cranidoo/CMakeFiles"));  // the build's own files stay behind
    EXPECT_FALSE(fs::exists(prefix / "share/cranidoo/cmake_install.cmake"));

    const std::string entry = readFile(prefix / "share/applications/cranidoo.desktop");
    EXPECT_NE(entry.find("[Desktop Entry]"), std::string::npos);
    // The prefix is a fresh temporary folder, so the entry can only hold this path if it is filled
    // in for the chosen prefix. The newline makes sure nothing follows the path.
    EXPECT_NE(entry.find("Exec=" + (prefix / "bin/cranidoo").string() + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Icon=cranidoo\n"), std::string::npos) << entry;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const std::string px = std::to_string(size);
        // The picture's own size must agree with the folder it lies in, such as 48 by 48 in 48x48.
        EXPECT_EQ(pngSize(prefix / "share/icons/hicolor" / (px + "x" + px) / "apps/cranidoo.png"),
                  std::make_pair(size, size));
    }
    std::error_code ec;
    // With an error code passed in, a failed clean-up doesn't throw and fail the test.
    fs::remove_all(prefix, ec);
}

} // namespace
