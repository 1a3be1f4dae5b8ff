// The order of the system calls of an atomic write, seen by standing in for
// fsync and rename: this program's own definitions take the place of the C
// library's for every call in the process, and pass each on to the kernel.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"

namespace {

bool recording = false;
std::vector<std::string> calls;

std::string pathOf(int fd) {
    char target[4096];
    const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    return n < 0 ? "?" : std::string(target, static_cast<size_t>(n));
}

} // namespace

extern "C" int fsync(int fd) {
    if (recording) calls.push_back("fsync " + pathOf(fd));
    return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) noexcept {
    if (recording) calls.push_back("rename " + std::string(from) + " -> " + to);
    return static_cast<int>(syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

namespace {

namespace fs = std::filesystem;

TEST(FileSync, AtomicWriteSyncsTheFileRenamesItThenSyncsTheFolder) {
    std::string dir = (fs::temp_directory_path() / "cranidoo-fileSync-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    dir = fs::canonical(dir).string();
    const std::string path = dir + "/eggBasket.json";
    eng::Files files(dir, dir);

    recording = true;
    const bool written = files.writeTextAtomic(path, R"({"mulch": 5})");
    recording = false;

    EXPECT_TRUE(written);
    EXPECT_EQ(calls, (std::vector<std::string>{"fsync " + path + ".tmp", "rename " + path + ".tmp -> " + path,
                                               "fsync " + dir}));
    EXPECT_EQ(files.readText(path), R"({"mulch": 5})");
    fs::remove_all(dir);
}

} // namespace
