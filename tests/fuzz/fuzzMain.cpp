// One libFuzzer program per decoder; CRANIDOO_FUZZ_ENTRY names its entry.
#include "tests/fuzz/fuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::CRANIDOO_FUZZ_ENTRY(data, size);
}
