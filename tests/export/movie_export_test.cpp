// The movies that players share, read back with FFmpeg's own tools: each
// format's codec, pixels and pace, the request's options, and what a failure
// or a stop leaves behind.

#include "chronicle/chronicle_text.h"
#include "chronicle/war_events.h"
#include "export/frame_composer.h"
#include "export/movie_export.h"
#include "export/movie_legend.h"
#include "export/png_frame_names.h"
#include "export/video_file_sink.h"
#include "history/calendar.h"
#include "history/history_store.h"
#include "map/base_map.h"
#include "map/pixel_image.h"
#include "map/territory_painter.h"
#include "support/dated_map.h"
#include "support/movie_probe.h"
#include "support/save_files.h"
#include "support/temp_dir.h"
#include "tools/savegen/synthetic_save.h"

#include <gtest/gtest.h>

#include <cmath>

namespace senki {
namespace {

// The fixture's war has 40 records, indices 0 to 39.
constexpr int kRecords = 40;

// Each test gets a fresh scratch folder, a synthetic war loaded into a HistoryStore, and a painter
// over the base map. make() exports with that history and painter.
class MovieExportTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so war_ is built before the body copies it
    // into history_.
    MovieExportTest() : war_(savegen::syntheticWar(kRecords, 7)), painter_(pixelsOf(loadBaseMap().value()))
    {
        history_.replace(testing::historyAreaOf(war_));
    }

    // A request for `name` in the scratch folder: records 3 to 6, three
    // frames each, at 30 frames a second.
    MovieRequest request(const std::string& name)
    {
        MovieRequest request;
        request.output = dir_.file(name);
        // The output name's extension picks the format, so request() is only called with names
        // that movieFormatOf recognises.
        request.format = movieFormatOf(request.output).value();
        request.first = 3;
        request.last = 6;
        // Four records at three frames each give twelve frames. At 30 a second that is the 0.4 s
        // the format test expects.
        request.framesPerRecord = 3;
        return request;
    }

    Result<MovieSummary> make(const MovieRequest& request, const ProgressCallback& progress = {})
    {
        return exportMovie(history_, painter_, request, progress);
    }

    // What a frame of `record` shows, painted independently of the export.
    QImage expectedPicture(int record, int scale = 1, const std::string& title = {}) const
    {
        // The reference is painted by a separate test helper from the record's owner codes. The
        // export's pixels are thus checked against a second painting, not against themselves.
        const QImage picture = testing::sharedReferenceMap(war_[std::size_t(record)].ownerCodes, record, title);
        // FastTransformation scales by nearest neighbour, turning each map pixel into a
        // scale-by-scale block.
        return picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }

    // The mean difference of the bytes of decoded rgb24 frames from the
    // pictures they should show (rows past the picture's are left out).
    static double meanError(const std::string& decoded, const std::vector<QImage>& pictures, int decodedHeight)
    {
        const int width = pictures.front().width(), height = pictures.front().height();
        double sum = 0;
        for (std::size_t frame = 0; frame < pictures.size(); ++frame) {
            const QImage rgb = pictures[frame].convertToFormat(QImage::Format_RGB888);
            // Decoded frames are packed back to back at the decoded height. For H.264 at 560x376
            // each takes 560 * 376 * 3 = 631680 bytes, and the padding row below 375 is skipped.
            const std::size_t base = frame * std::size_t(width) * std::size_t(decodedHeight) * 3;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width * 3; ++x)
                    sum += std::abs(int(std::uint8_t(decoded[base + std::size_t(y) * width * 3 + std::size_t(x)])) -
                                    int(rgb.constScanLine(y)[x]));
        }
        return sum / (double(pictures.size()) * width * height * 3);
    }

    // Copies width * 3 bytes from each scan line so the string matches ffmpeg's rawvideo rgb24
    // output, which has no row padding.
    static std::string rgbBytes(const QImage& picture)
    {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
        std::string bytes;
        for (int y = 0; y < rgb.height(); ++y)
            bytes.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), std::size_t(rgb.width()) * 3);
        return bytes;
    }

    testing::TempDir dir_;
    std::vector<HistoryRecord> war_;
    HistoryStore history_;
    TerritoryPainter painter_;
};

