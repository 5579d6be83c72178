#include "codec/gif_encoder.h"

#include <algorithm>
#include <cstring>

namespace senki {

namespace {

constexpr std::size_t kWriteChunk = 1 << 16;
constexpr std::size_t kPaletteOffset = 13;  // behind the signature and the screen's description
// The palette's last entry marks the pixels that did not change since the
// picture before; the movie's colours take the others.
constexpr std::uint8_t kTransparent = 255;
constexpr std::uint32_t kColourBits = 0xFFFFFFu;

void appendShort(std::string& out, int value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

// A comment extension holding `text`, in sub-blocks of at most 255 bytes.
void appendComment(std::string& out, const std::string& text)
{
    out += "\x21\xFE";
    for (std::size_t at = 0; at < text.size(); at += 255) {
        const std::size_t size = std::min<std::size_t>(255, text.size() - at);
        out += char(size);
        out.append(text, at, size);
    }
    out += '\0';
}

// Whether `count` pixels hold the same four bytes each. The C library's
// memcmp where it is fast; the WebAssembly core's takes a byte at a time, so
// there a block of pixels a step, which the compiler makes vector compares.
bool samePixels(const std::uint32_t* a, const std::uint32_t* b, int count)
{
#ifndef __wasi__
    return std::memcmp(a, b, std::size_t(count) * sizeof(std::uint32_t)) == 0;
#else
    constexpr int kBlock = 16;
    int x = 0;
    for (; x + kBlock <= count; x += kBlock) {
        std::uint32_t differ = 0;
        for (int i = 0; i < kBlock; ++i)
            differ |= a[x + i] ^ b[x + i];
        if (differ != 0)
            return false;
    }
    for (; x < count; ++x)
        if (a[x] != b[x])
            return false;
    return true;
#endif
}

const std::uint32_t* rowOf(PixelRows picture, int y)
{
    return reinterpret_cast<const std::uint32_t*>(picture.bytes + std::size_t(y) * picture.stride);
}

}  // namespace

std::vector<int> gifFrameDelays(std::int64_t centiseconds)
{
    std::vector<int> delays;
    for (; centiseconds > kMaxGifDelay; centiseconds -= kMaxGifDelay)
        delays.push_back(int(kMaxGifDelay));
    // What remains after whole frames is never too short a frame of its own:
    // the frame before it gives it a little.
    if (!delays.empty() && centiseconds < kMinGifDelay) {
        delays.back() -= int(kMinGifDelay - centiseconds);
        centiseconds = kMinGifDelay;
    }
    delays.push_back(int(std::max<std::int64_t>(centiseconds, 0)));
    return delays;
}

GifEncoder::GifEncoder(ByteSink& sink, int width, int height, int scale, const std::string& title, PixelOrder order)
    : sink_(sink),
      title_(title),
      width_(width),
      height_(height),
      scale_(scale),
      order_(order),
      previousPixels_(std::size_t(width) * height),
      previous_(std::size_t(width) * height),
      current_(std::size_t(width) * height)
{
}

GifEncoder::~GifEncoder() = default;

Result<std::unique_ptr<GifEncoder>> GifEncoder::start(ByteSink& sink, int width, int height, int scale,
                                                      const std::string& title, PixelOrder order)
{
    if (width < 1 || height < 1 || scale < 1 || std::int64_t(width) * scale > 0xFFFF ||
        std::int64_t(height) * scale > 0xFFFF)
        return fail("a GIF cannot be " + std::to_string(std::int64_t(width) * scale) + " × " +
                    std::to_string(std::int64_t(height) * scale) + " pixels");
    std::unique_ptr<GifEncoder> encoder(new GifEncoder(sink, width, height, scale, title, order));
    std::string& out = encoder->buffer_;
    out += "GIF89a";
    appendShort(out, width * scale);
    appendShort(out, height * scale);
    out += "\xF7";                    // a global table of 256 colours, eight bits a channel
    out += '\0';                      // the background: the first colour
    out += '\0';                      // square pixels
    out.append(kPaletteBytes, '\0');  // written when the last picture is in
    out += "\x21\xFF\x0B"
           "NETSCAPE2.0"
           "\x03\x01";
    appendShort(out, 0);  // loops for ever
    out += '\0';
    return encoder;
}

Result<GifEncoder::Area> GifEncoder::index(PixelRows picture)
{
    int top = height_, bottom = -1, left = width_, right = -1;
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* in = rowOf(picture, y);
        const std::size_t row = std::size_t(y) * width_;
        std::uint32_t* before = previousPixels_.data() + row;
        int first = 0, last = width_ - 1;
        if (hasPrevious_) {
            // Most rows of a war's picture are the row before: they keep its indexes.
            const auto same = [&](int x) { return ((in[x] ^ before[x]) & kColourBits) == 0; };
            if (!samePixels(in, before, width_))
                while (first < width_ && same(first))
                    ++first;
            else
                first = width_;
            if (first == width_) {
                std::copy_n(previous_.data() + row, width_, current_.data() + row);
                continue;
            }
            while (same(last))
                --last;
            std::copy_n(previous_.data() + row, first, current_.data() + row);
            std::copy(previous_.data() + row + last + 1, previous_.data() + row + width_,
                      current_.data() + row + last + 1);
        }
        if (Result<> indexed = indexPixels(in + first, last - first + 1, current_.data() + row + first); !indexed)
            return fail(indexed.error());
        std::copy(in + first, in + last + 1, before + first);
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (bottom < 0)
        return Area{};
    return Area{left, top, right - left + 1, bottom - top + 1};
}

Result<> GifEncoder::indexPixels(const std::uint32_t* pixels, int count, std::uint8_t* indexes)
{
    constexpr std::uint32_t kSlotMask = (1u << kColourSlotBits) - 1;
    for (int x = 0; x < count; ++x) {
        const std::uint32_t colour = pixels[x] & kColourBits;
        std::uint32_t slot = (colour * 2654435761u) >> (32 - kColourSlotBits);
        while (colourSlots_[slot] != 0 && colourSlots_[slot] >> 8 != colour)
            slot = (slot + 1) & kSlotMask;
        if (colourSlots_[slot] == 0) {
            if (colours_ == kMaxGifColours)
                return sink_.failure("the movie has more colours than a GIF can hold");
            const int redShift = order_ == PixelOrder::Rgb32 ? 16 : 0;
            char* entry = palette_.data() + 3 * colours_++;
            entry[0] = char((colour >> redShift) & 0xFF);
            entry[1] = char((colour >> 8) & 0xFF);
            entry[2] = char((colour >> (16 - redShift)) & 0xFF);
            colourSlots_[slot] = (colour << 8) | std::uint32_t(colours_);
        }
        indexes[x] = std::uint8_t((colourSlots_[slot] & 0xFFu) - 1);
    }
    return {};
}

void GifEncoder::addFrame(const Area& area, bool overPrevious, int delay)
{
    // Graphic control: the frame stays for the next one to draw over.
    buffer_ += "\x21\xF9\x04";
    buffer_ += char((1 << 2) | (overPrevious ? 1 : 0));
    appendShort(buffer_, delay);
    buffer_ += char(overPrevious ? kTransparent : 0);
    buffer_ += '\0';

    // A frame over the previous one needs at least a pixel: nothing changed
    // is one transparent pixel.
    const bool empty = area.width == 0;
    const int width = empty ? 1 : area.width * scale_;
    const int height = empty ? 1 : area.height * scale_;
    buffer_ += '\x2C';
    appendShort(buffer_, area.x * scale_);
    appendShort(buffer_, area.y * scale_);
    appendShort(buffer_, width);
    appendShort(buffer_, height);
    buffer_ += '\0';  // no palette of its own, not interlaced

    scaled_.resize(std::size_t(width) * height);
    if (empty) {
        scaled_[0] = kTransparent;
    } else {
        for (int y = 0; y < area.height; ++y) {
            const std::size_t at = std::size_t(area.y + y) * width_ + area.x;
            std::uint8_t* row = scaled_.data() + std::size_t(y) * scale_ * width;
            for (int x = 0; x < area.width; ++x) {
                const std::uint8_t now = current_[at + x];
                const std::uint8_t shown = overPrevious && previous_[at + x] == now ? kTransparent : now;
                std::fill_n(row + std::size_t(x) * scale_, scale_, shown);
            }
            for (int copy = 1; copy < scale_; ++copy)
                std::copy_n(row, width, row + std::size_t(copy) * width);
        }
    }
    lzw_.compress(scaled_.data(), scaled_.size(), buffer_);
}

Result<> GifEncoder::flush(bool all)
{
    if (buffer_.empty() || (!all && buffer_.size() < kWriteChunk))
        return {};
    if (Result<> written = sink_.append(buffer_.data(), buffer_.size()); !written)
        return written;
    buffer_.clear();
    return {};
}

Result<> GifEncoder::addPicture(PixelRows picture, std::int64_t centiseconds)
{
    const Result<Area> changed = index(picture);
    if (!changed)
        return fail(changed.error());
    const std::vector<int> delays = gifFrameDelays(centiseconds);
    addFrame(*changed, hasPrevious_, delays.front());
    // A picture longer than a frame holds goes on in frames that change nothing.
    for (std::size_t i = 1; i < delays.size(); ++i)
        addFrame(Area{}, true, delays[i]);
    std::swap(previous_, current_);
    hasPrevious_ = true;
    return flush(false);
}

Result<> GifEncoder::finish()
{
    if (!title_.empty())
        appendComment(buffer_, title_);
    buffer_ += '\x3B';
    if (Result<> flushed = flush(true); !flushed)
        return flushed;
    // The palette, now whole, in its place in the header; the entries left
    // over stay black, the last of them the transparent one.
    return sink_.overwrite(kPaletteOffset, palette_.data(), palette_.size());
}

}  // namespace senki
