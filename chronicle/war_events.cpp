#include "chronicle/war_events.h"

#include "map/province_tables.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace senki {

namespace {

using PaintedOwners = std::array<std::uint8_t, kPaintedProvinceCount>;

// One province changing hands at `record`.
struct Take {
    std::uint8_t taker;
    std::uint8_t loser;
    std::int32_t record;
    int province;
    auto key() const { return std::tie(taker, loser, record, province); }
};

// The owner that counts most in `counts` (by code), the lowest code on a tie.
std::uint8_t mostCounted(const std::array<int, 256>& counts)
{
    return std::uint8_t(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

class EventFinder {
public:
    explicit EventFinder(const HistoryStore& history)
    {
        const std::int32_t records = history.lastIndex() + 1;
        owners_.resize(std::size_t(records));
        for (std::int32_t record = 0; record < records; ++record) {
            const HistoryRecord decoded = history.readRecord(record);
            std::copy_n(decoded.ownerCodes.begin() + kFirstPaintedProvince, kPaintedProvinceCount,
                        owners_[std::size_t(record)].begin());
            for (int i = 0; i < kPaintedProvinceCount; ++i) {
                const std::uint8_t owner = owners_[std::size_t(record)][std::size_t(i)];
                std::vector<int>& held = holdings_[owner];
                if (held.empty())
                    held.assign(std::size_t(records), 0);
                ++held[std::size_t(record)];
                if (record > 0)
                    if (const std::uint8_t before = owners_[std::size_t(record) - 1][std::size_t(i)]; before != owner)
                        takes_.push_back({owner, before, record, kFirstPaintedProvince + i});
            }
        }
        std::sort(takes_.begin(), takes_.end(), [](const Take& a, const Take& b) { return a.key() < b.key(); });
    }

    std::vector<WarEvent> find()
    {
        findOffensives();
        for (int owner = 0; owner < 256; ++owner)
            if (!holdings_[std::size_t(owner)].empty())
                findOwnerEvents(std::uint8_t(owner), holdings_[std::size_t(owner)]);
        std::sort(events_.begin(), events_.end(), [](const WarEvent& a, const WarEvent& b) {
            return std::tuple(a.from, a.kind, a.owner, a.fromOwner.value_or(0), a.to) <
                   std::tuple(b.from, b.kind, b.owner, b.fromOwner.value_or(0), b.to);
        });
        return std::move(events_);
    }

private:
    // The provinces that `taker` took from `loser` in records first..last.
    std::vector<int> taken(std::uint8_t taker, std::uint8_t loser, std::int32_t first, std::int32_t last) const
    {
        const auto begin = std::lower_bound(takes_.begin(), takes_.end(), Take{taker, loser, first, 0},
                                            [](const Take& a, const Take& b) { return a.key() < b.key(); });
        std::vector<int> provinces;
        for (auto take = begin;
             take != takes_.end() && take->taker == taker && take->loser == loser && take->record <= last; ++take)
            provinces.push_back(take->province);
        std::sort(provinces.begin(), provinces.end());
        provinces.erase(std::unique(provinces.begin(), provinces.end()), provinces.end());
        return provinces;
    }

    void findOffensives()
    {
        for (std::size_t start = 0; start < takes_.size();) {
            // A run of one taker from one loser, no pause longer than kMaxOffensiveGap.
            std::size_t end = start + 1;
            while (end < takes_.size() && takes_[end].taker == takes_[start].taker &&
                   takes_[end].loser == takes_[start].loser &&
                   takes_[end].record - takes_[end - 1].record <= kMaxOffensiveGap + 1)
                ++end;
            const Take& first = takes_[start];
            const std::int32_t last = takes_[end - 1].record;
            std::vector<int> provinces = taken(first.taker, first.loser, first.record, last);
            if (int(provinces.size()) >= kMinOffensiveProvinces)
                events_.push_back({WarEventKind::Offensive, first.record, last, first.taker, first.loser,
                                   std::move(provinces),
                                   int(taken(first.loser, first.taker, first.record, last).size())});
            start = end;
        }
    }

    std::vector<int> heldBy(std::uint8_t owner, std::int32_t record) const
    {
        std::vector<int> provinces;
        for (int i = 0; i < kPaintedProvinceCount; ++i)
            if (owners_[std::size_t(record)][std::size_t(i)] == owner)
                provinces.push_back(kFirstPaintedProvince + i);
        return provinces;
    }

    // Who owns `provinces` at `record`, most of them.
    std::uint8_t mostOf(const std::vector<int>& provinces, std::int32_t record) const
    {
        std::array<int, 256> counts{};
        for (const int province : provinces)
            ++counts[owners_[std::size_t(record)][std::size_t(province - kFirstPaintedProvince)]];
        return mostCounted(counts);
    }

    void findOwnerEvents(std::uint8_t owner, const std::vector<int>& held)
    {
        const auto records = std::int32_t(held.size());
        bool heldBefore = held[0] > 0;
        for (std::int32_t record = 1; record < records; ++record) {
            const int before = held[std::size_t(record) - 1], now = held[std::size_t(record)];
            if (before > 0 && now == 0) {
                std::vector<int> lost = heldBy(owner, record - 1);
                const std::uint8_t taker = mostOf(lost, record);
                events_.push_back({WarEventKind::Fall, record, record, taker, owner, std::move(lost), 0});
            } else if (before == 0 && now > 0 && heldBefore) {
                std::vector<int> regained = heldBy(owner, record);
                const std::uint8_t loser = mostOf(regained, record - 1);
                events_.push_back({WarEventKind::Return, record, record, owner, loser, std::move(regained), 0});
            }
            heldBefore = heldBefore || now > 0;
        }

        const auto peak = std::max_element(held.begin(), held.end());
        if (*peak >= kMinPeakProvinces && *peak > held[0]) {
            const auto record = std::int32_t(peak - held.begin());
            events_.push_back({WarEventKind::Peak, record, record, owner, std::nullopt, heldBy(owner, record), *peak});
        }

        // Grown at each of the records up to the top, shrunk at each after it.
        for (std::int32_t top = kTurnRecords; top + kTurnRecords < records; ++top) {
            const auto at = [&](std::int32_t record) { return held[std::size_t(record)]; };
            bool turns = true;
            for (std::int32_t step = 0; turns && step < kTurnRecords; ++step)
                turns = at(top - kTurnRecords + step) < at(top - kTurnRecords + step + 1) &&
                        at(top + step + 1) < at(top + step);
            if (turns)
                events_.push_back(
                    {WarEventKind::TurningPoint, top, top, owner, std::nullopt, heldBy(owner, top), at(top)});
        }
    }

    std::vector<PaintedOwners> owners_;
    std::array<std::vector<int>, 256> holdings_;  // of the owners that hold a province at some record
    std::vector<Take> takes_;                     // by taker, loser, record and province
    std::vector<WarEvent> events_;
};

}  // namespace

std::vector<WarEvent> findWarEvents(const HistoryStore& history)
{
    if (!history.loaded())
        return {};
    return EventFinder(history).find();
}

const char* warEventKindName(WarEventKind kind)
{
    switch (kind) {
    case WarEventKind::Offensive: return "offensive";
    case WarEventKind::Fall: return "fall";
    case WarEventKind::Return: return "return";
    case WarEventKind::Peak: return "peak";
    case WarEventKind::TurningPoint: return "turning-point";
    }
    return "";
}

}  // namespace senki