TEST_F(MovieExportTest, EachFormatHoldsThePaintedMapsAtItsPace)
{
    // H.264 in yuv420p needs even dimensions, so the 375-row map is encoded 376 high. The GIF
    // stores one picture per record, giving four frames.
    const struct {
        const char* name;
        const char* codec;
        const char* pixelFormat;
        int height;  // H.264 in 4:2:0 takes an even one
        const char* frames;
        bool exact;
    } rows[] = {
        {"war.mp4", "h264", "yuv420p", 376, "12", false},
        {"war.webm", "vp9", "yuv420p", 375, "12", false},
        {"war.gif", "gif", "bgra", 375, "4", true},  // one picture a record, each lasting its three frames
    };
    std::vector<QImage> expected;
    for (int record = 3; record <= 6; ++record)
        for (int frame = 0; frame < 3; ++frame)
            expected.push_back(expectedPicture(record));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Result<MovieSummary> made = make(request(row.name));
        ASSERT_TRUE(made) << made.error().message;
        EXPECT_EQ(made->frames, 12);
        EXPECT_EQ(movieFrameSize(request(row.name)), QSize(560, row.height)) << "the size the dialog names";
        auto probe = testing::probeVideo(dir_.file(row.name));
        // An empty stderr means ffprobe reported no decoding errors.
        EXPECT_EQ(probe["stderr"], "");
        EXPECT_EQ(probe["codec_name"], row.codec);
        EXPECT_EQ(probe["pix_fmt"], row.pixelFormat);
        EXPECT_EQ(probe["width"] + "x" + probe["height"], "560x" + std::to_string(row.height));
        EXPECT_EQ(probe["nb_read_frames"], row.frames);
        const auto duration = testing::runProgram("ffprobe -v error -show_entries format=duration -of csv=p=0 '" +
                                                  dir_.file(row.name) + "'");
        // 12 frames at 30 a second is 0.4 s. The 0.011 s tolerance is about a third of a frame.
        EXPECT_NEAR(std::stod(duration.out), 0.4, 0.011) << "twelve frames at 30 a second";
        // -vsync passthrough passes each stored frame once. The GIF therefore decodes to its four
        // pictures, not twelve repeated frames.
        const std::string decoded = testing::runProgram("ffmpeg -v error -i '" + dir_.file(row.name) +
                                                        "' -vsync passthrough -f rawvideo -pix_fmt rgb24 -")
                                        .out;
        if (row.exact) {
            std::string frames;
            for (int record = 3; record <= 6; ++record)
                frames += rgbBytes(expectedPicture(record));
            // The GIF is compared byte for byte, one reference picture per record.
            EXPECT_TRUE(decoded == frames) << "the GIF's colours come out exact";
        } else {
            ASSERT_EQ(decoded.size(), std::size_t(560) * row.height * 3 * 12);
            // MP4 and WebM are lossy, so only a mean byte error under 6 is required.
            EXPECT_LT(meanError(decoded, expected, row.height), 6.0) << "lossy, but the maps";
        }
    }
    // Only the three movies remain, with no temporary file from any export.
    EXPECT_EQ(dir_.listing(), (std::vector<std::string>{"war.gif", "war.mp4", "war.webm"}));
}

TEST_F(MovieExportTest, PngFramesAreThePaintedMapsAtTheirScale)
{
    std::filesystem::create_directory(dir_.path() / "frames");
    // The %03d pattern numbers frames from 001. At scale 2 each frame is 1120x750.
    MovieRequest frames = request("frames/%03d.png");
    frames.scale = 2;
    frames.title = "バルバロッサ";
    // 0.1 s at 30 frames a second is 3 frames, so 12 + 3 = 15.
    frames.holdSeconds = 0.1;  // three more frames of the last record
    const Result<MovieSummary> made = make(frames);
    ASSERT_TRUE(made) << made.error().message;
    EXPECT_EQ(made->frames, 15);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "frames"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 15u) << "nothing but the frames is left";
    EXPECT_EQ(names.front(), "001.png");
    EXPECT_EQ(names.back(), "015.png");
    // Frames 001 to 003 show record 3 and 004 to 006 show record 4. 015 is the last of the hold,
    // which shows record 6.
    for (const auto& [file, record] : {std::pair{"001.png", 3}, {"006.png", 4}, {"015.png", 6}}) {
        const QImage frame(QString::fromStdString(dir_.file(std::string("frames/") + file)));
        EXPECT_EQ(frame.size(), QSize(1120, 750));
        EXPECT_TRUE(testing::sameColours(frame, expectedPicture(record, 2, frames.title))) << file;
        // The title is also stored in each PNG's Title text field.
        EXPECT_EQ(frame.text(QStringLiteral("Title")), QStringLiteral("バルバロッサ"));
    }
    EXPECT_FALSE(testing::sameColours(expectedPicture(3, 2, frames.title), expectedPicture(3, 2)))
        << "the title is drawn beside the date";
}

