#pragma once
// Writes an animated GIF: every picture drawn with one palette made for the
// movie, so that its colours come out exact, shown for its own number of
// hundredths of a second, looping for ever, with the movie's title as a
// comment. The palette takes each colour as it first appears, and is
// written into the header once the last picture is in: the pictures are
// painted once. After the first, each picture is only the rectangle that
// changed, its unchanged pixels transparent, so that a war whose provinces
// change a few at a time makes a small file.

#include "base/atomic_file.h"
#include "base/error.h"
#include "codec/facts.h"
#include "codec/gif_lzw.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace senki {

// The delays of the frames that show one picture for `centiseconds`: a
// picture longer than one frame holds is written as frames of kMaxGifDelay
// and one of what remains, at least kMinGifDelay (taken from the frame before).
std::vector<int> gifFrameDelays(std::int64_t centiseconds);

class GifWriter {
public:
    // Starts the GIF in `file`, which must stay open as long as the writer;
    // failures name its target. The pictures are width × height, each pixel
    // written as a scale × scale square.
    static Result<std::unique_ptr<GifWriter>> start(AtomicFile& file, int width, int height, int scale,
                                                    const std::string& title);
    ~GifWriter();

    // Adds `picture` (width × height), shown for `centiseconds`; fails when
    // the movie comes to more than kMaxGifColours colours.
    Result<> addPicture(const QImage& picture, std::int64_t centiseconds);
    // Writes the title, the end of the file and the palette.
    Result<> finish();

private:
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };

    GifWriter() = default;
    // The palette index of every pixel of `picture` into current_, a new
    // colour taking the next entry; the rectangle in which it differs from
    // the picture before (the whole of the first, empty when nothing
    // changed). Fails past kMaxGifColours colours.
    Result<Area> index(const QImage& picture);
    // The indexes of `count` pixels, a new colour taking the next entry.
    Result<> indexPixels(const QRgb* pixels, int count, std::uint8_t* indexes);
    // Appends a frame showing `area` of current_ (scaled), its pixels that
    // did not change transparent when `overPrevious`, lasting `delay`.
    void addFrame(const Area& area, bool overPrevious, int delay);
    Unexpected failure(const std::string& reason) const;
    // Writes what is buffered once there is enough of it, or all of it.
    Result<> flush(bool all);

    AtomicFile* file_ = nullptr;
    std::string title_;
    int width_ = 0;
    int height_ = 0;
    int scale_ = 1;
    // The palette's colours hashed to their indexes, each slot a 24-bit
    // colour above its index plus one, 0 when empty: a picture's colours
    // change at nearly every pixel of the textured sea, and four slots a
    // colour keep a lookup to one or two reads of a table in the cache.
    static constexpr int kColourSlotBits = 10;
    std::array<std::uint32_t, std::size_t(1) << kColourSlotBits> colourSlots_{};
    std::vector<QRgb> palette_;  // in the order the colours came
    QImage previousPicture_;     // shared with the caller's picture, never copied
    std::vector<std::uint8_t> previous_;
    std::vector<std::uint8_t> current_;
    bool hasPrevious_ = false;
    std::vector<std::uint8_t> scaled_;  // a frame's indexes as written
    GifLzw lzw_;
    std::string buffer_;  // bytes not yet written
};

}  // namespace senki
