/*
 * Ties each sound slot of the global registry sfx to its audio files and to the moment they load.
 * Launch sounds are grouped into numbered steps derived from the order of the table, so a loader
 * can go from 1 to preloadStepCount(), load the entries of each step and move the bar to its
 * progress. Sounds of the zombie kinds belong to no step and are loaded and unloaded by the dotted
 * name of their branch. Both ways end in the same loadSounds for a single entry.
 */
#include "game/core/soundTable.h"

#include <algorithm>

#include "game/core/audio.h"

namespace game {

// The one registry that is loaded into and unloaded from here. Table entries hold a function that
// finds their slot in it, not a pointer to the slot.
SfxRegistry sfx;

namespace {

// The entry's name is the slot's own path, so the two cannot drift apart and
// a slot that does not exist fails to compile.
#define SOUND(path) #path, [](SfxRegistry& r) { return SoundSlot(r.path); }

// A NewStep row opens the next step, a SameStep row joins the step of the row above it, and a
// WithItsKind row stays out of the preload.
constexpr SoundLoad NewStep = SoundLoad::NewStep;
constexpr SoundLoad SameStep = SoundLoad::SameStep;
constexpr SoundLoad WithItsKind = SoundLoad::WithItsKind;

// Order matters up to the kinds' own rows: moving one changes which step it falls in. Step 2, for
// example, is levelSelect.touch01 together with levelSelect.unlock. The last number in a row is
// the bar's position for the step; it is written by hand, so a new NewStep row calls for adjusting
// its neighbours. In a row with several files, their order gives the variant numbers, from 1.
const std::vector<SoundEntry> kTable = {
    // Shared, loaded at launch in this order while the bar fills.
    {SOUND(menu.pause.touch01), NewStep, {"audio/menu/pause_pop.mp3"}, 0.04},
    {SOUND(menu.levelSelect.touch01), NewStep, {"audio/menu/Menu_Level_Touch_03.mp3"}, 0.07},
    {SOUND(menu.levelSelect.unlock), SameStep, {"audio/menu/Menu_Level_Unlock_03.mp3"}},
    {SOUND(menu.theLab.purchase), NewStep, {"audio/menu/theLab/Lab_Purchase.mp3"}, 0.11},
    {SOUND(menu.theLab.touch01), SameStep, {"audio/menu/theLab/Lab_Touch_01.mp3"}},
    {SOUND(menu.theLab.touch02), SameStep, {"audio/menu/theLab/Lab_Touch_02.mp3"}},
    {SOUND(menu.theLab.squee), SameStep, {"audio/menu/squee.mp3"}},
    {SOUND(menu.worldSelect.enterWorld), NewStep,
     {"audio/menu/worldSelect/Menu_World01_Touch.mp3", "audio/menu/worldSelect/Menu_World02_Touch.mp3",
      "audio/menu/worldSelect/Menu_World03_Touch.mp3", "audio/menu/worldSelect/Menu_World04_Touch.mp3"}, 0.14},
    {SOUND(menu.meatGrinder.cranking), NewStep, {"audio/menu/meatgrinder_01.mp3"}, 0.18},
    {SOUND(menu.meatGrinder.coins), NewStep, {"audio/menu/coins_Preloop_001.mp3"}, 0.22},
    {SOUND(menu.meatGrinder.stars), NewStep, {"audio/menu/star_01.mp3", "audio/menu/star_02.mp3", "audio/menu/star_03.mp3"}, 0.26},
    {SOUND(breaking.glass), NewStep, {"audio/breaking/Glass_01.mp3", "audio/breaking/Glass_02.mp3"}, 0.3},
    {SOUND(breaking.metal), NewStep, {"audio/breaking/Metal_Trash_01.mp3", "audio/breaking/Metal_Trash_02.mp3"}, 0.33},
    {SOUND(breaking.snow), NewStep, {"audio/breaking/Snow_Poof_01.mp3"}, 0.37},
    {SOUND(breaking.wood), NewStep, {"audio/breaking/Wood_01.mp3", "audio/breaking/Wood_02.mp3"}, 0.41},
    {SOUND(hazards.saw), NewStep, {"audio/hazards/BandSaw_01a.mp3"}, 0.44},
    {SOUND(hazards.sawImpact), NewStep, {"audio/hazards/BandSaw_Impact_01.mp3"}, 0.48},
    {SOUND(hazards.bumper), NewStep, {"audio/hazards/Bumper_Bounce_01.mp3"}, 0.52},
    {SOUND(hazards.electroBarrier), NewStep, {"audio/hazards/Electro_Barrier_01.mp3"}, 0.56},
    {SOUND(hazards.electroBarrierImpact), NewStep,
     {"audio/hazards/Electro_Barrier_Impact_01.mp3", "audio/hazards/Electro_Barrier_Impact_02.mp3"}, 0.59},
    {SOUND(hazards.toxicBubble), NewStep, {"audio/hazards/Toxic_Bubble_01.mp3"}, 0.63},
    {SOUND(hazards.toxicSizzle), NewStep, {"audio/hazards/Toxic_Sizzle_01.mp3"}, 0.67},
    {SOUND(brain.death), NewStep,
     {"audio/brain/Brain_Death_001.mp3", "audio/brain/Brain_Death_002.mp3", "audio/brain/Brain_Death_003.mp3"}, 0.7},
    {SOUND(brain.victory), NewStep,
     {"audio/brain/Brain_Taunt_003.mp3", "audio/brain/Brain_Taunt_009.mp3", "audio/brain/Brain_Taunt_010.mp3",
      "audio/brain/Brain_Taunt_011.mp3"}, 0.74},
    {SOUND(brain.stretch), NewStep,
     {"audio/brain/Brain_Stretch_01.mp3", "audio/brain/Brain_Stretch_02.mp3", "audio/brain/Brain_Stretch_03.mp3"}, 0.78},
    {SOUND(brain.touch), NewStep, {"audio/brain/Brain_Touch_01.mp3", "audio/brain/Brain_Touch_02.mp3"}, 0.82},
    {SOUND(brain.snap), NewStep, {"audio/brain/stretch_snap_02.mp3"}, 0.85},
    {SOUND(brain.ricochet), NewStep, {"audio/brain/Brain_Ricochet_01.mp3"}, 0.89},
    {SOUND(brain.rattle), NewStep, {"audio/brain/Brain_Maracas_01.mp3"}, 0.93},
    {SOUND(zombies.dizzy), NewStep, {"audio/zombies/dizzy.mp3"}, 0.96},
    {SOUND(zombies.chomp), NewStep,
     {"audio/zombies/chomping/Zombie_Chomp_03.mp3", "audio/zombies/chomping/Zombie_Chomp_04.mp3",
      "audio/zombies/chomping/Zombie_Chomp_05.mp3", "audio/zombies/chomping/Zombie_Chomp_06.mp3",
      "audio/zombies/chomping/Zombie_Chomp_07.mp3", "audio/zombies/chomping/Zombie_Chomp_08.mp3"}, 1},

    // The zombie kinds' own, loaded with the levels that have the kind.
    {SOUND(zombies.bumper.death), WithItsKind, {"audio/zombies/bumper/Zombie_Bumper_Death_01.mp3"}},
    {SOUND(zombies.bumper.trigger), WithItsKind,
     {"audio/zombies/bumper/Zombie_Bumper_Moan_07.mp3", "audio/zombies/bumper/Zombie_Bumper_Trigger_02.mp3"}},
    {SOUND(zombies.normal.chase), WithItsKind,
     {"audio/zombies/normal/Zombie_Basic_Chase_01.mp3", "audio/zombies/normal/Zombie_Basic_Chase_02.mp3",
      "audio/zombies/normal/Zombie_Basic_Chase_04.mp3"}},
    {SOUND(zombies.normal.trigger), WithItsKind,
     {"audio/zombies/normal/Zombie_Basic_Trigger.mp3", "audio/zombies/normal/Zombie_Basic_Trigger_b.mp3"}},
    {SOUND(zombies.normal.death), WithItsKind, {"audio/zombies/normal/Zombie_Basic_Death_03.mp3"}},
    {SOUND(zombies.scared.death), WithItsKind,
     {"audio/zombies/scared/Zombie_Runner_Death_03.mp3", "audio/zombies/scared/Zombie_Runner_Death_07.mp3"}},
    {SOUND(zombies.scared.moan), WithItsKind,
     {"audio/zombies/scared/Zombie_Runner_Moan_06.mp3", "audio/zombies/scared/Zombie_Runner_Moan_07.mp3"}},
    {SOUND(zombies.scared.trigger), WithItsKind,
     {"audio/zombies/scared/Zombie_Runner_Trigger2.mp3", "audio/zombies/scared/Zombie_Runner_Moan_04.mp3"}},
    {SOUND(zombies.tenderizer.chase), WithItsKind,
     {"audio/zombies/tenderizer/Zombie_Tender_Chase_01.mp3", "audio/zombies/tenderizer/Zombie_Tender_Chase_04.mp3",
      "audio/zombies/tenderizer/Zombie_Tender_Chase_05.mp3"}},
    {SOUND(zombies.tenderizer.death), WithItsKind,
     {"audio/zombies/tenderizer/Zombie_Tender_Death_1.mp3", "audio/zombies/tenderizer/Zombie_Tender_Death_2.mp3"}},
    {SOUND(zombies.tenderizer.moan), WithItsKind,
     {"audio/zombies/tenderizer/Zombie_Tender_Moan_02.mp3", "audio/zombies/tenderizer/Zombie_Tender_Moan_04.mp3"}},
    {SOUND(zombies.tenderizer.trigger), WithItsKind, {"audio/zombies/tenderizer/Zombie_Tender_Trigger01.mp3"}},
};

#undef SOUND

/// Each entry's preload step (from 1), or 0 for the kinds' own: worked out
/// once from the table, so inserting an entry moves the later steps along.
const std::vector<int>& preloadSteps() {
    // Built at the first call and kept. The table is constant, so the list cannot go out of date,
    // and its indexes match those of kTable.
    static const std::vector<int> steps = [] {
        std::vector<int> s;
        int step = 0;
        for (const SoundEntry& e : kTable) {
            if (e.load == SoundLoad::NewStep) ++step;
            // The lower bound of 1 matters only for a SameStep row ahead of the first NewStep: it
            // would otherwise get 0, the mark of the kinds' sounds, and never be preloaded.
            s.push_back(e.load == SoundLoad::WithItsKind ? 0 : std::max(step, 1));
        }
        return s;
    }();
    return steps;
}

} // namespace

const std::vector<SoundEntry>& soundTable() { return kTable; }

int preloadStepCount() {
    const auto& steps = preloadSteps();
    // The empty case is handled apart because max_element would return the end iterator, which
    // must not be read.
    return steps.empty() ? 0 : *std::max_element(steps.begin(), steps.end());
}

// The pointers lead into the constant table, so they stay valid while the program runs. A step
// outside the range gives an empty list.
std::vector<const SoundEntry*> preloadStep(int step) {
    std::vector<const SoundEntry*> entries;
    const auto& steps = preloadSteps();
    // Step 0 is refused explicitly, since it would otherwise match every sound of the zombie
    // kinds.
    for (size_t i = 0; i < kTable.size(); ++i)
        if (steps[i] == step && step > 0) entries.push_back(&kTable[i]);
    return entries;
}

double preloadProgress(int step) {
    // The first entry of a step is its NewStep row, the one that carries the progress; SameStep
    // rows give none. An unknown step reads as 0.
    const auto entries = preloadStep(step);
    return entries.empty() ? 0 : entries.front()->progress;
}

bool soundUnder(std::string_view name, std::string_view branch) {
    if (branch.empty()) return true;
    // The match must end at a dot or at the end of the name: "hazards.saw" covers itself but not
    // "hazards.sawImpact". The size is compared first, so the character behind the branch is read
    // only when there is one.
    return name.starts_with(branch) && (name.size() == branch.size() || name[branch.size()] == '.');
}

void loadSounds(const SoundEntry& entry) {
    const SoundSlot slot = entry.slot(sfx);
    // A slot is either a single sound or a list. A single one takes just the first file, and with
    // no files it is left as it is.
    if (slot.one) {
        if (!entry.files.empty()) loadSound(*slot.one, entry.files.front());
        return;
    }
    // Variants are numbered from 1 but files are indexed from 0, so zombies.chomp fills 1 to 8
    // from files 0 to 7.
    for (size_t n = 1; n <= entry.files.size(); ++n) loadSound(*slot.list, n, entry.files[n - 1]);
}

// Ignores the load kind: "zombies" also takes the shared dizzy and chomp sounds, whereas
// "zombies.scared" takes only that kind's. An empty branch loads the whole table.
void loadSounds(std::string_view branch) {
    for (const SoundEntry& e : kTable)
        if (soundUnder(e.name, branch)) loadSounds(e);
}

// Matches names as loading does, so pass a single kind's branch to keep the shared zombie sounds
// loaded.
void unloadSounds(std::string_view branch) {
    for (const SoundEntry& e : kTable) {
        if (!soundUnder(e.name, branch)) continue;
        // For a list, the count comes from the slot itself and not from the entry's files, so the
        // loop covers what the list holds, and an empty list is passed over.
        const SoundSlot slot = e.slot(sfx);
        if (slot.one) unloadSound(*slot.one);
        else
            for (size_t n = 1; n <= slot.list->size(); ++n) unloadSound(*slot.list, n);
    }
}

} // namespace game
