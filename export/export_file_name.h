#pragma once
// The name offered for an export's file: the save's name and the dates it
// shows, "demo-1940-05上-1941-06下.gif", as the page offers it too.

#include <cstdint>
#include <string>
#include <string_view>

namespace senki {

// "1939-09下": the date of record `record` as a file's name carries it.
std::string recordFileText(std::int32_t record);

// The file of an export of records first..last (one date when they are the
// same) of the save named `stem`, with `extension`.
std::string exportFileName(std::string_view stem, std::int32_t first, std::int32_t last, std::string_view extension);

}  // namespace senki
