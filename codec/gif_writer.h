#pragma once
// The program's animated GIF: the GifEncoder writing QImage pictures into a
// file.

#include "base/atomic_file.h"
#include "base/error.h"
#include "codec/byte_sink.h"
#include "codec/gif_encoder.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

namespace senki {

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
    // The bytes into the file, the palette written into its place behind.
    class FileSink final : public ByteSink {
    public:
        explicit FileSink(AtomicFile& file) : file_(file) {}
        Result<> append(const char* bytes, std::size_t size) override;
        Result<> overwrite(std::size_t offset, const char* bytes, std::size_t size) override;
        Unexpected failure(const std::string& reason) const override;

    private:
        AtomicFile& file_;
    };

    explicit GifWriter(AtomicFile& file, int width, int height);

    FileSink sink_;
    int width_;
    int height_;
    std::unique_ptr<GifEncoder> encoder_;
};

}  // namespace senki
