#pragma once
// Save files made to order: any block counts, any number of records, trailing
// bytes, and a plausible war in which the powers' territories grow and shrink
// over time while the three values follow trends. The same options always give
// the same bytes.

#include "history/history_record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace senki::savegen {

// How the provinces change hands from record to record.
enum class WarKind {
    Plausible,  // two sides push their fronts back and forth
    Random,     // every painted province goes to a random owner code of the palette at each record
    Flips,      // one province changes hands at each record: an owner of its own comes and falls in turn
    Campaigns,  // campaigns of one power against a neighbour over the whole span, with quiet years between
};

struct SaveOptions {
    int records = 144;
    WarKind war = WarKind::Plausible;
    std::int32_t block544Count = 0;  // stored at offset 380
    std::int32_t block720Count = 0;  // stored at offset 376
    int trailingBytes = 0;           // bytes after the last whole record (0..122 for a valid save)
    std::uint64_t seed = 1;
};

// The history of a synthetic war, one record per half month.
std::vector<HistoryRecord> syntheticWar(int records, std::uint64_t seed, WarKind war = WarKind::Plausible);

// The whole file: a fixed part of filler bytes with the two counts, then the
// records and the trailing bytes.
std::vector<std::uint8_t> makeSaveFile(const SaveOptions& options);

// Writes makeSaveFile(options) to `path` as every file of ours is written
// (base/atomic_file.h): whole or not at all, into a folder that exists.
// False with `error` set on failure.
bool writeSaveFile(const std::string& path, const SaveOptions& options, std::string& error);

}  // namespace senki::savegen
