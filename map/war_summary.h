#pragma once
// The whole war at a glance, worked out once when a history is loaded: where
// the map changes from one record to the next, how many provinces each owner
// holds at every record, since when each province has had its owner, and the
// three chart values of every record.

#include "history/history_store.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace senki {

struct OwnerHolding {
    std::uint8_t owner;
    int provinces;
};

class WarSummary {
public:
    WarSummary() = default;
    explicit WarSummary(const HistoryStore& history);

    std::int32_t records() const { return records_; }

    // How many painted provinces look different from the record before
    // (none for the first record): a change of owner between two owners of
    // the same colour changes nothing on the map.
    int changes(std::int32_t record) const { return changes_[std::size_t(record)]; }
    // The painted provinces whose look changed since the record before.
    std::vector<int> changedProvinces(const HistoryStore& history, std::int32_t record) const;
    // The nearest record after (before) `record` where the map changes.
    std::optional<std::int32_t> nextChange(std::int32_t record) const;
    std::optional<std::int32_t> previousChange(std::int32_t record) const;

    // Every owner that holds a painted province at some record, in code order.
    std::vector<std::uint8_t> owners() const;
    // The painted provinces `owner` holds at every record.
    std::span<const std::uint8_t> holdings(std::uint8_t owner) const { return holdings_[owner]; }
    // The owners on the map at `record` with their provinces, largest first.
    std::vector<OwnerHolding> ownersAt(std::int32_t record) const;

    // The first record of the unbroken run in which `province` has had the
    // owner it has at `record`.
    std::int32_t heldSince(int province, std::int32_t record) const;

    // Value `series` (0 to 2) of every record.
    std::span<const std::int32_t> seriesValues(int series) const { return series_[std::size_t(series)]; }

private:
    std::int32_t records_ = 0;
    std::vector<std::uint8_t> changes_;
    std::array<std::vector<std::uint8_t>, 256> holdings_;  // by owner code; empty for an owner never on the map
    std::array<std::vector<std::int32_t>, kProvinceCount> ownerChanges_;  // records where a province's owner changed
    std::array<std::vector<std::int32_t>, kSeriesCount> series_;
};

// Whether two owner codes paint a province alike: the same palette colour,
// or no colour at all (codes 33 to 255 leave the base map's look).
bool paintAlike(std::uint8_t a, std::uint8_t b);

}  // namespace senki