// A movie that tells the war: the legend beside the map is the legend of
// each record, the captions are in the frame while their event is under
// way and nowhere else, and the chapters begin at the events' first frames.
TEST_F(MovieExportTest, TheLegendTheCaptionsAndTheChaptersTellTheWar)
{
    const std::vector<WarEvent> events = findWarEvents(history_);
    ASSERT_FALSE(events.empty());
    OwnerNames names;
    // One owner is given a name and a colour. The palette below makes the frames use that colour,
    // in the export and in the comparison alike.
    names.owners[21] = {"北方連合", 0x3a6ea5};
    const OwnerLook look(names);

    std::filesystem::create_directory(dir_.path() / "told");
    MovieRequest told = request("told/%03d.png");
    // All 40 records at one frame each, so frame index equals record index and pngFramePath can
    // find each record's frame.
    told.first = 0;
    told.last = kRecords - 1;
    told.framesPerRecord = 1;
    told.legend = true;
    told.captions = true;
    told.names = names;
    // The painter is copied so the fixture's painter keeps its own palette for the other tests.
    TerritoryPainter painter = painter_;
    painter.setPalette(look.palette());
    ASSERT_TRUE(exportMovie(history_, painter, told, {}));
    MovieRequest plainRequest = told;
    plainRequest.captions = false;
    // The same request with captions off is composed directly. Any difference from the exported
    // frame can then only be a caption.
    const FrameComposer plain(history_, painter, 1, frameContent(plainRequest, history_));
    for (int record = 0; record < kRecords; ++record) {
        const QImage frame = QImage(QString::fromStdString(pngFramePath(told.output, record).string()))
                                 .convertToFormat(QImage::Format_RGB32);
        // The legend is drawn to the right of the map, widening the frame by kMovieLegendWidth.
        ASSERT_EQ(frame.size(), QSize(kMapWidth + kMovieLegendWidth, kMapHeight));
        const QImage legend = movieLegend(ownersOnTheMap(war_[std::size_t(record)].ownerCodes), look, kMapHeight);
        EXPECT_TRUE(frame.copy(kMapWidth, 0, kMovieLegendWidth, kMapHeight) == legend) << "record " << record;
        // A caption stays up from the event's first record through its last, and for at least
        // kMinCaptionRecords records. An event whose to equals its from is captioned from r
        // through r + kMinCaptionRecords - 1.
        const bool underWay = std::any_of(events.begin(), events.end(), [&](const WarEvent& event) {
            return event.from <= record && record <= std::max(event.to, event.from + kMinCaptionRecords - 1);
        });
        EXPECT_EQ(frame != plain.compose(record), underWay) << "record " << record;
    }

    // A caption longer than the map is cut short with "…" before the map's edge.
    MovieRequest longNamed = plainRequest;
    longNamed.captions = true;
    longNamed.legend = false;
    // Every event's owner is given a 40-letter name, so at least the wordiest caption is longer
    // than the map is wide.
    for (const WarEvent& event : events)
        longNamed.names.owners[event.owner] = {std::string(40, 'W'), std::nullopt};
    MovieRequest unnamed = longNamed;
    unnamed.captions = false;
    const OwnerLook longLook(longNamed.names);
    // The event with the longest text is picked, and its first record is composed with and without
    // captions.
    const std::int32_t wordiest = std::max_element(events.begin(), events.end(), [&](const auto& a, const auto& b) {
                                      return warEventText(a, longLook).size() < warEventText(b, longLook).size();
                                  })->from;
    const QImage captioned = FrameComposer(history_, painter, 1, frameContent(longNamed, history_)).compose(wordiest);
    const QImage uncaptioned = FrameComposer(history_, painter, 1, frameContent(unnamed, history_)).compose(wordiest);
    ASSERT_NE(captioned, uncaptioned);
    // Column kMapWidth - 1 is the map's last. It must be the same in both pictures, showing the
    // caption was cut before reaching it.
    EXPECT_EQ(captioned.copy(kMapWidth - 1, 0, 1, kMapHeight), uncaptioned.copy(kMapWidth - 1, 0, 1, kMapHeight))
        << "nothing of the caption in the map's last column";

    MovieRequest chaptered = request("told.mp4");
    chaptered.first = 0;
    chaptered.last = kRecords - 1;
    chaptered.chapters = true;
    // 30 frames a record at 30 a second make each record last one second. An event starting at
    // record r therefore begins at r * 1000 ms, as eventStarts assumes.
    chaptered.framesPerRecord = 30;
    ASSERT_TRUE(make(chaptered));
    const testing::ProgramRun probe = testing::runProgram("ffprobe -v error -show_entries chapter=start -of csv=p=0 " +
                                                          testing::quoted(chaptered.output.string()));
    std::vector<std::int64_t> eventStarts;
    for (const WarEvent& event : events)
        eventStarts.push_back(std::int64_t(event.from) * 1000);
    std::vector<std::int64_t> starts;
    std::istringstream lines(probe.out);
    for (std::string line; std::getline(lines, line);)
        starts.push_back(std::stoll(line));
    ASSERT_GE(starts.size(), 2u) << probe.out;
    EXPECT_EQ(starts.front(), 0);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        // Chapters after the first must be at least kMinChapterSeconds apart, and each must start
        // where some event starts.
        EXPECT_GE(starts[i] - starts[i - 1], kMinChapterSeconds * 1000) << "chapter " << i;
        EXPECT_NE(std::find(eventStarts.begin(), eventStarts.end(), starts[i]), eventStarts.end())
            << "chapter " << i << " begins at an event's first frame";
    }
    // A range of only the last record is used. The assertion checks that no event starts there, so
    // the expected single chapter is not a coincidence.
    chaptered.first = chaptered.last = kRecords - 1;
    ASSERT_TRUE(
        std::none_of(events.begin(), events.end(), [&](const WarEvent& e) { return e.from == chaptered.first; }));
    ASSERT_TRUE(make(chaptered));
    EXPECT_EQ(testing::runProgram("ffprobe -v error -show_entries chapter=start:chapter_tags=title -of csv=p=0 " +
                                  testing::quoted(chaptered.output.string()))
                  .out,
              "0," + recordDateText(kRecords - 1) + "\n")
        << "a range without events is one chapter named by its date";
    MovieRequest gif = request("told.gif");
    gif.chapters = true;
    // Asking for chapters in a GIF fails the export.
    EXPECT_FALSE(make(gif)) << "a GIF has no chapters";
}

