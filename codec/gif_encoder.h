#pragma once
// Writes an animated GIF: every picture drawn with one palette made for the
// movie, so that its colours come out exact, shown for its own number of
// hundredths of a second, looping for ever, with the movie's title as a
// comment. The palette takes each colour as it first appears, and is
// written into the header once the last picture is in: the pictures are
// painted once. After the first, each picture is only the rectangle that
// changed, its unchanged pixels transparent, so that a war whose provinces
// change a few at a time makes a small file. Plain pixels in, bytes out to
// a sink: the program and the page's WebAssembly core write GIFs alike.

#include "base/error.h"
#include "codec/byte_sink.h"
#include "codec/facts.h"
#include "codec/gif_lzw.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace senki {

// The delays of the frames that show one picture for `centiseconds`: a
// picture longer than one frame holds is written as frames of kMaxGifDelay
// and one of what remains, at least kMinGifDelay (taken from the frame before).
std::vector<int> gifFrameDelays(std::int64_t centiseconds);

// How a pixel's four bytes hold its colour, the alpha ignored.
enum class PixelOrder {
    Rgb32,  // one 32-bit 0xAARRGGBB, as QImage's RGB32 and ARGB32
    Rgba,   // the bytes R, G, B, A, as a canvas's ImageData (read on a little-endian machine)
};

// Four bytes a pixel, rows `stride` bytes apart.
struct PixelRows {
    const std::uint8_t* bytes = nullptr;
    std::size_t stride = 0;
};

class GifEncoder {
public:
    // Starts the GIF in `sink`, which must outlive the encoder. The pictures
    // are width × height, each pixel written as a scale × scale square.
    static Result<std::unique_ptr<GifEncoder>> start(ByteSink& sink, int width, int height, int scale,
                                                     const std::string& title, PixelOrder order);
    ~GifEncoder();
    GifEncoder(const GifEncoder&) = delete;
    GifEncoder& operator=(const GifEncoder&) = delete;

    // Adds a picture of the GIF's size, shown for `centiseconds`; fails
    // when the movie comes to more than kMaxGifColours colours.
    Result<> addPicture(PixelRows picture, std::int64_t centiseconds);
    // Writes the title, the end of the file and the palette.
    Result<> finish();

private:
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };

    GifEncoder(ByteSink& sink, int width, int height, int scale, const std::string& title, PixelOrder order);
    // The palette index of every pixel of `picture` into current_, a new
    // colour taking the next entry; the rectangle in which it differs from
    // the picture before (the whole of the first, empty when nothing
    // changed). Fails past kMaxGifColours colours.
    Result<Area> index(PixelRows picture);
    // The indexes of `count` pixels, a new colour taking the next entry.
    Result<> indexPixels(const std::uint32_t* pixels, int count, std::uint8_t* indexes);
    // Appends a frame showing `area` of current_ (scaled), its pixels that
    // did not change transparent when `overPrevious`, lasting `delay`.
    void addFrame(const Area& area, bool overPrevious, int delay);
    // Writes what is buffered once there is enough of it, or all of it.
    Result<> flush(bool all);

    ByteSink& sink_;
    std::string title_;
    int width_ = 0;
    int height_ = 0;
    int scale_ = 1;
    PixelOrder order_;
    // The palette's colours hashed to their indexes, each slot a 24-bit
    // colour above its index plus one, 0 when empty: a picture's colours
    // change at nearly every pixel of the textured sea, and four slots a
    // colour keep a lookup to one or two reads of a table in the cache.
    static constexpr int kColourSlotBits = 10;
    std::array<std::uint32_t, std::size_t(1) << kColourSlotBits> colourSlots_{};
    static constexpr std::size_t kPaletteBytes = 256 * 3;
    std::array<char, kPaletteBytes> palette_{};  // as the header holds it, the colours as they came
    std::size_t colours_ = 0;
    std::vector<std::uint32_t> previousPixels_;  // the picture before
    std::vector<std::uint8_t> previous_;
    std::vector<std::uint8_t> current_;
    bool hasPrevious_ = false;
    std::vector<std::uint8_t> scaled_;  // a frame's indexes as written
    GifLzw lzw_;
    std::string buffer_;  // bytes not yet written
};

}  // namespace senki
