/*
 * Estimates a movie's bytes before it is made. A size target stands as the estimate. An AVI of
 * full frames is computed from its frame size times its frame count, plus fixed overheads. Every
 * other request becomes a MovieShape, whose changed-province count is summed over the range, and
 * estimatedMovieBytes prices that shape.
 */
#include "export/movie_size_estimate.h"

#include "codec/video_encoder.h"
#include "container/bitmap_info.h"
#include "export/frame_composer.h"
#include "export/movie_bytes.h"
#include "export/movie_request.h"
#include "map/base_map.h"
#include "map/war_summary.h"

#include <cmath>

namespace senki {

namespace {

// An AVI movie of full frames: the headers, then each frame as a chunk with
// its entries in the two indexes.
constexpr std::int64_t kAviHeaderBytes = 4674;
constexpr std::int64_t kAviFrameOverhead = 8 + 16 + 8;

std::int64_t fullFrameAviBytes(const MovieRequest& request)
{
    const std::int64_t width = std::int64_t(pictureSize(request.legend).width()) * request.scale;
    const std::int64_t height = std::int64_t(kMapHeight) * request.scale;
    // A frame is the bitmap row length of the scaled width times the scaled height. The width
    // includes the legend when the request asks for one, since pictureSize takes that flag.
    const std::int64_t frameBytes = std::int64_t(bitmapRowBytes(int(width), 16)) * height;
    return kAviHeaderBytes + totalFrames(request) * (frameBytes + kAviFrameOverhead);
}

EstimatedFormat estimatedFormat(MovieFormat format)
{
    switch (format) {
    case MovieFormat::Mp4: return EstimatedFormat::Mp4;
    case MovieFormat::WebM: return EstimatedFormat::WebM;
    case MovieFormat::Gif: return EstimatedFormat::Gif;
    case MovieFormat::PngFrames: return EstimatedFormat::PngFrames;
    // Any AVI that reaches here is not of full frames and is estimated as AviH264, whatever its
    // codec.
    case MovieFormat::Avi: break;
    }
    return EstimatedFormat::AviH264;
}

}  // namespace

std::int64_t estimatedBytes(const MovieRequest& request, const WarSummary& summary)
{
    if (request.maxBytes > 0)
        return request.maxBytes;
    if (request.format == MovieFormat::Avi && request.aviCompression.codec == kFullFramesHandler)
        return fullFrameAviBytes(request);
    MovieShape shape{
        .format = estimatedFormat(request.format),
        .scale = request.scale,
        .framesPerRecord = request.framesPerRecord,
        .frameRate = request.frameRate,
        .frames = totalFrames(request),
        .records = std::int64_t(request.last) - request.first + 1,
        .keyFrameEvery = request.format == MovieFormat::Avi ? request.aviCompression.keyFrameEvery : 0,
        .pictureWidth = pictureSize(request.legend).width(),
        .mapWidth = kMapWidth,
    };
    // The first record has nothing in the range to change from, so counting starts after it: first
    // 10 and last 12 sum changes(11) and changes(12).
    for (std::int32_t record = request.first + 1; record <= request.last; ++record)
        shape.changedProvinces += summary.changes(record);
    return estimatedMovieBytes(shape);
}

}  // namespace senki
