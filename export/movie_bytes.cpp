#include "export/movie_bytes.h"

#include "codec/facts.h"
#include "export/facts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace senki {

namespace {

using PerScale = std::array<double, kMaxScale>;  // [scale - 1]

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

std::int64_t keyFrameInterval(const MovieShape& shape)
{
    if (shape.format == EstimatedFormat::AviH264 && shape.keyFrameEvery > 0)
        return shape.keyFrameEvery;
    if (shape.format == EstimatedFormat::WebM)
        return std::int64_t(kVp9KeyFrameSeconds) * shape.frameRate;
    return kX264KeyFrameEvery;
}

// A new record's date is coded in its first frame and sharpened over the
// next ones: more frames a record cost more, up to about fifteen.
double newRecordBytes(const MovieShape& shape, const VideoCosts& costs)
{
    const std::size_t s = std::size_t(shape.scale - 1);
    const double sharpened = std::min(shape.framesPerRecord - 1, 14) / 14.0;
    return costs.newRecordAtOneFrame[s] + (costs.newRecordAtFifteen[s] - costs.newRecordAtOneFrame[s]) * sharpened;
}

double videoBytes(const MovieShape& shape, const VideoCosts& costs)
{
    const std::size_t s = std::size_t(shape.scale - 1);
    const std::int64_t interval = keyFrameInterval(shape);
    const std::int64_t keys = (shape.frames + interval - 1) / interval;
    return double(keys) * costs.keyFrame[s] + double(shape.frames - keys) * costs.repeatedFrame[s] +
           double(shape.records - 1) * newRecordBytes(shape, costs) +
           double(shape.changedProvinces) * costs.provincePerScale * shape.scale +
           double(shape.frames) * costs.containerPerFrame + costs.containerOnce;
}

}  // namespace

std::int64_t estimatedMovieBytes(const MovieShape& shape)
{
    const std::size_t s = std::size_t(shape.scale - 1);
    double bytes = 0;
    switch (shape.format) {
    case EstimatedFormat::Mp4: bytes = videoBytes(shape, kMp4) * shape.share; break;
    case EstimatedFormat::WebM: bytes = videoBytes(shape, kWebM) * shape.share; break;
    case EstimatedFormat::Gif:
        bytes = kGifFirstPicture[s] + double(shape.records - 1) * kGifNewRecordBytesPerScale * shape.scale +
                double(shape.changedProvinces) * kGifProvinceBytesPerScale * shape.scale;
        break;
    case EstimatedFormat::PngFrames: bytes = double(shape.frames) * kPngFrame[s]; break;
    case EstimatedFormat::AviH264: bytes = videoBytes(shape, kAviH264); break;
    }
    // The legend's column costs as much as the map's pixels do, about.
    return std::llround(bytes * shape.pictureWidth / shape.mapWidth);
}

}  // namespace senki
