// The encoders' C functions, which web/src/core_encoders.mjs offers to the
// page: a GIF made picture by picture into a buffer of the module's, which
// the page reads once it is finished (the pictures come as the page's
// canvas pixels, R, G, B, A bytes, copied into a buffer of the module's);
// a movie's size estimate; the search for the data rate that fits a size.

#include "codec/byte_sink.h"
#include "codec/gif_encoder.h"
#include "export/facts.h"
#include "export/movie_bytes.h"
#include "export/rate_search.h"

#include <memory>
#include <string>
#include <vector>

#define SENKI_EXPORT(name) extern "C" __attribute__((export_name(name)))

namespace {

struct GifFile {
    senki::ByteBuffer bytes;
    std::unique_ptr<senki::GifEncoder> encoder;
};

// How a step of a GIF went, as the page tells it.
enum class GifStep : std::int32_t { Done, TooManyColours };

GifStep stepOf(const senki::Result<>& result)
{
    return result ? GifStep::Done : GifStep::TooManyColours;
}

}  // namespace

// A GIF of pictures width × height, each pixel written as a scale × scale
// square, titled by `titleLength` bytes of UTF-8 at `title`; null when a GIF
// cannot be that large.
SENKI_EXPORT("gif_start")
GifFile* gifStart(std::int32_t width, std::int32_t height, std::int32_t scale, const char* title,
                  std::size_t titleLength)
{
    auto file = std::make_unique<GifFile>();
    senki::Result<std::unique_ptr<senki::GifEncoder>> encoder = senki::GifEncoder::start(
        file->bytes, width, height, scale, std::string(title, titleLength), senki::PixelOrder::Rgba);
    if (!encoder)
        return nullptr;
    file->encoder = std::move(*encoder);
    return file.release();
}

// Adds the picture at `pixels` (rows `stride` bytes apart), shown for `centiseconds`.
SENKI_EXPORT("gif_add")
std::int32_t gifAdd(GifFile* file, const std::uint8_t* pixels, std::size_t stride, double centiseconds)
{
    return std::int32_t(stepOf(file->encoder->addPicture({pixels, stride}, std::int64_t(centiseconds))));
}

// Ends the file: its bytes are then at gif_bytes, gif_length of them.
SENKI_EXPORT("gif_finish") std::int32_t gifFinish(GifFile* file)
{
    return std::int32_t(stepOf(file->encoder->finish()));
}

SENKI_EXPORT("gif_bytes") const char* gifBytes(const GifFile* file)
{
    return file->bytes.bytes().data();
}

SENKI_EXPORT("gif_length") std::size_t gifLength(const GifFile* file)
{
    return file->bytes.bytes().size();
}

SENKI_EXPORT("gif_close") void gifClose(GifFile* file)
{
    delete file;
}

namespace {

// The delays of the last gif_frame_delays asked for.
std::vector<int> frameDelays;

}  // namespace

// How many frames show a picture for `centiseconds`, their delays at gif_delays.
SENKI_EXPORT("gif_frame_delays") std::int32_t gifFrameDelays(double centiseconds)
{
    frameDelays = senki::gifFrameDelays(std::int64_t(centiseconds));
    return std::int32_t(frameDelays.size());
}

SENKI_EXPORT("gif_delays") const int* gifDelays()
{
    return frameDelays.data();
}

// The bytes a movie will take (MovieShape's fields in their order; the
// format an EstimatedFormat); -1 for a scale the estimate does not know.
SENKI_EXPORT("estimated_movie_bytes")
double estimatedMovieBytes(std::int32_t format, std::int32_t scale, std::int32_t framesPerRecord,
                           std::int32_t frameRate, double frames, double records, double changedProvinces,
                           std::int32_t pictureWidth, std::int32_t mapWidth, double share)
{
    if (scale < 1 || scale > senki::kMaxScale || format < 0 || format > std::int32_t(senki::EstimatedFormat::AviH264))
        return -1;
    return double(senki::estimatedMovieBytes({
        .format = senki::EstimatedFormat(format),
        .scale = scale,
        .framesPerRecord = framesPerRecord,
        .frameRate = frameRate,
        .frames = std::int64_t(frames),
        .records = std::int64_t(records),
        .changedProvinces = std::int64_t(changedProvinces),
        .pictureWidth = pictureWidth,
        .mapWidth = mapWidth,
        .share = share,
    }));
}

// A search for the rate at which a movie of `seconds` fits in `targetBytes`.
SENKI_EXPORT("rate_search_start") senki::RateSearch* rateSearchStart(double targetBytes, double seconds)
{
    return new senki::RateSearch(std::int64_t(targetBytes), seconds);
}

SENKI_EXPORT("rate_search_bits_per_second") double rateSearchBitsPerSecond(const senki::RateSearch* search)
{
    return double(search->bitsPerSecond());
}

// Takes what the try came to: 1 when it is the best that fits so far.
SENKI_EXPORT("rate_search_take") std::int32_t rateSearchTake(senki::RateSearch* search, double bytes)
{
    return search->take(std::int64_t(bytes));
}

SENKI_EXPORT("rate_search_goes_on") std::int32_t rateSearchGoesOn(const senki::RateSearch* search)
{
    return search->goesOn();
}

SENKI_EXPORT("rate_search_best_bytes") double rateSearchBestBytes(const senki::RateSearch* search)
{
    return double(search->bestBytes());
}

SENKI_EXPORT("rate_search_tries") std::int32_t rateSearchTries(const senki::RateSearch* search)
{
    return search->tries();
}

SENKI_EXPORT("rate_search_close") void rateSearchClose(senki::RateSearch* search)
{
    delete search;
}
