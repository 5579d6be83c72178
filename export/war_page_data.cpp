#include "export/war_page_data.h"

#include "base/json_writer.h"
#include "history/history_record.h"
#include "history/history_store.h"
#include "map/owner_names.h"
#include "map/war_summary.h"

namespace senki {

namespace {

using Owners = std::array<std::uint8_t, kProvinceCount>;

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

QByteArray warPageData(const HistoryStore& history, std::int32_t first, std::int32_t last, int zoom,
                       const OwnerNames& names)
{
    // The keys in the order of their names, as web/src/war_page_data.mjs writes them.
    const WarSummary summary(history);
    JsonWriter json(JsonWriter::Spacing::Compact);
    json.beginObject();
    // The three values of every record of the range, as the viewer's chart draws them.
    json.key("chart").beginArray();
    for (int s = 0; s < kSeriesCount; ++s) {
        json.beginArray();
        for (const std::int32_t value :
             summary.seriesValues(s).subspan(std::size_t(first), std::size_t(last - first) + 1))
            json.value(value);
        json.endArray();
    }
    json.endArray();
    json.key("first").value(first);
    json.key("heldSince").beginArray();
    for (int p = 0; p < kProvinceCount; ++p)
        json.value(summary.heldSince(p, first));
    json.endArray();
    json.key("last").value(last);
    if (!names.empty()) {
        json.key("names").beginObject();
        json.key("owners").beginObject();
        for (const auto& [owner, naming] : names.owners) {
            json.key(std::to_string(owner)).beginObject();
            if (!naming.name.empty())
                json.key("name").value(naming.name);
            if (naming.colour)
                json.key("colour").value(colourText(*naming.colour));
            json.endObject();
        }
        json.endObject();
        json.key("values").beginArray();
        for (const std::string& value : names.values)
            json.value(value);
        json.endArray();
        json.endObject();
    }
    json.key("owners").value(encodeOwnerChanges(history, first, last).toBase64().toStdString());
    json.key("zoom").value(zoom);
    json.endObject();
    // The data stands in a <script> element: a name holding "</script>" or
    // "<!--" must not end it, so every '<' (only ever in a string) is escaped.
    return QByteArray::fromStdString(json.text()).replace("<", "\\u003c");
}

}  // namespace senki
