// The include arrows of game/ run one way: a folder includes only itself and
// the folders below it, in the order docs/ARCHITECTURE.md gives ("bottom to
// top: `art`, `core`, ... ."). A failure names the file, the line and both
// folders.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder order is read out of the architecture document's prose, and a folder's position in
// that list becomes its rank; an include is reported when its target ranks higher than the
// including file's folder, or when either has no rank. Two tests apply this to the real source
// tree, and the third to a small tree written in the temp directory, which is why the root and the
// order are passed in as parameters.
const fs::path kSource = CRANIDOO_SOURCE_DIR;

/// The folder order, bottom first: the backticked names from the map's words
/// "bottom to top:" to the end of that sentence. Empty when there are none.
std::vector<std::string> folderOrder(const fs::path& map) {
    std::ifstream in(map);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const size_t from = text.find("bottom to top:");
    if (from == std::string::npos) return {};
    // The first full stop after the phrase ends the list, so a stop inside the list would cut it
    // short. With no stop, the search runs to the end of the text.
    const size_t to = text.find('.', from);
    static const std::regex name("`([A-Za-z]+)`");
    std::vector<std::string> order;
    // The match iterator refers to both the text and the regex, so both must outlive the loop.
    // "bottom to top: `art`, `core`." yields art, then core.
    for (std::sregex_iterator m(text.begin() + from, to == std::string::npos ? text.end() : text.begin() + to, name), end;
         m != end; ++m)
        order.push_back((*m)[1]);
    return order;
}

/// Every include of a game/ header, under `root`/game, that reaches a folder
/// above the including file's own, or one the order does not name; as
/// "game/<file>:<line>: ..." in file order.
std::vector<std::string> upwardArrows(const fs::path& root, const std::vector<std::string>& order) {
    // A folder missing from the order gets order.size() as its rank. That must be tested before
    // ranks are compared, or an unknown folder would pass for the topmost one.
    const auto rank = [&](const std::string& folder) {
        return std::find(order.begin(), order.end(), folder) - order.begin();
    };
    // Anchoring at the line start skips includes behind //, while spaces around # are allowed.
    // "game/core/a.h" gives core and a.h; a header directly in game/ has no second slash and does
    // not match.
    static const std::regex include(R"(^\s*#\s*include\s*[<"]game/([^/">]+)/([^">]*)[">])");
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / "game"))
        if (entry.is_regular_file() && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
            files.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps the report stable enough to
    // compare as a whole.
    std::sort(files.begin(), files.end());

    std::vector<std::string> found;
    for (const fs::path& file : files) {
        const fs::path relative = fs::relative(file, root);
        // For game/core/a.cpp this is core; deeper subfolders still count as their top folder.
        const std::string from = relative.begin()->string() == "game" ? std::next(relative.begin())->string() : "";
        std::ifstream in(file);
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string to = m[1];
            const std::string where = relative.generic_string() + ":" + std::to_string(lineNo) + ": ";
            const std::string header = "game/" + to + "/" + std::string(m[2]);
            // At most one finding per include: an unranked source hides any trouble with its
            // target. Equal ranks pass, so a folder may include itself.
            if (rank(from) == static_cast<long>(order.size()))
                found.push_back(where + from + " is not in the folder order");
            else if (rank(to) == static_cast<long>(order.size()))
                found.push_back(where + from + " includes " + header + ", and " + to + " is not in the folder order");
            else if (rank(to) > rank(from))
                found.push_back(where + from + " includes " + header + ", and " + to + " sits above " + from);
        }
    }
    return found;
}

TEST(Layering, TheMapOrdersEveryFolderOfTheGameOnce) {
    const std::vector<std::string> order = folderOrder(kSource / "docs/ARCHITECTURE.md");
    ASSERT_FALSE(order.empty()) << "docs/ARCHITECTURE.md has no line with the folders \"bottom to top:\"";
    std::set<std::string> folders;
    for (const auto& entry : fs::directory_iterator(kSource / "game"))
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
    EXPECT_EQ(std::set<std::string>(order.begin(), order.end()), folders);
    // The set comparison above cannot see duplicates, but the sizes differ when a name repeats.
    EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), order.size()) << "a folder named twice";
}

TEST(Layering, NoIncludeOfTheGameRunsUpward) {
    const std::vector<std::string> order = folderOrder(kSource / "docs/ARCHITECTURE.md");
    // With an empty order every rank equals the size, 0, and each matched include would be
    // reported.
    ASSERT_FALSE(order.empty());
    for (const std::string& arrow : upwardArrows(kSource, order)) ADD_FAILURE() << arrow;
}

TEST(Layering, TheCheckNamesTheFileTheLineAndBothFolders) {
    // The process id keeps simultaneous runs apart; leftovers under the same id are removed, since
    // stray files would add findings.
    const fs::path root = fs::temp_directory_path() / ("cranidoo_layering_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const auto write = [&](const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    // Only the third line is an upward arrow: core ranks 1 and level 2, while art ranks 0.
    write("game/core/a.cpp", "#include \"game/core/a.h\"\n"
                             "#include <vector>\n"
                             "#include \"game/level/b.h\"\n"
                             "#include \"game/art/c.h\"\n"
                             "// #include \"game/app/main.h\" (a comment, not an include)\n");
    write("game/level/b.h", "#pragma once\n#include <game/core/a.h>\n  #  include <game/app/x.h>\n");
    write("game/art/c.h", "#include \"game/tools/t.h\"\n");
    write("game/extra/d.cpp", "#include \"game/core/a.h\"\n");
    // An upward include in a file that is neither .h nor .cpp must go unreported.
    write("game/level/notes.txt", "#include \"game/app/x.h\"\n");

    const std::vector<std::string> order = {"art", "core", "level", "app"};
    EXPECT_EQ(upwardArrows(root, order), (std::vector<std::string>{
                                             "game/art/c.h:1: art includes game/tools/t.h, and tools is not in the folder order",
                                             "game/core/a.cpp:3: core includes game/level/b.h, and level sits above core",
                                             "game/extra/d.cpp:1: extra is not in the folder order",
                                             "game/level/b.h:3: level includes game/app/x.h, and app sits above level",
                                         }));
    fs::remove_all(root);
}

} // namespace
