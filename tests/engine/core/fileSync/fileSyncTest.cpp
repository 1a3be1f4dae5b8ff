// The order of the system calls of an atomic write, seen by standing in for
// fsync, rename and write: this program's own definitions take the place of
// the C library's for every call in the process, and pass each on to the
// kernel.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/files.h"

namespace {

bool recording = false;
std::vector<std::string> calls;
/// Runs once, in the middle of the next write of more than one byte: that
/// write stops halfway (a short write, as the kernel may do) and this runs.
std::function<void()> midWrite;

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

extern "C" ssize_t write(int fd, const void* data, size_t n) {
    if (!midWrite || n < 2) return static_cast<ssize_t>(syscall(SYS_write, fd, data, n));
    const std::function<void()> run = std::move(midWrite);
    midWrite = nullptr;
    const auto done = static_cast<ssize_t>(syscall(SYS_write, fd, data, n / 2));
    run();
    return done;
}

namespace {

namespace fs = std::filesystem;

std::string newFolder() {
    std::string dir = (fs::temp_directory_path() / "cranidoo-fileSync-XXXXXX").string();
    if (!mkdtemp(dir.data())) return {};
    return fs::canonical(dir).string();
}

TEST(FileSync, AtomicWriteSyncsTheFileRenamesItThenSyncsTheFolder) {
    const std::string dir = newFolder();
    ASSERT_FALSE(dir.empty());
    const std::string path = dir + "/eggBasket.json";
    eng::Files files(dir, dir);

    recording = true;
    const bool written = files.writeTextAtomic(path, R"({"mulch": 5})");
    recording = false;

    EXPECT_TRUE(written);
    ASSERT_EQ(calls.size(), 3u);
    // The temporary file lies beside the target, under a name of its own.
    const std::string prefix = "fsync " + path + ".tmp.";
    ASSERT_EQ(calls[0].rfind(prefix, 0), 0u) << calls[0];
    const std::string tmp = calls[0].substr(6);
    EXPECT_EQ(calls[1], "rename " + tmp + " -> " + path);
    EXPECT_EQ(calls[2], "fsync " + dir);
    EXPECT_EQ(files.readText(path), R"({"mulch": 5})");
    fs::remove_all(dir);
}

TEST(FileSync, AWriteOfTheSameFileInTheMiddleOfAnotherLeavesOneWholeRecord) {
    // Another copy of the game saves while this one is halfway through its
    // write: each rename must put a whole record in place, the last one wins.
    const std::string dir = newFolder();
    ASSERT_FALSE(dir.empty());
    const std::string path = dir + "/eggBasket.json";
    eng::Files files(dir, dir);
    const std::string mine = R"({"mulch": 1111111111, "hatEquipped": 3})";
    const std::string theirs = R"({"mulch": 2})";
    bool theirsWritten = false;
    midWrite = [&] { theirsWritten = files.writeTextAtomic(path, theirs); };

    EXPECT_TRUE(files.writeTextAtomic(path, mine));
    EXPECT_TRUE(theirsWritten);
    EXPECT_EQ(files.readText(path), mine);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1u);  // no temporary file left behind
    fs::remove_all(dir);
}

} // namespace
