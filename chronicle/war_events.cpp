#include "chronicle/war_events.h"

#include "map/province_tables.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <tuple>

namespace senki {

namespace {

// Who held each painted province at each record, and each owner's holding
// at each record: one byte each, since a holding never passes
// kPaintedProvinceCount.
static_assert(kPaintedProvinceCount <= 255);

using ProvinceMask = std::bitset<kPaintedProvinceCount>;

// One painted province changing hands at `record`; its index counts from
// kFirstPaintedProvince.
struct Take {
    std::int32_t record;
    std::uint8_t index;
};

// A taker and the owner that lost to it, as one index.
constexpr int kPairs = 256 * 256;
int pairOf(std::uint8_t taker, std::uint8_t loser)
{
    return taker * 256 + loser;
}

std::vector<int> provincesIn(const ProvinceMask& mask)
{
    std::vector<int> provinces;
    provinces.reserve(mask.count());
    for (int i = 0; i < kPaintedProvinceCount; ++i)
        if (mask[std::size_t(i)])
            provinces.push_back(kFirstPaintedProvince + i);
    return provinces;
}

// The war read once into flat tables, then searched owner by owner and
// (taker, loser) pair by pair: the takes are laid out by pair with a
// counting sort, each pair's in the order of their records and provinces,
// so that no list of every take is ever sorted or copied.
class EventFinder {
public:
    explicit EventFinder(const HistoryStore& history) : records_(history.lastIndex() + 1)
    {
        owners_.resize(std::size_t(records_) * kPaintedProvinceCount);
        std::vector<std::size_t> pairStarts(kPairs + 1);
        for (std::int32_t record = 0; record < records_; ++record) {
            const HistoryRecord decoded = history.readRecord(record);
            std::uint8_t* now = at(record);
            std::copy_n(decoded.ownerCodes.begin() + kFirstPaintedProvince, kPaintedProvinceCount, now);
            for (int i = 0; i < kPaintedProvinceCount; ++i) {
                std::vector<std::uint8_t>& held = holdings_[now[i]];
                if (held.empty())
                    held.assign(std::size_t(records_), 0);
                ++held[std::size_t(record)];
                if (record > 0 && now[i] != now[i - kPaintedProvinceCount])
                    ++pairStarts[std::size_t(pairOf(now[i], now[i - kPaintedProvinceCount])) + 1];
            }
        }
        for (std::size_t pair = 1; pair < pairStarts.size(); ++pair)
            pairStarts[pair] += pairStarts[pair - 1];
        pairStarts_ = pairStarts;
        takes_.resize(pairStarts.back());
        for (std::int32_t record = 1; record < records_; ++record) {
            const std::uint8_t* now = at(record);
            for (int i = 0; i < kPaintedProvinceCount; ++i)
                if (now[i] != now[i - kPaintedProvinceCount])
                    takes_[pairStarts[std::size_t(pairOf(now[i], now[i - kPaintedProvinceCount]))]++] = {
                        record, std::uint8_t(i)};
        }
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
    const std::uint8_t* at(std::int32_t record) const
    {
        return owners_.data() + std::size_t(record) * kPaintedProvinceCount;
    }
    std::uint8_t* at(std::int32_t record) { return owners_.data() + std::size_t(record) * kPaintedProvinceCount; }

    // The takes of `taker` from `loser`, in order.
    std::pair<const Take*, const Take*> takesOf(std::uint8_t taker, std::uint8_t loser) const
    {
        const auto pair = std::size_t(pairOf(taker, loser));
        return {takes_.data() + pairStarts_[pair], takes_.data() + pairStarts_[pair + 1]};
    }

    // The provinces that `taker` took from `loser` in records first..last.
    ProvinceMask taken(std::uint8_t taker, std::uint8_t loser, std::int32_t first, std::int32_t last) const
    {
        const auto [begin, end] = takesOf(taker, loser);
        ProvinceMask provinces;
        for (const Take *take = std::lower_bound(begin, end, first,
                                                 [](const Take&t, std::int32_t record) { return t.record < record; });
             take != end && take->record <= last; ++take)
            provinces.set(take->index);
        return provinces;
    }

    void findOffensives()
    {
        for (int taker = 0; taker < 256; ++taker)
            for (int loser = 0; loser < 256; ++loser) {
                const auto [begin, end] = takesOf(std::uint8_t(taker), std::uint8_t(loser));
                for (const Take* start = begin; start != end;) {
                    // A run of one taker from one loser, no pause longer than kMaxOffensiveGap.
                    ProvinceMask provinces;
                    provinces.set(start->index);
                    const Take* last = start;
                    while (last + 1 != end && (last + 1)->record - last->record <= kMaxOffensiveGap + 1)
                        provinces.set((++last)->index);
                    if (int(provinces.count()) >= kMinOffensiveProvinces)
                        events_.push_back(
                            {WarEventKind::Offensive, start->record, last->record, std::uint8_t(taker),
                             std::uint8_t(loser), provincesIn(provinces),
                             int(taken(std::uint8_t(loser), std::uint8_t(taker), start->record, last->record)
                                     .count())});
                    start = last + 1;
                }
            }
    }

    ProvinceMask heldBy(std::uint8_t owner, std::int32_t record) const
    {
        ProvinceMask provinces;
        const std::uint8_t* owners = at(record);
        for (int i = 0; i < kPaintedProvinceCount; ++i)
            provinces[std::size_t(i)] = owners[i] == owner;
        return provinces;
    }

    // Who owns most of `provinces` at `record`, the lowest code on a tie.
    std::uint8_t mostOf(const ProvinceMask& provinces, std::int32_t record) const
    {
        // Only the owners met are compared: a fall or a return at every record of a long war adds up.
        std::array<std::uint8_t, 256> counts{};
        const std::uint8_t* owners = at(record);
        for (int i = 0; i < kPaintedProvinceCount; ++i)
            counts[owners[i]] += std::uint8_t(provinces[std::size_t(i)]);
        int most = 0;
        for (int i = 0; i < kPaintedProvinceCount; ++i) {
            const std::uint8_t owner = owners[i];
            if (provinces[std::size_t(i)] && (counts[owner] > counts[std::size_t(most)] ||
                                              (counts[owner] == counts[std::size_t(most)] && owner < most)))
                most = owner;
        }
        return std::uint8_t(most);
    }

    void findOwnerEvents(std::uint8_t owner, const std::vector<std::uint8_t>& held)
    {
        bool heldBefore = held[0] > 0;
        for (std::int32_t record = 1; record < records_; ++record) {
            const int before = held[std::size_t(record) - 1], now = held[std::size_t(record)];
            if (before > 0 && now == 0) {
                const ProvinceMask lost = heldBy(owner, record - 1);
                events_.push_back(
                    {WarEventKind::Fall, record, record, mostOf(lost, record), owner, provincesIn(lost), 0});
            } else if (before == 0 && now > 0 && heldBefore) {
                const ProvinceMask regained = heldBy(owner, record);
                events_.push_back({WarEventKind::Return, record, record, owner, mostOf(regained, record - 1),
                                   provincesIn(regained), 0});
            }
            heldBefore = heldBefore || now > 0;
        }

        const auto peak = std::max_element(held.begin(), held.end());
        if (*peak >= kMinPeakProvinces && *peak > held[0]) {
            const auto record = std::int32_t(peak - held.begin());
            events_.push_back(
                {WarEventKind::Peak, record, record, owner, std::nullopt, provincesIn(heldBy(owner, record)), *peak});
        }

        // Grown at each of the records up to the top, shrunk at each after it.
        for (std::int32_t top = kTurnRecords; top + kTurnRecords < records_; ++top) {
            const auto holding = [&](std::int32_t record) { return int(held[std::size_t(record)]); };
            bool turns = true;
            for (std::int32_t step = 0; turns && step < kTurnRecords; ++step)
                turns = holding(top - kTurnRecords + step) < holding(top - kTurnRecords + step + 1) &&
                        holding(top + step + 1) < holding(top + step);
            if (turns)
                events_.push_back({WarEventKind::TurningPoint, top, top, owner, std::nullopt,
                                   provincesIn(heldBy(owner, top)), holding(top)});
        }
    }

    std::int32_t records_;
    std::vector<std::uint8_t> owners_;                     // kPaintedProvinceCount a record
    std::array<std::vector<std::uint8_t>, 256> holdings_;  // of the owners that hold a province at some record
    std::vector<std::size_t> pairStarts_;                  // where each (taker, loser) pair's takes begin, and the end
    std::vector<Take> takes_;                              // by pair, then record, then province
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
