#include "export/movie_size_estimate.h"

#include "codec/facts.h"
#include "codec/video_encoder.h"
#include "container/bitmap_info.h"
#include "export/facts.h"
#include "export/frame_composer.h"
#include "export/movie_request.h"
#include "map/base_map.h"
#include "map/war_summary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace senki {

namespace {

using PerScale = std::array<double, kMaxScale>;  // [scale - 1]

// What the records of a movie do from one picture to the next.
struct RangeActivity {
    std::int64_t records = 0;           // shown, the first included
    std::int64_t changedProvinces = 0;  // that look different from the record before, summed after the first
};

// What a compressed movie spends, in bytes. A key frame codes the whole map;
// a frame that repeats the one before costs little; the first frame of a new
// record codes its new date; a province that changes hands costs its outline
// and fill, about in proportion to the scale; and the container adds a
// little for every frame and once for the file.
//
// Measured with senki-export and ffprobe's packet sizes, each format and
// scale alone: a key frame and its repeats from record 60 of the demo save
// at 240 frames; a new record's date from records 500 to 520 of a war of 600
// records (no province changing hands) at one and at fifteen frames a
// record; the provinces checked on records 0 to 40 of the demo, where most
// records change hands; the container from the file's
// size against its packets'. The key frames do not grow steadily with the
// scale: at 4 and 8 the map's pixels fall on whole coding blocks. Where a
// repeat measured on the one record came out larger than the 600-record war
// allows (AVI at 4 and 8, WebM at 8), it was fitted to that war.
struct VideoCosts {
    PerScale keyFrame;
    PerScale repeatedFrame;
    PerScale newRecordAtOneFrame;  // when every frame shows a new record
    PerScale newRecordAtFifteen;   // when fifteen frames or more show each
    double provincePerScale;
    double containerPerFrame;
    double containerOnce;
};

constexpr PerScale perScale(const double (&bytes)[kMaxScale])
{
    PerScale scaled{};
    std::copy(std::begin(bytes), std::end(bytes), scaled.begin());
    return scaled;
}

// The page estimates its MP4 and WebM movies and its GIFs by the same costs.
constexpr VideoCosts kMp4{
    .keyFrame = perScale(kMp4KeyFrameBytes),
    .repeatedFrame = perScale(kMp4RepeatedFrameBytes),
    .newRecordAtOneFrame = perScale(kMp4NewRecordAtOneFrameBytes),
    .newRecordAtFifteen = perScale(kMp4NewRecordAtFifteenBytes),
    .provincePerScale = kMp4ProvinceBytesPerScale,
    .containerPerFrame = kMp4ContainerBytesPerFrame,
    .containerOnce = kMp4ContainerBytes,
};

constexpr VideoCosts kWebM{
    .keyFrame = perScale(kWebMKeyFrameBytes),
    .repeatedFrame = perScale(kWebMRepeatedFrameBytes),
    .newRecordAtOneFrame = perScale(kWebMNewRecordAtOneFrameBytes),
    .newRecordAtFifteen = perScale(kWebMNewRecordAtFifteenBytes),
    .provincePerScale = kWebMProvinceBytesPerScale,
    .containerPerFrame = kWebMContainerBytesPerFrame,
    .containerOnce = kWebMContainerBytes,
};

// H.264 as in MP4, with the AVI container's index; also the rough guess for
// the other codecs of an AVI movie.
constexpr VideoCosts kAviH264{
    .keyFrame = {38841, 61866, 119848, 72506, 193457, 187927, 256410, 108113},
    .repeatedFrame = {41, 102, 158, 1494, 360, 577, 713, 7391},
    .newRecordAtOneFrame = {50, 149, 501, 73, 890, 645, 1304, 50},
    .newRecordAtFifteen = {493, 750, 2083, 800, 3145, 1846, 3328, 1000},
    .provincePerScale = 130,
    .containerPerFrame = 24.5,
    .containerOnce = 5800,
};

// A GIF holds one picture a record: the first whole, each later one only
// the rectangle that changed, the date at least (records 60 to 100 of the
// demo at one frame each, and 0 to 45 for the provinces).
constexpr PerScale kGifFirstPicture = perScale(kGifFirstPictureBytes);

// One PNG file of record 60 of the demo.
constexpr PerScale kPngFrame = {55629, 70266, 80998, 94527, 106694, 121823, 136133, 158459};

// An AVI movie of full frames: the headers, then each frame as a chunk with
// its entries in the two indexes.
constexpr std::int64_t kAviHeaderBytes = 4674;
constexpr std::int64_t kAviFrameOverhead = 8 + 16 + 8;

std::int64_t keyFrameInterval(const MovieRequest& request)
{
    if (request.format == MovieFormat::Avi && request.aviCompression.keyFrameEvery > 0)
        return request.aviCompression.keyFrameEvery;
    if (request.format == MovieFormat::WebM)
        return std::int64_t(kVp9KeyFrameSeconds) * request.frameRate;
    return kX264KeyFrameEvery;
}

// A new record's date is coded in its first frame and sharpened over the
// next ones: more frames a record cost more, up to about fifteen.
double newRecordBytes(const MovieRequest& request, const VideoCosts& costs)
{
    const std::size_t s = std::size_t(request.scale - 1);
    const double sharpened = std::min(request.framesPerRecord - 1, 14) / 14.0;
    return costs.newRecordAtOneFrame[s] + (costs.newRecordAtFifteen[s] - costs.newRecordAtOneFrame[s]) * sharpened;
}

double videoBytes(const MovieRequest& request, const RangeActivity& activity, const VideoCosts& costs)
{
    const std::size_t s = std::size_t(request.scale - 1);
    const std::int64_t frames = totalFrames(request);
    const std::int64_t interval = keyFrameInterval(request);
    const std::int64_t keys = (frames + interval - 1) / interval;
    return double(keys) * costs.keyFrame[s] + double(frames - keys) * costs.repeatedFrame[s] +
           double(activity.records - 1) * newRecordBytes(request, costs) +
           double(activity.changedProvinces) * costs.provincePerScale * request.scale +
           double(frames) * costs.containerPerFrame + costs.containerOnce;
}

double fullFrameAviBytes(const MovieRequest& request)
{
    const std::int64_t width = std::int64_t(pictureSize(request.legend).width()) * request.scale;
    const std::int64_t height = std::int64_t(kMapHeight) * request.scale;
    const std::int64_t frameBytes = std::int64_t(bitmapRowBytes(int(width), 16)) * height;
    return double(kAviHeaderBytes + totalFrames(request) * (frameBytes + kAviFrameOverhead));
}

RangeActivity rangeActivity(const MovieRequest& request, const WarSummary& summary)
{
    RangeActivity activity;
    activity.records = std::int64_t(request.last) - request.first + 1;
    for (std::int32_t record = request.first + 1; record <= request.last; ++record)
        activity.changedProvinces += summary.changes(record);
    return activity;
}

std::int64_t bytesOf(const MovieRequest& request, const RangeActivity& activity)
{
    const std::size_t s = std::size_t(request.scale - 1);
    double bytes = 0;
    switch (request.format) {
    case MovieFormat::Mp4: bytes = videoBytes(request, activity, kMp4); break;
    case MovieFormat::WebM: bytes = videoBytes(request, activity, kWebM); break;
    case MovieFormat::Gif:
        bytes = kGifFirstPicture[s] + double(activity.records - 1) * kGifNewRecordBytesPerScale * request.scale +
                double(activity.changedProvinces) * kGifProvinceBytesPerScale * request.scale;
        break;
    case MovieFormat::PngFrames: bytes = double(totalFrames(request)) * kPngFrame[s]; break;
    case MovieFormat::Avi:
        if (request.aviCompression.codec == kFullFramesHandler)
            return std::llround(fullFrameAviBytes(request));
        bytes = videoBytes(request, activity, kAviH264);
        break;
    }
    // The legend's column costs as much as the map's pixels do, about.
    return std::llround(bytes * pictureSize(request.legend).width() / kMapWidth);
}

}  // namespace

std::int64_t estimatedBytes(const MovieRequest& request, const WarSummary& summary)
{
    if (request.maxBytes > 0)
        return request.maxBytes;
    return bytesOf(request, rangeActivity(request, summary));
}

}  // namespace senki
