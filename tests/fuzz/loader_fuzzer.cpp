// libFuzzer's entry for the loader: any input that breaks a promise of the
// loader aborts, and libFuzzer keeps it (scripts/fuzz puts it in
// tests/fuzz/regressions/).

#include "fuzz/loader_check.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string broken = senki::fuzz::checkLoader(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "the loader broke a promise: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
