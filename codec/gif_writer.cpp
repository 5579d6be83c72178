#include "codec/gif_writer.h"

#include "base/write_all.h"
#include "container/bitmap_info.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace senki {

namespace {

constexpr std::size_t kWriteChunk = 1 << 16;
constexpr off_t kPaletteOffset = 13;  // behind the signature and the screen's description
constexpr std::size_t kPaletteBytes = 256 * 3;
// The palette's last entry marks the pixels that did not change since the
// picture before; the movie's colours take the others.
constexpr std::uint8_t kTransparent = 255;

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

GifWriter::~GifWriter() = default;

Unexpected GifWriter::failure(const std::string& reason) const
{
    return fail("Cannot write file \"" + file_->target().native() + "\": " + reason);
}

Result<std::unique_ptr<GifWriter>> GifWriter::start(AtomicFile& file, int width, int height, int scale,
                                                    const std::string& title)
{
    if (width < 1 || height < 1 || scale < 1 || std::int64_t(width) * scale > 0xFFFF ||
        std::int64_t(height) * scale > 0xFFFF)
        return fail("a GIF cannot be " + std::to_string(std::int64_t(width) * scale) + " × " +
                    std::to_string(std::int64_t(height) * scale) + " pixels");
    std::unique_ptr<GifWriter> writer(new GifWriter);
    writer->file_ = &file;
    writer->title_ = title;
    writer->width_ = width;
    writer->height_ = height;
    writer->scale_ = scale;
    writer->previous_.resize(std::size_t(width) * height);
    writer->current_.resize(std::size_t(width) * height);

    std::string& out = writer->buffer_;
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
    return writer;
}

Result<GifWriter::Area> GifWriter::index(const QImage& picture)
{
    int top = height_, bottom = -1, left = width_, right = -1;
    for (int y = 0; y < height_; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const std::size_t row = std::size_t(y) * width_;
        int first = 0, last = width_ - 1;
        if (hasPrevious_) {
            // Most rows of a war's picture are the row before: they keep its indexes.
            const auto* before = reinterpret_cast<const QRgb*>(previousPicture_.constScanLine(y));
            const auto same = [&](int x) { return ((in[x] ^ before[x]) & 0xFFFFFFu) == 0; };
            if (std::memcmp(in, before, std::size_t(width_) * sizeof(QRgb)) != 0)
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
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    previousPicture_ = picture;
    if (bottom < 0)
        return Area{};
    return Area{left, top, right - left + 1, bottom - top + 1};
}

Result<> GifWriter::indexPixels(const QRgb* pixels, int count, std::uint8_t* indexes)
{
    constexpr std::uint32_t kSlotMask = (1u << kColourSlotBits) - 1;
    for (int x = 0; x < count; ++x) {
        const QRgb colour = pixels[x] & 0xFFFFFFu;
        std::uint32_t slot = (colour * 2654435761u) >> (32 - kColourSlotBits);
        while (colourSlots_[slot] != 0 && colourSlots_[slot] >> 8 != colour)
            slot = (slot + 1) & kSlotMask;
        if (colourSlots_[slot] == 0) {
            if (palette_.size() == kMaxGifColours)
                return failure("the movie has more colours than a GIF can hold");
            palette_.push_back(colour);
            colourSlots_[slot] = (colour << 8) | std::uint32_t(palette_.size());
        }
        indexes[x] = std::uint8_t((colourSlots_[slot] & 0xFFu) - 1);
    }
    return {};
}

void GifWriter::addFrame(const Area& area, bool overPrevious, int delay)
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

Result<> GifWriter::flush(bool all)
{
    if (buffer_.empty() || (!all && buffer_.size() < kWriteChunk))
        return {};
    if (Result<> written = file_->write(buffer_.data(), buffer_.size()); !written)
        return written;
    buffer_.clear();
    return {};
}

Result<> GifWriter::addPicture(const QImage& picture, std::int64_t centiseconds)
{
    if (picture.width() != width_ || picture.height() != height_)
        return failure("a picture of another size than the GIF's");
    const Result<Area> changed = index(rgb32Pixels(picture));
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

Result<> GifWriter::finish()
{
    if (!title_.empty())
        appendComment(buffer_, title_);
    buffer_ += '\x3B';
    if (Result<> flushed = flush(true); !flushed)
        return flushed;
    // The palette, now whole, in its place in the header; the entries left
    // over stay black, the last of them the transparent one.
    std::string table(kPaletteBytes, '\0');
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        table[3 * i] = char(qRed(palette_[i]));
        table[3 * i + 1] = char(qGreen(palette_[i]));
        table[3 * i + 2] = char(qBlue(palette_[i]));
    }
    if (const int error = writeAllAt(file_->descriptor(), table.data(), table.size(), kPaletteOffset))
        return failure(systemReason(error));
    return {};
}

}  // namespace senki
