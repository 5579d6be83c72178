#pragma once
// The status bar's line once an export is done: what was written and how
// large it is, "war.gif を書き出しました (110 KB)".

#include <QString>

#include <cstdint>
#include <filesystem>

namespace senki {

// `name` (a file, or a folder of PNG frames) holding `bytes`.
QString writtenMessage(const QString& name, std::int64_t bytes);
// The file at `file`, as large as it is now.
QString writtenMessage(const std::filesystem::path& file);

}  // namespace senki