TEST_F(MovieExportTest, RangeHoldAndTitleInTheFile)
{
    MovieRequest gif = request("held.gif");
    // One record, three frames at 30 a second, is 0.1 s. With the 1.5 s hold the GIF's single
    // picture lasts 1.6 s.
    gif.first = gif.last = 10;
    gif.holdSeconds = 1.5;
    gif.title = "Operation Sea Lion";
    ASSERT_TRUE(make(gif));
    const auto frames = testing::runProgram("ffprobe -v error -show_entries frame=pkt_duration_time -of csv=p=0 '" +
                                            gif.output.string() + "'");
    EXPECT_EQ(frames.out, "1.600000\n") << "one picture, its three frames and the hold";
    const auto comment = testing::runProgram("ffprobe -v error -show_entries format_tags=comment -of csv=p=0 '" +
                                             gif.output.string() + "'");
    // A GIF's title is stored as its comment.
    EXPECT_EQ(comment.out, "Operation Sea Lion\n");

    MovieRequest mp4 = request("titled.mp4");
    mp4.title = "Operation Sea Lion";
    mp4.holdSeconds = 1;
    ASSERT_TRUE(make(mp4));
    auto probe = testing::probeVideo(mp4.output.string());
    // 12 frames plus a one-second hold at 30 frames a second gives 42 frames.
    EXPECT_EQ(probe["nb_read_frames"], "42");
    const auto title = testing::runProgram("ffprobe -v error -show_entries format_tags=title -of csv=p=0 '" +
                                           mp4.output.string() + "'");
    EXPECT_EQ(title.out, "Operation Sea Lion\n");
}

