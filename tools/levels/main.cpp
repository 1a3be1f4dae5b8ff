// levelgen PLAN OUTDIR: writes the forty-eight level records the plan
// describes into OUTDIR, "level<world>-<level>.json" each. With --check it
// writes nothing and reports each record in OUTDIR that differs.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "game/enemies/enemyKinds.h"
#include "game/worldObjects/worldObjectKinds.h"
#include "tools/levels/levelGenerator.h"

// Returns 2 for wrong usage, 1 when the plan cannot be read or a level fails or differs, and 0
// otherwise.
int main(int argc, char** argv) {
    const bool check = argc == 4 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 3 && !check) {
        std::cerr << "usage: levelgen [--check] PLAN OUTDIR\n";
        return 2;
    }
    // Counted from the end, the two paths sit at the same places with and without --check.
    const std::string planPath = argv[argc - 2], outDir = argv[argc - 1];
    // The generator lays every kind out by its declaration.
    game::registerWorldObjectKinds();
    game::registerEnemyKinds();
    int faults = 0;
    try {
        const levels::Plan plan = levels::readPlan(planPath);
        for (const levels::LevelPlan& l : plan.levels) {
            nlohmann::ordered_json record;
            // The inner try confines a failure to its own level: it is counted and the loop goes
            // on, while the outer one ends the run.
            try {
                int tried = 1;
                record = levels::generateLevel(l, plan.seed, &tried);
                // The first try uses the plan's own seed, hence the minus one: seed 7 fitted on
                // the third try is reported as 9.
                if (tried > 1) std::cerr << l.name << ": fitted at seed " << l.seed + tried - 1 << " (the plan says " << l.seed << ")\n";
            } catch (const std::exception& e) {
                std::cerr << "levelgen: " << e.what() << "\n";
                ++faults;
                continue;
            }
            const std::string text = levels::formatRecord(record);
            const std::string path = outDir + "/" + l.name + ".json";
            if (check) {
                std::ifstream in(path);
                std::stringstream was;
                // A file that cannot be opened leaves this empty, so it is compared as empty text.
                was << in.rdbuf();
                if (was.str() != text) {
                    std::cerr << path << " differs from what the plan gives\n";
                    ++faults;
                }
            } else {
                std::ofstream(path) << text;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "levelgen: " << e.what() << "\n";
        return 1;
    }
    return faults ? 1 : 0;
}
