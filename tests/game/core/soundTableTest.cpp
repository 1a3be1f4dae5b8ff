// The sound table against what surrounds it: the files the build bakes, the
// names the game's code plays, and the registry slots the entries fill.

#include <fstream>
#include <map>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "game/core/soundTable.h"
#include "tests/game/core/coreFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = CRANIDOO_SOURCE_DIR;

std::set<std::string> tableNames() {
    std::set<std::string> names;
    for (const SoundEntry& e : soundTable()) names.insert(e.name);
    return names;
}

TEST(SoundTable, EveryFileOfTheTableIsBaked) {
    const fs::path assets = CRANIDOO_TEST_ASSETS;
    std::ifstream in(kSource / "assets/audio/sounds.json");
    ASSERT_TRUE(in) << "assets/audio/sounds.json";
    const nlohmann::json recipeFile = nlohmann::json::parse(in);
    std::set<std::string> recipes;
    // Recipe paths and the table's file names are the same strings, relative to the assets folder,
    // so they compare directly.
    for (const auto& s : recipeFile.at("sounds")) recipes.insert(s.at("path").get<std::string>());

    std::set<std::string> used;
    for (const SoundEntry& e : soundTable()) {
        EXPECT_FALSE(e.files.empty()) << e.name << " has no file";
        for (const char* file : e.files) {
            used.insert(file);
            EXPECT_TRUE(recipes.contains(file)) << e.name << ": no recipe for " << file << " in sounds.json";
            EXPECT_TRUE(fs::is_regular_file(assets / file)) << e.name << ": " << file << " is not in the build";
        }
    }
    // The other way round: a recipe that no entry uses is a sound built for nothing as far as the
    // table goes.
    for (const std::string& r : recipes) EXPECT_TRUE(used.contains(r)) << r << " is baked but in no table entry";
}

// Every `sfx.…` path the game spells out must reach a table entry (a branch
// holding some, an entry, or a call on one): a slot left out of the table
// would never load and stay silent.
TEST(SoundTable, EveryNamePlayedInTheCodeIsInTheTable) {
    const std::set<std::string> names = tableNames();
    // Both directions are needed. A path can stop short of an entry, as "zombies.normal" does
    // above "zombies.normal.death", or run past one, as a member call like
    // "zombies.normal.chase.empty" does.
    const auto known = [&](const std::string& path) {
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return soundUnder(n, path) || soundUnder(path, n); });
    };
    // The match ends at the first character that cannot continue a dotted name, so
    // sfx.zombies.tenderizer.chase[1] gives "zombies.tenderizer.chase". Group 1 leaves out the
    // "sfx." itself. The scan works on plain text, so a path in a comment counts too.
    const std::regex use(R"(\bsfx\.([A-Za-z0-9_]+(?:\.[A-Za-z0-9_]+)*))");
    int seen = 0;
    for (const char* folder : {"game", "tools", "bench"}) {
        for (const auto& f : fs::recursive_directory_iterator(kSource / folder)) {
            const std::string ext = f.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(f.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                for (std::sregex_iterator m(line.begin(), line.end(), use), end; m != end; ++m) {
                    ++seen;
                    EXPECT_TRUE(known((*m)[1].str())) << "sfx." << (*m)[1].str() << " at "
                                                      << fs::relative(f.path(), kSource).string() << ":" << n
                                                      << " is not in the sound table";
                }
            }
        }
    }
    EXPECT_GT(seen, 40) << "the scan found too few plays to be reading the game's sources";
}

TEST(SoundTable, EntriesNameDistinctSlotsThatHoldTheirFiles) {
    std::set<std::string> names;
    // Slots are told apart by address. A slot points either to one sound or to a list, which are
    // two types, hence the void pointers. Two entries that fill the same slot fail here.
    std::set<const void*> slots;
    for (const SoundEntry& e : soundTable()) {
        EXPECT_TRUE(names.insert(e.name).second) << e.name << " twice";
        const SoundSlot slot = e.slot(sfx);
        EXPECT_TRUE(slots.insert(slot.one ? static_cast<const void*>(slot.one) : slot.list).second) << e.name;
        if (slot.one) {
            EXPECT_EQ(e.files.size(), 1u) << e.name << " is one sound";
        }
    }
    ASSERT_FALSE(soundTable().empty());
    // A NewStep entry opens a step, so a shared sound placed ahead of the first one would have no
    // step to belong to.
    EXPECT_EQ(soundTable().front().load, SoundLoad::NewStep);
}

