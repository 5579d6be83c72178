#include "codec/gif_lzw.h"

#include <algorithm>
#include <array>
#include <vector>

namespace senki {

namespace {

constexpr int kMinCodeSize = 8;  // eight-bit palette indexes
constexpr int kMaxCodeBits = 12;
constexpr std::uint32_t kClearCode = 256;
constexpr std::uint32_t kEndCode = 257;
constexpr std::uint32_t kFirstFreeCode = 258;
// The table is cleared rather than given this code, as GIF writers do, so
// that a reader's table, one entry behind ours, never overflows.
constexpr std::uint32_t kFullTable = 4095;
constexpr std::size_t kSubBlock = 255;

// The table of strings, each the code of a known string followed by an
// index, is hashed into slots few enough to stay in the cache. A slot holds
// the generation of the table it was filled in, the string and its code, so
// that clearing the table costs one increment.
constexpr int kSlotBits = 13;  // twice the codes a table holds: probes stay short
constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;
constexpr int kCodeBits = 12;
constexpr std::uint32_t kCodeMask = (1u << kCodeBits) - 1;
constexpr std::size_t kCodeCount = std::size_t(1) << kCodeBits;

}  // namespace

struct GifLzw::Codes {
    std::vector<std::uint64_t> slots = std::vector<std::uint64_t>(std::size_t(1) << kSlotBits, 0);
    std::uint64_t generation = 1;
    // A picture is mostly runs of one index (a province, the transparent
    // pixels that did not change, every pixel repeated when scaled). The
    // strings of one index repeated are known from length 1 to
    // longestRun[index], the code of each length at runCodes[index * kCodeCount
    // + length], so that a run is matched in one step instead of one lookup a
    // pixel; it gives the codes the table would.
    std::array<std::uint16_t, 256> longestRun{};
    std::vector<std::uint16_t> runCodes = std::vector<std::uint16_t>(256 * kCodeCount);

    Codes()
    {
        for (std::uint16_t index = 0; index < 256; ++index)
            runCodes[index * kCodeCount + 1] = index;
    }

    void clear()
    {
        ++generation;
        longestRun.fill(1);
    }

    std::uint64_t filled(std::uint32_t string, std::uint32_t code) const
    {
        return (generation << 32) | (std::uint64_t(string) << kCodeBits) | code;
    }

    // The slot holding `string` in this generation of the table, or the
    // empty one where it goes.
    std::uint64_t& find(std::uint32_t string)
    {
        const std::uint64_t wanted = filled(string, 0) >> kCodeBits;
        for (std::uint32_t slot = (string * 2654435761u) >> (32 - kSlotBits);; slot = (slot + 1) & kSlotMask) {
            std::uint64_t& held = slots[slot];
            if (held >> 32 != generation || held >> kCodeBits == wanted)
                return held;
        }
    }
};

GifLzw::GifLzw() : codes_(std::make_unique<Codes>())
{
}

GifLzw::~GifLzw() = default;

void GifLzw::compress(const std::uint8_t* indexes, std::size_t count, std::string& out)
{
    Codes& codes = *codes_;
    out += char(kMinCodeSize);
    // The codes go straight into sub-blocks, each behind its length.
    std::size_t block = out.size();
    out += '\0';
    const auto put = [&](char byte) {
        if (out.size() - block - 1 == kSubBlock) {
            out[block] = char(kSubBlock);
            block = out.size();
            out += '\0';
        }
        out += byte;
    };
    std::uint64_t pending = 0;
    int pendingBits = 0;
    int bits = kMinCodeSize + 1;
    std::uint32_t next = kFirstFreeCode;
    const auto emit = [&](std::uint32_t code) {
        pending |= std::uint64_t(code) << pendingBits;
        pendingBits += bits;
        for (; pendingBits >= 8; pendingBits -= 8, pending >>= 8)
            put(char(pending & 0xFF));
        // A reader counts every code it reads and widens the next ones at
        // the same point.
        if (next >= (1u << bits) && bits < kMaxCodeBits)
            ++bits;
    };

    codes.clear();
    emit(kClearCode);
    std::uint32_t string = indexes[0];
    std::size_t run = 1;  // the length of `string` when it is one index repeated, else 0
    for (std::size_t i = 1; i < count; ++i) {
        const std::uint8_t index = indexes[i];
        if (run > 0 && index == indexes[i - 1] && run < codes.longestRun[index]) {
            // As far as the run goes and the table knows it.
            const std::size_t end = i + std::min<std::size_t>(count - i, codes.longestRun[index] - run);
            std::size_t until = i + 1;
            while (until < end && indexes[until] == index)
                ++until;
            run += until - i;
            string = codes.runCodes[index * kCodeCount + run];
            i = until - 1;
            continue;
        }
        const std::uint32_t longer = (string << 8) | index;
        std::uint64_t& slot = codes.find(longer);
        if (slot >> 32 == codes.generation) {
            string = std::uint32_t(slot) & kCodeMask;
            run = 0;
            continue;
        }
        emit(string);
        if (next < kFullTable) {
            if (run > 0 && index == indexes[i - 1]) {
                codes.runCodes[index * kCodeCount + run + 1] = std::uint16_t(next);
                codes.longestRun[index] = std::uint16_t(run + 1);
            }
            slot = codes.filled(longer, next++);
        } else {
            emit(kClearCode);
            codes.clear();
            bits = kMinCodeSize + 1;
            next = kFirstFreeCode;
        }
        string = index;
        run = 1;
    }
    emit(string);
    emit(kEndCode);
    if (pendingBits > 0)
        put(char(pending & 0xFF));
    // The last sub-block's length, then the empty one that ends them.
    if (const std::size_t last = out.size() - block - 1; last > 0) {
        out[block] = char(last);
        out += '\0';
    }
}

}  // namespace senki
