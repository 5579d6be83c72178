#pragma once
// The model behind a movie's size estimate, on plain numbers: what each
// format spends on a key frame, on a frame that repeats the one before, on a
// new record's date and on a province changing hands, as measured on the
// program's encoders. The program and the page's WebAssembly core estimate
// alike.

#include <cstdint>

namespace senki {

enum class EstimatedFormat : std::int32_t { Mp4, WebM, Gif, PngFrames, AviH264 };

struct MovieShape {
    EstimatedFormat format = EstimatedFormat::Mp4;
    int scale = 1;  // 1 to kMaxScale
    int framesPerRecord = 1;
    int frameRate = 30;
    std::int64_t frames = 1;            // the whole movie's
    std::int64_t records = 1;           // shown, the first included
    std::int64_t changedProvinces = 0;  // that look different from the record before, summed after the first
    std::int64_t keyFrameEvery = 0;     // an AVI's own key frame interval; 0: the codec's
    int pictureWidth = 1;               // the map's, with the legend's column when there is one
    int mapWidth = 1;
    double share = 1;  // the size of these movies as a share of the program's (a browser's encoder)
};

// The bytes a movie of `shape` will take, within about a third either way
// for every format and scale 1 to kMaxScale.
std::int64_t estimatedMovieBytes(const MovieShape& shape);

}  // namespace senki