TEST_F(MovieExportTest, AMovieFitsItsSizeTarget)
{
    MovieRequest sized = request("sized.mp4");
    sized.first = 0;
    sized.last = kRecords - 1;
    sized.framesPerRecord = 15;
    // 40 records * 15 frames is 600 frames, 20 s at 30 a second. 150000 bytes * 8 / 20 s = 60000
    // bit/s.
    sized.maxBytes = 150'000;  // 20 seconds: 60 kbit/s
    const Result<MovieSummary> made = make(sized);
    ASSERT_TRUE(made) << made.error().message;
    const auto bytes = std::int64_t(std::filesystem::file_size(sized.output));
    EXPECT_LE(bytes, sized.maxBytes);
    // The file must land between 97% and 100% of the target: 145500 to 150000 bytes.
    EXPECT_GE(bytes, sized.maxBytes * 97 / 100);
    // Only the movie remains, with no other file left from encoding.
    EXPECT_EQ(dir_.listing(), std::vector<std::string>{"sized.mp4"});
}

TEST_F(MovieExportTest, BadRequestsAreToldWhy)
{
    struct Case {
        const char* what;
        std::function<void(MovieRequest&)> spoil;
        const char* message;
    };
    // Each case spoils one field of a valid request and names a phrase its error message must
    // contain.
    const Case cases[] = {
        {"past the last record", [](MovieRequest& r) { r.last = kRecords; }, "is not in the history"},
        {"backwards", [](MovieRequest& r) { r.first = 9; }, "comes after the last"},
        {"scale 0", [](MovieRequest& r) { r.scale = 0; }, "scale must be 1 to 8"},
        {"scale 9", [](MovieRequest& r) { r.scale = 9; }, "scale must be 1 to 8"},
        {"no frames a second", [](MovieRequest& r) { r.frameRate = 0; }, "frame rate"},
        {"negative hold", [](MovieRequest& r) { r.holdSeconds = -1; }, "hold"},
        {"too small", [](MovieRequest& r) { r.maxBytes = 1000; }, "less than 40 kbit/s"},
        {"size of a GIF",
         [](MovieRequest& r) {
             r.format = MovieFormat::Gif;
             r.maxBytes = 10'000'000;
         },
         "needs an MP4 or WebM"},
        {"a GIF faster than browsers play it",
         [](MovieRequest& r) {
             r.format = MovieFormat::Gif;
             r.frameRate = 120;
             // One frame at 120 a second lasts under a hundredth of a second, so the request is
             // refused.
             r.framesPerRecord = 1;
         },
         "at 120 frames a second, a record needs at least 3 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MovieRequest bad = request("bad.mp4");
        c.spoil(bad);
        const Result<MovieSummary> made = make(bad);
        ASSERT_FALSE(made);
        EXPECT_NE(made.error().message.find(c.message), std::string::npos) << made.error().message;
    }
    // The extension is matched without regard to case, so WebM is accepted. A PNG name needs
    // exactly one %d, optionally zero-padded, and %% stands for a literal percent. %12d, %s, two
    // conversions, a .jpg frame name and a name without an extension are all refused.
    const std::pair<const char*, bool> names[] = {
        {"war.mp4", true},
        {"war.WebM", true},
        {"war.gif", true},
        {"war.avi", true},
        {"war.mov", false},
        {"frames/%d.png", true},
        {"frames/%05d.png", true},
        {"frames/%05d.jpg", false},
        {"war%s.png", false},
        {"%d%d.png", false},
        {"war", false},
        {"f%%_%04d.png", true},
        {"f%12d.png", false},
        {"f%0d.png", true},
        {"f%.png", false},
    };
    for (const auto& [name, known] : names)
        EXPECT_EQ(movieFormatOf(name).has_value(), known) << name;
    // A name of any length is read at once (a pattern matcher once overflowed its stack).
    EXPECT_FALSE(movieFormatOf(std::string(100000, 'a') + ".png"));
    // A 100000-character name is answered either way without failing.
    EXPECT_TRUE(movieFormatOf(std::string(100000, 'a') + "%03d.png"));
    // None of the refused requests created a file.
    EXPECT_TRUE(dir_.listing().empty());
}

// A stop or a failure leaves nothing new behind, and an earlier movie of
// that name as it was: a stop half way, and a stop asked for once the movie
// is whole, just before it would take its name (the last moment a signal
// can undo it). A folder that is not there is told before any picture.
TEST_F(MovieExportTest, AStopOrAFailureLeavesTheFolderAsItWas)
{
    std::filesystem::create_directory(dir_.path() / "frames");
    testing::writeBytes(dir_.file("war.mp4"), {'o', 'l', 'd'});
    testing::writeBytes(dir_.file("frames/001.png"), {'o', 'l', 'd'});
    // Every format is stopped at 50% and again at 100%, just before the finished file would take
    // its name. full.avi runs the AVI path with kFullFramesHandler as its codec.
    for (const int stopAt : {50, 100})
        for (const char* name : {"war.mp4", "war.webm", "war.gif", "war.avi", "full.avi", "frames/%03d.png"}) {
            SCOPED_TRACE(std::string(name) + " stopped at " + std::to_string(stopAt));
            MovieRequest stopping = request(name);
            if (name == std::string("full.avi"))
                stopping.aviCompression.codec = kFullFramesHandler;
            const Result<MovieSummary> stopped = make(stopping, [stopAt](int percent) { return percent < stopAt; });
            ASSERT_FALSE(stopped);
            EXPECT_TRUE(stopped.error().cancelled);
        }
    // An output folder that does not exist fails with the system's own message.
    for (const char* name : {"war.mp4", "war.gif", "frames/%03d.png"}) {
        MovieRequest missing = request(name);
        missing.output = dir_.path() / "no/such/folder" / missing.output.filename();
        int reports = 0;
        // The callback would never stop the export. reports staying 0 shows the folder was checked
        // before the first progress report.
        const Result<MovieSummary> refused = make(missing, [&reports](int) { return ++reports > 0; });
        ASSERT_FALSE(refused);
        EXPECT_NE(refused.error().message.find("No such file or directory"), std::string::npos);
        EXPECT_EQ(reports, 0) << name << ": told before any picture";
    }
    // After all the stops and failures, the folder holds only what was there before. war.mp4 still
    // reads "old" and frames holds its single old file.
    EXPECT_EQ(dir_.listing(), (std::vector<std::string>{"frames", "war.mp4"}));
    EXPECT_EQ(testing::fileBytes(dir_.file("war.mp4")), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path() / "frames"),
                            std::filesystem::directory_iterator()),
              1);
}

