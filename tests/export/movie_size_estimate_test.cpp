// The size told before a movie is made, against the file then written: each
// format at a small and a larger scale, over records where provinces change
// hands and records where only the date moves on, of the demo's war and of
// a war of 600 records.

#include "export/movie_export.h"
#include "export/movie_size_estimate.h"
#include "export/png_frame_names.h"
#include "export/video_file_sink.h"
#include "history/history_store.h"
#include "map/base_map.h"
#include "map/pixel_image.h"
#include "map/territory_painter.h"
#include "map/war_summary.h"
#include "support/save_files.h"
#include "support/temp_dir.h"
#include "tools/savegen/synthetic_save.h"

#include <gtest/gtest.h>

#include <string>

namespace senki {
namespace {

HistoryStore historyOf(int records, std::uint64_t seed)
{
    HistoryStore history;
    history.replace(testing::historyAreaOf(savegen::syntheticWar(records, seed)));
    return history;
}

// The bytes of the movie, or of all its frames' files.
std::int64_t writtenBytes(const MovieRequest& request, std::int64_t frames)
{
    if (request.format != MovieFormat::PngFrames)
        return std::int64_t(std::filesystem::file_size(request.output));
    std::int64_t bytes = 0;
    for (std::int64_t frame = 0; frame < frames; ++frame)
        bytes += std::int64_t(std::filesystem::file_size(pngFramePath(request.output, frame)));
    return bytes;
}

TEST(MovieSizeEstimateTest, WithinAThirdOfTheFileWritten)
{
    const HistoryStore demo = historyOf(144, 1939);  // as the demo save
    const HistoryStore longWar = historyOf(600, 600);
    const TerritoryPainter painter(pixelsOf(loadBaseMap().value()));
    const struct {
        const char* war;
        const char* name;
        std::uint32_t aviCodec;
        int scale;
        std::int32_t first, last;
        int framesPerRecord;
    } rows[] = {
        // Provinces changing hands at most records, then only the date.
        {"demo", "a.mp4", 0, 1, 0, 40, 4},
        {"demo", "a.mp4", 0, 3, 20, 60, 4},
        {"long", "a.mp4", 0, 1, 0, 599, 1},
        {"demo", "a.webm", 0, 1, 0, 40, 4},
        {"demo", "a.webm", 0, 3, 20, 60, 4},
        {"long", "a.webm", 0, 2, 400, 599, 2},
        {"demo", "a.gif", 0, 1, 0, 143, 2},
        {"long", "a.gif", 0, 3, 0, 120, 2},
        {"demo", "a.avi", 0, 1, 0, 40, 4},
        {"long", "a.avi", 0, 2, 30, 100, 3},
        {"demo", "a.avi", kFullFramesHandler, 1, 30, 33, 2},
        {"demo", "a.avi", kFullFramesHandler, 3, 30, 31, 1},
        {"demo", "%03d.png", 0, 1, 10, 14, 2},
        {"long", "%03d.png", 0, 4, 40, 41, 1},
    };
    for (const auto& row : rows) {
        const testing::TempDir dir;
        MovieRequest request;
        request.output = dir.path() / row.name;
        request.format = movieFormatOf(request.output).value();
        if (row.aviCodec)
            request.aviCompression.codec = row.aviCodec;
        request.scale = row.scale;
        request.first = row.first;
        request.last = row.last;
        request.framesPerRecord = row.framesPerRecord;
        const HistoryStore& history = std::string(row.war) == "demo" ? demo : longWar;
        const std::int64_t estimate = estimatedBytes(request, WarSummary(history));
        const Result<MovieSummary> made = exportMovie(history, painter, request, {});
        ASSERT_TRUE(made) << made.error().message;
        const std::int64_t written = writtenBytes(request, made->frames);
        SCOPED_TRACE(std::string(row.war) + " " + row.name + " at scale " + std::to_string(row.scale) + ": " +
                     std::to_string(estimate) + " bytes told, " + std::to_string(written) + " written");
        EXPECT_GE(estimate, written * 7 / 10);
        EXPECT_LE(estimate, written * 13 / 10);
    }
}

}  // namespace
}  // namespace senki
