#pragma once
// The story of a war, found in who held which painted province in each half
// month: offensives, falls, returns, peaks and turning points. Pure
// functions of the history; the page finds the same events by the same
// rules (web/src/chronicle.mjs), tested from one table of cases.
//
//   offensive      one owner takes provinces from another over a run of
//                  records (at most kMaxOffensiveGap quiet records inside),
//                  at least kMinOffensiveProvinces provinces in all: one
//                  event per (taker, loser) run, with how many the loser
//                  took back within it
//   fall           an owner loses its last painted province; `owner` took
//                  the most of its last ones (the lowest code on a tie)
//   return         an owner that had fallen holds a province again; it took
//                  most of them from `fromOwner`
//   peak           the first record of an owner's largest holding, when it
//                  reached kMinPeakProvinces and grew past its first record's
//   turning point  the record after which an owner that had grown at each of
//                  kTurnRecords records shrinks at each of kTurnRecords records
//
// Events come in the order of their first record, then of their kind (as
// listed above), then of their owners.

#include "chronicle/facts.h"
#include "history/history_store.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace senki {

enum class WarEventKind { Offensive, Fall, Return, Peak, TurningPoint };

struct WarEvent {
    WarEventKind kind;
    std::int32_t from;  // the first record and the last; one record for all but an offensive
    std::int32_t to;
    std::uint8_t owner;                     // the taker, or the owner the event is about
    std::optional<std::uint8_t> fromOwner;  // who lost provinces to `owner`: offensive, fall, return
    std::vector<int> provinces;             // taken, lost, held again, or held at the peak or top; in order
    int count = 0;                          // retaken in an offensive; the holding of a peak or top
    bool operator==(const WarEvent&) const = default;
};

std::vector<WarEvent> findWarEvents(const HistoryStore& history);

// "offensive", "fall", "return", "peak", "turning-point".
const char* warEventKindName(WarEventKind kind);

}  // namespace senki