// PNG frames written over a longer sequence of an earlier export: its
// frames that follow the new ones go with it, in the same step; a file of
// the pattern's form beyond a gap is not one of them and stays.
TEST_F(MovieExportTest, PngFramesReplaceALongerEarlierSequence)
{
    std::filesystem::create_directory(dir_.path() / "frames");
    // The new export writes 001 to 012. 013 directly follows them and is removed as part of the
    // earlier sequence. 014 is missing, so 020 lies beyond a gap and stays. 014.png.txt and 14.png
    // are not of the %03d.png form.
    for (const char* old : {"001.png", "012.png", "013.png", "020.png", "014.png.txt", "14.png"})
        testing::writeBytes(dir_.file(std::string("frames/") + old), {'o', 'l', 'd'});
    const Result<MovieSummary> made = make(request("frames/%03d.png"));  // twelve frames
    ASSERT_TRUE(made) << made.error().message;
    // Only 013 counts as an earlier frame removed. 001 and 012 were overwritten, not removed.
    EXPECT_EQ(made->earlierFramesRemoved, 1);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "frames"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"001.png", "002.png", "003.png", "004.png", "005.png", "006.png",
                                               "007.png", "008.png", "009.png", "010.png", "011.png", "012.png",
                                               "014.png.txt", "020.png", "14.png"}));
    // 012.png was rewritten as a new frame, while 020.png still holds the old bytes.
    EXPECT_NE(testing::fileBytes(dir_.file("frames/012.png")), "old");
    EXPECT_EQ(testing::fileBytes(dir_.file("frames/020.png")), "old");
}

}  // namespace
}  // namespace senki
