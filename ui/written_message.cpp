/*
 * Formats the status message for a finished export, giving the size in bytes, KB or MB.
 */
#include "ui/written_message.h"

#include "ui/facts.h"

#include <QFile>
#include <QFileInfo>

namespace senki {

QString writtenMessage(const QString& name, std::int64_t bytes)
{
    constexpr std::int64_t kMegabytesFrom = 10'000'000;
    // KB rounds up and MB rounds to nearest: 1500 gives 2 KB, 9,999,999 gives 10000 KB, and
    // 12,600,000 gives 13 MB.
    const QString size = bytes >= kMegabytesFrom ? QStringLiteral("%1 MB").arg((bytes + 500'000) / 1'000'000)
                         : bytes >= 1000         ? QStringLiteral("%1 KB").arg((bytes + 999) / 1000)
                                                 : QString::fromUtf8(kWrittenBytesText).arg(bytes);
    return QStringLiteral("%1 を書き出しました (%2)").arg(name, size);
}

QString writtenMessage(const std::filesystem::path& file)
{
    const QFileInfo info(QFile::decodeName(file.c_str()));
    return writtenMessage(info.fileName(), info.size());
}

}  // namespace senki
