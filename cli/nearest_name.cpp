/*
 * Suggests which of a list of names a mistyped word meant, by counting single-character
 * insertions, deletions, changes and neighbour swaps against each name and keeping the nearest
 * within a length-dependent limit.
 */
#include "cli/nearest_name.h"

#include <algorithm>

namespace senki::cli {

namespace {

// Edits between two words, a swap of two neighbours counting as one.
std::size_t editDistance(const std::string& a, const std::string& b)
{
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1] ? 1 : 0)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string> nearestName(const std::string& typed, const std::vector<std::string>& names)
{
    std::optional<std::string> nearest;
    // At most one edit is allowed for words of up to four characters and two for longer ones:
    // mvoie is one swap from movie and is suggested.
    std::size_t best = typed.size() <= 4 ? 1 : 2;
    for (const std::string& name : names)
        if (const std::size_t distance = editDistance(typed, name); distance <= best && distance < typed.size()) {
            // A tie keeps the name found first.
            if (!nearest || distance < best)
                nearest = name;
            best = distance;
        }
    return nearest;
}

}  // namespace senki::cli
