// Every kept input of tests/fuzz/corpus/<target>/ (the real files the fuzzers
// start from, and every input that once broke a decoder), fed to its entry as
// the fuzzers feed theirs: one test per input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/fuzz/fuzzEntries.h"

namespace {

namespace fs = std::filesystem;

struct Input {
    const fuzz::Target* target;
    fs::path file;
};

// Without it gtest prints the struct's bytes, padding and all.
void PrintTo(const Input& input, std::ostream* os) { *os << input.target->name << ": " << input.file.string(); }

std::vector<Input> keptInputs() {
    std::vector<Input> inputs;
    for (const fuzz::Target& target : fuzz::targets()) {
        const fs::path folder = fs::path(CRANIDOO_SOURCE_DIR) / "tests/fuzz/corpus" / target.name;
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) inputs.push_back({&target, file});
    }
    return inputs;
}

std::string testName(const ::testing::TestParamInfo<Input>& info) {
    std::string name = std::string(info.param.target->name) + "_" + info.param.file.filename().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class Corpus : public ::testing::TestWithParam<Input> {};

TEST_P(Corpus, IsReadWithoutABrokenPromise) {
    const Input& input = GetParam();
    std::ifstream in(input.file, std::ios::binary);
    ASSERT_TRUE(in) << input.file;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        input.target->entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    } catch (const std::exception& e) {
        FAIL() << input.file.string() << ": " << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Kept, Corpus, ::testing::ValuesIn(keptInputs()), testName);

}  // namespace
