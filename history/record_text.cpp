#include "history/record_text.h"

#include "history/calendar.h"

#include <charconv>
#include <string>

namespace senki {

Result<std::int32_t> parseRecord(std::string_view text, std::int32_t lastIndex)
{
    const std::string range = " (the history holds 0 to " + std::to_string(lastIndex) + ")";
    std::int64_t index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (!text.empty() && end == text.data() + text.size()) {
        if (error != std::errc() || index < 0 || index > lastIndex)
            return fail("record " + std::string(text) + " is not in the history" + range);
        return std::int32_t(index);
    }
    const std::optional<std::int64_t> dated = recordOfDateText(text);
    if (!dated)
        return fail("\"" + std::string(text) + "\" is neither a record number nor a half month such as 1940/03/上旬");
    if (*dated > lastIndex)
        return fail(std::string(text) + " is not in the history" + range);
    return std::int32_t(*dated);
}

}  // namespace senki
