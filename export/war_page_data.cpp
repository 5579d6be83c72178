#include "export/war_page_data.h"

#include "history/history_record.h"
#include "history/history_store.h"
#include "map/war_summary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace senki {

namespace {

using Owners = std::array<std::uint8_t, kProvinceCount>;

QJsonArray heldSinceArray(const WarSummary& summary, std::int32_t first)
{
    QJsonArray array;
    for (int p = 0; p < kProvinceCount; ++p)
        array.append(summary.heldSince(p, first));
    return array;
}

// The three values of every record of the range, as the viewer's chart draws them.
QJsonArray chartArray(const WarSummary& summary, std::int32_t first, std::int32_t last)
{
    QJsonArray chart;
    for (int s = 0; s < kSeriesCount; ++s) {
        QJsonArray series;
        for (const std::int32_t value :
             summary.seriesValues(s).subspan(std::size_t(first), std::size_t(last - first) + 1))
            series.append(value);
        chart.append(series);
    }
    return chart;
}

}  // namespace

QByteArray encodeOwnerChanges(const HistoryStore& history, std::int32_t first, std::int32_t last)
{
    Owners owners = history.readRecord(first).ownerCodes;
    QByteArray bytes(reinterpret_cast<const char*>(owners.data()), kProvinceCount);
    for (std::int32_t r = first + 1; r <= last; ++r) {
        const Owners next = history.readRecord(r).ownerCodes;
        QByteArray changes;
        for (int p = 0; p < kProvinceCount; ++p)
            if (next[std::size_t(p)] != owners[std::size_t(p)])
                changes.append(char(p)).append(char(next[std::size_t(p)]));
        bytes += char(changes.size() / 2);
        bytes += changes;
        owners = next;
    }
    return bytes;
}

QByteArray warPageData(const HistoryStore& history, std::int32_t first, std::int32_t last, int zoom)
{
    // QJsonObject keeps its keys in the order of their names, as
    // web/src/war_page_data.mjs writes them.
    const WarSummary summary(history);
    const QJsonObject data{
        {"first", first},
        {"last", last},
        {"zoom", zoom},
        {"owners", QString::fromLatin1(encodeOwnerChanges(history, first, last).toBase64())},
        {"heldSince", heldSinceArray(summary, first)},
        {"chart", chartArray(summary, first, last)},
    };
    return QJsonDocument(data).toJson(QJsonDocument::Compact);
}

}  // namespace senki
