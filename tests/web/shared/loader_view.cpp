// What the program's loader reads from each save named on the command line,
// one JSON object a line: the reason it is refused, or where its history
// lies and a digest of its whole records. The page's reader is held to the
// same (save_cases.mjs).

#include "history/history_loader.h"

#include <QCryptographicHash>

#include <cstdio>
#include <string>

namespace {

std::string view(const std::filesystem::path& path)
{
    const senki::Result<senki::SaveLayout> layout = senki::inspectSaveFile(path);
    if (!layout)
        return R"("refused": "unreadable")";
    if (!layout->hasHistory())
        return R"("refused": "no-history")";
    if (!senki::checkHistorySize(*layout, path))
        return R"("refused": "too-large")";
    const senki::Result<senki::SaveFileContents> contents = senki::readSaveFile(path);
    if (!contents)
        return R"("refused": "unreadable")";
    const auto records = std::int64_t(contents->historyArea.size()) / senki::kRecordSize;
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(contents->historyArea.data(), qsizetype(records * senki::kRecordSize)),
                                 QCryptographicHash::Sha256)
            .toHex();
    return "\"historyOffset\": " + std::to_string(contents->historyOffset) +
           ", \"records\": " + std::to_string(records) +
           ", \"trailingBytes\": " + std::to_string(std::int64_t(contents->historyArea.size()) % senki::kRecordSize) +
           ", \"digest\": \"" + digest.toStdString() + "\"";
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        std::printf("{%s}\n", view(argv[i]).c_str());
    return 0;
}
