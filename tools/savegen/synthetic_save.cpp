/*
 * Builds synthetic save files byte by byte. syntheticWar turns a seed and a war kind into history
 * records. makeSaveFile puts those encoded records behind a fixed part of filler carrying the two
 * block counts, then adds trailing filler, and writeSaveFile stores the result atomically. Every
 * random choice comes from seeded Random streams, so the same options give the same bytes.
 * Campaign wars come from campaignWar; the other kinds evolve one Owners array, starting from
 * prewarOwners, record by record.
 */
#include "tools/savegen/synthetic_save.h"

#include "tools/savegen/campaign_war.h"
#include "tools/savegen/war_powers.h"

#include "base/atomic_file.h"
#include "history/save_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

namespace senki::savegen {

namespace {

// Takes one province of `loser`'s side next to `winner`'s side, the one
// nearest to the winning side's front; false when none borders it.
bool conquer(Owners& owners, Power::Side winner, Power::Side loser, const Owners& original, Random& random)
{
    // Candidates are the loser's painted provinces with at least one neighbour held by the winner;
    // the inner loop stops at the first such neighbour, so each province is listed once.
    std::vector<int> targets;
    for (int p = kFirstPaintedProvince; p <= kLastPaintedProvince; ++p) {
        if (powerOf(owners[p]).side != loser)
            continue;
        for (int q = kFirstPaintedProvince; q <= kLastPaintedProvince; ++q)
            if (powerOf(owners[q]).side == winner && adjacent(p, q)) {
                targets.push_back(p);
                break;
            }
    }
    if (targets.empty())
        return false;
    const int target = targets[random.below(int(targets.size()))];
    // Liberated land returns to its first owner when that one fights on the winning side.
    if (powerOf(original[target]).side == winner) {
        owners[target] = original[target];
        return true;
    }
    // A target borders a winner province, so this search always finds one; the target takes the
    // owner code of the winner province whose seed lies closest.
    int nearest = -1;
    for (int q = kFirstPaintedProvince; q <= kLastPaintedProvince; ++q)
        if (powerOf(owners[q]).side == winner &&
            (nearest < 0 || seedDistance(target, q) < seedDistance(target, nearest)))
            nearest = q;
    owners[target] = owners[nearest];
    return true;
}

int countSide(const Owners& owners, Power::Side side)
{
    int count = 0;
    for (int p = kFirstPaintedProvince; p <= kLastPaintedProvince; ++p)
        count += powerOf(owners[p]).side == side;
    return count;
}

}  // namespace

std::vector<HistoryRecord> syntheticWar(int records, std::uint64_t seed, WarKind war)
{
    if (war == WarKind::Campaigns)
        return campaignWar(records, seed);
    Random random(seed);
    Owners owners = prewarOwners(random);
    // The prewar map, kept unchanged: conquer gives liberated land back to it and Flips toggles
    // back to it.
    const auto original = owners;

    std::vector<HistoryRecord> history;
    history.reserve(std::size_t(std::max(records, 0)));
    for (int t = 0; t < records; ++t) {
        // Runs from 0 at the first record to 1 at the last; with 144 records, t = 72 gives 72/143
        // ≈ 0.50, inside the middle band where neither side is favoured.
        const double progress = records > 1 ? double(t) / (records - 1) : 0.0;
        if (t > 0 && war == WarKind::Random) {
            for (int p = kFirstPaintedProvince; p <= kLastPaintedProvince; ++p)
                owners[p] = std::uint8_t(random.below(kOwnerPaletteSize));
        } else if (t > 0 && war == WarKind::Flips) {
            // An owner code no power of the war holds.
            constexpr std::uint8_t kFlipper = 31;
            owners[kFirstPaintedProvince] =
                owners[kFirstPaintedProvince] == kFlipper ? original[kFirstPaintedProvince] : kFlipper;
        } else if (t > 0) {
            // Record 0 is always the prewar map. Before 45% of the span the Axis gains with chance
            // 0.8, after 55% the Allies gain with chance 0.9, and otherwise a random pair of sides
            // fights with chance 0.3.
            if (progress < 0.45 && random.unit() < 0.8)
                conquer(owners, Power::Axis, Power::Allies, original, random);
            else if (progress > 0.55 && random.unit() < 0.9)
                conquer(owners, Power::Allies, Power::Axis, original, random);
            else if (random.unit() < 0.3)
                conquer(owners, random.below(2) ? Power::Axis : Power::Allies,
                        random.below(2) ? Power::Allies : Power::Axis, original, random);
        }
        HistoryRecord record;
        record.leadingByte = std::uint8_t(random.next());
        record.ownerCodes = owners;
        const int axis = countSide(owners, Power::Axis);
        const int allies = countSide(owners, Power::Allies);
        // Axis count × 120 plus noise below 200, Allies count × 90 plus a rise to 1500 over the
        // span, and a sine around 2000; 40 Axis provinces give 4800 to 4999.
        record.seriesValues[0] = axis * 120 + random.below(200);
        record.seriesValues[1] = allies * 90 + int(1500 * progress) + random.below(200);
        record.seriesValues[2] = 2000 + int(1200 * std::sin(progress * 6.0)) + random.below(150);
        history.push_back(record);
    }
    return history;
}

std::vector<std::uint8_t> makeSaveFile(const SaveOptions& options)
{
    const std::int64_t fixedLength = fixedPartLength(options.block544Count, options.block720Count);
    const auto records = syntheticWar(options.records, options.seed, options.war);
    std::vector<std::uint8_t> bytes(std::size_t(fixedLength) + records.size() * kRecordSize +
                                    std::size_t(std::max(options.trailingBytes, 0)));
    // A separate stream seeded from options.seed fills the fixed part and the trailing bytes, so
    // the filler does not shift the war's random draws.
    Random filler(options.seed ^ 0x5A5A5A5Aull);
    for (std::size_t i = 0; i < std::size_t(fixedLength); ++i)
        bytes[i] = std::uint8_t(filler.next());
    // Stores a count little-endian over four bytes: 0x01020304 becomes 04 03 02 01. The counts are
    // written after the filler, so they overwrite it.
    auto putCount = [&](std::int64_t offset, std::int32_t value) {
        for (int b = 0; b < 4; ++b)
            bytes[std::size_t(offset + b)] = std::uint8_t(std::uint32_t(value) >> (8 * b));
    };
    putCount(kBlock720CountOffset, options.block720Count);
    putCount(kBlock544CountOffset, options.block544Count);
    std::uint8_t* out = bytes.data() + fixedLength;
    for (const HistoryRecord& record : records) {
        encodeRecord(record, out);
        out += kRecordSize;
    }
    for (std::uint8_t* end = bytes.data() + bytes.size(); out < end; ++out)
        *out = std::uint8_t(filler.next());
    return bytes;
}

bool writeSaveFile(const std::string& path, const SaveOptions& options, std::string& error)
{
    // A large record count or trailing byte count can make the byte vector fail to allocate; that
    // becomes an error message rather than an escaping exception.
    try {
        const auto bytes = makeSaveFile(options);
        if (const Result<> written = writeFileAtomically(path, bytes.data(), bytes.size()); !written) {
            error = written.error().message;
            return false;
        }
    } catch (const std::bad_alloc&) {
        error = "Cannot write file \"" + path + "\": not enough memory for a save of this size";
        return false;
    }
    return true;
}

}  // namespace senki::savegen
