#pragma once
// The registry `sfx` of loaded sound effects and the one table of its sounds:
// each entry gives a slot's name in the registry, its files and when it
// loads (a step of the launch's preload, or with the zombie kind that plays
// it). The preloader, the kinds, the audio shutdown and the tests all read
// the table, so adding a sound is its recipe under assets/audio/, a slot
// here, its entry in soundTable.cpp and the code that plays it.
//
// Only the files that play sounds include this header; keep it out of
// game/core/globals.h, which nearly every file includes.

#include <string_view>
#include <vector>

#include "game/core/globals.h"

namespace game {

/// The registry of loaded sound effects. An empty pointer is a slot not
/// loaded (or whose file failed to load); playing it does nothing.
struct SfxRegistry {
    struct Menu {
        struct Pause { SoundPtr touch01; } pause;
        struct LevelSelect { SoundPtr touch01, unlock; } levelSelect;
        struct TheLab { SoundPtr purchase, touch01, touch02, squee; } theLab;
        struct WorldSelect { SoundList enterWorld; } worldSelect;
        struct MeatGrinder { SoundPtr cranking, coins; SoundList stars; } meatGrinder;
    } menu;
    struct Breaking {
        SoundList glass, metal, wood;
        SoundPtr snow;
    } breaking;
    struct Hazards {
        SoundPtr saw, sawImpact, bumper, electroBarrier;
        SoundList electroBarrierImpact;
        SoundPtr toxicBubble, toxicSizzle;
    } hazards;
    struct Brain {
        SoundList death, victory, stretch, touch;
        SoundPtr snap, ricochet, rattle;
    } brain;
    struct Zombies {
        SoundPtr dizzy;
        SoundList chomp;
        /// The kinds' own branches, filled per level by their loadSounds.
        struct Bumper { SoundPtr death; SoundList trigger; } bumper;
        struct Normal { SoundList chase; SoundPtr death; SoundList trigger; } normal;
        struct Scared { SoundList death, moan, trigger; } scared;
        struct Tenderizer { SoundList chase, death, moan; SoundPtr trigger; } tenderizer;
    } zombies;
};
extern SfxRegistry sfx;

/// Where a table entry's sounds go: one sound, or a list whose element n
/// (from 1) gets the entry's file n.
struct SoundSlot {
    explicit SoundSlot(SoundPtr& sound) : one(&sound) {}
    explicit SoundSlot(SoundList& sounds) : list(&sounds) {}
    SoundPtr* one = nullptr;
    SoundList* list = nullptr;
};

/// When an entry loads.
enum class SoundLoad {
    /// At launch, in a preload step of its own after the entry above's.
    NewStep,
    /// At launch, in the same preload step as the entry above.
    SameStep,
    /// With each level that has the zombie kind whose branch holds it
    /// (`loadSounds` of the branch), freed with the level.
    WithItsKind,
};

struct SoundEntry {
    /// Its path in `sfx`, as the code spells it ("menu.pause.touch01").
    const char* name;
    SoundSlot (*slot)(SfxRegistry&);
    SoundLoad load;
    /// One file for a sound; a list's files in element order.
    std::vector<const char*> files;
    /// On the entry that opens a preload step: the progress the launch
    /// reports once that step is loaded. The launch's bar shows these very
    /// values, rising to 1 at the last step, so they are stated, not counted.
    double progress = 0;
};

/// Every sound of the registry, the shared ones in their preload order.
const std::vector<SoundEntry>& soundTable();

/// Number of launch preload steps the table makes.
int preloadStepCount();
/// The entries of preload step `step` (from 1), in table order.
std::vector<const SoundEntry*> preloadStep(int step);
/// The progress the launch reports after step `step`; 0 outside the steps.
double preloadProgress(int step);

/// True when `name` is `branch` or lies under it ("zombies" holds
/// "zombies.normal.death"; an empty branch holds everything).
bool soundUnder(std::string_view name, std::string_view branch);

/// Loads one entry into its empty slots (filled slots keep their sounds).
void loadSounds(const SoundEntry& entry);
/// Loads every entry at or under `branch` of the registry.
void loadSounds(std::string_view branch);
/// Frees every filled slot of the entries at or under `branch`.
void unloadSounds(std::string_view branch);

} // namespace game