TEST(SoundTable, PreloadStepsRunInTableOrderAndHoldOnlySharedSounds) {
    const int steps = preloadStepCount();
    ASSERT_GT(steps, 0);
    std::vector<const SoundEntry*> inSteps;
    for (int step = 1; step <= steps; ++step) {
        const auto entries = preloadStep(step);
        EXPECT_FALSE(entries.empty()) << "step " << step;
        inSteps.insert(inSteps.end(), entries.begin(), entries.end());
    }
    EXPECT_TRUE(preloadStep(0).empty());
    EXPECT_TRUE(preloadStep(steps + 1).empty());
    std::vector<const SoundEntry*> shared;
    for (const SoundEntry& e : soundTable())
        if (e.load != SoundLoad::WithItsKind) shared.push_back(&e);
    // Pointers are compared, so the steps must hand out the table's own entries, with none
    // skipped, repeated or moved. WithItsKind entries belong to no step.
    EXPECT_EQ(inSteps, shared);  // each once, in the table's order
}

TEST(SoundTable, EachStepStatesAProgressThatRisesToOne) {
    const int steps = preloadStepCount();
    // Starting from 0 with a strict comparison means the first step must already state some
    // progress and no two steps may state the same.
    double last = 0;
    for (int step = 1; step <= steps; ++step) {
        EXPECT_GT(preloadProgress(step), last) << preloadStep(step).front()->name << " opens step " << step;
        last = preloadProgress(step);
    }
    EXPECT_DOUBLE_EQ(last, 1.0);
    for (const SoundEntry& e : soundTable())
        if (e.load != SoundLoad::NewStep) {
            EXPECT_EQ(e.progress, 0) << e.name << " opens no step";
        }
}

TEST(SoundTable, BranchesHoldTheirOwnPathsOnly) {
    // A branch has to end at a dot or at the end of the name. "zombies.norm" begins the text
    // "zombies.normal.death" but covers no whole part of it, so it is no branch of it.
    const struct {
        const char* name;
        const char* branch;
        bool under;
    } cases[] = {
        {"zombies.normal.death", "zombies.normal", true},
        {"zombies.normal.death", "zombies", true},
        {"zombies.normal.death", "zombies.normal.death", true},
        {"zombies.normal.death", "", true},
        {"zombies.normal.death", "zombies.norm", false},
        {"zombies.normal", "zombies.normal.death", false},
        {"menu.theLab.touch01", "menu.theLab.touch0", false},
    };
    for (const auto& c : cases) EXPECT_EQ(soundUnder(c.name, c.branch), c.under) << c.name << " under " << c.branch;
}

class SoundTableLoad : public testing::CoreTest {};

TEST_F(SoundTableLoad, ABranchLoadsItsListsInFileOrderAndFreesThemAlone) {
    loadSounds("zombies.tenderizer");
    const auto& t = sfx.zombies.tenderizer;
    ASSERT_EQ(t.chase.size(), 3u);
    ASSERT_TRUE(t.chase[1] && t.moan.size() == 2 && t.moan[1] && t.trigger);
    // The list follows the order of the files in the table entry, not the numbers in their names:
    // index 1 holds file 04.
    EXPECT_EQ(t.chase[1]->path(), "audio/zombies/tenderizer/Zombie_Tender_Chase_04.mp3");
    EXPECT_EQ(t.moan[1]->path(), "audio/zombies/tenderizer/Zombie_Tender_Moan_04.mp3");
    EXPECT_EQ(t.trigger->path(), "audio/zombies/tenderizer/Zombie_Tender_Trigger01.mp3");
    EXPECT_TRUE(sfx.zombies.normal.chase.empty());
    EXPECT_EQ(sfx.zombies.dizzy, nullptr);  // "zombies.tenderizer" is not the whole "zombies"

    // A second branch is loaded so that the unload has a neighbour it must leave alone.
    loadSounds("zombies.normal");
    unloadSounds("zombies.tenderizer");
    // Holds whether the unload empties the lists or leaves null pointers in them; either way no
    // sound is kept.
    for (const SoundList* list : {&t.chase, &t.death, &t.moan})
        for (const SoundPtr& s : *list) EXPECT_EQ(s, nullptr);
    EXPECT_EQ(t.trigger, nullptr);
    EXPECT_NE(sfx.zombies.normal.death, nullptr);
    // Covers the files whose pointers are not looked at above: a load that failed would show up in
    // the log.
    EXPECT_FALSE(h.logged("audio: cannot load sound"));
}

} // namespace
} // namespace game
