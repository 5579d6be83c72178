/*
 * Decodes one UTF-8 character at a byte offset, refusing any form that is not the shortest, above
 * U+10FFFF or a surrogate, and encodes a code point back in the fewest bytes. The lead byte fixes
 * the length and gives the first payload bits; each continuation byte adds six more.
 */
#include "base/utf8.h"

namespace senki {

std::size_t utf8CharacterAt(std::string_view text, std::size_t at, char32_t& character)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t least = 0;  // the smallest character of this length: anything less is an overlong form
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        character = lead & 0x1Fu;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        character = lead & 0x0Fu;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        character = lead & 0x07u;
        least = 0x10000;
    } else {
        // Continuation bytes (10xxxxxx) and leads from 0xF8 up start no character.
        return 0;
    }
    // A character cut off by the end of the text is refused; `at` must lie inside the text, since
    // byte(0) is read before this.
    if (text.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        character = (character << 6) | (byte(i) & 0x3Fu);
    }
    // Example: C0 AF decodes to 0x2F, below least 0x80, so the overlong form is refused; ED A0 80
    // gives 0xD800, a surrogate.
    if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return 0;
    return length;
}

void appendUtf8(std::string& text, char32_t character)
{
    const auto put = [&](unsigned value) { text += static_cast<char>(value); };
    // Example: U+00E9 is below 0x800, so two bytes: 0xC0|0x03 = C3 and 0x80|0x29 = A9.
    if (character < 0x80) {
        put(character);
    } else if (character < 0x800) {
        put(0xC0 | (character >> 6));
        put(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        put(0xE0 | (character >> 12));
        put(0x80 | ((character >> 6) & 0x3F));
        put(0x80 | (character & 0x3F));
    } else {
        put(0xF0 | (character >> 18));
        put(0x80 | ((character >> 12) & 0x3F));
        put(0x80 | ((character >> 6) & 0x3F));
        put(0x80 | (character & 0x3F));
    }
}

}  // namespace senki
