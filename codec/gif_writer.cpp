/*
 * Adapts GifEncoder to the program's files and QImage pictures. FileSink appends the encoder's
 * bytes to an AtomicFile, writes the finished palette back at its offset, and words failures with
 * the file's target. start builds the writer before the encoder, so the encoder can hold a
 * reference to the writer's own sink_. addPicture checks the size and hands the rows over in Rgb32
 * order.
 */
#include "codec/gif_writer.h"

#include "base/write_all.h"
#include "container/bitmap_info.h"

#include <utility>

namespace senki {

Result<> GifWriter::FileSink::append(const char* bytes, std::size_t size)
{
    return file_.write(bytes, size);
}

Result<> GifWriter::FileSink::overwrite(std::size_t offset, const char* bytes, std::size_t size)
{
    // The palette's offset was already written past, so it is written by position on the
    // descriptor instead of through the appending write.
    if (const int error = writeAllAt(file_.descriptor(), bytes, size, std::uint64_t(offset)))
        return failure(systemReason(error));
    return {};
}

Unexpected GifWriter::FileSink::failure(const std::string& reason) const
{
    return fail("Cannot write file \"" + file_.target().native() + "\": " + reason);
}

GifWriter::GifWriter(AtomicFile& file, int width, int height) : sink_(file), width_(width), height_(height)
{
}

GifWriter::~GifWriter() = default;

Result<std::unique_ptr<GifWriter>> GifWriter::start(AtomicFile& file, int width, int height, int scale,
                                                    const std::string& title)
{
    // The writer must exist first because the encoder keeps a reference to its sink_, which then
    // lives exactly as long as the writer.
    std::unique_ptr<GifWriter> writer(new GifWriter(file, width, height));
    Result<std::unique_ptr<GifEncoder>> encoder =
        GifEncoder::start(writer->sink_, width, height, scale, title, PixelOrder::Rgb32);
    if (!encoder)
        return fail(encoder.error());
    writer->encoder_ = std::move(*encoder);
    return writer;
}

Result<> GifWriter::addPicture(const QImage& picture, std::int64_t centiseconds)
{
    if (picture.width() != width_ || picture.height() != height_)
        return sink_.failure("a picture of another size than the GIF's");
    // The encoder reads the rows from `pixels`, which stays alive for the whole call, in the
    // PixelOrder::Rgb32 given to it at start.
    const QImage pixels = rgb32Pixels(picture);
    return encoder_->addPicture({pixels.constBits(), std::size_t(pixels.bytesPerLine())}, centiseconds);
}

Result<> GifWriter::finish()
{
    return encoder_->finish();
}

}  // namespace senki
