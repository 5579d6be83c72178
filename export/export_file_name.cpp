/*
 * Turns a record's date into the text a file name carries, and joins the save's stem, one or two
 * such dates and the extension into an export's file name.
 */
#include "export/export_file_name.h"

#include "history/calendar.h"

namespace senki {

std::string recordFileText(std::int32_t record)
{
    // "1939/09/下旬" -> "1939-09下": the half's first character is three bytes of UTF-8.
    const std::string date = recordDateText(record);
    const std::size_t month = date.find('/');
    const std::size_t half = date.find('/', month + 1);
    return date.substr(0, month) + "-" + date.substr(month + 1, half - month - 1) + date.substr(half + 1, 3);
}

std::string exportFileName(std::string_view stem, std::int32_t first, std::int32_t last, std::string_view extension)
{
    std::string name(stem);
    name += "-" + recordFileText(first);
    // A range of a single record carries one date: first and last both 5 give "stem-date.ext", not
    // the same date twice.
    if (last != first)
        name += "-" + recordFileText(last);
    return name + "." + std::string(extension);
}

}  // namespace senki
