#include "movie/avi_writer.h"

#include "container/fourcc.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace senki {

namespace {

constexpr std::int32_t kFullQuality = 10000;
// Larger frames than this are refused: they could not be held in memory or
// stored as one sample of a RIFF part.
constexpr std::int64_t kMaxFrameBytes = std::int64_t(1) << 30;

}  // namespace

AviWriter::AviWriter() = default;
AviWriter::~AviWriter() = default;

void AviWriter::setFrameRate(std::int32_t value)
{
    frameRate_ = std::clamp(value, 1, 30);
}

void AviWriter::setBitDepth(int value)
{
    const std::uint8_t low = std::uint8_t(value);  // the setting takes one byte
    bitDepth_ = (low == 16 || low == 24) ? low : 16;
}

Result<> AviWriter::open()
{
    if (isOpen())
        return fail(std::string(kCannotCreateMovie) + "\nthe writer has a movie open already");
    if (fileName_.empty())
        return fail(std::string(kCannotCreateMovie) + "\nno file name was given");

    frameFormat_ = BitmapInfo{};
    frameFormat_.width = width_;
    frameFormat_.height = height_;
    frameFormat_.bitCount = bitDepth_;
    frameBytes_ = frameBufferBytes(width_, height_, bitDepth_);
    if (frameBytes_ <= 0 || frameBytes_ > kMaxFrameBytes)
        return fail(std::string(kCannotCreateMovie) + "\nframes of this size cannot be written");
    try {
        frameBuffer_.assign(std::size_t(frameBytes_), 0);
    } catch (const std::bad_alloc&) {
        return fail(std::string(kCannotCreateMovie) + "\nnot enough memory for one frame");
    }

    Result<AtomicFile> file = AtomicFile::create(fileName_);
    Result<std::unique_ptr<AviFile>> created =
        file ? AviFile::create(file->descriptor(), fileName_, layout_, faults_) : fail(file.error());
    if (!created) {
        std::vector<std::uint8_t>().swap(frameBuffer_);
        return fail(kCannotCreateMovie, created.error());
    }
    file_ = std::move(*file);
    movieFile_ = std::move(*created);

    header_ = StreamHeader{};
    header_.type = kStreamTypeVideo;
    header_.scale = 1;
    header_.rate = std::uint32_t(frameRate_);
    header_.quality = kFullQuality;
    header_.frame = {0, 0, width_, height_};
    std::memcpy(header_.name, "VIDEO", 5);

    Result<AviStream*> stream = movieFile_->createStream(header_);
    const std::vector<std::uint8_t> format = serializeBitmapInfo(frameFormat_);
    // A stream without its format could hold no readable frame, so a refused
    // format counts as a stream that was not created.
    Result<> formatSet = stream ? (*stream)->setFormat(0, format.data(), format.size()) : Result<>();
    if (!stream || !formatSet) {
        const Error cause = stream ? formatSet.error() : stream.error();
        discard();
        return fail(kCannotCreateStream, cause);
    }
    movieStream_ = *stream;
    writeFailure_.reset();
    convertedPicture_ = 0;
    return {};
}

Result<> AviWriter::addFrame(const QImage& picture)
{
    if (!movieStream_)
        return fail("no movie is open");
    if (writeFailure_)
        return fail(*writeFailure_);
    // A null picture has nothing to draw: no frame, but the movie goes on.
    if (picture.isNull())
        return {};
    // The export hands the same unchanged picture over for several frames in
    // a row; its frame is then still in the buffer. Any change to a QImage
    // gives it a new cache key, except drawing through a painter that was
    // already active, so such a picture is always converted.
    if (picture.cacheKey() != convertedPicture_ || picture.paintingActive()) {
        convertedPicture_ = 0;
        // The program passes pictures of exactly the frame size; others are stretched.
        const bool fits = picture.width() == width_ && picture.height() == height_;
        const QImage stretched =
            fits ? QImage() : picture.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!convertToBitmap(fits ? picture : stretched, frameFormat_, frameBuffer_.data(), frameBuffer_.size())) {
            writeFailure_ = Error{"the picture cannot be converted into a frame"};
            return fail(*writeFailure_);
        }
        convertedPicture_ = picture.cacheKey();
    }

    const std::int64_t position = header_.length;
    const Result<> written =
        movieStream_->write(position, frameBuffer_.data(), std::uint32_t(frameBytes_), kKeyFrameSample);
    if (!written) {
        writeFailure_ = written.error();
        return written;
    }
    ++header_.length;
    return {};
}

// Finishes the file; one that could not be completed counts as a failed write.
void AviWriter::release()
{
    movieStream_ = nullptr;
    if (!movieFile_)
        return;
    if (Result<> released = movieFile_->release(); !released && !writeFailure_)
        writeFailure_ = released.error();
    movieFile_.reset();
}

Result<> AviWriter::close(const std::function<bool()>& stillWanted)
{
    if (!isOpen())
        return {};
    std::vector<std::uint8_t>().swap(frameBuffer_);
    release();
    if (!writeFailure_) {
        Result<> committed = file_->commit(stillWanted);
        file_.reset();
        if (!committed && committed.error().cancelled)
            return committed;
        if (!committed)
            writeFailure_ = committed.error();
    }
    file_.reset();
    if (writeFailure_) {
        // A movie with missing frames must not pass for a finished one.
        std::string text = kMovieIncomplete;
        text.replace(text.find("%1"), 2, fileName_.native());
        return fail(text, *writeFailure_);
    }
    return {};
}

void AviWriter::discard()
{
    movieStream_ = nullptr;
    movieFile_.reset();
    file_.reset();
    std::vector<std::uint8_t>().swap(frameBuffer_);
}

}  // namespace senki
