// What the program's loader reads from each save named on the command line,
// one JSON object a line: the reason it is refused, or where its history
// lies and a digest of its war as the store reads it: every record's owners,
// then each chart value's series in little-endian bytes. The page's reader
// is held to the same (save_cases.mjs).

#include "history/history_loader.h"
#include "history/history_store.h"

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
    senki::HistoryStore store;
    store.replace(contents->historyArea);
    const std::int32_t records = store.lastIndex() + 1;
    QByteArray owners;
    QByteArray values[senki::kSeriesCount];
    for (std::int32_t r = 0; r < records; ++r) {
        const senki::HistoryRecord record = store.readRecord(r);
        owners.append(reinterpret_cast<const char*>(record.ownerCodes.data()), senki::kProvinceCount);
        for (int s = 0; s < senki::kSeriesCount; ++s)
            for (int b = 0; b < 4; ++b)
                values[s].append(char(std::uint32_t(record.seriesValues[s]) >> (8 * b)));
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(owners);
    for (const QByteArray& series : values)
        hash.addData(series);
    const QByteArray digest = hash.result().toHex();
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
