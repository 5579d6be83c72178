#pragma once
// UTF-8 as the program checks and counts it: a character is a code point,
// written in its shortest form, never a surrogate.

#include <cstddef>
#include <string>
#include <string_view>

namespace senki {

// The length of the character that starts at byte `at` of `text`, with the
// character in `character`; 0 when the bytes there are no UTF-8.
std::size_t utf8CharacterAt(std::string_view text, std::size_t at, char32_t& character);

void appendUtf8(std::string& text, char32_t character);

}  // namespace senki
