#pragma once
// What a movie of the war is to be: its file and format, the records it
// shows, its size, pace and title. The same request drives the command line
// and the window's export dialog.

#include "base/error.h"
#include "codec/compression_options.h"
#include "container/fourcc.h"
#include "export/facts.h"
#include "export/frame_plan.h"
#include "map/owner_names.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace senki {

class HistoryStore;

enum class MovieFormat {
    Mp4,        // H.264 in MP4
    WebM,       // VP9 in WebM
    Gif,        // an animated GIF with a palette made for the movie
    PngFrames,  // one PNG file per frame, named by a printf pattern
    Avi,        // the AVI movie of the viewer's own export
};

struct MovieRequest {
    std::filesystem::path output;  // a file, or for PNG frames a pattern such as frames/%05d.png
    MovieFormat format = MovieFormat::Mp4;
    std::int32_t first = 0;  // the first and last record shown
    std::int32_t last = 0;
    int scale = 1;  // 1 to 8: the frame is the map times this, nearest neighbour
    int framesPerRecord = kDefaultFramesPerRecord;
    int frameRate = kDefaultFrameRate;
    double holdSeconds = 0;    // the last record stays this much longer
    double lengthSeconds = 0;  // the whole movie fits this, hold included; 0 for framesPerRecord's length
    MoviePace pace = MoviePace::Even;
    std::string title;          // drawn beside the date and stored as the file's title
    std::int64_t maxBytes = 0;  // MP4 and WebM: the movie fits this size; 0 for none
    // AVI: the codec and its settings; full frames keep the movie uncompressed.
    CompressionOptions aviCompression{.codec = fourcc("H264")};

    // What the movies to share may tell besides the map:
    bool legend = false;      // the owners on the map at each record, with their colours and names, beside it
    bool captions = false;    // the events of the chronicle under way, in words in the frame
    bool chapters = false;    // MP4 and WebM: a chapter at the first frame of each event
    bool frontLines = false;  // the outlines between different owners drawn stronger
    OwnerNames names;         // the player's names, for the legend, the captions and the chapters
};

// The format a file name asks for, or nothing for a name we do not write:
// .mp4, .webm, .gif, .avi, or a printf pattern (one %d, optionally with a
// width such as %05d) ending in .png.
std::optional<MovieFormat> movieFormatOf(const std::filesystem::path& output);

// How many frames the movie has, its length in seconds, and the frames the
// last record is held for. Without a length, the action pace takes as long
// as the even pace would and spends it differently.
std::int64_t holdFrames(const MovieRequest& request);
std::int64_t totalFrames(const MovieRequest& request);
double durationSeconds(const MovieRequest& request);

// The pictures of the movie and their frames: at the action pace, after
// finding what happens at each record of the range in `history`.
FramePlan planMovie(const MovieRequest& request, const HistoryStore& history);

// The least scale at which a movie of `format` keeps the map's one-pixel
// borders sharp: MP4 and WebM keep colour at half the resolution each way
// (4:2:0), so at scale 1 a border's colour runs into the provinces beside it.
int sharpScale(MovieFormat format);

// Why a request cannot be made from `history`, before anything is written:
// a range outside the history or backwards, a scale, rate or size out of
// range, a size target too small to be worth a movie, a GIF whose records
// would last less than its hundredth of a second.
Result<> checkMovieRequest(const MovieRequest& request, const HistoryStore& history);

// Why the movie's files cannot be written, told before any frame is
// painted: what checkOutputTarget finds for the movie, or for PNG frames
// for the pattern's folder and every file of the pattern that a frame would
// replace.
Result<> checkMovieOutput(const MovieRequest& request);

}  // namespace senki
