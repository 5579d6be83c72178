/*
 * Fills numbered places in a text with the given values, copying the rest byte by byte in a single
 * left-to-right pass.
 */
#include "base/filled_text.h"

namespace senki {

std::string filledText(std::string_view text, std::initializer_list<std::string_view> values)
{
    std::string filled;
    filled.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool place = text[at] == '%' && at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9';
        const std::size_t which = place ? std::size_t(text[at + 1] - '1') : 0;
        // A place with no value stays as written: "%1 of %3" with values "A" and "B" gives "A of
        // %3". "%0" is never a place.
        if (place && which < values.size()) {
            filled += values.begin()[which];
            ++at;
        } else {
            filled += text[at];
        }
    }
    return filled;
}

}  // namespace senki
