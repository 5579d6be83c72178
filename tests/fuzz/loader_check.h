#pragma once
// Everything the loader promises about the bytes of a save file, checked in
// one go: by the fuzzer on every input it makes, and by the normal tests on
// the seeds and on the inputs that fuzzing once found at fault.

#include <cstddef>
#include <cstdint>
#include <string>

namespace senki::fuzz {

// Loads `data` as a whole save file (from memory, through the file loader)
// and fills a store from it. Returns what did not hold; empty when all did.
std::string checkLoader(const std::uint8_t* data, std::size_t size);

}  // namespace senki::fuzz
