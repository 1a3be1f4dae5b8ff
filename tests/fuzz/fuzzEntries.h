#pragma once
// One entry per decoder of outside or shipped data: each takes an input as
// the file it stands for, puts it through the game's own reading of that
// file, and checks what the rest of the game relies on of the result.
//
// The same entries serve libFuzzer (a fuzz build wraps each in
// LLVMFuzzerTestOneInput) and the plain corpus test of ./test, which feeds
// them every kept input. A crash or a sanitizer report speaks for itself; a
// broken promise throws Broken, which the fuzzer reports as a crash too.
//
// They run in a headless runtime made on first use, from a folder that holds
// the baked resources in "assets/" (the build folder, as for every test).

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace fuzz {

/// A promise of the game about a decoded file that an input broke.
struct Broken : std::logic_error {
    using std::logic_error::logic_error;
};

/// The save file "eggBasket.json": loaded at launch, saved, loaded again.
int saveRecord(const uint8_t* data, size_t size);
/// The defaults file "eggBasketDefaults.json", read when there is no save.
int defaultsFile(const uint8_t* data, size_t size);
/// A level record, loaded through the level scene and played two frames.
int levelRecord(const uint8_t* data, size_t size);
/// An atlas description (SheetInfo), built into an image sheet and drawn.
int sheetInfo(const uint8_t* data, size_t size);

struct Target {
    const char* name;  ///< also the corpus folder's name
    int (*entry)(const uint8_t* data, size_t size);
};
const std::vector<Target>& targets();

}  // namespace fuzz
