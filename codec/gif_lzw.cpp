#include "codec/gif_lzw.h"

#include <algorithm>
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

constexpr int kCodeBits = 12;
constexpr std::uint32_t kCodeMask = (1u << kCodeBits) - 1;
constexpr std::uint32_t kLastGeneration = (1u << (32 - kCodeBits)) - 1;

}  // namespace

// The strings of the table: the code of a known string followed by an index
// is at string * 256 + index, marked with the generation of the table it
// was added to, so that clearing the table costs one increment.
struct GifLzw::Codes {
    std::vector<std::uint32_t> entries = std::vector<std::uint32_t>(std::size_t(1) << (kCodeBits + 8), 0);
    std::uint32_t generation = 1;

    void clear()
    {
        if (++generation > kLastGeneration) {
            std::fill(entries.begin(), entries.end(), 0);
            generation = 1;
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
    std::string packed;
    packed.reserve(count / 2 + 16);
    std::uint64_t pending = 0;
    int pendingBits = 0;
    int bits = kMinCodeSize + 1;
    std::uint32_t next = kFirstFreeCode;
    const auto emit = [&](std::uint32_t code) {
        pending |= std::uint64_t(code) << pendingBits;
        pendingBits += bits;
        for (; pendingBits >= 8; pendingBits -= 8, pending >>= 8)
            packed += char(pending & 0xFF);
        // A reader counts every code it reads and widens the next ones at
        // the same point.
        if (next >= (1u << bits) && bits < kMaxCodeBits)
            ++bits;
    };

    codes.clear();
    emit(kClearCode);
    std::uint32_t string = indexes[0];
    for (std::size_t i = 1; i < count; ++i) {
        const std::uint8_t index = indexes[i];
        std::uint32_t& entry = codes.entries[(string << 8) | index];
        if (entry >> kCodeBits == codes.generation) {
            string = entry & kCodeMask;
            continue;
        }
        emit(string);
        if (next < kFullTable) {
            entry = (codes.generation << kCodeBits) | next++;
        } else {
            emit(kClearCode);
            codes.clear();
            bits = kMinCodeSize + 1;
            next = kFirstFreeCode;
        }
        string = index;
    }
    emit(string);
    emit(kEndCode);
    if (pendingBits > 0)
        packed += char(pending & 0xFF);

    out += char(kMinCodeSize);
    for (std::size_t at = 0; at < packed.size(); at += kSubBlock) {
        const std::size_t size = std::min(kSubBlock, packed.size() - at);
        out += char(size);
        out.append(packed, at, size);
    }
    out += '\0';
}

}  // namespace senki
