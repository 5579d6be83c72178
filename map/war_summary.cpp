/*
 * Reads every record of a history once, in order, and builds the tables that the queries read: for
 * each record, how many painted provinces changed their look; for each owner code, how many
 * painted provinces it holds at each record; for each province, the records where its owner
 * changed; and the chart series values. The constructor carries the previous record's owner codes
 * forward to compare against. changedProvinces is the only query that goes back to the store: it
 * rereads two records. paintAlike decides when a change of owner is visible on the map.
 */
#include "map/war_summary.h"

#include "map/province_tables.h"
#include "map/territory_maps.h"

#include <algorithm>

namespace senki {

bool paintAlike(std::uint8_t a, std::uint8_t b)
{
    // A code at or past the palette size has no colour, so a painted code and an unpainted one
    // never paint alike.
    const bool aPainted = a < kOwnerPaletteSize, bPainted = b < kOwnerPaletteSize;
    if (aPainted != bPainted)
        return false;
    // Two unpainted codes count as alike even when they differ (40 and 200, say); two painted ones
    // are compared by palette colour, so owners that share a colour are alike.
    return !aPainted || kOwnerPalette[a] == kOwnerPalette[b];
}

WarSummary::WarSummary(const HistoryStore& history) : records_(history.lastIndex() + 1)
{
    changes_.assign(std::size_t(records_), 0);
    for (auto& values : series_)
        values.resize(std::size_t(records_));
    // The zeroes are never compared: every comparison below is guarded by record == 0 or record >
    // 0.
    OwnerCodeArray previous{};
    for (std::int32_t record = 0; record < records_; ++record) {
        const HistoryRecord decoded = history.readRecord(record);
        for (int s = 0; s < kSeriesCount; ++s)
            series_[std::size_t(s)][std::size_t(record)] = decoded.seriesValues[std::size_t(s)];
        const OwnerCodeArray& owners = decoded.ownerCodes;
        for (int province = 0; province < kProvinceCount; ++province)
            if (record == 0 || owners[std::size_t(province)] != previous[std::size_t(province)])
                ownerChanges_[std::size_t(province)].push_back(record);
        for (int province = kFirstPaintedProvince; province <= kLastPaintedProvince; ++province) {
            const std::uint8_t owner = owners[std::size_t(province)];
            // The vector for an owner code is sized on the first record where that code holds a
            // painted province, so an empty vector means the code never did; owners() and
            // ownersAt() rely on this.
            std::vector<std::uint8_t>& held = holdings_[owner];
            if (held.empty())
                held.assign(std::size_t(records_), 0);
            ++held[std::size_t(record)];
            if (record > 0 && !paintAlike(owner, previous[std::size_t(province)]))
                ++changes_[std::size_t(record)];
        }
        previous = owners;
    }
}

std::vector<int> WarSummary::changedProvinces(const HistoryStore& history, std::int32_t record) const
{
    std::vector<int> changed;
    // Record 0 and records with no visible change give an empty list without reading the store.
    if (record <= 0 || changes(record) == 0)
        return changed;
    const OwnerCodeArray before = history.readRecord(record - 1).ownerCodes;
    const OwnerCodeArray now = history.readRecord(record).ownerCodes;
    for (int province = kFirstPaintedProvince; province <= kLastPaintedProvince; ++province)
        if (!paintAlike(before[std::size_t(province)], now[std::size_t(province)]))
            changed.push_back(province);
    return changed;
}

std::optional<std::int32_t> WarSummary::nextChange(std::int32_t record) const
{
    for (std::int32_t next = record + 1; next < records_; ++next)
        if (changes_[std::size_t(next)] > 0)
            return next;
    return std::nullopt;
}

std::optional<std::int32_t> WarSummary::previousChange(std::int32_t record) const
{
    // A record past the end starts the search at the last record. The loop stops before record 0,
    // which never counts changes.
    for (std::int32_t previous = std::min(record, records_) - 1; previous > 0; --previous)
        if (changes_[std::size_t(previous)] > 0)
            return previous;
    return std::nullopt;
}

std::vector<std::uint8_t> WarSummary::owners() const
{
    std::vector<std::uint8_t> codes;
    for (std::size_t owner = 0; owner < holdings_.size(); ++owner)
        if (!holdings_[owner].empty())
            codes.push_back(std::uint8_t(owner));
    return codes;
}

std::vector<OwnerHolding> WarSummary::ownersAt(std::int32_t record) const
{
    std::vector<OwnerHolding> present;
    for (std::size_t owner = 0; owner < holdings_.size(); ++owner)
        if (!holdings_[owner].empty() && holdings_[owner][std::size_t(record)] > 0)
            present.push_back({std::uint8_t(owner), holdings_[owner][std::size_t(record)]});
    // The sort is stable, so owners holding equal counts stay in code order.
    std::stable_sort(present.begin(), present.end(),
                     [](const OwnerHolding& a, const OwnerHolding& b) { return a.provinces > b.provinces; });
    return present;
}

std::int32_t WarSummary::heldSince(int province, std::int32_t record) const
{
    const std::vector<std::int32_t>& changes = ownerChanges_[std::size_t(province)];
    // The last change at or before `record`.
    const auto after = std::upper_bound(changes.begin(), changes.end(), record);
    // With changes {0, 5, 9}, record 7 finds 9 and gives 5, and record 9 finds the end and gives
    // 9. Only a negative record can land on begin, which gives 0.
    return after == changes.begin() ? 0 : *(after - 1);
}

}  // namespace senki
